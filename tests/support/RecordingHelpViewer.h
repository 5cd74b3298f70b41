#pragma once

#include "platform/HelpViewer.h"

#include <QStringList>

namespace reten {

// Test double: records the documents asked for.
class RecordingHelpViewer : public HelpViewer {
  public:
    QStringList abiertos;
    bool abrir(const QString &ruta) override {
        abiertos.append(ruta);
        return true;
    }
};

} // namespace reten
