#pragma once

#include <QString>

namespace reten {

// Opens the help document at the help key.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Opens the document at `path`; false when it could not be opened.
    virtual bool open(const QString &path) = 0;
};

} // namespace reten
