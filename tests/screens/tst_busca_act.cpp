/*
 * Tests the activity lookup through its live modal dialog. Each test hands run() a lambda; run()
 * registers it before Busca_act::choose opens the dialog, and the lambda types, clicks and has to
 * close the dialog so that choose returns. What a test learns comes back either in variables the
 * lambda captures or in the list built from the chosen activity. One database is opened for the
 * whole class, while the recorded messages are cleared before each test.
 */
#include "screens/Busca_act/Busca_act.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

// The activities lookup over the 958 activities of a real database, driven
// through its two search boxes, its grid and its buttons while it runs.
class TstBuscaAct : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first; cleanupTestCase also resets it while the
    // directory still exists.
    std::unique_ptr<Database> database;
    RecordingMessages messages;

    // Opens the lookup, runs `drive` on it while it shows, and gives the
    // code and description chosen ("" when none).
    QStringList run(const std::function<void(QDialog *)> &drive) {
        // The driver has to exist before choose() is called, because that call does not return
        // until the dialog closes.
        OnNextModal driver(drive);
        const std::optional<Busca_act::Activity> chosen =
            Busca_act::choose(*database, errorReporter(messages));
        // qFail only records the failure and carries on. QFAIL would not compile here, as it
        // expands to a bare return and run() must give a list.
        if (!driver.ran())
            QTest::qFail("the lookup was not shown", __FILE__, __LINE__);
        // No choice gives a list of no elements, not two empty strings, and that is what the
        // cancelling rows of waysToAssign compare with.
        return chosen ? QStringList{chosen->code, chosen->description} : QStringList{};
    }
    static QString currentCode(QDialog *dialog) {
        auto *grid = find<QTableView>(dialog, "DBGrid1");
        const QModelIndex index = grid->currentIndex();
        // The code is read from column 0 whichever column is current. "(none)" equals no code, so
        // a grid without a current row fails a comparison with a readable text.
        return index.isValid() ? grid->model()->index(index.row(), 0).data().toString()
                               : u"(none)"_s;
    }

  private slots:
    void initTestCase() { database = openTestDatabase(dir); }
    void init() { messages.clear(); }
    void cleanupTestCase() { database.reset(); }

    void screen() {
        run([&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), u"Actividades"_s);
            auto *grid = find<QTableView>(dialog, "DBGrid1");
            QCOMPARE(grid->model()->rowCount(), 958);
            QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Codigo"_s);
            QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Descripcion"_s);
            // Nothing has been typed yet, so this is the row the lookup opens on; the "%" row of
            // the typing test relies on it.
            QCOMPARE(currentCode(dialog), u"000007"_s);
            QCOMPARE(find<QLineEdit>(dialog, "Text1_1")->maxLength(), 50);
            QCOMPARE(find<QPushButton>(dialog, "Command1_0")->toolTip(),
                     u"Asignar el Registro seleccionado en la grilla"_s);
            QCOMPARE(find<QPushButton>(dialog, "Command1_1")->toolTip(), u"Salir de la Consulta"_s);
            QStringList captions;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                captions << label->text();
            QVERIFY(captions.contains(u"Código"_s));
            QVERIFY(captions.contains(u"Descripción"_s));
            click(find<QPushButton>(dialog, "Command1_1"));
        });
        EXPECT_NO_MESSAGE(messages);
    }

    // The grid goes to the first activity, in code order, whose column
    // starts with the text typed (blanks at either end left out, letters in
    // any case, accents and Ñ as typed); with none it stays where it was.
    void typingMovesToTheFirstMatch_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code") << u"Text1_0"_s << u"4721"_s << u"472111"_s;
        // 471110 comes before 472111, so the shorter prefix must stop at the earlier code.
        QTest::newRow("code prefix") << u"Text1_0"_s << u"47"_s << u"471110"_s;
        QTest::newRow("code with blanks") << u"Text1_0"_s << u"  4721 "_s << u"472111"_s;
        // "4721" already leads to 472111; adding the x matches nothing, so the grid stays there
        // and does not go back to 000007.
        QTest::newRow("code not held") << u"Text1_0"_s << u"4721x"_s << u"472111"_s;
        // No code starts with "%", so the grid is still on its opening row.
        QTest::newRow("code with %") << u"Text1_0"_s << u"%"_s << u"000007"_s;
        QTest::newRow("description") << u"Text1_1"_s << u"elaboración ind"_s << u"105030"_s;
        QTest::newRow("capitals and accents")
            << u"Text1_1"_s << u"ELABORACIÓN IND"_s << u"105030"_s;
        QTest::newRow("accented capital") << u"Text1_1"_s << u"  CRÍA"_s << u"014113"_s;
        QTest::newRow("Ñ in the text") << u"Text1_1"_s << u"CULTIVO DE CAÑA"_s << u"012510"_s;
        // With no match the grid stays on the last one: "cr" found Cría.
        QTest::newRow("unaccented stays") << u"Text1_1"_s << u"cria"_s << u"014113"_s;
        QTest::newRow("underscore stays") << u"Text1_1"_s << u"cr_a"_s << u"014113"_s;
    }
    void typingMovesToTheFirstMatch() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QString found;
        run([&](QDialog *dialog) {
            type(find<QLineEdit>(dialog, box), typed);
            // Copied out while the dialog is alive, and compared only after run() has returned,
            // where a failing QCOMPARE leaves the test itself and not just the lambda.
            found = currentCode(dialog);
            click(find<QPushButton>(dialog, "Command1_1"));
        });
        QCOMPARE(found, expected);
    }

    void waysToAssign_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("chosen");
        // The activity that typing "reaseg" makes current. Every way that assigns the current row
        // must return it.
        const QStringList reinsurance{u"652000"_s, u"Reaseguros"_s};
        QTest::newRow("assign button") << u"assign"_s << reinsurance;
        QTest::newRow("Enter in the code") << u"enter code"_s << reinsurance;
        QTest::newRow("Enter in the description") << u"enter description"_s << reinsurance;
        QTest::newRow("Enter in the grid") << u"enter grid"_s << reinsurance;
        // The double click lands on row 1, the second one, so it must return that row and not the
        // Reaseguros found by typing.
        QTest::newRow("double click")
            << u"double click"_s << QStringList{u"000008"_s, u"Estudiante"_s};
        QTest::newRow("close button") << u"close"_s << QStringList{};
        QTest::newRow("Esc") << u"escape"_s << QStringList{};
    }
    void waysToAssign() {
        QFETCH(QString, way);
        QFETCH(QStringList, chosen);
        const QStringList result = run([&](QDialog *dialog) {
            auto *codeBox = find<QLineEdit>(dialog, "Text1_0");
            auto *descriptionBox = find<QLineEdit>(dialog, "Text1_1");
            // Typed before every way, so the close button and Esc are tried with an activity
            // already found, and must still return nothing.
            type(descriptionBox, u"reaseg"_s);
            // The final else takes any name not matched above, so a new way needs its own branch
            // or it would press Esc.
            if (way == u"assign"_s)
                click(find<QPushButton>(dialog, "Command1_0"));
            else if (way == u"enter code"_s)
                press(codeBox, Qt::Key_Return);
            else if (way == u"enter description"_s)
                press(descriptionBox, Qt::Key_Return);
            else if (way == u"enter grid"_s)
                press(find<QTableView>(dialog, "DBGrid1"), Qt::Key_Return);
            else if (way == u"double click"_s)
                doubleClickRow(find<QTableView>(dialog, "DBGrid1"), 1);
            else if (way == u"close"_s)
                click(find<QPushButton>(dialog, "Command1_1"));
            else
                press(descriptionBox, Qt::Key_Escape);
        });
        QCOMPARE(result, chosen);
        EXPECT_NO_MESSAGE(messages);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc code has to be included after it.
QTEST_MAIN(TstBuscaAct)
#include "tst_busca_act.moc"
