#include "DeclarationCheck.h"

#include "core/Error.h"
#include "store/Schema.h"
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

// Pads to four hexadecimal digits, so a tab shows as U+0009; a longer code keeps all its digits.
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
    // Going by code points makes a surrogate pair count as one character, reported under its real
    // number and not as two halves.
    for (char32_t c : QStringView(text).toUcs4()) {
        // Control characters are tested first so that they get their own message, whatever
        // windows1252Byte would answer for them.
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

// The characters are checked before the length because that makes the length meaningful: what
// passes has a Windows-1252 byte and is a single UTF-16 unit, so text.size() equals the bytes the
// field takes in the file.
void checkFits(const QString &text, int width, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    if (text.size() > width)
        throw Error(ErrorNumber::Overflow,
                    fieldRef(field, table) + u" tiene "_s + QString::number(text.size()) +
                        u" caracteres y su ancho en el archivo es "_s + QString::number(width));
}

// Takes no width, since the file picks characters by position: "31/12/2024" is ten characters long
// and still fills a field of eight. The length test is therefore a minimum, not a maximum.
void checkDate(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    // The file keeps characters 1-2, 4-5 and the last four: eight of them
    // need five characters at least.
    if (text.size() < 5)
        throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                   u" no es una fecha dd/mm/aaaa: "_s +
                                                   quotedValue(text));
}

// Like checkDate, this sets a minimum and not the field's width: "31/12" has five characters for a
// field of four.
void checkDayMonth(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    if (text.size() < 4)
        throw Error(ErrorNumber::InvalidValue,
                    fieldRef(field, table) + u" no es un día y mes dd/mm: "_s + quotedValue(text));
}

// Measures the instalment in the form it takes in the file, not as stored: surrounding blanks and
// leading zeros go, then zeros fill it up to three digits. " 0012 " becomes "12" and then "012",
// which fits.
void checkInstalment(const QVariant &value, const QString &field, const QString &table) {
    const QString text = value.toString();
    const QString digits = text.trimmed();
    if (!soloDigitos(digits))
        throw Error(ErrorNumber::TypeMismatch,
                    fieldRef(field, table) + u" no es un número: "_s + quotedValue(text));
    qsizetype first = 0;
    // Stopping before the last character keeps one digit, so "000" is reduced to "0" and not to an
    // empty text.
    while (first < digits.size() - 1 && digits[first] == u'0')
        ++first;
    // rightJustified pads but does not cut, so "1234" stays at four characters and checkFits
    // refuses it as an overflow.
    checkFits(digits.mid(first).rightJustified(3, u'0'), 3, field, table);
}

void checkYear(const QString &text, const QString &field, const QString &table) {
    checkCharacters(text, field, table);
    // The year is neither padded nor cut, so its length must match exactly; "24" is refused just
    // as "02024" is.
    if (text.size() != 4)
        throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) +
                                                   u" no tiene cuatro caracteres: "_s +
                                                   quotedValue(text));
}

// Keeps only the address of `names`, so that list must live as long as the layout, which for the
// static layouts below is the rest of the run. The fields are moved in and belong to the layout.
RecordLayout makeLayout(const QString &table, const QStringList &names,
                        QVector<FieldLayout> fields) {
    return RecordLayout{table, &names, std::move(fields)};
}

} // namespace

// Adds the widths in the file, not the lengths of stored values: for activityRecord 10 + 59 + 8 =
// 77.
int RecordLayout::length() const {
    int total = 0;
    for (const FieldLayout &f : fields)
        total += f.width;
    return total;
}

// The type is tested before the cast, because constData points to a QString only when the variant
// holds one; reading it in place saves a copy for each field. A text of blanks and a number 0 both
// count as present.
bool isAbsent(const QVariant &value) {
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString &&
            static_cast<const QString *>(value.constData())->isEmpty());
}

// Callers must rule out absent values first, as checkField and totalesAnexo do: an invalid variant
// or an empty text ends here as a TypeMismatch, not as zero.
qint64 centavos(const QVariant &value, const QString &field, const QString &table) {
    bool ok = false;
    qint64 amount = 0;
    // `ok` starts false and only the listed types can set it. A double falls to the default branch
    // and is refused instead of being rounded to centavos.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        amount = value.toLongLong(&ok);
        break;
    case QMetaType::QString:
        // toLongLong alone would also take a sign or surrounding blanks, hence the soloDigitos
        // test before it. Digits too many for a qint64 leave `ok` false, so they are reported as a
        // wrong type and not as an overflow.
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
    // The limit itself passes: 99999999900 centavos is accepted and 99999999901 is not.
    if (amount > ImporteMaximo)
        throw Error(ErrorNumber::Overflow,
                    fieldRef(field, table) + u" supera el importe máximo de 999.999.999,00"_s);
    return amount;
}

// Absence is settled before the rules, so the tests below can count on a present value. `width` is
// used for K and T only; the other rules have their sizes built into their own checks.
void checkField(const QVariant &value, int width, Rule rule, const QString &field,
                const QString &table) {
    if (isAbsent(value)) {
        // An empty field is allowed under every rule but K, so a missing date or amount passes.
        if (rule == Rule::K)
            throw Error(ErrorNumber::InvalidValue, fieldRef(field, table) + u" está vacío"_s);
        return;
    }
    // There is no default branch, which lets a compiler that checks enum switches point out a Rule
    // added without a case.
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
        // Called for its exceptions; the amount is dropped. The width needs no test, as the
        // largest amount has 11 digits and the amount fields take 15.
        centavos(value, field, table);
        return;
    }
}

