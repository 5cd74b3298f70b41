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

// The problems of a file as far as they are listed, and how many it has.
struct Verificacion {
    QVector<Problema> problemas; // the first ones, in line order
    qint64 total = 0;

    qint64 noListados() const { return total - problemas.size(); }
};

// The largest file looked at: far above any declaration (a few kilobytes,
// under one megabyte with thousands of Annex I lines).
inline constexpr qint64 TamanoMaximo = 64 * 1024 * 1024;
// Problems `ddjj verificar` lists before it only counts the rest.
inline constexpr qsizetype ProblemasListados = 200;

// The same check on the file `path`, read line by line: it keeps the first
// `listados` problems and counts the rest, so that what it holds is one line
// and the list, whatever the file. Only a regular file is read (a FIFO is
// refused without waiting for a writer, a device or a folder at once), and
// none over TamanoMaximo. Throws Error (number 75, "No se puede leer el
// archivo …: <reason>", or "No se verifica el archivo …" for one too large)
// when it is not read.
Verificacion verificarArchivo(const QString &path, qsizetype listados);

// The problems, one per line.
QStringList enLineas(const QVector<Problema> &problemas);
// The problems listed, one per line, then "… y 5.999.800 problemas más"
// when there are more.
QStringList enLineas(const Verificacion &verificacion);

} // namespace reten::ddjj
