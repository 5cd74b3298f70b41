#include "DeclarationCheck.h"

#include "Fields.h"
#include "core/Error.h"
#include "validation/NumericPatterns.h"
#include "validation/Windows1252.h"

#include <QMetaType>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten::ddjj {

namespace {

QString quotedValue(const QString &text) { return u"\""_s + text + u'"'; }

QString fieldRef(const QString &field, const QString &table) {
    return u"El campo "_s + field + u" de "_s + table;
}

// Pads to four hex digits without cutting longer ones: a tab gives U+0009, while 0x1F600 keeps its
// five digits as U+1F600.
QString codePoint(char32_t c) {
    return u"U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// Every character must take one byte and must not break a line or reach a
// terminal as a command.
void checkCharacters(const QString &text, const QString &field, const QString &table) {
    // Nearly every value is printable ASCII: passed without a copy of the text.
    if (std::all_of(text.begin(), text.end(),
                    [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }))
        return;
    // Walks code points, not UTF-16 units, so a character stored as a surrogate pair is tested
    // once and named by its real code.
    for (char32_t c : QStringView(text).toUcs4()) {
        if (c < 0x20 || c == 0x7F)
            throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                       u" contiene un carácter de control ("_s +
                                                       codePoint(c) + u')');
        if (!windows1252Byte(c))
            throw Error(ErrorNumber::InvalidValue,
                        fieldRef(field, table) +
                            u" contiene un carácter que no puede grabarse en el archivo ("_s +
                            codePoint(c) + u')');
    }
}

// The characters go first: text that passes has one byte per character, so size() is also the
// number of bytes it fills in the file.
void checkFits(const QString &text, int width, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    if (text.size() > width)
        throw Error(ErrorNumber::Overflow,
                    fieldRef(field, table) + u" tiene "_s + QString::number(text.size()) +
                        u" caracteres y su ancho en el archivo es "_s + QString::number(width));
}

// Tests the characters and the length, not the calendar: "31/02/2024" passes and "1/24" is
// refused.
void checkDate(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    // The file keeps characters 1-2, 4-5 and the last four: eight of them
    // need five characters at least.
    if (text.size() < 5)
        throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                   u" no es una fecha dd/mm/aaaa: "_s +
                                                   quotedValue(text));
}

// Four characters are the least accepted, so "31/1" passes and "1/1" is refused.
void checkDayMonth(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    if (text.size() < 4)
        throw Error(ErrorNumber::InvalidValue,
                    fieldRef(field, table) + u" no es un día y mes dd/mm: "_s + quotedValue(text));
}

// Measures the number as it reads without blanks and leading zeros, padded back to three digits:
// "7" and " 0007 " both become "007" and pass, while "1234" is too wide.
void checkInstalment(const QVariant &value, const QString &field, const QString &table) {
    const QString text = value.toString();
    const QString digits = text.trimmed();
    if (!onlyDigits(digits))
        throw Error(ErrorNumber::TypeMismatch,
                    fieldRef(field, table) + u" no es un número: "_s + quotedValue(text));
    qsizetype first = 0;
    // Stops before the last digit, so "000" is cut to "0" and not to an empty text.
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    // The failure message counts the digits left here: "01234" is reported with four characters,
    // not five.
    checkFits(digits.mid(first).rightJustified(3, u'0'), 3, field, table);
}

// Exactly four characters of any accepted kind; digits are not required, since the year goes to
// the file as stored.
void checkYear(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    if (text.size() != 4)
        throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                   u" no tiene cuatro caracteres: "_s +
                                                   quotedValue(text));
}

} // namespace

// The type is tested before the cast because constData() is an untyped pointer. Reading the
// QString in place avoids a conversion. A text of blanks counts as present.
bool isAbsent(const QVariant &value) {
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString &&
            static_cast<const QString *>(value.constData())->isEmpty());
}

