#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace reten::ddjj {

// One thing in a DDJJ.TXT that the agency's reader would reject.
struct Problema {
    int linea = 0; // 1-based; 0 for what is missing at the end of the file
    QString texto;

    // "línea 7: largo 408, se esperaban 409", or "fin del archivo: …".
    QString enUnaLinea() const;
};

// Reads a DDJJ.TXT's bytes line by line as the agency's reader does: the
// line ends (CR LF after every line, the last one too), the bytes
// (Windows-1252, no control characters), the section tags and their order,
// each record's length for its section, and the fields that have a form:
// dates, day and month, instalment, year, amounts (15 digits), and the check
// digits of the agent number and of the CUIT. Empty for a file the reader
// takes. At most one problem per line is reported for its bytes, and a
// record of the wrong length is not looked into.
QVector<Problema> verificarArchivo(const QByteArray &bytes);

// The same check on the file `path`. Throws Error (number 75, "No se puede
// leer el archivo …: <reason>") when it cannot be read.
QVector<Problema> verificarArchivo(const QString &path);

// The problems, one per line.
QStringList enLineas(const QVector<Problema> &problemas);

} // namespace reten::ddjj
