#pragma once

#include "platform/HelpViewer.h"

#include <QStringList>

namespace reten {

// Test double: records the documents asked for.
class RecordingHelpViewer : public HelpViewer {
  public:
    QStringList opened;
    bool open(const QString &path) override {
        opened.append(path);
        return true;
    }
};

} // namespace reten
