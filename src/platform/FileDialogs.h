#pragma once

#include <QString>

namespace reten {

// The file dialogs of the program, so tests can answer them.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // A file to write: `proposed` is the path offered, `filter` the kinds
    // shown ("Documentos PDF (*.pdf)"). Empty when the user cancels.
    virtual QString fileToSave(const QString &title, const QString &proposed,
                               const QString &filter) = 0;
    // An existing folder, starting at `from`; empty when cancelled.
    virtual QString folder(const QString &title, const QString &from) = 0;
    // An existing file to read; empty when cancelled.
    virtual QString fileToOpen(const QString &title, const QString &from,
                               const QString &filter) = 0;
};

} // namespace reten
