/*
 * Builds the databases and in-memory records that the tests start from. Database files are created
 * in a caller's temporary folder under the fixed name RETEN.MDB, either directly or as copies of a
 * model made once. The insert helpers assemble numbered-parameter statements from the columns
 * given and throw no data away silently; the record helpers fill rows by column index without any
 * database. The caller's folder must outlive the files and connections made in it.
 */
#include "Fixtures.h"

#include "store/ReferenceData.h"
#include "store/Schema.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten::test {

// RETEN_DATA_DIR is a macro fixed when the tests are built, so the data folder does not depend on
// the working directory. The path is returned, not an open connection, so that callers can open it
// as often as they need.
QString createTestDatabaseFile(const QTemporaryDir &dir, const QString &key) {
    const QString path = dir.filePath(u"RETEN.MDB"_s);
    createDatabase(path, key, QStringLiteral(RETEN_DATA_DIR));
    return path;
}

std::unique_ptr<Database> openTestDatabase(const QTemporaryDir &dir, const QString &key) {
    return Database::open(createTestDatabaseFile(dir, key), key);
}

// Renaming frees the name RETEN.MDB for the copies that openModelCopy makes. QFile::rename does
// not overwrite, so a second call in the same folder returns false.
bool createModelDatabase(const QTemporaryDir &dir) {
    return QFile::rename(createTestDatabaseFile(dir), dir.filePath(u"modelo.mdb"_s));
}

std::unique_ptr<Database> openModelCopy(const QTemporaryDir &dir) {
    const QString path = dir.filePath(u"RETEN.MDB"_s);
    // QFile::copy refuses to replace an existing file, so the previous copy is removed first. The
    // result is ignored because on the first call there is nothing to remove. Changes made to an
    // earlier copy are lost, which gives each call the model's state again.
    QFile::remove(path);
    if (!QFile::copy(dir.filePath(u"modelo.mdb"_s), path))
        return nullptr;
    // Null means that the copy failed, for instance because createModelDatabase was not called for
    // this folder.
    return Database::open(path, testKey);
}

// Names, values and marks grow in step, the agent number always being first. With one extra field,
// cuit, the column list holds nro_agente and cuit and the values are ?1 and ?2. The fields must
// not contain nro_agente, as the column would then be named twice.
QString insertAgent(Database &db, const QString &number, const QVariantMap &fields) {
    QStringList names{u"[nro_agente]"_s};
    QStringList marks{u"?1"_s};
    QVector<QVariant> values{number};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        names << schema::quoted(it.key());
        values << it.value();
        // The value has already been appended, so the list's size is its own parameter number: 2
        // for the first extra field.
        marks << u'?' + QString::number(values.size());
    }
    db.prepare(u"INSERT INTO contri ("_s + names.join(u", "_s) + u") VALUES ("_s +
               marks.join(u", "_s) + u")"_s)
        .bindAll(values)
        .run();
    return number;
}

namespace {
// The agent goes into the first column and the values fill the following ones in the order of
// fields. Fewer values than columns is allowed: mid cuts the column list to match, and the
// trailing columns are left out of the statement. More values than that would give more marks than
// columns. The table name is joined into the SQL as it is, so pass only fixed names.
void insertChild(Database &db, const QString &table, const QStringList &fields,
                 const QString &agent, const QVariantList &values) {
    QVector<QVariant> all{agent};
    for (const QVariant &v : values)
        all << v;
    QStringList marks;
    for (int i = 1; i <= all.size(); ++i)
        marks << u'?' + QString::number(i);
    db.prepare(u"INSERT INTO "_s + table + u" ("_s + schema::columnList(fields.mid(0, all.size())) +
               u") VALUES ("_s + marks.join(u", "_s) + u")"_s)
        .bindAll(all)
        .run();
}
} // namespace

// Values start at the second field, since the agent fills the first: the three given by
// insertCompleteAgent make a statement with four columns.
void insertRubroII(Database &db, const QString &agent, const QVariantList &values) {
    insertChild(db, u"rubroII"_s, schema::rubroIIFields(), agent, values);
}
void insertRubroIII(Database &db, const QString &agent, const QVariantList &values) {
    insertChild(db, u"rubroIII"_s, schema::rubroIIIFields(), agent, values);
}
void insertRubroIV(Database &db, const QString &agent, const QVariantList &values) {
    insertChild(db, u"rubroIV"_s, schema::rubroIVFields(), agent, values);
}
void insertAnexo1(Database &db, const QString &agent, const QVariantList &values) {
    insertChild(db, u"anexo1"_s, schema::anexo1Fields(), agent, values);
}

