#pragma once

#include <QString>
#include <QStringList>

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

// Test double: answers from a script (empty, as a cancelled dialog, when the
// script is done) and records every question.
class AnsweringFileDialogs : public FileDialogs {
  public:
    QString archivoParaGuardar(const QString &titulo, const QString &propuesto,
                               const QString &filtro) override {
        preguntas.append(titulo + u'|' + propuesto + u'|' + filtro);
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    }
    QString carpeta(const QString &titulo, const QString &desde) override {
        preguntas.append(titulo + u'|' + desde);
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    }
    QString archivoParaAbrir(const QString &titulo, const QString &desde,
                             const QString &filtro) override {
        preguntas.append(titulo + u'|' + desde + u'|' + filtro);
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    }

    QStringList respuestas;
    QStringList preguntas; // "title|offered|filter" ("title|from" for a folder), in order
};

} // namespace reten
