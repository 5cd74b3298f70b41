#pragma once

#include <QString>

namespace reten {

// The file dialogs of the program, so tests can answer them.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // A file to write: `propuesto` is the path offered, `filtro` the kinds
    // shown ("Documentos PDF (*.pdf)"). Empty when the user cancels.
    virtual QString archivoParaGuardar(const QString &titulo, const QString &propuesto,
                                       const QString &filtro) = 0;
    // An existing folder, starting at `desde`; empty when cancelled.
    virtual QString carpeta(const QString &titulo, const QString &desde) = 0;
    // An existing file to read; empty when cancelled.
    virtual QString archivoParaAbrir(const QString &titulo, const QString &desde,
                                     const QString &filtro) = 0;
};

} // namespace reten
