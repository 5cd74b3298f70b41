#pragma once

#include "platform/FileDialogs.h"

#include <QStringList>

namespace reten {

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
