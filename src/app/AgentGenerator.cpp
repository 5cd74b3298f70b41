/*
 * Writes synthetic agents straight into the agent tables, drawing every variable choice from one
 * seeded generator. Each pass of the loop builds the agent's identifiers with their check digits,
 * inserts the main row and then its child rows, all joined by the same agent number. A single
 * number drawn per agent decides which section, if there is one, is left out, and the inserts
 * further down test it. All inserts share one transaction, committed after the last agent.
 */
#include "AgentGenerator.h"

#include "store/RowInserter.h"
#include "validation/CheckDigits.h"

#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// The generator picks from these lists by index, so adding, removing or reordering an entry
// changes the data that a given seed produces.
const QStringList surnames = {u"GOMEZ"_s,    u"FERNANDEZ"_s, u"LOPEZ"_s,   u"DIAZ"_s,
                              u"MARTINEZ"_s, u"PEREZ"_s,     u"GARCIA"_s,  u"SANCHEZ"_s,
                              u"ROMERO"_s,   u"SOSA"_s,      u"ALVAREZ"_s, u"TORRES"_s};
const QStringList names = {u"JUAN"_s,  u"MARIA"_s, u"CARLOS"_s, u"ANA"_s,
                           u"JORGE"_s, u"LAURA"_s, u"LUIS"_s,   u"SILVIA"_s};
const QStringList companies = {u"ACEROS"_s,  u"ALIMENTOS"_s, u"TRANSPORTES"_s,  u"SERVICIOS"_s,
                               u"QUIMICA"_s, u"TEXTIL"_s,    u"CONSTRUCTORA"_s, u"AGRO"_s};

} // namespace

