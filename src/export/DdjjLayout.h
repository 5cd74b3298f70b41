#pragma once

#include "declaration/DeclarationCheck.h"
#include "declaration/RecordLayouts.h"

#include <QByteArray>
#include <QStringList>

namespace reten::ddjj {

// Name of the file on the drive.
inline const QString fileName = QStringLiteral("DDJJ.TXT");
// What every DDJJ.TXT starts with: its first tag.
inline const QByteArray fileStart = fileSections().front().tag.toLatin1();

// One field's characters, after checkField (the field rules are in
// declaration/DeclarationCheck.h, the layouts in declaration/RecordLayouts.h). `field` and `table`
// name it in failures. Throws Error; never cuts a value.
QString encodeField(const QVariant &value, int width, Rule rule, const QString &field,
                    const QString &table);

// One record's characters (no line end). Throws Error.
QString encodeRecord(const Record &record, const RecordLayout &layout);

// The file's lines, tags included, without line ends. Throws Error, also
// when a child section has no rows.
QStringList fileLines(const Declaration &declaration);

// The exact bytes of the file: Windows-1252, CR LF after every line. Throws Error.
QByteArray fileBytes(const Declaration &declaration);

} // namespace reten::ddjj