// The entries stand in file order and name their fields by ordinal. nro_agente is the only field
// with rule K in all the layouts, so it is the only one whose absence is refused. The static is
// built on the first call, and later calls return the same object, so callers may keep its
// address.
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

// Covers the same contri record as agentFirstLine, so both must be applied to check an agent in
// full. The cuit width of 11 fits the digits alone: "30-70000000-8", with its hyphens, has 13
// characters and would be refused.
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

// FecInicio has width 8 but rule D, so a stored "dd/mm/yyyy" of ten characters passes; under T it
// would be refused as too long.
const RecordLayout &activityRecord() {
    using namespace schema::rubroII;
    static const RecordLayout layout = makeLayout(
        u"rubroII"_s, schema::rubroIIFields(),
        {{CodigoActividad, 10, Rule::T}, {Descripcion, 59, Rule::T}, {FecInicio, 8, Rule::D}});
    return layout;
}

// CriterioLiq and the three texts before the date are held to their widths, so a Descripcion of
// 256 characters is an overflow.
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

// Every field here has rule T, so a member row can fail only through a character or a width, and
// an empty row passes.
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

// The only layout with rules C, Y and A. Its two A fields, ImpRetPerc and ImpDepositado, are the
// ones totalesAnexo adds, so a change to either rule affects what the totals can rely on.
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

} // namespace reten::ddjj

namespace reten {

namespace {
void checkRecord(const Record &record, const ddjj::RecordLayout &layout) {
    // Fields are checked in layout order and the first failure throws, which decides the field
    // named to the user. The name is looked up by ordinal, so the list behind fieldNames must
    // follow the table's field order.
    for (const ddjj::FieldLayout &f : layout.fields)
        ddjj::checkField(record.value(f.ordinal), f.width, f.rule,
                         layout.fieldNames->value(f.ordinal), layout.table);
}
} // namespace

qint64 sumarImporte(qint64 total, qint64 importe, const QString &nombreTotal) {
    qint64 suma = 0;
    // The builtin returns true when the sum does not fit; `suma` then holds a wrapped value, which
    // is why the throw comes before any use of it.
    if (__builtin_add_overflow(total, importe, &suma))
        throw Error(ddjj::ErrorNumber::Overflow,
                    u"El total de "_s + nombreTotal + u" es demasiado grande"_s);
    return suma;
}

TotalesAnexo totalesAnexo(const Declaration &declaration) {
    namespace a = schema::anexo1;
    const QString tabla = u"anexo1"_s;
    const QStringList &campos = schema::anexo1Fields();
    TotalesAnexo totales;
    const auto sumar = [&](qint64 &total, const Record &fila, int campo) {
        const QVariant &valor = fila.value(campo);
        // An absent amount adds nothing: lines of 100, empty and 250 centavos give 350. Without
        // this test centavos would refuse an empty text.
        if (ddjj::isAbsent(valor))
            return;
        // With each amount at most 99999999900 centavos, it takes more than 92 million lines to
        // pass the qint64 range.
        total = sumarImporte(total, ddjj::centavos(valor, campos.value(campo), tabla),
                             campos.value(campo) + u" de "_s + tabla);
    };
    for (const Record &fila : declaration.anexo1) {
        sumar(totales.retenido, fila, a::ImpRetPerc);
        sumar(totales.depositado, fila, a::ImpDepositado);
    }
    return totales;
}

// The order of the checks is the order in which faults are reported: contri first, then the
// sections as listed, each row by row. A section without rows passes.
void controlarDeclaracion(const Declaration &d) {
    checkRecord(d.contri, ddjj::agentFirstLine());
    checkRecord(d.contri, ddjj::agentSecondLine());
    // Holds pointers to the declaration's rows and to the static layouts, so nothing is copied. A
    // new section needs only its entry here and a layout.
    const std::pair<const QVector<Record> *, const ddjj::RecordLayout *> sections[] = {
        {&d.rubroII, &ddjj::activityRecord()},
        {&d.rubroIII, &ddjj::regimeRecord()},
        {&d.rubroIV, &ddjj::memberRecord()},
        {&d.anexo1, &ddjj::annexRecord()},
    };
    for (const auto &[rows, layout] : sections)
        for (const Record &row : *rows)
            checkRecord(row, *layout);
    // The totals are dropped; the call is made for its exception. Each amount has passed by now,
    // so only a sum that does not fit can still throw here.
    totalesAnexo(d);
}

Message mensajeDeclaracion(const Error &error) {
    return {u"Error N°: "_s + QString::number(error.number()) + u" - Descripción: "_s +
                error.description() + u".-"_s,
            u"ATENCION.-"_s, MessageIcon::Exclamation};
}

// Turns the exception into a return value for callers that show a message. Only Error is caught;
// any other exception, such as a failed allocation, goes on to the caller.
std::optional<Message> revisarDeclaracion(const Declaration &declaration) {
    try {
        controlarDeclaracion(declaration);
        return std::nullopt;
    } catch (const Error &error) {
        return mensajeDeclaracion(error);
    }
}

} // namespace reten