int generateAgents(Database &db, int count, int firstNumber, unsigned seed) {
    // The five-digit part ends at 99999, so the count is cut to what is left above firstNumber:
    // with firstNumber 99990, a request for 50 agents writes 10. A negative count writes none.
    count = std::clamp(count, 0, 100000 - std::clamp(firstNumber, 0, 100000));
    QRandomGenerator random(seed);
    // Each call consumes one draw from the shared generator. An added, removed or moved call
    // therefore shifts all later choices, and the same seed gives different agents.
    const auto pick = [&random](const QStringList &list) {
        return list.at(int(random.bounded(quint32(list.size()))));
    };

    Transaction unit(db);
    // The values passed to contri.insert further down are matched to these columns by position, so
    // both lists must change together.
    const QStringList contriInsert = {
        u"nro_agente"_s,     u"exento"_s,       u"imp"_s,
        u"nro_ib_cm"_s,      u"razon_social"_s, u"ccallef"_s,
        u"nombre_callef"_s,  u"nro_puertaf"_s,  u"cpf"_s,
        u"localf"_s,         u"provf"_s,        u"ccallep"_s,
        u"nombre_callep"_s,  u"nro_puertap"_s,  u"tipo_cont"_s,
        u"sucesion"_s,       u"tipodoc"_s,      u"nrodoc"_s,
        u"fecha_insc"_s,     u"natu_jurid"_s,   u"apenom_firmante"_s,
        u"en_caracter_de"_s, u"lugar"_s,        u"fecha_firma"_s,
        u"cuit"_s,           u"tipoddjj"_s,
    };
    RowInserter contri(db, tables::contri(), contriInsert);
    RowInserter rubroII(db, tables::rubroII());
    RowInserter rubroIII(db, tables::rubroIII());
    RowInserter rubroIV(db, tables::rubroIV());
    RowInserter anexo1(db, tables::anexo1());

    for (int i = 0; i < count; ++i) {
        const QString base = QString::number(firstNumber + i).rightJustified(5, u'0');
        // DigitoAgente receives six characters, with a 0 holding the place of the digit still to
        // be computed. The digit is then appended to the five-digit base, which gives the
        // six-digit agent number.
        const QString number = base + QString::number(DigitoAgente(base + u'0').value_or(0));
        const bool company = random.bounded(2) == 0;
        // One agent in eight misses one section, chosen at random.
        const int missing = random.bounded(8) == 0 ? int(random.bounded(8)) : -1;
        // The prefix and eight digits make the ten that DigitoCuit needs. They count from i and
        // not from the agent number, so the first agent of any call gets 10000000 in the middle.
        const QString cuitBase =
            (company ? u"30"_s : u"20"_s) + QString::number(10000000 + i).rightJustified(8, u'0');
        const QString cuit = cuitBase + QString::number(DigitoCuit(cuitBase).value_or(0));
        // A local gross-income number: seven digits and their two check digits.
        const QString ibBase = QString::number(9000000 + i % 1000000).rightJustified(7, u'0');
        // The check value is padded to two places, so that 7 becomes 07 and the number keeps its
        // nine digits.
        const QString ingresosBrutos =
            ibBase + QString::number(DigitoIBL(ibBase).value_or(0)).rightJustified(2, u'0');
        const QString name = company ? pick(companies) + u' ' + pick(surnames) + u" SA"_s
                                     : pick(surnames) + u' ' + pick(names);
        const QVariant none;
        // Values 0 to 3 of missing blank a part of this row: the fiscal street code, the code in
        // ccallep, the person's data or the signer. The person's data depend on the kind: a
        // company loses fecha_insc, an individual loses sucesion. The fields of the other kind
        // stay null in either case, and a missing signer also makes no name draws.
        contri.insert({number,
                       u"NO"_s,
                       u"IB"_s,
                       ingresosBrutos,
                       name,
                       missing == 0 ? none : QVariant(u"1001"_s),
                       u"ACASSUSO"_s,
                       QString::number(100 + i % 9000),
                       u"1408"_s,
                       u"CAPITAL FEDERAL"_s,
                       u"BUENOS AIRES"_s,
                       missing == 1 ? none : QVariant(u"1003"_s),
                       u"ACEVEDO"_s,
                       u"100"_s,
                       company ? u"SOCIEDAD"_s : u"INDIVIDUAL"_s,
                       company || missing == 2 ? none : QVariant(u"No"_s),
                       company ? none : QVariant(u"DNI"_s),
                       company ? none : QVariant(QString::number(20000000 + i)),
                       company && missing != 2 ? QVariant(u"10/05/1990"_s) : none,
                       company ? QVariant(u"SA"_s) : none,
                       missing == 3 ? none : QVariant(pick(surnames) + u' ' + pick(names)),
                       missing == 3 ? none : QVariant(u"PRESIDENTE"_s),
                       u"BUENOS AIRES"_s,
                       u"15/08/2001"_s,
                       cuit,
                       u"ORIGINAL"_s});

        // Values 4 to 7 leave out all the rows of one child table; with -1 all four tables get
        // theirs.
        if (missing != 4) {
            // The number of rows is drawn once, in the initializer, and not again at each test of
            // the loop. It is 1 to 3, with activity codes 011111 to 011113, which keeps the codes
            // of one agent distinct.
            for (quint32 n = 0, rows = 1 + random.bounded(3); n < rows; ++n) {
                rubroII.insert({number, u"01111"_s + QString::number(n + 1),
                                u"Cultivo de cereales "_s, u"01/02/1995"_s});
            }
        }
        if (missing != 5) {
            rubroIII.insert({number, u"Retención"_s, u"R01"_s,
                             u"Res. 430/2001: agentes de retención."_s, u"01/01/2001"_s,
                             u"Devengado"_s});
        }
        if (missing != 6) {
            for (quint32 n = 0, rows = 1 + random.bounded(2); n < rows; ++n) {
                rubroIV.insert({number, pick(surnames) + u' ' + pick(names), u"ACASSUSO"_s,
                                qlonglong(5200), qlonglong(3), u"B"_s, u"1408"_s,
                                u"CAPITAL FEDERAL"_s, u"BUENOS AIRES"_s, u"DNI"_s,
                                qlonglong(12000000 + n), u"PRESIDENTE"_s, u"01"_s});
            }
        }
        if (missing != 7) {
            for (quint32 n = 0, rows = 1 + random.bounded(4); n < rows; ++n) {
                // Amounts run from 10000 to 10009999, and the same one goes into both amount
                // columns of the row.
                const qlonglong amount = 10000 + qlonglong(random.bounded(10000000));
                anexo1.insert({number, QString::number(n + 1).rightJustified(2, u'0'), u"2000"_s,
                               amount, u"15/06/2000"_s, u"O"_s, amount, u"20/06/2000"_s,
                               u"Retención"_s});
            }
        }
    }
    // An exception thrown by an insert skips this line, so the agents already inserted are not
    // kept.
    unit.commit();
    return count;
}

} // namespace reten
