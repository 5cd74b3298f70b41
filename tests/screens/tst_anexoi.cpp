#include "screens/AnexoI/AnexoI.h"
#include "store/Schema.h"
#include "support/GridScreenFixture.h"
#include "validation/fields/AmountField.h"
#include "validation/fields/MaskedField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>

#include <limits>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::anexo1;

namespace {

const QString agente = u"011116"_s;
const QString otroAgente = u"022226"_s;

// The buttons by their element in the screen's control array.
enum Boton { Volver = 1, Cancelar = 2, Aceptar = 3, Eliminar = 4, Modificar = 5, Agregar = 6 };

// A line as the user types it: instalment, year, amount withheld, filing
// date (digits), mark, amount deposited, deposit date (digits), kind.
using Linea = QStringList;
const Linea valida{u"5"_s, u"2000"_s, u"1500"_s,     u"15062000"_s,
                   u"O"_s, u"1500"_s, u"20062000"_s, u"Retención"_s};

Linea con(int campo, const QString &valor, Linea linea = valida) {
    linea[campo] = valor;
    return linea;
}
enum Campo { Cuota, Anio, Importe, Fecha, Marca, Depositado, FechaDeposito, Tipo };

} // namespace

// The Annex I screen driven as the user drives it, over a real database.
class TstAnexoI : public QObject, public GridScreenFixture<AnexoI> {
    Q_OBJECT

  public:
    TstAnexoI() : GridScreenFixture({Agregar, Modificar, Eliminar, Aceptar, Cancelar, Volver}) {}

  private:
    QVector<Row> stored(const QString &agent = agente) {
        return valuesOf(storedRows(tables::anexo1(), agent, {f::Anio, f::Cuota}));
    }
    // A stored line: instalment, year, amounts in centavos, filing date,
    // mark and kind; the deposit date is the filing date.
    void addStored(const QString &cuota, const QString &anio, const QVariant &importe,
                   const QVariant &depositado, const QString &fecha = u"15/06/2000"_s,
                   const QString &marca = u"O"_s, const QString &tipo = u"Retención"_s,
                   const QString &agent = agente) {
        insertAnexo1(db(), agent, {cuota, anio, importe, fecha, marca, depositado, fecha, tipo});
    }
    void open(const QString &agent = agente) { QVERIFY(openScreen(agent)); }

    MaskedField *cuota() { return find<MaskedField>(editor, "TDBMask1_0"); }
    MaskedField *anio() { return find<MaskedField>(editor, "TDBMask1_1"); }
    MaskedField *marca() { return find<MaskedField>(editor, "TDBMask1_3"); }
    AmountField *importe(int i) {
        return find<AmountField>(editor, u"TDBNumber1_"_s + QString::number(i));
    }
    DateField *fecha(int i) { return find<DateField>(editor, u"TDBDate1_"_s + QString::number(i)); }
    QComboBox *tipo() { return find<QComboBox>(editor, "Combo1"); }
    QStringList totalTexts() {
        return {find<QLabel>(editor, "Label2_0")->text(), find<QLabel>(editor, "Label2_1")->text()};
    }
    // The entry fields in screen order (the eighth, "Tipo", is a list).
    QWidgetList fields() {
        return {cuota(), anio(), importe(0), fecha(0), marca(), importe(1), fecha(1), tipo()};
    }
    // What the user can use: the enabled buttons, "grid", "fields" when the
    // seven entry fields are, "tipo" when the list is.
    QString usable() {
        QStringList parts = usableControls();
        const QWidgetList entry = fields().mid(0, 7);
        const auto enabled = std::count_if(entry.cbegin(), entry.cend(),
                                           [](const QWidget *w) { return w->isEnabled(); });
        if (enabled == 7)
            parts << u"fields"_s;
        else if (enabled != 0)
            parts << u"some fields"_s;
        if (tipo()->isEnabled())
            parts << u"tipo"_s;
        return parts.join(u' ');
    }
    QStringList entry() {
        return {cuota()->value(),        anio()->value(),  importe(0)->text(),
                fecha(0)->displayText(), marca()->value(), importe(1)->text(),
                fecha(1)->displayText()};
    }
    const QStringList emptyEntry{u""_s, u""_s,     u"0,00"_s,      u"__/__/____"_s,
                                 u""_s, u"0,00"_s, u"__/__/____"_s};
    void enter(const Linea &linea) {
        for (int i = Cuota; i <= FechaDeposito; ++i)
            type(fields().at(i), linea.at(i));
        choose(tipo(), linea.at(Tipo));
    }
    void add(const Linea &linea) {
        click(button(Agregar));
        enter(linea);
        click(button(Aceptar));
    }

