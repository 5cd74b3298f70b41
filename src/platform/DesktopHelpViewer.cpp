/*
 * Hands a local file to the desktop and returns Qt's success flag.
 */
#include "DesktopHelpViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace reten {

bool DesktopHelpViewer::abrir(const QString &ruta) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

} // namespace reten
