#pragma once

#include "HelpViewer.h"

namespace reten {

// Opens the help document with the desktop's viewer for its kind.
class DesktopHelpViewer : public HelpViewer {
  public:
    bool abrir(const QString &ruta) override;
};

} // namespace reten