  private slots:
    void initTestCase() { QVERIFY(createModel()); }
    void init() { QVERIFY(freshDatabase({agente, otroAgente})); }
    void cleanup() { closeScreen(); }

    void screenButtonsAndGrid() {
        open();
        QCOMPARE(editor->windowTitle(), u"Anexo I "_s);
        const QVector<std::pair<int, QString>> tips{{Agregar, u"Agregar una Cuota"_s},
                                                    {Eliminar, u"Eliminar una Cuota"_s},
                                                    {Aceptar, u"Aceptar"_s},
                                                    {Cancelar, u"Cancelar"_s},
                                                    {Volver, u"Volver a la Pantalla Inicial"_s}};
        for (const auto &[index, tip] : tips)
            QCOMPARE(button(index)->toolTip(), tip);
        QVERIFY(button(Modificar)->isHidden());
        QStringList captions;
        for (int column = 0; column < grid()->model()->columnCount(); ++column)
            captions << grid()->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{u"Nro Agente"_s, u"  Cuota"_s, u"   Año"_s,
                                        u"Imp Ret/Perc"_s, u"Fec Pres DDJJ"_s, u"Ori/Rec"_s,
                                        u"Imp Depositado"_s, u"Fec Deposito"_s, u"Tipo"_s}));
        QCOMPARE(tipo()->count(), 2);
        QCOMPARE(tipo()->itemText(0), u"Retención"_s);
        QCOMPARE(tipo()->itemText(1), u"Percepción"_s);
        QCOMPARE(tipo()->currentText(), u"Retención"_s);
        QCOMPARE(fecha(0)->minimumDate(), QDate(1999, 1, 1));
        QCOMPARE(fecha(1)->maximumDate(), QDate(2001, 12, 31));
        QCOMPARE(entry(), emptyEntry);
    }

    // Ordered by year, then instalment; only the agent's lines; amounts in
    // the currency format.
    void gridShowsTheAgentsLinesByYearAndInstalment() {
        addStored(u"20"_s, u"2000"_s, qlonglong(123456), qlonglong(100));
        addStored(u"03"_s, u"2001"_s, qlonglong(99999999900), qlonglong(0));
        addStored(u"05"_s, u"2000"_s, qlonglong(5), QVariant());
        addStored(u"01"_s, u"1999"_s, qlonglong(1), qlonglong(1), u"15/06/2000"_s, u"O"_s,
                  u"Retención"_s, otroAgente);
        open();
        QCOMPARE(shown(0), (QStringList{u"01111-6"_s, u"01111-6"_s, u"01111-6"_s}));
        QCOMPARE(shown(1), (QStringList{u"05"_s, u"20"_s, u"03"_s}));
        QCOMPARE(shown(2), (QStringList{u"2000"_s, u"2000"_s, u"2001"_s}));
        QCOMPARE(shown(3), (QStringList{u"$ 0,05"_s, u"$ 1.234,56"_s, u"$ 999.999.999,00"_s}));
        QCOMPARE(shown(6), (QStringList{u""_s, u"$ 1,00"_s, u"$ 0,00"_s}));
        QCOMPARE(shown(8), (QStringList{u"Retención"_s, u"Retención"_s, u"Retención"_s}));
    }

    void states_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no line") << 0 << u""_s << u"Add Back grid tipo"_s;
        QTest::newRow("lines") << 1 << u""_s << u"Add Delete Back grid tipo"_s;
        QTest::newRow("adding") << 0 << u"add"_s << u"Accept Cancel fields tipo"_s;
        QTest::newRow("after the first add")
            << 0 << u"add accept"_s << u"Add Delete Back grid tipo"_s;
        QTest::newRow("refused line") << 0 << u"add refused"_s << u"Accept Cancel fields tipo"_s;
        QTest::newRow("add cancelled") << 0 << u"add cancel"_s << u"Add Back grid tipo"_s;
        QTest::newRow("last one deleted") << 1 << u"delete"_s << u"Add Back grid tipo"_s;
    }
    void states() {
        QFETCH(int, rows);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        if (rows > 0)
            addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"add"_s) {
                click(button(Agregar));
                QCOMPARE(QApplication::focusWidget(), cuota());
                enter(valida);
            } else if (step == u"accept"_s) {
                click(button(Aceptar));
                QCOMPARE(QApplication::focusWidget(), button(Agregar));
            } else if (step == u"refused"_s) {
                type(anio(), u"2002"_s);
                click(button(Aceptar));
                EXPECT_MESSAGE(messages, u"Solo puede ingresar Año 1999,2000 o 2001"_s,
                               u"Error de Datos"_s, MessageIcon::Exclamation);
            } else if (step == u"cancel"_s) {
                click(button(Cancelar));
            } else if (step == u"delete"_s) {
                messages.answerNext(MessageAnswer::Yes);
                click(button(Eliminar));
                EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                                MessageIcon::Exclamation);
            }
        }
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(usable(), expected);
        QVERIFY(!button(Modificar)->isEnabled());
        if (editor->state() == GridEditor::State::Browsing)
            QCOMPARE(entry(), emptyEntry);
    }

    // The instalments each year takes, at the edges of their ranges.
    void instalmentRanges_data() {
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QString>("cuota");
        QTest::addColumn<QString>("message"); // empty: stored
        const QString hasta43 = u"Rango de Cuotas: 1 a 12 o 20 a 43"_s;
        const QString hasta27 = u"Rango de Cuotas: 1 a 4 o 20 a 27"_s;
        for (const QString &anio : {u"1999"_s, u"2000"_s}) {
            const QByteArray y = anio.toLatin1() + ' ';
            QTest::newRow(y + "0") << anio << u"00"_s << hasta43;
            QTest::newRow(y + "1") << anio << u"01"_s << QString();
            QTest::newRow(y + "5") << anio << u"05"_s << QString();
            QTest::newRow(y + "12") << anio << u"12"_s << QString();
            QTest::newRow(y + "13") << anio << u"13"_s << hasta43;
            QTest::newRow(y + "19") << anio << u"19"_s << hasta43;
            QTest::newRow(y + "20") << anio << u"20"_s << QString();
            QTest::newRow(y + "43") << anio << u"43"_s << QString();
            QTest::newRow(y + "44") << anio << u"44"_s << hasta43;
        }
        QTest::newRow("2001 1") << u"2001"_s << u"01"_s << QString();
        QTest::newRow("2001 4") << u"2001"_s << u"04"_s << QString();
        QTest::newRow("2001 5") << u"2001"_s << u"05"_s << hasta27;
        QTest::newRow("2001 12") << u"2001"_s << u"12"_s << hasta27;
        QTest::newRow("2001 13") << u"2001"_s << u"13"_s << hasta27;
        QTest::newRow("2001 19") << u"2001"_s << u"19"_s << hasta27;
        QTest::newRow("2001 20") << u"2001"_s << u"20"_s << QString();
        QTest::newRow("2001 27") << u"2001"_s << u"27"_s << QString();
        QTest::newRow("2001 28") << u"2001"_s << u"28"_s << hasta27;
        const QString anios = u"Solo puede ingresar Año 1999,2000 o 2001"_s;
        QTest::newRow("1998") << u"1998"_s << u"05"_s << anios;
        QTest::newRow("2002") << u"2002"_s << u"05"_s << anios;
        QTest::newRow("three digits") << u"200"_s << u"05"_s << anios;
    }
    void instalmentRanges() {
        QFETCH(QString, anio);
        QFETCH(QString, cuota);
        QFETCH(QString, message);
        open();
        add(con(Anio, anio, con(Cuota, cuota)));
        if (message.isEmpty()) {
            EXPECT_NO_MESSAGE(messages);
            QCOMPARE(stored().size(), 1);
            QCOMPARE(stored().first().at(f::Cuota).toString(), cuota);
            QCOMPARE(stored().first().at(f::Anio).toString(), anio);
            return;
        }
        EXPECT_MESSAGE(messages, message, u"Error de Datos"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(stored().isEmpty());
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QCOMPARE(QApplication::focusWidget(), message.startsWith(u"Rango"_s)
                                                  ? static_cast<QWidget *>(this->cuota())
                                                  : this->anio());
    }

    // ControlarCuota's steps in order: each line is valid but for what the
    // step tests; the first failure is the one shown.
    void theElevenSteps_data() {
        QTest::addColumn<Linea>("linea");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString faltan = u"Faltan Completar Datos"_s;
        const QString faltanc = u"Faltan completar Datos"_s;
        const QString marca = u"Solo puede ingresar 'O' para Original o 'R' para Rectificativa"_s;
        QTest::newRow("1 instalment") << con(Cuota, u""_s) << faltan << u"TDBMask1_0"_s;
        QTest::newRow("1 before all")
            << Linea{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Retención"_s} << faltan
            << u"TDBMask1_0"_s;
        QTest::newRow("2 year") << con(Anio, u""_s) << faltan << u"TDBMask1_1"_s;
        QTest::newRow("2 before the mark")
            << con(Anio, u""_s, con(Marca, u"X"_s)) << faltan << u"TDBMask1_1"_s;
        QTest::newRow("3 amount withheld") << con(Importe, u""_s) << faltan << u"TDBNumber1_0"_s;
        QTest::newRow("4 filing date") << con(Fecha, u""_s) << faltan << u"TDBDate1_0"_s;
        QTest::newRow("5 mark") << con(Marca, u""_s) << faltan << u"TDBMask1_3"_s;
        QTest::newRow("6 lower-case o") << con(Marca, u"o"_s) << marca << u"TDBMask1_3"_s;
        QTest::newRow("6 lower-case r") << con(Marca, u"r"_s) << marca << u"TDBMask1_3"_s;
        QTest::newRow("6 another letter") << con(Marca, u"X"_s) << marca << u"TDBMask1_3"_s;
        QTest::newRow("6 before the deposit")
            << con(Marca, u"X"_s, con(Depositado, u""_s)) << marca << u"TDBMask1_3"_s;
        QTest::newRow("7 amount deposited")
            << con(Depositado, u""_s) << faltanc << u"TDBNumber1_1"_s;
        QTest::newRow("8 deposit date") << con(FechaDeposito, u""_s) << faltanc << u"TDBDate1_1"_s;
        QTest::newRow("8 before the year")
            << con(FechaDeposito, u""_s, con(Anio, u"1998"_s)) << faltanc << u"TDBDate1_1"_s;
        QTest::newRow("9 year") << con(Anio, u"1998"_s)
                                << u"Solo puede ingresar Año 1999,2000 o 2001"_s << u"TDBMask1_1"_s;
        QTest::newRow("10 range of 1999 and 2000")
            << con(Cuota, u"13"_s) << u"Rango de Cuotas: 1 a 12 o 20 a 43"_s << u"TDBMask1_0"_s;
        QTest::newRow("11 range of 2001")
            << con(Anio, u"2001"_s, con(Cuota, u"5"_s)) << u"Rango de Cuotas: 1 a 4 o 20 a 27"_s
            << u"TDBMask1_0"_s;
    }
    void theElevenSteps() {
        QFETCH(Linea, linea);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        open();
        add(linea);
        EXPECT_MESSAGE(messages, message, u"Error de Datos"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QVERIFY(stored().isEmpty());
        // The entry is kept; a one-digit instalment has its leading zero.
        QCOMPARE(marca()->value(), linea.at(Marca));
        if (linea.at(Cuota).size() == 1)
            QCOMPARE(cuota()->value(), u'0' + linea.at(Cuota));
    }

    // The line is stored as typed: the instalment with two digits, the
    // amounts in centavos, the dates as "dd/mm/yyyy", the kind as listed.
    void addStoresTheLine() {
        open();
        add(Linea{u"7"_s, u"1999"_s, u"1234.56"_s, u"10081999"_s, u"R"_s, u"1234,5"_s,
                  u"12081999"_s, u"Percepción"_s});
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored(),
                 (QVector<Row>{{agente, u"07"_s, u"1999"_s, qlonglong(123456), u"10/08/1999"_s,
                                u"R"_s, qlonglong(123450), u"12/08/1999"_s, u"Percepción"_s}}));
        QCOMPARE(shown(1), QStringList{u"07"_s});
        QCOMPARE(shown(3), QStringList{u"$ 1.234,56"_s});
        QCOMPARE(editor->state(), GridEditor::State::Browsing);
        QCOMPARE(QApplication::focusWidget(), button(Agregar));
        QCOMPARE(entry(), emptyEntry);
    }

    // In an amount a typed point is the decimal comma; a pasted amount in
    // another convention is refused with a message, never guessed.
    void amountsTyped_data() {
        QTest::addColumn<bool>("pasting");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("shown"); // once left
        QTest::addColumn<QString>("message");
        QTest::newRow("point typed")
            << false << u"1500.5"_s << u"1500,5"_s << u"1.500,50"_s << QString();
        QTest::newRow("letters typed") << false << u"1x5"_s << u"15"_s << u"15,00"_s << QString();
        QTest::newRow("regional form pasted")
            << true << u"1.234,56"_s << u"1234,56"_s << u"1.234,56"_s << QString();
        QTest::newRow("other form pasted")
            << true << u"1,234.56"_s << u"0,00"_s << u"0,00"_s
            << u"\"1,234.56\" no es un importe: escriba los miles con \".\" y los decimales con "
               u"\",\" (por ejemplo 1.234,56)."_s;
    }
    void amountsTyped() {
        QFETCH(bool, pasting);
        QFETCH(QString, text);
        QFETCH(QString, message);
        open();
        click(button(Agregar));
        importe(0)->setFocus();
        if (pasting)
            paste(importe(0), text);
        else
            type(importe(0), text);
        QTEST(importe(0)->text(), "whileTyping");
        if (!message.isEmpty())
            EXPECT_MESSAGE(messages, message, u"Atención"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        marca()->setFocus();
        QTEST(importe(0)->text(), "shown");
    }

    // Refused: a line equal to one stored in year, instalment, filing date,
    // kind and mark. Another kind or mark makes another line.
    void duplicateOnFiveValues_data() {
        QTest::addColumn<Linea>("linea");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same five values") << valida << true;
        QTest::newRow("same five, other amounts")
            << con(Importe, u"99"_s, con(Depositado, u"1"_s)) << true;
        QTest::newRow("same five, other deposit date") << con(FechaDeposito, u"01072000"_s) << true;
        QTest::newRow("other kind") << con(Tipo, u"Percepción"_s) << false;
        QTest::newRow("other mark") << con(Marca, u"R"_s) << false;
        QTest::newRow("other filing date") << con(Fecha, u"16062000"_s) << false;
        QTest::newRow("other instalment") << con(Cuota, u"6"_s) << false;
        QTest::newRow("other year") << con(Anio, u"1999"_s) << false;
    }
    void duplicateOnFiveValues() {
        QFETCH(Linea, linea);
        QFETCH(bool, refused);
        addStored(u"05"_s, u"2000"_s, qlonglong(150000), qlonglong(150000));
        // The same line of another agent is no duplicate.
        addStored(u"05"_s, u"2000"_s, qlonglong(150000), qlonglong(150000), u"15/06/2000"_s, u"R"_s,
                  u"Retención"_s, otroAgente);
        open();
        add(linea);
        if (refused) {
            EXPECT_MESSAGE(messages, u"Cuota Existente"_s, u"Atención"_s, MessageIcon::Exclamation);
            QCOMPARE(editor->state(), GridEditor::State::Entry);
        }
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().size(), refused ? 1 : 2);
        QCOMPARE(stored(otroAgente).size(), 1);
    }

    void totalsFollowTheLines() {
        open();
        QCOMPARE(totalTexts(), (QStringList{u""_s, u""_s}));
        QVERIFY(!button(Eliminar)->isEnabled());

        add(con(Importe, u"1234,56"_s, con(Depositado, u"999999999"_s)));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), (QStringList{u"$ 1.234,56"_s, u"$ 999.999.999,00"_s}));
        add(con(Cuota, u"6"_s, con(Importe, u"0,44"_s, con(Depositado, u"999999999"_s))));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), (QStringList{u"$ 1.235,00"_s, u"$ 1.999.999.998,00"_s}));

        clickRow(grid(), 0);
        messages.answerNext(MessageAnswer::Yes);
        click(button(Eliminar));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        QCOMPARE(totalTexts(), (QStringList{u"$ 0,44"_s, u"$ 999.999.999,00"_s}));
        messages.answerNext(MessageAnswer::Yes);
        click(button(Eliminar));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), (QStringList{u""_s, u""_s}));
        QVERIFY(!button(Eliminar)->isEnabled());
    }

    // Lines another program stored: an absent amount adds nothing; amounts
    // whose sum leaves 64 bits, or a text, are reported, never wrapped.
    void totalsOfStoredLines_data() {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("message");
        const qlonglong half = std::numeric_limits<qint64>::max() / 2 + 1;
        QTest::newRow("absent amount") << QVariant() << QVariant(qlonglong(250))
                                       << QStringList{u"$ 2,50"_s, u"$ 0,00"_s} << QString();
        QTest::newRow("largest total")
            << QVariant(qlonglong(half - 1)) << QVariant(half)
            << QStringList{u"$ 92.233.720.368.547.758,07"_s, u"$ 0,00"_s} << QString();
        QTest::newRow("overflow") << QVariant(half) << QVariant(half) << QStringList{u""_s, u""_s}
                                  << u" ERROR  #6  : Un total de anexo1 es demasiado grande"_s;
        QTest::newRow("text") << QVariant(u"12,50"_s) << QVariant(qlonglong(1))
                              << QStringList{u""_s, u""_s}
                              << u" ERROR  #13  : Un valor que se suma en anexo1 no es un número "
                                 u"entero"_s;
    }
    void totalsOfStoredLines() {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QStringList, totals);
        QFETCH(QString, message);
        addStored(u"01"_s, u"2000"_s, first, qlonglong(0));
        addStored(u"02"_s, u"2000"_s, second, qlonglong(0));
        open();
        if (!message.isEmpty())
            EXPECT_MESSAGE(messages, message, u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), totals);
        QCOMPARE(grid()->model()->rowCount(), 2);
    }

    // The totals move with each line added or deleted; a sum that would
    // leave 64 bits is reported as on opening, and the totals shown stay.
    void totalsPastTheLargestOnAnAdd() {
        const qlonglong largest = std::numeric_limits<qint64>::max();
        addStored(u"01"_s, u"2000"_s, qlonglong(largest - 100), qlonglong(0));
        open();
        const QStringList before{u"$ 92.233.720.368.547.757,07"_s, u"$ 0,00"_s};
        QCOMPARE(totalTexts(), before);
        add(con(Importe, u"2"_s, con(Depositado, u"0"_s)));
        EXPECT_MESSAGE(messages, u" ERROR  #6  : Un total de anexo1 es demasiado grande"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(grid()->model()->rowCount(), 2);
        QCOMPARE(totalTexts(), before);
        // Known again once the line that does not fit is gone.
        clickRow(grid(), 1);
        messages.answerNext(MessageAnswer::Yes);
        click(button(Eliminar));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(totalTexts(), before);
    }

    void deleteAsksAndRemovesTheChosenLine_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << MessageAnswer::Yes << QStringList{u"05"_s};
        QTest::newRow("no") << MessageAnswer::No << QStringList{u"05"_s, u"20"_s};
    }
    void deleteAsksAndRemovesTheChosenLine() {
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, left);
        addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        addStored(u"05"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        clickRow(grid(), 1);
        messages.answerNext(answer);
        click(button(Eliminar));
        EXPECT_QUESTION(messages, u"Está Seguro de Borrar la Cuota ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QStringList cuotas;
        for (const Row &row : stored())
            cuotas << row.at(f::Cuota).toString();
        QCOMPARE(cuotas, left);
        QCOMPARE(shown(1), left);
        QCOMPARE(totalTexts().first(), left.size() == 1 ? u"$ 1,00"_s : u"$ 2,00"_s);
    }

    // Another program removed the chosen line in the meantime.
    void lineGoneMeanwhile() {
        addStored(u"05"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        Database::open(db().path(), testKey)->execute(u"DELETE FROM anexo1"_s);
        messages.answerNext(MessageAnswer::Yes);
        click(button(Eliminar));
        EXPECT_MESSAGE(messages, u"No existen Códigos de Actividad para Borrar "_s, u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(usable(), u"Add Back grid tipo"_s);
        QCOMPARE(grid()->model()->rowCount(), 0);
        QCOMPARE(totalTexts(), (QStringList{u""_s, u""_s}));
    }

    // "Tipo" is never disabled and keeps its choice from line to line, also
    // across a cancelled entry.
    void tipoKeepsItsChoice() {
        open();
        choose(tipo(), u"Percepción"_s);
        click(button(Agregar));
        QCOMPARE(tipo()->currentText(), u"Percepción"_s);
        for (int i = Cuota; i <= FechaDeposito; ++i)
            type(fields().at(i), valida.at(i));
        click(button(Aceptar));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(tipo()->currentText(), u"Percepción"_s);
        QVERIFY(tipo()->isEnabled());
        click(button(Agregar));
        click(button(Cancelar));
        QCOMPARE(tipo()->currentText(), u"Percepción"_s);
        click(button(Agregar));
        for (int i = Cuota; i <= FechaDeposito; ++i)
            type(fields().at(i), con(Cuota, u"6"_s).at(i));
        click(button(Aceptar));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(shown(8), (QStringList{u"Percepción"_s, u"Percepción"_s}));
    }

    // Enter moves through the fields in screen order.
    void enterAdvances() {
        open();
        click(button(Agregar));
        const QWidgetList order = fields();
        for (int i = 0; i + 1 < order.size(); ++i) {
            order.at(i)->setFocus();
            press(order.at(i), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), order.at(i + 1));
        }
    }

    // Another program holds the write lock: reported, the entry is kept and
    // nothing is stored.
    void databaseFailureKeepsTheLines() {
        addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        db().setBusyTimeout(0);
        auto other = Database::open(db().path(), testKey);
        auto lock = std::make_unique<Transaction>(*other);
        add(valida);
        EXPECT_MESSAGE(messages, u"3260  : El registro está bloqueado por otro usuario"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        lock.reset();
        QCOMPARE(stored().size(), 1);
        QCOMPARE(shown(1), QStringList{u"20"_s});
        QCOMPARE(editor->state(), GridEditor::State::Entry);
        QCOMPARE(totalTexts().first(), u"$ 1,00"_s);
    }

    void closingEmpty_data() {
        QTest::addColumn<bool>("withLine");
        QTest::newRow("no line") << false;
        QTest::newRow("a line") << true;
    }
    void closingEmpty() {
        QFETCH(bool, withLine);
        if (withLine)
            addStored(u"20"_s, u"2000"_s, qlonglong(100), qlonglong(100));
        open();
        QSignalSpy empty(editor.data(), &SectionEditor::closedEmpty);
        click(button(Volver));
        settle();
        QVERIFY(editor.isNull());
        QCOMPARE(empty.count(), withLine ? 0 : 1);
    }
};

QTEST_MAIN(TstAnexoI)
#include "tst_anexoi.moc"
