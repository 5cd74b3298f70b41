/*
 * Runs the modal lookup dialog over reference tables and checks where its cursor goes, which rows
 * it shows and what it returns. LookupDialog::choose() comes back only when the dialog is closed,
 * so each test hands over a function that works the dialog from inside and must close it; what it
 * sees goes into local variables that are compared afterwards. No test writes to the database, so
 * one copy opened at the start serves them all, while the recorded messages are cleared before
 * each. The last test leaves the dialog out and asks the table's own prefix search.
 */
#include "screens/common/LookupDialog.h"
#include "store/ReferenceTable.h"
#include "store/Schema.h"
#include "store/Tables.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace calle = reten::reference::nomcal;
namespace actividad = reten::reference::actividades;

// The lookup over the reference tables of a real database (the streets,
// 3,608 rows, and the activities), driven through its search box, option
// buttons, grid and keys while exec() runs it.
class TstLookupDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Held by pointer so that cleanupTestCase() can close it before the temporary directory with
    // its file is removed.
    std::unique_ptr<Database> database;
    RecordingMessages messages;

    // Without the filter, typing only moves the cursor among all the rows; with it, the grid is
    // cut down to the matches.
    static LookupOptions streets(bool filter = false) {
        LookupOptions options;
        options.title = u"Calles"_s;
        // One caption per table column. The last two are empty, which hides those columns, though
        // a chosen row still holds their values.
        options.captions = {u"Código"_s, u"Calle"_s, u"C.P."_s, {}, {}};
        // The order here numbers the option buttons: Option1_0 searches by street, Option1_1 by
        // code. The first is in force when the dialog opens.
        options.searches = {{u"Por Calle"_s, calle::LEYCAL_NOM, {}},
                            {u"Por Código"_s, calle::CODCAL_NOM, {}}};
        options.filter = filter;
        return options;
    }
    ReferenceTable streetTable() { return ReferenceTable(*database, calle::table()); }

    // Opens the lookup, runs `drive` on it while it is showing and gives
    // what it returned.
    std::optional<Row> run(const ReferenceTable &table, const LookupOptions &options,
                           const std::function<void(QDialog *)> &drive) {
        // Must exist before choose() is called, as nothing after that call runs until the dialog
        // has closed.
        OnNextModal driver(drive);
        std::optional<Row> chosen = LookupDialog::choose(table, options, errorReporter(messages));
        // A drive function that never ran would leave its test comparing empty results. qFail() is
        // used because QVERIFY returns without a value, which this function cannot do.
        if (!driver.ran())
            QTest::qFail("the lookup was not shown", __FILE__, __LINE__);
        return chosen;
    }
    // Gives "(none)" when the grid has no cursor, so that case is not mistaken for an empty cell.
    static QString current(QDialog *dialog, int column) {
        auto *grid = find<QTableView>(dialog, "DBGrid1");
        const QModelIndex index = grid->currentIndex();
        return index.isValid() ? grid->model()->index(index.row(), column).data().toString()
                               : u"(none)"_s;
    }

  private slots:
    void initTestCase() { database = openTestDatabase(dir); }
    void init() { messages.clear(); }
    void cleanupTestCase() { database.reset(); }

    // Letter by letter, the cursor is on the first street (in name order)
    // that starts with what is typed; with no such street it stays.
    void typingMovesToTheFirstMatch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // after each letter
        // "s" stops at S/N OF., "sa" at SAAVEDRA, "san" and "san " at SAN ANTONIO, "san m" at SAN
        // MARTIN. No street starts with "san mx", so the last letter leaves the cursor where it
        // was.
        QTest::newRow("letters and a blank")
            << u"san mx"_s << QStringList{u"S/N OF."_s,     u"SAAVEDRA"_s,   u"SAN ANTONIO"_s,
                                          u"SAN ANTONIO"_s, u"SAN MARTIN"_s, u"SAN MARTIN"_s};
        QTest::newRow("apostrophe")
            << u"o'h"_s << QStringList{u"O'BRIEN"_s, u"O'BRIEN"_s, u"O'HIGGINS"_s};
        // Small ñ matches capital Ñ but is not treated as an n, which would lead to a street under
        // N.
        QTest::newRow("ñ finds Ñ") << u"ña"_s << QStringList{u"ÑANDUTI"_s, u"ÑANDUTI"_s};
        // As wildcards they would reach O'HIGGINS.
        QTest::newRow("% is a letter")
            << u"o%h"_s << QStringList{u"O'BRIEN"_s, u"O'BRIEN"_s, u"O'BRIEN"_s};
        QTest::newRow("_ is a letter")
            << u"o_h"_s << QStringList{u"O'BRIEN"_s, u"O'BRIEN"_s, u"O'BRIEN"_s};
    }
    void typingMovesToTheFirstMatch() {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QStringList seen;
        run(streetTable(), streets(), [&](QDialog *dialog) {
            auto *text = find<QLineEdit>(dialog, "Text1");
            // One letter at a time, noting the cursor after each, because a later letter can hide
            // a wrong stop made by an earlier one.
            for (const QChar letter : typed) {
                typeMore(text, QString(letter));
                seen << current(dialog, calle::LEYCAL_NOM);
            }
            // Ends the dialog; without it choose() would not return and the test would hang.
            press(text, Qt::Key_Escape);
        });
        QCOMPARE(seen, expected);
    }

    void accentedCapitalsMatchSmallLetters() {
        QString found;
        run(ReferenceTable(*database, actividad::table()),
            {u"Actividades"_s,
             {u"Código"_s, u"Descripción"_s},
             {{u"Por Descripción"_s, actividad::Descripcion, {}}}},
            [&](QDialog *dialog) {
                // Typed in capitals against a description in small letters: Ó has to match ó, not
                // just the plain letters.
                type(find<QLineEdit>(dialog, "Text1"), u"EXTRACCIÓN DE A"_s);
                found = current(dialog, actividad::Descripcion);
                dialog->reject();
            });
        QCOMPARE(found, u"Extracción de arcilla y caolín"_s);
    }

    // Filtering shows exactly the rows that start with the text: quotes,
    // % and _ select nothing more than themselves.
    void filterShowsOnlyTheMatches_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        // The counts belong to the test database's street table. "O'" gives 8 rows and the longer
        // "o'hig" 4 of them, in either case of letters.
        QTest::newRow("apostrophe") << u"O'"_s << 8;
        QTest::newRow("small letters") << u"o'hig"_s << 4;
        QTest::newRow("percent") << u"%"_s << 0;
        QTest::newRow("underscore") << u"_"_s << 0;
        QTest::newRow("double quote") << u"\""_s << 0;
        QTest::newRow("nothing typed") << u""_s << 3608;
    }
    void filterShowsOnlyTheMatches() {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QStringList names;
        run(streetTable(), streets(true), [&](QDialog *dialog) {
            type(find<QLineEdit>(dialog, "Text1"), typed);
            const QAbstractItemModel *model = find<QTableView>(dialog, "DBGrid1")->model();
            // The names are copied out while the dialog is open, since its model may not be used
            // after it has closed.
            for (int row = 0; row < model->rowCount(); ++row)
                names << model->index(row, calle::LEYCAL_NOM).data().toString();
            dialog->reject();
        });
        QCOMPARE(names.size(), rows);
        // The count alone would accept the right number of wrong rows, so each name is tested too.
        for (const QString &name : std::as_const(names))
            QVERIFY2(name.startsWith(typed, Qt::CaseInsensitive), qPrintable(name));
        // The store's own search agrees.
        QCOMPARE(streetTable().search(calle::LEYCAL_NOM, typed).size(), rows);
    }

    void switchingTheColumnEmptiesTheTextAndReorders() {
        QStringList seen;
        const std::optional<Row> chosen = run(streetTable(), streets(), [&](QDialog *dialog) {
            auto *text = find<QLineEdit>(dialog, "Text1");
            type(text, u"O'H"_s);
            // Changing the search column empties the text and sorts by code, which puts the cursor
            // on code 1000, the first. The "O'H" typed before must not carry over as a search for
            // a code.
            click(find<QRadioButton>(dialog, "Option1_1"));
            seen << text->text() << current(dialog, calle::CODCAL_NOM);
            typeMore(text, u"16009"_s);
            seen << current(dialog, calle::LEYCAL_NOM);
            // Back to the street order: the cursor goes to the first street by name and does not
            // stay on O'HIGGINS, found by its code.
            click(find<QRadioButton>(dialog, "Option1_0"));
            seen << text->text() << current(dialog, calle::LEYCAL_NOM);
            // Assigning with an empty search box returns the cursor's row.
            click(find<QPushButton>(dialog, "Command1_0"));
        });
        QCOMPARE(seen, (QStringList{u""_s, u"1000"_s, u"O'HIGGINS"_s, u""_s,
                                    u"11 DE SEPTIEMBRE DE 1888"_s}));
        QVERIFY(chosen);
        QCOMPARE(chosen->value(calle::LEYCAL_NOM).toString(), u"11 DE SEPTIEMBRE DE 1888"_s);
    }

    // How the lookup is left, with the cursor on the first O'HIGGINS row.
    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chooses");
        QTest::newRow("Esc") << u"Esc"_s << false;
        QTest::newRow("close button") << u"close"_s << false;
        QTest::newRow("double click") << u"double click"_s << true;
        QTest::newRow("Enter in the search box") << u"Enter"_s << true;
        QTest::newRow("Enter in the grid") << u"Enter in grid"_s << true;
        QTest::newRow("assign button") << u"assign"_s << true;
    }
    void leaving() {
        QFETCH(QString, how);
        QFETCH(bool, chooses);
        const std::optional<Row> chosen = run(streetTable(), streets(), [&](QDialog *dialog) {
            auto *text = find<QLineEdit>(dialog, "Text1");
            auto *grid = find<QTableView>(dialog, "DBGrid1");
            // Puts the cursor on the same row for every way of leaving, so the ways that choose
            // must all return that row.
            type(text, u"O'H"_s);
            if (how == u"Esc"_s)
                press(text, Qt::Key_Escape);
            else if (how == u"close"_s)
                click(find<QPushButton>(dialog, "Command1_1"));
            else if (how == u"double click"_s)
                doubleClickRow(grid, grid->currentIndex().row(), calle::LEYCAL_NOM);
            else if (how == u"Enter"_s)
                press(text, Qt::Key_Return);
            else if (how == u"Enter in grid"_s)
                press(grid, Qt::Key_Return);
            else
                click(find<QPushButton>(dialog, "Command1_0"));
        });
        // Leaving without choosing gives an empty optional, not an empty row.
        if (!chooses) {
            QCOMPARE(chosen, std::nullopt);
            return;
        }
        QVERIFY(chosen);
        // The whole row, hidden columns included.
        QCOMPARE(*chosen,
                 (Row{u"16009"_s, u"O'HIGGINS"_s, u"1426"_s, qlonglong(1301), qlonglong(1800)}));
        EXPECT_NO_MESSAGE(messages);
    }

    void nothingToAssignReturnsNothing_data() {
        // There are two ways to have no row under the cursor: a table without rows, and a filter
        // that matches none of the 3,608 streets, as "%" does.
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty table") << false << u""_s;
        QTest::newRow("no row left by the filter") << true << u"%"_s;
    }
    void nothingToAssignReturnsNothing() {
        QFETCH(bool, filter);
        QFETCH(QString, typed);
        // A table with no rows: an agent table of the fresh database.
        const ReferenceTable empty(*database, tables::rubroII().name,
                                   {schema::rubroIIFields()[schema::rubroII::CodigoActividad],
                                    schema::rubroIIFields()[schema::rubroII::Descripcion]});
        // The column given to the search in the options is a position in this table's own field
        // list, so 0 means the code.
        const ReferenceTable table = filter ? streetTable() : empty;
        LookupOptions options = filter ? streets(true)
                                       : LookupOptions{u"Vacía"_s,
                                                       {u"Código"_s, u"Descripción"_s},
                                                       {{u"Por Código"_s, 0, {}}}};
        // Enter and the assign button must both close the dialog even with nothing to assign;
        // otherwise run() would not return.
        for (const QString &how : {u"Enter"_s, u"assign"_s}) {
            const std::optional<Row> chosen = run(table, options, [&](QDialog *dialog) {
                auto *text = find<QLineEdit>(dialog, "Text1");
                type(text, typed);
                if (how == u"Enter"_s)
                    press(text, Qt::Key_Return);
                else
                    click(find<QPushButton>(dialog, "Command1_0"));
            });
            QCOMPARE(chosen, std::nullopt);
        }
        EXPECT_NO_MESSAGE(messages);
    }

    void unreadableTableIsReportedOnceAndNotShown() {
        // Set up directly, because run() reports a failure when no dialog appears, which is what
        // is expected here. If one did appear, reject() would close it and the test would fail
        // instead of hanging.
        OnNextModal driver([](QDialog *dialog) { dialog->reject(); });
        // The table asked for cannot be read, so choose() reports the error through the reporter
        // and returns nothing before any dialog is shown.
        const std::optional<Row> chosen = LookupDialog::choose(
            ReferenceTable(*database, u"Barrios"_s, {u"Nombre"_s}),
            {u"Barrios"_s, {u"Barrio"_s}, {{u"Por Barrio"_s, 0, {}}}}, errorReporter(messages));
        QCOMPARE(chosen, std::nullopt);
        QVERIFY(!driver.ran());
        EXPECT_MESSAGE(messages,
                       u" ERROR  #1  : La base de datos no tiene la forma que el programa espera"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }

    void storeSearchFoldsEveryLetter_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("first");
        QTest::newRow("ñ") << u"NOMCAL"_s << int(calle::LEYCAL_NOM) << u"ñ"_s << u"ÑANDUTI"_s;
        // Capital Ó in the prefix finds small ó in the stored text.
        QTest::newRow("ó and Ó") << u"Actividades"_s << int(actividad::Descripcion)
                                 << u"ELABORACIÓN DE V"_s << u"Elaboración de vinagres"_s;
        // Only the case is folded, not the accent: "elaboracion" does not find "Elaboración", so
        // no row is expected.
        QTest::newRow("accents stay")
            << u"Actividades"_s << int(actividad::Descripcion) << u"elaboracion"_s << QString();
        QTest::newRow("apostrophe")
            << u"NOMCAL"_s << int(calle::LEYCAL_NOM) << u"o'c"_s << u"O'CONNOR, ELSA"_s;
    }
    void storeSearchFoldsEveryLetter() {
        QFETCH(QString, table);
        QFETCH(int, column);
        QFETCH(QString, prefix);
        QFETCH(QString, first);
        const ReferenceTable reference(*database,
                                       table == u"NOMCAL"_s ? calle::table() : actividad::table());
        const std::optional<Row> found = reference.firstWithPrefix(column, prefix, {column});
        // A search without a match is compared as an empty text, which is how the data states it.
        QCOMPARE(found ? found->value(column).toString() : QString(), first);
    }
};

// Starts a widget application and runs the private slots as tests; the moc code included below is
// needed because the class is declared in this .cpp file.
QTEST_MAIN(TstLookupDialog)
#include "tst_lookupdialog.moc"
