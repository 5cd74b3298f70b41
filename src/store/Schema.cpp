#include "Schema.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace reten::schema {

QString quoted(const QString &name) { return u'[' + name + u']'; }

QString columnList(const QStringList &fields) {
    QStringList parts;
    for (const QString &f : fields)
        parts << quoted(f);
    return parts.join(u", "_s);
}

namespace {

QString columnsDdl(const QStringList &fields, const QStringList &integerFields,
                   const QString &notNullField) {
    QStringList parts;
    for (const QString &f : fields) {
        QString part = quoted(f) + (integerFields.contains(f) ? u" INTEGER"_s : u" TEXT"_s);
        if (f == notNullField)
            part += u" NOT NULL"_s;
        parts << part;
    }
    return parts.join(u", "_s);
}

// Indexes that later versions brought. Name and CUIT searches find the
// lowest agent number of a prefix in the index alone; the Annex I screen
// finds a repeated line (year, instalment, filing date, kind and mark) in the
// index alone, however many lines the agent has.
QString laterIndexes() {
    return u"CREATE INDEX IF NOT EXISTS contri_razon_social_agente ON "_s
           u"contri([razon_social] COLLATE NOCASE, [nro_agente]);"_s
           u"CREATE INDEX IF NOT EXISTS contri_cuit_agente ON contri([cuit], [nro_agente]);"_s
           u"CREATE INDEX IF NOT EXISTS anexo1_agente_linea ON anexo1([Nro Agente], [Año],"_s
           u" [Cuota], [Fec Pres DDJJ], [tipo], [Ori/Rec]);"_s;
}

} // namespace

void ensureIndexes(Database &db) { db.execScript(laterIndexes()); }

void createSchema(Database &db) {
    // Names compare without regard to case, as the engine does for identifiers.
    // Amounts are INTEGER centavos; three member fields are entered as numbers.
    const QString script =
        u"CREATE TABLE contri ("_s + columnsDdl(contriFields(), {}, u"nro_agente"_s) + u");"_s +
        u"CREATE UNIQUE INDEX contri_nro_agente ON contri([nro_agente]);"_s +
        u"CREATE INDEX contri_cuit ON contri([cuit]);"_s +
        u"CREATE INDEX contri_nro_ib_cm ON contri([nro_ib_cm]);"_s +
        u"CREATE INDEX contri_razon_social ON contri([razon_social] COLLATE NOCASE);"_s +
        u"CREATE TABLE rubroII ("_s + columnsDdl(rubroIIFields(), {}, {}) + u");"_s +
        u"CREATE INDEX rubroII_agente ON rubroII([Nro Agente]);"_s + u"CREATE TABLE rubroIII ("_s +
        columnsDdl(rubroIIIFields(), {}, {}) + u");"_s +
        u"CREATE INDEX rubroIII_agente ON rubroIII([Nro Agente]);"_s + u"CREATE TABLE rubroIV ("_s +
        columnsDdl(rubroIVFields(), {u"nro"_s, u"piso"_s, u"nrodoc"_s}, {}) + u");"_s +
        u"CREATE INDEX rubroIV_agente ON rubroIV([nro_exento]);"_s + u"CREATE TABLE anexo1 ("_s +
        columnsDdl(anexo1Fields(), {u"Imp Ret/Perc"_s, u"Imp Depositado"_s}, {}) + u");"_s +
        u"CREATE INDEX anexo1_agente ON anexo1([Nro Agente]);"_s +
        u"CREATE TABLE Sociedades ([codigo] TEXT, [descripcion] TEXT);"_s +
        u"CREATE INDEX Sociedades_codigo ON Sociedades([codigo]);"_s +
        u"CREATE TABLE Normas ([Codigo] TEXT, [Norma] TEXT, [descripcion_norma] TEXT);"_s +
        u"CREATE INDEX Normas_codigo ON Normas([Codigo]);"_s +
        u"CREATE TABLE Actividades ([Codigo] TEXT, [Descripcion] TEXT);"_s +
        u"CREATE INDEX Actividades_codigo ON Actividades([Codigo]);"_s +
        u"CREATE TABLE facultades ([COD] TEXT, [DESC] TEXT);"_s +
        u"CREATE TABLE NOMCAL ([CODCAL_NOM] TEXT, [LEYCAL_NOM] TEXT, [CODPOS_NOM] TEXT,"_s
        u" [DESDE_NOM] INTEGER, [HASTA_NOM] INTEGER);"_s +
        u"CREATE INDEX NOMCAL_codigo ON NOMCAL([CODCAL_NOM]);"_s +
        u"CREATE INDEX NOMCAL_nombre ON NOMCAL([LEYCAL_NOM]);"_s + laterIndexes();
    db.execScript(script);
}

} // namespace reten::schema
