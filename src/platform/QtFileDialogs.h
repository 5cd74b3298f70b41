#pragma once

#include "FileDialogs.h"

class QWidget;

namespace reten {

// The desktop's file dialogs, modal over the active window. Each dialog,
// told by its title, opens in the folder it was last left in (kept in the
// user's settings) while that folder still exists, otherwise where the
// caller says; a cancelled dialog keeps the folder it had.
class QtFileDialogs : public FileDialogs {
  public:
    QString archivoParaGuardar(const QString &titulo, const QString &propuesto,
                               const QString &filtro) override;
    QString carpeta(const QString &titulo, const QString &desde) override;
    QString archivoParaAbrir(const QString &titulo, const QString &desde,
                             const QString &filtro) override;
};

} // namespace reten