// Converts first and tests the range afterwards, so a wrong type is reported before a wrong size.
// Callers here skip absent values beforehand, because a null or empty value is not read as zero.
// The text "150000" stands for 1.500,00.
qint64 centavos(const QVariant &value, const QString &field, const QString &table) {
    bool ok = false;
    qint64 amount = 0;
    // Types outside these cases, such as double, leave `ok` false and are refused, so no
    // fractional value is rounded silently.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        amount = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        // Digits beyond the range of 64 bits make toLongLong fail, so they are reported as a type
        // mismatch and not as an overflow.
        if (onlyDigits(value.toString()))
            amount = value.toString().toLongLong(&ok);
        break;
    default:
        break;
    }
    if (!ok)
        throw Error(ErrorNumber::TypeMismatch, fieldRef(field, table) +
                                                   u" no es un importe en centavos: "_s +
                                                   quotedValue(value.toString()));
    if (amount < 0)
        throw Error(ErrorNumber::InvalidValue,
                    fieldRef(field, table) + u" tiene un importe negativo"_s);
    // The maximum itself is accepted; one centavo more is refused.
    if (amount > MaximumAmount)
        throw Error(ErrorNumber::Overflow,
                    fieldRef(field, table) + u" supera el importe máximo de 999.999.999,00"_s);
    return amount;
}

// K and T are compared with `width`; the other kinds apply tests of their own and do not read it.
void checkField(const QVariant &value, int width, Rule rule, const QString &field,
                const QString &table) {
    // Absence is settled before the rules run. Otherwise an empty optional date or year would fail
    // its length test.
    if (isAbsent(value)) {
        if (rule == Rule::K)
            throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) + u" está vacío"_s);
        return;
    }
    switch (rule) {
    case Rule::K:
    case Rule::T:
        checkFits(value.toString(), width, field, table);
        return;
    case Rule::D:
        checkDate(value.toString(), field, table);
        return;
    case Rule::M:
        checkDayMonth(value.toString(), field, table);
        return;
    case Rule::C:
        checkInstalment(value, field, table);
        return;
    case Rule::Y:
        checkYear(value.toString(), field, table);
        return;
    case Rule::A:
        // Called for its exceptions; the converted amount is not needed here.
        centavos(value, field, table);
        return;
    }
}

} // namespace reten::ddjj

namespace reten {

namespace {
// A row shorter than its layout is no special case: Record::value gives null past the end, which
// passes as absent except for the agent number.
void checkRecord(const Record &record, const ddjj::RecordLayout &layout) {
    for (const ddjj::FieldLayout &f : layout.fields)
        ddjj::checkField(record.value(f.ordinal), f.width, f.rule,
                         layout.fieldNames->value(f.ordinal), layout.table);
}
} // namespace

// The compiler builtin reports overflow through its result, which avoids the undefined behaviour
// of a plain signed addition.
qint64 addAmount(qint64 total, qint64 amount, const QString &totalName) {
    qint64 sum = 0;
    if (__builtin_add_overflow(total, amount, &sum))
        throw Error(ErrorNumber::Overflow,
                    u"El total de "_s + totalName + u" es demasiado grande"_s);
    return sum;
}

AnnexTotals annexTotals(const Declaration &declaration) {
    namespace a = schema::anexo1;
    const QString &table = tables::anexo1().name;
    const QStringList &fields = schema::anexo1Fields();
    AnnexTotals totals;
    // Absent amounts add nothing. Present ones pass through centavos again, so the totals are
    // checked even when annexTotals is called without checkDeclaration.
    const auto add = [&](qint64 &total, const Record &line, int field) {
        const QVariant &value = line.value(field);
        if (ddjj::isAbsent(value))
            return;
        total = addAmount(total, ddjj::centavos(value, fields.value(field), table),
                          fields.value(field) + u" de "_s + table);
    };
    for (const Record &line : declaration.anexo1) {
        add(totals.withheld, line, a::ImpRetPerc);
        add(totals.deposited, line, a::ImpDepositado);
    }
    return totals;
}

void checkDeclaration(const Declaration &d) {
    // Every record the file would carry, section by section.
    for (const ddjj::FileSection &section : ddjj::fileSections())
        for (const ddjj::FileRecord &record : ddjj::recordsOf(section, d))
            checkRecord(*record.row, *record.layout);
    // The result is dropped. The lines' amounts have passed by now, so what can still fail here is
    // a sum too large for 64 bits.
    annexTotals(d);
}

Message declarationMessage(const Error &error) {
    return {u"Error N°: "_s + QString::number(error.number()) + u" - Descripción: "_s +
                error.description() + u".-"_s,
            u"ATENCION.-"_s, MessageIcon::Exclamation};
}

// Catches Error alone; an exception of another type goes on to the caller.
std::optional<Message> reviewDeclaration(const Declaration &declaration) {
    try {
        checkDeclaration(declaration);
        return std::nullopt;
    } catch (const Error &error) {
        return declarationMessage(error);
    }
}

} // namespace reten
