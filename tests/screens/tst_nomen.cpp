#include "screens/Nomen/Nomen.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace streetColumns = reten::streets;

// The street lookup over the streets of the shipped nomenclator (3,608
// rows), driven through its search box, options, grid and buttons while it
// runs modally.
class TstNomen : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Database> database;
    RecordingMessages messages;

    // Opens the lookup over `streets` (the shipped nomenclator by default),
    // runs `drive` on it while it shows and gives the street it handed back.
    std::optional<Street> run(const std::function<void(QDialog *)> &drive,
                              Database *streets = nullptr) {
        OnNextModal driver(drive);
        std::optional<Street> chosen = Nomen::choose(streets ? *streets : *database, messages);
        if (!driver.ran())
            QTest::qFail("the lookup was not shown", __FILE__, __LINE__);
        return chosen;
    }
    static QTableView *grid(QDialog *dialog) { return find<QTableView>(dialog, "DBGrid1"); }
    static QLineEdit *text(QDialog *dialog) { return find<QLineEdit>(dialog, "Text1"); }
    // A column of the grid's current row.
    static QString current(QDialog *dialog, int column = streetColumns::NameColumn) {
        const QModelIndex index = grid(dialog)->currentIndex();
        return index.isValid() ? grid(dialog)->model()->index(index.row(), column).data().toString()
                               : u"(none)"_s;
    }
    static int currentRow(QDialog *dialog) { return grid(dialog)->currentIndex().row(); }
    static QStringList column(QDialog *dialog, int column) {
        QStringList values;
        const QAbstractItemModel *model = grid(dialog)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }

    static Message notFound(const QString &name) {
        return {u"Nombre de Calle  "_s + name + u"  inexistente.-"_s, u"Busqueda de calle.-"_s,
                MessageIcon::Exclamation};
    }
    static Message noStreets() {
        return {u"No existen calles con esos datos"_s, u"Busqueda de calle.-"_s,
                MessageIcon::Exclamation};
    }

    // A nomenclator of its own: street names with Ñ and accented letters,
    // in Spanish alphabetical order (Ñ after N, an accented letter as its
    // plain letter), each with its code; stored in another order.
    QTemporaryDir ownDir;
    std::unique_ptr<Database> own;
    const QStringList spanishOrder{u"11 DE SEPTIEMBRE"_s,
                                   u"ALVAREZ JONTE"_s,
                                   u"ÁLVAREZ THOMAS AV."_s,
                                   u"ALVEAR"_s,
                                   u"ANGEL GALLARDO"_s,
                                   u"ÁNGEL GALLARDO"_s,
                                   u"ANZOATEGUI"_s,
                                   u"AÑASCO"_s,
                                   u"APURE"_s,
                                   u"ECHEVERRIA"_s,
                                   u"ÉCIJA"_s,
                                   u"EMILIO MITRE"_s,
                                   u"NUNCIO"_s,
                                   u"NUÑEZ"_s,
                                   u"ÑANDUTI"_s,
                                   u"OBLIGADO"_s,
                                   u"ZANNI PEDRO COMODORO"_s,
                                   u"ZAÑARTU"_s,
                                   u"ZAPALA"_s,
                                   u"ZAZPE, VICENTE FAUSTINO MONS."_s};
    // The code of the street at position i of spanishOrder.
    static QString codeOf(qsizetype i) { return QString::number(20000 + i); }

  private slots:
    void initTestCase() {
        database = openTestDatabase(dir);
        own = openTestDatabase(ownDir);
        own->execute(u"DELETE FROM NOMCAL"_s);
        // Stored from the last to the first, then the accented twin first.
        QList<qsizetype> stored;
        for (qsizetype i = spanishOrder.size() - 1; i >= 0; --i)
            stored << i;
        stored.move(stored.indexOf(spanishOrder.indexOf(u"ÁNGEL GALLARDO"_s)), 0);
        for (qsizetype i : std::as_const(stored))
            own->execute(u"INSERT INTO NOMCAL VALUES (?1, ?2, '1000', 1, 100)"_s,
                         {codeOf(i), spanishOrder.at(i)});
    }
    void init() { messages.clear(); }
    void cleanupTestCase() {
        database.reset();
        own.reset();
    }

    void openingShowsEveryStreetByName() {
        QStringList captions, names;
        QString title, gridCaption, assignTip, exitTip;
        bool byName = false, byCode = true;
        int maxLength = 0, row = -1;
        run([&](QDialog *dialog) {
            title = dialog->windowTitle();
            for (int i = 0; i < grid(dialog)->model()->columnCount(); ++i)
                captions << grid(dialog)->model()->headerData(i, Qt::Horizontal).toString();
            names = column(dialog, streetColumns::NameColumn);
            row = currentRow(dialog);
            gridCaption = find<QLabel>(dialog, "DBGrid1Caption")->text();
            byName = find<QRadioButton>(dialog, "Option1_0")->isChecked();
            byCode = find<QRadioButton>(dialog, "Option1_1")->isChecked();
            maxLength = text(dialog)->maxLength();
            assignTip = find<QPushButton>(dialog, "Command1_0")->toolTip();
            exitTip = find<QPushButton>(dialog, "Command1_1")->toolTip();
            QCOMPARE(dialog->focusWidget(), text(dialog));
            dialog->reject();
        });
        QCOMPARE(title, u"Búsqueda de Calles"_s);
        QCOMPARE(captions.size(), 5);
        QCOMPARE(captions.at(0), u"Cód. Calle"_s);
        QCOMPARE(captions.at(1), u"Cód.   Postal "_s);
        QCOMPARE(captions.at(2).trimmed(), u"Descripción"_s);
        QVERIFY(captions.at(2).startsWith(u' '));
        QCOMPARE(captions.at(3), u"Desde "_s);
        QCOMPARE(captions.at(4), u"Hasta "_s);
        QCOMPARE(gridCaption, u"Tabla de Calles - Capital Federal"_s);
        QCOMPARE(names.size(), 3608);
        QCOMPARE(names.first(), u"11 DE SEPTIEMBRE DE 1888"_s);
        QCOMPARE(names.last(), u"ZUVIRIA"_s);
        QCOMPARE(row, 0);
        QVERIFY(byName);
        QVERIFY(!byCode);
        QCOMPARE(maxLength, 50);
        QCOMPARE(assignTip, u"Asignar el Registro Seleccionado en la Grilla"_s);
        QCOMPARE(exitTip, u"Salir de la Pantalla"_s);
        EXPECT_NO_MESSAGE(messages);
    }

    // Letter by letter, the grid is on the first street (in name order)
    // that begins with the text; a letter that leads nowhere is reported
    // once, selected, and the next keystroke replaces it.
    void typingLetterByLetter() {
        QStringList seen;
        QString selected;
        run([&](QDialog *dialog) {
            for (const QChar letter : u"san mx"_s) {
                typeMore(text(dialog), QString(letter));
                seen << current(dialog);
            }
            selected = text(dialog)->selectedText();
            typeMore(text(dialog), u"a"_s);
            seen << text(dialog)->text() << current(dialog);
            dialog->reject();
        });
        QCOMPARE(seen,
                 (QStringList{u"S/N OF."_s, u"SAAVEDRA"_s, u"SAN ANTONIO"_s, u"SAN ANTONIO"_s,
                              u"SAN MARTIN"_s, u"SAN MARTIN"_s, u"san ma"_s, u"SAN MARTIN"_s}));
        QCOMPARE(selected, u"x"_s);
        EXPECT_MESSAGE(messages, notFound(u"SAN MX"_s).text, notFound({}).title,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }

    void nameSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("street");
        QTest::newRow("small letters") << u"o'higgins"_s << u"O'HIGGINS"_s;
        QTest::newRow("ñ finds Ñ") << u"ñan"_s << u"ÑANDUTI"_s;
        QTest::newRow("apostrophe for an apostrophe") << u"D'E"_s << u"D'ESPOSITO, ARNALDO"_s;
        QTest::newRow("apostrophe for a blank") << u"2'DE"_s << u"2 DE ABRIL DE 1982"_s;
        QTest::newRow("apostrophe for a slash") << u"S'N O"_s << u"S/N OF."_s;
        QTest::newRow("apostrophe for a letter") << u"S'N A"_s << u"SAN ANTONIO"_s;
        QTest::newRow("apostrophe for a letter, small") << u"b'lg"_s << u"BELGICA"_s;
        QTest::newRow("blanks around") << u"  belgr "_s << u"BELGRADO"_s;
    }
    void nameSearch() {
        QFETCH(QString, typed);
        QFETCH(QString, street);
        QString found;
        run([&](QDialog *dialog) {
            type(text(dialog), typed);
            found = current(dialog);
            dialog->reject();
        });
        QCOMPARE(found, street);
        EXPECT_NO_MESSAGE(messages);
    }

    // An apostrophe anywhere but the second place: the message, and the
    // grid goes to the first street.
    void apostropheElsewhere_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at"); // where the apostrophe is typed
        QTest::newRow("first") << u"bel"_s << 0;
        QTest::newRow("third") << u"sa"_s << 2;
        QTest::newRow("after a blank") << u"san "_s << 4;
        QTest::newRow("second and fourth") << u"o'h"_s << 3;
    }
    void apostropheElsewhere() {
        QFETCH(QString, before);
        QFETCH(int, at);
        int rowBefore = -1, row = -1;
        run([&](QDialog *dialog) {
            type(text(dialog), before);
            rowBefore = currentRow(dialog);
            text(dialog)->setCursorPosition(at);
            typeMore(text(dialog), u"'"_s);
            row = currentRow(dialog);
            dialog->reject();
        });
        QVERIFY(rowBefore > 0);
        QCOMPARE(row, 0);
        EXPECT_MESSAGE(messages, noStreets().text, noStreets().title, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }

    // Characters with a meaning in SQL or in patterns are plain letters:
    // no street begins with them, which the message says; nothing else.
    void badInput_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // the text of the message
        QTest::newRow("percent") << u"%"_s << u"%"_s;
        QTest::newRow("underscore") << u"_"_s << u"_"_s;
        QTest::newRow("double quote") << u"\""_s << u"\""_s;
        QTest::newRow("semicolon") << u";"_s << u";"_s;
        QTest::newRow("percent after letters") << u"o%"_s << u"O%"_s;
    }
    void badInput() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        int row = -1;
        run([&](QDialog *dialog) {
            type(text(dialog), typed);
            row = currentRow(dialog);
            dialog->reject();
        });
        EXPECT_MESSAGE(messages, notFound(shown).text, notFound({}).title,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(row >= 0);
    }

    void fiftyCharactersAtMost() {
        QString kept;
        run([&](QDialog *dialog) {
            type(text(dialog), u"a"_s + QString(59, u'\''));
            kept = text(dialog)->text();
            dialog->reject();
        });
        QCOMPARE(kept.size(), 50);
        // Each keystroke after the first ran the search: the apostrophe
        // in the second place, then in third and later places.
        QCOMPARE(messages.shown.size(), 48);
        for (const auto &message : std::as_const(messages.shown))
            QCOMPARE(message.text, noStreets().text);
    }

    // Por Street the streets are in Spanish alphabetical order: Ñ after N
    // (ZAÑARTU between ZANNI and ZAPALA, ÑANDUTI after every N), an accented
    // letter with its plain letter (ÁLVAREZ among the ALV), the plain name
    // before its accented twin; the same after Por Código and back, each row
    // with its own code.
    void streetsInSpanishOrder() {
        QStringList names, codes, again;
        run(
            [&](QDialog *dialog) {
                names = column(dialog, streetColumns::NameColumn);
                codes = column(dialog, streetColumns::CodeColumn);
                click(find<QRadioButton>(dialog, "Option1_1"));
                click(find<QRadioButton>(dialog, "Option1_0"));
                again = column(dialog, streetColumns::NameColumn);
                dialog->reject();
            },
            own.get());
        QCOMPARE(names, spanishOrder);
        QCOMPARE(again, spanishOrder);
        for (qsizetype i = 0; i < codes.size(); ++i)
            QCOMPARE(codes.at(i), codeOf(i));
        EXPECT_NO_MESSAGE(messages);
    }

    // Typing goes to the first street, in that order, that begins with the
    // text: a plain letter does not find its accented form, nor N an Ñ.
    void typingFindsTheFirstInSpanishOrder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("street");
        QTest::newRow("a") << u"a"_s << u"ALVAREZ JONTE"_s;
        QTest::newRow("alve") << u"alve"_s << u"ALVEAR"_s;
        QTest::newRow("á") << u"á"_s << u"ÁLVAREZ THOMAS AV."_s;
        QTest::newRow("Án") << u"Án"_s << u"ÁNGEL GALLARDO"_s;
        QTest::newRow("ang") << u"ang"_s << u"ANGEL GALLARDO"_s;
        QTest::newRow("añ") << u"añ"_s << u"AÑASCO"_s;
        QTest::newRow("e") << u"e"_s << u"ECHEVERRIA"_s;
        QTest::newRow("é") << u"é"_s << u"ÉCIJA"_s;
        QTest::newRow("n") << u"n"_s << u"NUNCIO"_s;
        QTest::newRow("nuñ") << u"nuñ"_s << u"NUÑEZ"_s;
        QTest::newRow("ñ") << u"ñ"_s << u"ÑANDUTI"_s;
        QTest::newRow("za") << u"za"_s << u"ZANNI PEDRO COMODORO"_s;
        QTest::newRow("zañ") << u"zañ"_s << u"ZAÑARTU"_s;
        QTest::newRow("apostrophe, then ñ") << u"z'ñ"_s << u"ZAÑARTU"_s;
        QTest::newRow("zaz") << u"zaz"_s << u"ZAZPE, VICENTE FAUSTINO MONS."_s;
    }
    void typingFindsTheFirstInSpanishOrder() {
        QFETCH(QString, typed);
        QFETCH(QString, street);
        QString found, code;
        int row = -1;
        run(
            [&](QDialog *dialog) {
                type(text(dialog), typed);
                found = current(dialog);
                code = current(dialog, streetColumns::CodeColumn);
                row = currentRow(dialog);
                dialog->reject();
            },
            own.get());
        QCOMPARE(found, street);
        QCOMPARE(row, int(spanishOrder.indexOf(street)));
        QCOMPARE(code, codeOf(row));
        EXPECT_NO_MESSAGE(messages);
    }

    void codeSearch() {
        QStringList seen;
        QStringList codes;
        run([&](QDialog *dialog) {
            click(find<QRadioButton>(dialog, "Option1_1"));
            codes = column(dialog, streetColumns::CodeColumn);
            // Typed into an empty box, or (+) added to what it holds.
            for (const QString &typed :
                 {u"16009"_s, u"+x"_s, u"1001"_s, u"+99"_s, u" 16008 "_s, u"abc"_s}) {
                if (typed.startsWith(u'+'))
                    typeMore(text(dialog), typed.mid(1));
                else
                    type(text(dialog), typed);
                seen << current(dialog, streetColumns::CodeColumn) + u' ' +
                            current(dialog, streetColumns::PostalCodeColumn);
            }
            dialog->reject();
        });
        // The first row of a code, in stored order; letters and unknown
        // codes leave the grid where it was, silently.
        QCOMPARE(seen, (QStringList{u"16009 1426"_s, u"16009 1426"_s, u"1001 1408"_s,
                                    u"1001 1408"_s, u"16008 1437"_s, u"1000 1103"_s}));
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(codes.size(), 3608);
        for (int i = 1; i < codes.size(); ++i)
            QVERIFY2(codes.at(i - 1).toLongLong() <= codes.at(i).toLongLong(),
                     qPrintable(codes.at(i - 1) + u" > "_s + codes.at(i)));
        QCOMPARE(codes.last(), u"99695"_s);
    }

    void switchingModeEmptiesTheTextAndReorders() {
        QStringList seen;
        run([&](QDialog *dialog) {
            type(text(dialog), u"O'H"_s);
            click(find<QRadioButton>(dialog, "Option1_1"));
            seen << text(dialog)->text() << current(dialog, streetColumns::CodeColumn)
                 << column(dialog, streetColumns::CodeColumn).value(1);
            QCOMPARE(dialog->focusWidget(), text(dialog));
            type(text(dialog), u"16009"_s);
            click(find<QRadioButton>(dialog, "Option1_0"));
            seen << text(dialog)->text() << current(dialog)
                 << column(dialog, streetColumns::NameColumn).last();
            QCOMPARE(dialog->focusWidget(), text(dialog));
            dialog->reject();
        });
        QCOMPARE(seen, (QStringList{u""_s, u"1000"_s, u"1001"_s, u""_s,
                                    u"11 DE SEPTIEMBRE DE 1888"_s, u"ZUVIRIA"_s}));
        EXPECT_NO_MESSAGE(messages);
    }

    // How the lookup is left, with the grid on the first O'HIGGINS row.
    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chooses");
        QTest::newRow("Esc in the text") << u"Esc"_s << false;
        QTest::newRow("Esc in the grid") << u"Esc in grid"_s << false;
        QTest::newRow("exit button") << u"exit"_s << false;
        QTest::newRow("double click") << u"double click"_s << true;
        QTest::newRow("assign button") << u"assign"_s << true;
        QTest::newRow("Enter") << u"Enter"_s << true;
    }
    void leaving() {
        QFETCH(QString, how);
        QFETCH(bool, chooses);
        const std::optional<Street> chosen = run([&](QDialog *dialog) {
            type(text(dialog), u"o'h"_s);
            QTableView *view = grid(dialog);
            if (how == u"Esc"_s) {
                press(text(dialog), Qt::Key_Escape);
            } else if (how == u"Esc in grid"_s) {
                clickRow(view, view->currentIndex().row());
                QCOMPARE(dialog->focusWidget(), view);
                press(view, Qt::Key_Escape);
            } else if (how == u"exit"_s) {
                click(find<QPushButton>(dialog, "Command1_1"));
            } else if (how == u"double click"_s) {
                doubleClickRow(view, view->currentIndex().row(), streetColumns::NameColumn);
            } else if (how == u"Enter"_s) {
                press(text(dialog), Qt::Key_Return);
            } else {
                click(find<QPushButton>(dialog, "Command1_0"));
            }
        });
        if (!chooses) {
            QCOMPARE(chosen, std::nullopt);
            return;
        }
        QCOMPARE(chosen, (Street{u"16009"_s, u"O'HIGGINS"_s, u"1426"_s, 1301, 1800}));
        EXPECT_NO_MESSAGE(messages);
    }

    // A click on a grid row, then the arrow keys, choose another row.
    void gridKeysMoveTheChoice() {
        const std::optional<Street> chosen = run([&](QDialog *dialog) {
            type(text(dialog), u"o'h"_s);
            QTableView *view = grid(dialog);
            clickRow(view, view->currentIndex().row());
            QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Down);
            click(find<QPushButton>(dialog, "Command1_0"));
        });
        QCOMPARE(chosen, (Street{u"16009"_s, u"O'HIGGINS"_s, u"1429"_s, 2801, 3600}));
    }

    // A street without postal code and without door numbers is handed back
    // as it is.
    void streetWithGaps() {
        const std::optional<Street> chosen = run([&](QDialog *dialog) {
            type(text(dialog), u"aerolineas"_s);
            click(find<QPushButton>(dialog, "Command1_0"));
        });
        QCOMPARE(chosen, (Street{u"1002"_s, u"AEROLINEAS ARGENTINAS"_s, QString(), 0, 0}));
    }

    void emptyTableHandsNothingBack() {
        QTemporaryDir other;
        auto db = openTestDatabase(other);
        db->execute(u"DELETE FROM NOMCAL"_s);
        for (const QString &how : {u"assign"_s, u"Enter"_s, u"typed"_s}) {
            OnNextModal driver([&](QDialog *dialog) {
                if (how == u"typed"_s) {
                    type(text(dialog), u"a"_s);
                    click(find<QPushButton>(dialog, "Command1_0"));
                } else if (how == u"Enter"_s) {
                    press(text(dialog), Qt::Key_Return);
                } else {
                    click(find<QPushButton>(dialog, "Command1_0"));
                }
            });
            QCOMPARE(Nomen::choose(*db, messages), std::nullopt);
            QVERIFY(driver.ran());
        }
        EXPECT_MESSAGE(messages, notFound(u"A"_s).text, notFound({}).title,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }

    // A table that cannot be read: the error is shown and the lookup opens
    // empty, to be closed.
    void unreadableTableIsReported() {
        QTemporaryDir other;
        auto db = openTestDatabase(other);
        db->execute(u"DROP TABLE NOMCAL"_s);
        int rows = -1;
        OnNextModal driver([&](QDialog *dialog) {
            rows = grid(dialog)->model()->rowCount();
            click(find<QPushButton>(dialog, "Command1_0"));
        });
        QCOMPARE(Nomen::choose(*db, messages), std::nullopt);
        QVERIFY(driver.ran());
        QCOMPARE(rows, 0);
        EXPECT_MESSAGE(messages,
                       u" ERROR  #1: La base de datos no tiene la forma que el programa espera"_s,
                       u"ERROR"_s, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }
};

QTEST_MAIN(TstNomen)
#include "tst_nomen.moc"
