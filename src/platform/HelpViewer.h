#pragma once

#include <QString>

namespace reten {

// Opens the help document at the help key.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Opens the document at `ruta`; false when it could not be opened.
    virtual bool abrir(const QString &ruta) = 0;
};

} // namespace reten