// Writes the agent first and then one row in each of the four child tables. It opens no
// Transaction of its own, so a caller that needs all five inserts to stand or fall together must
// provide one.
QString insertCompleteAgent(Database &db, const QString &number) {
    insertAgent(db, number,
                {
                    {u"exento"_s, u"NO"_s},
                    {u"norma"_s, u""_s},
                    {u"imp"_s, u"CM"_s},
                    {u"nro_ib_cm"_s, u"9011234563"_s},
                    {u"razon_social"_s, u"LA ESTRELLA DEL SUR SA"_s},
                    {u"ccallef"_s, u"1001"_s},
                    {u"nombre_callef"_s, u"ACASSUSO"_s},
                    {u"nro_puertaf"_s, u"5200"_s},
                    {u"pisof"_s, u"3"_s},
                    {u"deptof"_s, u"B"_s},
                    {u"cpf"_s, u"1408"_s},
                    {u"localf"_s, u"CAPITAL FEDERAL"_s},
                    {u"provf"_s, u"BUENOS AIRES"_s},
                    {u"mailf"_s, u"info@estrella.com.ar"_s},
                    {u"telef"_s, u"4555-1234"_s},
                    {u"ccallep"_s, u"1003"_s},
                    {u"nombre_callep"_s, u"ACEVEDO"_s},
                    {u"nro_puertap"_s, u"100"_s},
                    {u"cpp"_s, u"1414"_s},
                    {u"locap"_s, u"CAPITAL FEDERAL"_s},
                    {u"provp"_s, u"BUENOS AIRES"_s},
                    {u"tipo_cont"_s, u"SOCIEDAD"_s},
                    {u"fecha_insc"_s, u"10/05/1990"_s},
                    {u"num_insc"_s, u"1234"_s},
                    {u"libro"_s, u"12"_s},
                    {u"tomo"_s, u"3"_s},
                    {u"folio"_s, u"45"_s},
                    {u"fecha_contsoc"_s, u"01/03/1990"_s},
                    {u"fecha_cierre_ejer"_s, u"31/12"_s},
                    {u"natu_jurid"_s, u"SA"_s},
                    {u"duracion"_s, u"99"_s},
                    {u"observaciones"_s, u"SIN OBSERVACIONES"_s},
                    {u"apenom_firmante"_s, u"PEREZ JUAN"_s},
                    {u"en_caracter_de"_s, u"PRESIDENTE"_s},
                    {u"lugar"_s, u"BUENOS AIRES"_s},
                    {u"fecha_firma"_s, u"15/08/2001"_s},
                    {u"cuit"_s, u"30700000008"_s},
                    {u"tipoddjj"_s, u"ORIGINAL"_s},
                });
    insertRubroII(db, number, {u"011111"_s, u"Cultivo de arroz "_s, u"01/02/1995"_s});
    insertRubroIII(db, number,
                   {u"Retención"_s, u"R01"_s, u"Res. 430/2001: agentes de retención."_s,
                    u"01/01/2001"_s, u"Devengado"_s});
    insertRubroIV(db, number,
                  {u"PEREZ JUAN"_s, u"ACASSUSO"_s, 5200, 3, u"B"_s, u"1408"_s, u"CAPITAL FEDERAL"_s,
                   u"BUENOS AIRES"_s, u"DNI"_s, 12345678, u"PRESIDENTE"_s, u"01 - 04"_s});
    // The two amounts are passed as qlonglong, so they are bound as integers and not as text like
    // the dates around them.
    insertAnexo1(db, number,
                 {u"05"_s, u"2000"_s, qlonglong(123450), u"15/06/2000"_s, u"O"_s, qlonglong(123450),
                  u"20/06/2000"_s, u"Retención"_s});
    return number;
}

// Reads through a connection of its own, so it reports what is stored in the file and not what
// another connection has yet to commit. The file must have been created with testKey.
QStringList agentNumbersIn(const QString &file) {
    QStringList numbers;
    for (const Row &r :
         Database::open(file, testKey)->query(u"SELECT nro_agente FROM contri ORDER BY 1"_s))
        numbers << r.value(0).toString();
    return numbers;
}

// Cells without an entry in values stay unset: three fields and the single entry 1 give unset,
// value, unset. Each key must be from 0 to fieldCount - 1, because it indexes the row directly.
Record record(int fieldCount, const QMap<int, QVariant> &values) {
    Row r(fieldCount);
    for (auto it = values.begin(); it != values.end(); ++it)
        r[it.key()] = it.value();
    return Record(r);
}

// The line belongs to agent 011116, the one validDeclaration uses; only the two amounts and the
// cuota vary between calls.
Record annexLine(qlonglong withheld, qlonglong depositado, const QString &cuota) {
    using namespace schema::anexo1;
    return record(FieldCount, {{NroAgente, u"011116"_s},
                               {Cuota, cuota},
                               {Anio, u"2000"_s},
                               {ImpRetPerc, withheld},
                               {FecPresDDJJ, u"15/06/2000"_s},
                               {OriRec, u"O"_s},
                               {ImpDepositado, depositado},
                               {FecDeposito, u"20/06/2000"_s},
                               {tipo, u"Retención"_s}});
}

// The number appears in agentNumber, in the contri record and in the annex line, and a test that
// changes one must change the others to keep them in agreement. The rubro records set only a
// column or two and leave the rest unset, the agent among them.
Declaration validDeclaration() {
    namespace c = schema::contri;
    Declaration d;
    d.agentNumber = u"011116"_s;
    // The razon_social holds letters outside ASCII, and the euro sign is outside Latin-1 too, so
    // code that writes this text out has to handle both.
    d.contri = record(c::FieldCount, {{c::nro_agente, u"011116"_s},
                                      {c::razon_social, u"ÑANDÚ € SA"_s},
                                      {c::fecha_cierre_ejer, u"31/12"_s},
                                      {c::fecha_firma, u"15/08/2001"_s},
                                      {c::cuit, u"30700000008"_s},
                                      {c::tipoddjj, u"ORIGINAL"_s}});
    d.rubroII = {
        record(schema::rubroII::FieldCount, {{schema::rubroII::CodigoActividad, u"011111"_s}})};
    d.rubroIII = {
        record(schema::rubroIII::FieldCount, {{schema::rubroIII::Regimen, u"Retención"_s}})};
    d.rubroIV = {record(schema::rubroIV::FieldCount, {{schema::rubroIV::ape_nom, u"PEREZ JUAN"_s},
                                                      {schema::rubroIV::nro, 5200}})};
    d.anexo1 = {annexLine()};
    return d;
}

} // namespace reten::test
