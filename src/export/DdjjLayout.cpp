#include "DdjjLayout.h"

#include "core/Error.h"
#include "validation/Windows1252.h"

using namespace Qt::StringLiterals;

namespace reten::ddjj {

QString encodeField(const QVariant &value, int width, Rule rule, const QString &field,
                    const QString &table) {
    checkField(value, width, rule, field, table);
    const bool absent = isAbsent(value);
    const QString text = absent ? QString() : value.toString();
    switch (rule) {
    case Rule::K:
    case Rule::T:
        return text.leftJustified(width, u' ');
    case Rule::D:
        return absent ? QString(8, u' ') : text.mid(0, 2) + text.mid(3, 2) + text.right(4);
    case Rule::M:
        return absent ? QString(4, u' ') : text.left(2) + text.right(2);
    case Rule::C: {
        if (absent)
            return u"000"_s;
        const QString digits = text.trimmed();
        qsizetype first = 0;
        while (first < digits.size() - 1 && digits[first] == u'0')
            ++first;
        return digits.mid(first).rightJustified(3, u'0');
    }
    case Rule::Y:
        return absent ? u"0000"_s : text;
    case Rule::A: {
        if (absent)
            return u"000000000000000"_s;
        const qint64 amount = centavos(value, field, table);
        return QString::number(amount / 100).rightJustified(13, u'0') +
               QString::number(amount % 100).rightJustified(2, u'0');
    }
    }
    return {};
}

QString encodeRecord(const Record &record, const RecordLayout &layout) {
    QString line;
    line.reserve(layout.length());
    for (const FieldLayout &f : layout.fields)
        line += encodeField(record.value(f.ordinal), f.width, f.rule,
                            layout.fieldNames->value(f.ordinal), layout.table);
    return line;
}

QStringList fileLines(const Declaration &d) {
    struct Section {
        QString tag;
        const QVector<Record> *rows;
        const RecordLayout &layout;
    };
    const Section sections[] = {
        {u"RUBROII"_s, &d.rubroII, activityRecord()},
        {u"RUBROIII"_s, &d.rubroIII, regimeRecord()},
        {u"RUBROIV"_s, &d.rubroIV, memberRecord()},
        {u"ANEXOI"_s, &d.anexo1, annexRecord()},
    };
    for (const Section &s : sections)
        if (s.rows->isEmpty())
            throw Error(ErrorNumber::NoCurrentRecord,
                        u"El agente no tiene filas en "_s + s.layout.table);

    QStringList lines{u"CONTRI"_s, encodeRecord(d.contri, agentFirstLine()),
                      encodeRecord(d.contri, agentSecondLine())};
    for (const Section &s : sections) {
        lines << s.tag;
        for (const Record &row : *s.rows)
            lines << encodeRecord(row, s.layout);
    }
    return lines;
}

QByteArray fileBytes(const Declaration &declaration) {
    QByteArray bytes;
    for (const QString &line : fileLines(declaration)) {
        // Every character was checked field by field.
        const auto encoded = toWindows1252(line);
        if (!encoded)
            throw Error(ErrorNumber::InvalidValue,
                        u"Un registro contiene caracteres que no pueden grabarse"_s);
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace reten::ddjj
