#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace reten::ddjj {

// One thing in a DDJJ.TXT that the agency's reader would reject.
struct Problem {
    int line = 0; // 1-based; 0 for what is missing at the end of the file
    QString text;

    // "línea 7: largo 408, se esperaban 409", or "fin del archivo: …".
    QString asLine() const;
};

// Reads a DDJJ.TXT's bytes line by line as the agency's reader does: the
// line ends (CR LF after every line, the last one too), the bytes
// (Windows-1252, no control characters), the section tags and their order,
// each record's length for its section, and the fields that have a form:
// dates, day and month, instalment, year, amounts (15 digits), and the check
// digits of the agent number and of the CUIT. Empty for a file the reader
// takes. At most one problem per line is reported for its bytes, and a
// record of the wrong length is not looked into.
QVector<Problem> checkFile(const QByteArray &bytes);

// The problems of a file as far as they are listed, and how many it has.
struct FileCheck {
    QVector<Problem> problems; // the first ones, in line order
    qint64 total = 0;

    qint64 unlisted() const { return total - problems.size(); }
};

// The largest file looked at: far above any declaration (a few kilobytes,
// under one megabyte with thousands of Annex I lines).
inline constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
// Problems `ddjj verificar` lists before it only counts the rest.
inline constexpr qsizetype ListedProblems = 200;

// The same check on the file `path`, read line by line: it keeps the first
// `listed` problems and counts the rest, so that what it holds is one line
// and the list, whatever the file. Only a regular file is read (a FIFO is
// refused without waiting for a writer, a device or a folder at once), and
// none over MaxFileSize. Throws Error (number 75, "No se puede leer el
// archivo …: <reason>", or "No se verifica el archivo …" for one too large)
// when it is not read.
FileCheck checkFile(const QString &path, qsizetype listed);

// The problems, one per line.
QStringList asLines(const QVector<Problem> &problems);
// The problems listed, one per line, then "… y 5.999.800 problemas más"
// when there are more.
QStringList asLines(const FileCheck &check);

} // namespace reten::ddjj
