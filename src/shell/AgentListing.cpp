/*
 * Produces the agent list as CSV text and either passes it piece by piece to a callback or saves
 * it as a file. agentListFields settles the columns once, and that same list drives both the
 * header and every row, which keeps them aligned. Rows come from forEachAgentReadiness, pass
 * through listText and csvField, and collect in a buffer that is handed on when large enough.
 * saveAgentListCsv supplies a callback that writes to a temporary file and renames it only after
 * the last piece.
 */
#include "AgentListing.h"

#include "AgentGridModel.h"
#include "Readiness.h"
#include "files/OwnFiles.h"
#include "store/Schema.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

namespace c = schema::contri;

// A stored value as the list writes it: the number and the CUIT with the
// grid's patterns, the rest as stored. Every contri column is a text (the
// amounts are the Annex I's), so no value has decimals to write with a comma.
QString listText(int field, const QVariant &value) {
    switch (field) {
    case c::nro_agente:
        return AgentGridModel::formatAgentNumber(value);
    case c::cuit:
        return AgentGridModel::formatCuit(value);
    default:
        // A null still yields an empty field, so every line keeps the same number of separators.
        return value.isNull() ? QString() : value.toString();
    }
}

QString line(const QStringList &fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields)
        quoted << csvField(f);
    return quoted.join(u';') + u"\r\n"_s;
}

} // namespace

QList<int> agentListFields(const QStringList &gridFields) {
    QList<int> fields{c::nro_agente, c::razon_social, c::cuit};
    // Looping over the table's ordinals, not over gridFields, gives table order; names that are
    // repeated or unknown in gridFields add nothing.
    for (int field = 0; field < c::FieldCount; ++field)
        if (!fields.contains(field) &&
            gridFields.contains(schema::contriFields().at(field), Qt::CaseInsensitive))
            fields << field;
    return fields;
}

QString csvField(const QString &value) {
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') &&
        !value.contains(u'\r'))
        return value;
    // Inner quotes are doubled before the outer pair goes on, or that pair would be doubled too:
    // a"b;c becomes "a""b;c".
    QString quoted = value;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

void writeAgentListCsv(Database &db, const QStringList &gridFields,
                       const std::function<void(const QString &)> &write) {
    const QList<int> fields = agentListFields(gridFields);
    QStringList header;
    for (int field : fields) {
        header << AgentGridModel::caption(field);
        // Estado is no contri field, so header and rows must each insert it at this same place.
        if (field == c::cuit)
            header << u"Estado"_s;
    }
    // Handed over in pieces of some kilobytes, each line as it is read.
    QString piece = QChar(0xFEFF) + line(header);
    forEachAgentReadiness(db, QVector<int>(fields.begin(), fields.end()),
                          [&](const Record &contri, bool ready) {
                              QStringList values;
                              for (int field : fields) {
                                  values << listText(field, contri.value(field));
                                  if (field == c::cuit)
                                      values << (ready ? u"listo"_s : u"incompleto"_s);
                              }
                              piece += line(values);
                              // Tested only after a whole line, so a piece ends at a line end and
                              // may pass 32768 UTF-16 units slightly. No surrogate pair is split
                              // between two UTF-8 conversions.
                              if (piece.size() >= 32 * 1024) {
                                  write(piece);
                                  piece.clear();
                              }
                          });
    // Sends the remainder; without agents that is the header line alone.
    if (!piece.isEmpty())
        write(piece);
}

void saveAgentListCsv(Database &db, const QStringList &gridFields, const QString &path) {
    const QString target = files::absolutePath(path);
    // "/a/b.csv" gives "/a"; for "/b.csv" the slash is at 0, and the minimum of 1 keeps "/".
    const QString folder = target.left(std::max<qsizetype>(target.lastIndexOf(u'/'), 1));
    files::TemporaryFile temp = files::TemporaryFile::create(folder, u".agentes-csv-XXXXXX"_s,
                                                             files::modeForWriting(target));
    // A failed write throws out through writeAgentListCsv, so moveTo is never reached and the
    // target keeps its old content.
    writeAgentListCsv(db, gridFields, [&temp](const QString &text) {
        if (const int err = files::writeAll(temp.fd(), text.toUtf8(),
                                            [](int fd, const char *data, qint64 size) {
                                                return qint64(::write(fd, data, size_t(size)));
                                            }))
            throw files::FileError(err);
    });
    temp.sync();
    temp.moveTo(target, true);
}

} // namespace reten
