/*
 * Restores the database from a copy with a check on the rows' contents, and words the outcome for
 * the user. restoreCopy passes checkCopyRow to restoreDatabase as the row rule. That rule runs
 * fieldProblem over the fields and turns the first problem into a sentence naming table, row and
 * field; an empty optional means there is none. restoreLines works separately, from the finished
 * report alone.
 */
#include "RestoreCheck.h"

#include "store/Schema.h"
#include "validation/Importes.h"
#include "validation/NumericPatterns.h"
#include "validation/Windows1252.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Pads to four hexadecimal digits but never cuts: a tab gives U+0009 and 0x1F600 gives U+1F600.
QString codePoint(char32_t c) {
    return u"U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// What is wrong with the characters of a stored text, or nothing.
std::optional<QString> characterProblem(const QString &text) {
    // Nearly every value is printable ASCII: passed without a copy of the text.
    if (std::all_of(text.begin(), text.end(),
                    [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }))
        return std::nullopt;
    // Going by whole code points keeps a character outside the basic plane from being reported as
    // two surrogate halves.
    for (const char32_t c : QStringView(text).toUcs4()) {
        // Tabs and line breaks count as control characters too.
        if (c < 0x20 || c == 0x7F)
            return u"tiene un carácter de control ("_s + codePoint(c) + u')';
        if (!windows1252Byte(c))
            return u"tiene un carácter que no es de Windows-1252 ("_s + codePoint(c) + u')';
    }
    return std::nullopt;
}

bool isAmount(const CopyTable &table, int field) {
    return table.name == u"anexo1"_s &&
           (field == schema::anexo1::ImpRetPerc || field == schema::anexo1::ImpDepositado);
}

// What a value of the wrong kind is, for a column of whole numbers.
QString kindOf(const QVariant &value) {
    // Whole numbers and nulls do not get here, as fieldProblem settles both before asking.
    switch (value.typeId()) {
    case QMetaType::Double:
        return u"tiene decimales"_s;
    case QMetaType::QString:
        return u"es un texto"_s;
    default:
        return u"es un dato binario"_s;
    }
}

// The order of the tests matters. The agent number comes before the test for null, so a missing
// number is a problem there, while null is accepted in the other fields.
std::optional<QString> fieldProblem(const CopyTable &table, int field, const QVariant &value) {
    if (field == table.agentField) {
        // A value that is not text becomes an empty string and fails the length test, so the
        // integer 123456 is refused although it has six digits.
        const QString number = value.typeId() == QMetaType::QString ? value.toString() : QString();
        if (number.size() != 6 || !onlyDigits(number))
            return u"no es un número de agente (seis dígitos)"_s;
        return std::nullopt;
    }
    if (!value.isValid())
        return std::nullopt;
    if (table.integers.value(field)) {
        const bool whole = value.typeId() == QMetaType::LongLong;
        if (!isAmount(table, field))
            return whole ? std::nullopt
                         : std::optional(u"no es un número entero ("_s + kindOf(value) + u')');
        if (!whole)
            return u"no es un importe en centavos ("_s + kindOf(value) + u')';
        const qlonglong amount = value.toLongLong();
        if (amount < 0)
            return u"no es un importe en centavos (es negativo)"_s;
        // An amount equal to the maximum still passes, and so does zero.
        if (amount > amounts::Maximum)
            return u"supera el importe máximo de 999.999.999,00"_s;
        return std::nullopt;
    }
    if (value.typeId() != QMetaType::QString)
        return u"no es un texto"_s;
    return characterProblem(value.toString());
}

QString counted(int n, const QString &one, const QString &many) {
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

} // namespace

// Stops at the first problem in field order, so a row with several faults reports one.
std::optional<QString> checkCopyRow(const CopyTable &table, qint64 row, const Row &values) {
    for (int field = 0; field < table.fields.size(); ++field) {
        const auto problem = fieldProblem(table, field, values.value(field));
        if (!problem)
            continue;
        // The agent is named only by a number that is one.
        const bool agentKnown =
            table.agentField >= 0 && field != table.agentField &&
            !fieldProblem(table, table.agentField, values.value(table.agentField));
        // The number has passed the six-digit check, so position 5 exists: 123456 is shown as
        // 12345-6. When the agent field itself is at fault, the row number is used.
        const QString where =
            agentKnown ? u"agente "_s + values.value(table.agentField).toString().insert(5, u'-')
                       : u"fila "_s + QString::number(row);
        return u"en la tabla "_s + table.name + u", "_s + where + u", el campo "_s +
               table.fields[field] + u' ' + *problem;
    }
    return std::nullopt;
}

RestoreReport restoreCopy(Database &base, const QString &copy, const QString &password,
                          const BackupHook &hook) {
    return restoreDatabase(base, copy, password, checkCopyRow, hook);
}

QStringList restoreLines(const RestoreReport &report) {
    QStringList lines;
    lines << u"Agentes restaurados: "_s + QString::number(report.agents) + u'.';
    lines << (report.referencesFromCopy
                  ? u"Tablas de referencia: las de la copia."_s
                  : u"Tablas de referencia: las de la base actual (la copia no las tiene "
                    "completas)."_s);
    // Only kinds with a count above zero add a phrase, so the sentence below is left out when
    // nothing was skipped.
    QStringList left;
    if (report.triggers)
        left << counted(report.triggers, u"disparador"_s, u"disparadores"_s);
    if (report.views)
        left << counted(report.views, u"vista"_s, u"vistas"_s);
    if (report.indexes)
        left << counted(report.indexes, u"índice"_s, u"índices"_s);
    if (report.tables)
        left << counted(report.tables, u"tabla"_s, u"tablas"_s);
    if (report.columns)
        left << counted(report.columns, u"columna de más"_s, u"columnas de más"_s);
    if (!left.isEmpty()) {
        // The verb follows the number of objects, not of phrases: two views make one phrase but
        // still need the plural.
        const int total =
            report.triggers + report.views + report.indexes + report.tables + report.columns;
        // The last phrase is taken off so that it can be joined with "y", as in "1 disparador, 2
        // vistas y 1 tabla". The list is known not to be empty here.
        const QString last = left.takeLast();
        lines << u"La copia tenía "_s +
                     (left.isEmpty() ? last : left.join(u", "_s) + u" y "_s + last) +
                     (total == 1 ? u" que no se copió."_s : u" que no se copiaron."_s);
    }
    if (report.unreadBeside.size() == 1)
        lines << u"Junto a la copia estaba "_s + report.unreadBeside.first() +
                     u", que no se leyó."_s;
    else if (!report.unreadBeside.isEmpty())
        lines << u"Junto a la copia estaban "_s + report.unreadBeside.join(u" y "_s) +
                     u", que no se leyeron."_s;
    if (report.oldFormat)
        lines << u"La copia estaba en el formato de cifrado anterior; no se modificó."_s;
    return lines;
}

} // namespace reten
