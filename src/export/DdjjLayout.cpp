#include "DdjjLayout.h"

#include "Windows1252.h"

#include "core/Error.h"
#include "store/Schema.h"
#include "validation/NumericPatterns.h"

#include <QList>
#include <QMetaType>

using namespace Qt::StringLiterals;

namespace reten::ddjj {

namespace {

QString quotedValue(const QString &text) { return u"\""_s + text + u'"'; }

QString fieldRef(const QString &field, const QString &table) {
    return u"El campo "_s + field + u" de "_s + table;
}

QString codePoint(char32_t c) {
    return u"U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// Every character must take one byte and must not break the line structure.
void checkCharacters(const QString &text, const QString &field, const QString &table) {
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

QString fitted(const QString &text, int width, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    if (text.size() > width)
        throw Error(ErrorNumber::Overflow,
                    fieldRef(field, table) + u" tiene "_s + QString::number(text.size()) +
                        u" caracteres y su ancho en el archivo es "_s + QString::number(width));
    return text.leftJustified(width, u' ');
}

bool isAbsent(const QVariant &value) {
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Whole centavos from the stored amount; integers are centavos already.
qint64 centavos(const QVariant &value, const QString &field, const QString &table) {
    bool ok = false;
    qint64 amount = 0;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        amount = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        if (soloDigitos(value.toString()))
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
    return amount;
}

QString encodeAmount(const QVariant &value, const QString &field, const QString &table) {
    if (isAbsent(value))
        return u"000000000000000"_s;
    const qint64 amount = centavos(value, field, table);
    const QString units = QString::number(amount / 100).rightJustified(13, u'0');
    if (units.size() > 13)
        throw Error(ErrorNumber::Overflow,
                    fieldRef(field, table) + u" tiene más de trece dígitos enteros"_s);
    return units + QString::number(amount % 100).rightJustified(2, u'0');
}

QString encodeDate(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    const QString result = text.mid(0, 2) + text.mid(3, 2) + text.right(4);
    if (result.size() != 8)
        throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                   u" no es una fecha dd/mm/aaaa: "_s +
                                                   quotedValue(text));
    return result;
}

QString encodeDayMonth(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    const QString result = text.left(2) + text.right(2);
    if (text.size() < 4)
        throw Error(ErrorNumber::InvalidValue,
                    fieldRef(field, table) + u" no es un día y mes dd/mm: "_s + quotedValue(text));
    return result;
}

QString encodeInstalment(const QVariant &value, const QString &field, const QString &table) {
    if (isAbsent(value))
        return u"000"_s;
    const QString text = value.toString();
    const QString digits = text.trimmed();
    if (!soloDigitos(digits))
        throw Error(ErrorNumber::TypeMismatch,
                    fieldRef(field, table) + u" no es un número: "_s + quotedValue(text));
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    return fitted(digits.mid(first).rightJustified(3, u'0'), 3, field, table);
}

QString encodeYear(const QVariant &value, const QString &field, const QString &table) {
    if (isAbsent(value))
        return u"0000"_s;
    const QString text = value.toString();
    checkCharacters(text, field, table);
    if (text.size() != 4)
        throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                   u" no tiene cuatro caracteres: "_s +
                                                   quotedValue(text));
    return text;
}

RecordLayout makeLayout(const QString &table, const QStringList &names,
                        QVector<FieldLayout> fields) {
    return RecordLayout{table, &names, std::move(fields)};
}

} // namespace

int RecordLayout::length() const {
    int total = 0;
    for (const FieldLayout &f : fields)
        total += f.width;
    return total;
}

QString encodeField(const QVariant &value, int width, Rule rule, const QString &field,
                    const QString &table) {
    switch (rule) {
    case Rule::K:
        if (isAbsent(value))
            throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) + u" está vacío"_s);
        return fitted(value.toString(), width, field, table);
    case Rule::T:
        return isAbsent(value) ? QString(width, u' ')
                               : fitted(value.toString(), width, field, table);
    case Rule::D:
        return isAbsent(value) ? QString(8, u' ') : encodeDate(value.toString(), field, table);
    case Rule::M:
        return isAbsent(value) ? QString(4, u' ') : encodeDayMonth(value.toString(), field, table);
    case Rule::C:
        return encodeInstalment(value, field, table);
    case Rule::Y:
        return encodeYear(value, field, table);
    case Rule::A:
        return encodeAmount(value, field, table);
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

const RecordLayout &agentFirstLine() {
    using namespace schema::contri;
    static const RecordLayout layout = makeLayout(u"contri"_s, schema::contriFields(),
                                                  {
                                                      {nro_agente, 6, Rule::K},
                                                      {exento, 2, Rule::T},
                                                      {norma, 38, Rule::T},
                                                      {nro_norma, 5, Rule::T},
                                                      {imp, 2, Rule::T},
                                                      {nro_ib_cm, 14, Rule::T},
                                                      {razon_social, 30, Rule::T},
                                                      {ccallef, 5, Rule::T},
                                                      {nombre_callef, 30, Rule::T},
                                                      {nro_puertaf, 5, Rule::T},
                                                      {pisof, 3, Rule::T},
                                                      {deptof, 4, Rule::T},
                                                      {cpf, 6, Rule::T},
                                                      {localf, 20, Rule::T},
                                                      {provf, 20, Rule::T},
                                                      {mailf, 40, Rule::T},
                                                      {telef, 12, Rule::T},
                                                      {ccallep, 5, Rule::T},
                                                      {nombre_callep, 30, Rule::T},
                                                      {nro_puertap, 5, Rule::T},
                                                      {pisop, 3, Rule::T},
                                                      {deptop, 4, Rule::T},
                                                      {cpp, 6, Rule::T},
                                                      {locap, 20, Rule::T},
                                                      {provp, 20, Rule::T},
                                                      {mailp, 40, Rule::T},
                                                      {telep, 12, Rule::T},
                                                      {tipo_cont, 20, Rule::T},
                                                      {sucesion, 2, Rule::T},
                                                  });
    return layout;
}

const RecordLayout &agentSecondLine() {
    using namespace schema::contri;
    static const RecordLayout layout = makeLayout(u"contri"_s, schema::contriFields(),
                                                  {
                                                      {tipodoc, 6, Rule::T},
                                                      {nrodoc, 8, Rule::T},
                                                      {fechanac, 8, Rule::D},
                                                      {nacionalidad, 15, Rule::T},
                                                      {est_civil, 10, Rule::T},
                                                      {sexo, 9, Rule::T},
                                                      {fecha_insc, 8, Rule::D},
                                                      {num_insc, 6, Rule::T},
                                                      {libro, 6, Rule::T},
                                                      {tomo, 6, Rule::T},
                                                      {folio, 6, Rule::T},
                                                      {fecha_contsoc, 8, Rule::D},
                                                      {fecha_cierre_ejer, 4, Rule::M},
                                                      {natu_jurid, 30, Rule::T},
                                                      {duracion, 3, Rule::T},
                                                      {observaciones, 150, Rule::T},
                                                      {apenom_firmante, 24, Rule::T},
                                                      {en_caracter_de, 15, Rule::T},
                                                      {lugar, 30, Rule::T},
                                                      {fecha_firma, 8, Rule::D},
                                                      {cuit, 11, Rule::T},
                                                      {tipoddjj, 20, Rule::T},
                                                  });
    return layout;
}

const RecordLayout &activityRecord() {
    using namespace schema::rubroII;
    static const RecordLayout layout = makeLayout(
        u"rubroII"_s, schema::rubroIIFields(),
        {{CodigoActividad, 10, Rule::T}, {Descripcion, 59, Rule::T}, {FecInicio, 8, Rule::D}});
    return layout;
}

const RecordLayout &regimeRecord() {
    using namespace schema::rubroIII;
    static const RecordLayout layout = makeLayout(u"rubroIII"_s, schema::rubroIIIFields(),
                                                  {{Regimen, 60, Rule::T},
                                                   {Disposicion, 20, Rule::T},
                                                   {Descripcion, 255, Rule::T},
                                                   {FecInicio, 8, Rule::D},
                                                   {CriterioLiq, 10, Rule::T}});
    return layout;
}

const RecordLayout &memberRecord() {
    using namespace schema::rubroIV;
    static const RecordLayout layout = makeLayout(u"rubroIV"_s, schema::rubroIVFields(),
                                                  {{ape_nom, 30, Rule::T},
                                                   {calle, 30, Rule::T},
                                                   {nro, 5, Rule::T},
                                                   {piso, 3, Rule::T},
                                                   {dpto, 3, Rule::T},
                                                   {codpos, 6, Rule::T},
                                                   {Localidad, 20, Rule::T},
                                                   {provincia, 20, Rule::T},
                                                   {tipodoc, 6, Rule::T},
                                                   {nrodoc, 8, Rule::T},
                                                   {cargo_ocupa, 30, Rule::T},
                                                   {facultad, 32, Rule::T}});
    return layout;
}

const RecordLayout &annexRecord() {
    using namespace schema::anexo1;
    static const RecordLayout layout = makeLayout(u"anexo1"_s, schema::anexo1Fields(),
                                                  {{Cuota, 3, Rule::C},
                                                   {Anio, 4, Rule::Y},
                                                   {ImpRetPerc, 15, Rule::A},
                                                   {FecPresDDJJ, 8, Rule::D},
                                                   {OriRec, 20, Rule::T},
                                                   {ImpDepositado, 15, Rule::A},
                                                   {FecDeposito, 8, Rule::D},
                                                   {tipo, 20, Rule::T}});
    return layout;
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
