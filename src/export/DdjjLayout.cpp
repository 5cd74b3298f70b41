/*
 * Turns a declaration into the bytes of its fixed-width text file. fileBytes() takes the lines
 * from fileLines(), which encodes each record field by field through encodeRecord() and
 * appendField(), then converts them to Windows-1252. Each field is checked just before it is
 * written.
 */
#include "DdjjLayout.h"

#include "core/Error.h"
#include "validation/Windows1252.h"

using namespace Qt::StringLiterals;

namespace reten::ddjj {

namespace {

// Appends `count` copies of `c`.
void pad(QString &line, qsizetype count, QChar c) {
    // A text that already fills its width gives a count of zero or less and is left as it is.
    if (count > 0)
        line.resize(line.size() + count, c);
}

// Appends one field's characters to `line`: the record is built in place,
// without a string per field (a declaration can hold thousands of lines).
void appendField(QString &line, const QVariant &value, int width, Rule rule, const QString &field,
                 const QString &table) {
    // The check comes first because the cases below cut the text at fixed places without testing
    // its shape.
    checkField(value, width, rule, field, table);
    const bool absent = isAbsent(value);
    const QString text = absent ? QString() : value.toString();
    // The view only refers to text, which must stay alive until the switch is done.
    const QStringView view(text);
    switch (rule) {
    case Rule::K:
    case Rule::T:
        line += view;
        pad(line, width - view.size(), u' ');
        return;
    case Rule::D:
        if (absent)
            pad(line, 8, u' ');
        else
            line.append(view.mid(0, 2)).append(view.mid(3, 2)).append(view.right(4));
        return;
    case Rule::M:
        if (absent)
            pad(line, 4, u' ');
        else
            line.append(view.left(2)).append(view.right(2));
        return;
    case Rule::C: {
        if (absent) {
            line += u"000";
            return;
        }
        const QStringView digits = view.trimmed();
        qsizetype first = 0;
        // Stops before the last digit so that 000 keeps one zero. The rest is padded back to
        // three: 0012 becomes 12 and then 012.
        while (first < digits.size() - 1 && digits[first] == u'0')
            ++first;
        pad(line, 3 - (digits.size() - first), u'0');
        line += digits.mid(first);
        return;
    }
    case Rule::Y:
        if (absent)
            line += u"0000";
        else
            line += view;
        return;
    case Rule::A: {
        const qint64 amount = absent ? 0 : centavos(value, field, table);
        // Fifteen digits, zero-filled: the units in thirteen, the hundredths in two.
        char digits[15];
        qint64 rest = amount;
        // Fills from the right, taking the last digit each time: an amount of 123450 hundredths
        // becomes 000000000123450. An absent amount gives fifteen zeros.
        for (int i = 14; i >= 0; --i, rest /= 10)
            digits[i] = char('0' + rest % 10);
        line += QLatin1StringView(digits, 15);
        return;
    }
    }
}

} // namespace

QString encodeField(const QVariant &value, int width, Rule rule, const QString &field,
                    const QString &table) {
    QString text;
    appendField(text, value, width, rule, field, table);
    return text;
}

QString encodeRecord(const Record &record, const RecordLayout &layout) {
    QString line;
    line.reserve(layout.length());
    for (const FieldLayout &f : layout.fields)
        appendField(line, record.value(f.ordinal), f.width, f.rule,
                    layout.fieldNames->value(f.ordinal), layout.table);
    return line;
}

QStringList fileLines(const Declaration &d) {
    const auto &sections = fileSections();
    // Runs over all sections before any line is built, so a child table without rows stops the
    // whole file. The contri section is exempt.
    for (const FileSection &s : sections)
        if (s.table != &tables::contri() && d.rowsOf(*s.table).isEmpty())
            throw Error(ErrorNumber::NoCurrentRecord,
                        u"El agente no tiene filas en "_s + s.records.first()->table);

    QStringList lines;
    // Each section writes its tag line, then one line per record.
    for (const FileSection &s : sections) {
        lines << s.tag;
        for (const FileRecord &record : recordsOf(s, d))
            lines << encodeRecord(*record.row, *record.layout);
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
        // Every line gets the ending, including the last.
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace reten::ddjj
