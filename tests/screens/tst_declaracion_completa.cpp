/*
 * Plays a user filling in one new company's declaration: the data is typed into the section
 * editors of the real main window, then printed and exported, and the results are checked in the
 * database, on a recording printer and in the bytes of the written text file. The helpers at the
 * top of the class open a section, leave it and choose a street; the step methods build on them,
 * and one test slot runs the steps in sequence. The steps share one database, so the agent must be
 * added first, the sections must be complete before the readiness check, and printing and export
 * come last. The init slot connects the two output callbacks to the recording printer and to a
 * temporary folder. A failed check leaves just the helper it is in, so calls that later code
 * depends on are wrapped in STEP.
 */
#include "declaration/SectionCatalogue.h"
#include "export/DdjjLayout.h"
#include "export/Grabar.h"
#include "export/widgets/GenerarTXT.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "print/ImprimirDDJJ.h"
#include "screens/ProductEditors.h"
#include "shell/Readiness.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "support/FolderDrives.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenHarness.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace f = reten::schema::contri;

// Stops the test function once a step has failed (the EXPECT_ macros and
// QVERIFY only leave the helper they are in).
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

namespace {

// The number typed in addAgent(). Later steps use it to check which agent the editors and the
// browser stand on, and the first CONTRI record must start with it.
const QString testAgent = u"011116"_s;
// Written in capitals because the row and the export hold it so; addAgent() types the same name in
// lower case, which makes these comparisons cover the change of case too.
const QString companyName = u"LA ESTRELLA DEL SUR SA"_s;

// One company member as typed: the eight texts (Text1_0..7) and the three
// numbers (TDBNumber1_0..2).
struct Partner {
    // The index of a text is the suffix of its field: texts.at(6) goes to Text1_6. Empty texts are
    // not typed, and an empty street at index 1 makes members() use the street lookup.
    QStringList texts;
    // The index is the suffix of the TDBNumber1_ field; an empty entry is skipped.
    QStringList numbers;
};

// An Annex I line as typed: instalment, year, amount withheld, filing date,
// mark, amount deposited, deposit date (digits) and kind.
using Line = QStringList;

} // namespace

// One agent's whole declaration typed through the screens inside the real
// main window and agent browser, then printed and written to DDJJ.TXT from
// the main window's menu.
class TstWholeDeclaration : public QObject, public MainWindowHost {
    Q_OBJECT

    QTemporaryDir diskette;
    // Filled by the print callback that init() sets, and read afterwards in print().
    RecordingPrinter systemPrinter;
    // Handed to the export screen as its list of drives. exportFile() has to add the temporary
    // folder before that screen is opened.
    FolderDrives drives;
    // Raised by the export callback, so exportFile() can tell that the menu entry called it
    // exactly once.
    int exports = 0;

    // Searched again on each call because the editors come and go with the sections; the result is
    // null while none is open. Don't keep the pointer across a click that may close the screen.
    SectionEditor *editor() { return window->findChild<SectionEditor *>(); }
    QTreeWidget *tree() { return find<QTreeWidget>(browser, "T1"); }
    QTreeWidgetItem *node(const QString &text) {
        // The result of the catalogue search is used without a check, so the text has to be the
        // caption of an existing section node.
        return browser->node(sectionNodeByText(text)->position);
    }
    // The number of the picture on a section's node, for comparison with the treePicture values.
    int picture(const QString &text) {
        return browser->nodePicture(sectionNodeByText(text)->position);
    }
    // The click may close the editor, as the accept buttons of the single-record screens do. Code
    // after it must call editor() again.
    void clickEditor(const QString &button) {
        click(find<QPushButton>(editor(), button));
        settle();
    }
    // The section opened as the user opens it: a double click on its node,
    // its node and the browser's modify button, or its tool bar button.
    void openSection(const QString &how, const QString &section, const QString &screen) {
        // Besides "tree" and "modify", any value is taken as the object name of an action of the
        // main window: "Toolbar1_3" triggers the action with that name. The steps mix the three
        // ways so that each is used at least once.
        if (how == u"tree"_s) {
            doubleClickItem(tree(), tree()->indexFromItem(node(section)));
        } else if (how == u"modify"_s) {
            // The modify button works on the current node, so the node has to be selected before
            // the click.
            tree()->setCurrentItem(node(section));
            click(find<QPushButton>(browser, "Command1_1"));
        } else {
            find<QAction>(window.get(), how)->trigger();
        }
        settle();
        EXPECT_NO_MESSAGE(messages);
        QVERIFY2(editor(), qPrintable(u"no editor for "_s + section));
        QCOMPARE(editor()->objectName(), screen);
        QCOMPARE(editor()->agentNumber(), testAgent);
        // While a section is being edited the browser is hidden and the tool bar disabled, so
        // neither offers a second section. backInBrowser() checks the reverse.
        QVERIFY(!browser->isVisible());
        QVERIFY(!window->findChild<QToolBar *>()->isEnabled());
    }
    // The editor closed (by accepting, or by its back button): the browser
    // is shown again on the same agent, and the section's node is ticked.
    void backInBrowser(const QString &section) {
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!editor());
        // The editor has to be gone both from the window's children and from the window's own list
        // of open editors.
        QVERIFY(window->openEditors().isEmpty());
        QVERIFY(browser->isVisible());
        QVERIFY(window->findChild<QToolBar *>()->isEnabled());
        QCOMPARE(browser->selectedAgent(), testAgent);
        // The picture is read after the return to the browser, so this also shows that the tree
        // was refreshed with the saved data.
        QCOMPARE(picture(section), int(treePicture::Tick));
    }
    // For the screens that hold a list of lines. There the accept button ends one line and leaves
    // the screen open, so a separate back button, different from screen to screen, has to close
    // it.
    void backTo(const QString &button, const QString &section) {
        clickEditor(button);
        STEP(backInBrowser(section));
    }
    // Chooses the street found by `search` in the street lookup that
    // `button` opens.
    void chooseStreet(QPushButton *button, const QString &search) {
        // The driver must exist before the click: the lookup is modal, so the click does not
        // return until the dialog has been closed, and the driver is what types in it and closes
        // it. Enter in the search box takes the street found.
        OnNextModal driver([&](QDialog *dialog) {
            type(find<QLineEdit>(dialog, "Text1"), search);
            press(find<QLineEdit>(dialog, "Text1"), Qt::Key_Return);
        });
        click(button);
        // Without this check a button that opens no dialog would go unnoticed here.
        QVERIFY(driver.ran());
        settle();
    }

    // --- The steps, in the order the user takes them ------------------------

    void addAgent() {
        // The step needs a database without agents; the browser must start out empty.
        QVERIFY(!browser->hasAgents());
        click(find<QPushButton>(browser, "Command1_0"));
        settle();
        QVERIFY(editor());
        QCOMPARE(editor()->objectName(), u"FrmContri"_s);
        // A new agent has no number until one is typed, which is why this step cannot use
        // openSection(), where the editor must already carry testAgent.
        QCOMPARE(editor()->agentNumber(), u""_s);
        type(find(editor(), "Text1_0"), u"la estrella del sur sa"_s);
        type(find(editor(), "TDBMask1_0"), testAgent);
        auto *exento = find<QComboBox>(editor(), "Combo1_1");
        choose(exento, u"SI"_s);
        press(exento, Qt::Key_Return); // leaving the list opens the norm
        QVERIFY(find(editor(), "Text1_1")->isEnabled());
        type(find(editor(), "Text1_1"), u"ley 10397 art. 207"_s);
        // The type is left as the screen proposes it. It makes the agent a company, which later
        // decides that the person node opens the legal-entity screen.
        QCOMPARE(find<QComboBox>(editor(), "Combo1_2")->currentText(), u"Sociedad"_s);
        click(find<QRadioButton>(editor(), "Option1_0")); // C.M.
        type(find(editor(), "TDBMask1_1"), u"9011234563"_s);
        type(find(editor(), "TDBMask1_2"), u"30700000008"_s);
        // Accepting closes the editor and selects the new agent in the browser, which the checks
        // below confirm before the stored row is read.
        clickEditor(u"Command1_0"_s);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!editor());
        QVERIFY(browser->isVisible());
        QVERIFY(window->findChild<QToolBar *>()->isEnabled());
        QCOMPARE(browser->selectedAgent(), testAgent);
        QVERIFY(browser->hasNorma());
        QCOMPARE(picture(sectionCaption::DatosPrincipales), int(treePicture::Tick));
        // Reads the row back from the database, so the checks below cover what was stored rather
        // than what the screen shows. The typed norm is expected in capitals and the choice
        // "Sociedad" as "SOCIEDAD".
        const std::optional<Record> stored = loadContri(ctx->db(), testAgent);
        QVERIFY(stored);
        const Record &row = *stored;
        QCOMPARE(row.text(f::razon_social), companyName);
        QCOMPARE(row.text(f::exento), u"SI"_s);
        QCOMPARE(row.text(f::norma), u"LEY 10397 ART. 207"_s);
        QCOMPARE(row.text(f::tipo_cont), u"SOCIEDAD"_s);
        QCOMPARE(row.text(f::imp), u"CM"_s);
        // Not ready yet: every other section is missing.
        QVERIFY(!checkReadiness(ctx->db(), testAgent).ready);
    }

    void fiscalAddress() {
        // The node must not be ticked beforehand; otherwise the tick found by backInBrowser()
        // would prove nothing about this step.
        QVERIFY(picture(sectionCaption::DomicilioFiscal) != treePicture::Tick);
        STEP(openSection(u"tree"_s, sectionCaption::DomicilioFiscal, u"domiciliofiscal"_s));
        // The province proposed by the screen is kept. With it the street comes from the lookup
        // instead of being typed.
        QCOMPARE(find<QComboBox>(editor(), "Combo1")->currentText(), u"CAPITAL FEDERAL"_s);
        STEP(chooseStreet(find<QPushButton>(editor(), "Command2"), u"acassuso"_s));
        // The lookup has to put the full street name into the address field before the rest is
        // typed.
        QCOMPARE(find<QLineEdit>(editor(), "Text1_1")->text(), u"ACASSUSO"_s);
        type(find(editor(), "Text1_2"), u"5200"_s);
        type(find(editor(), "Text1_3"), u"3"_s);
        type(find(editor(), "Text1_4"), u"b"_s);
        type(find(editor(), "Text1_8"), u"4555-1234"_s);
        type(find(editor(), "Text1_9"), u"info@estrella.com.ar"_s);
        click(find<QRadioButton>(editor(), "Option1_1")); // not copied to the special one
        clickEditor(u"Command1_0"_s);                     // accepting closes the screen
        STEP(backInBrowser(sectionCaption::DomicilioFiscal));
        // The special address is still to be typed.
        QVERIFY(picture(sectionCaption::DomicilioEspecial) != treePicture::Tick);
    }

    // Uses a different street from the fiscal address, so that a mix-up of the two addresses shows
    // in the print and in the export.
    void specialAddress() {
        STEP(openSection(u"Toolbar1_3"_s, sectionCaption::DomicilioEspecial,
                         u"domicilioEspecial"_s));
        STEP(chooseStreet(find<QPushButton>(editor(), "Command2"), u"acevedo"_s));
        QCOMPARE(find<QLineEdit>(editor(), "Text1_1")->text(), u"ACEVEDO"_s);
        type(find(editor(), "Text1_2"), u"100"_s);
        clickEditor(u"Command1_0"_s); // accepting closes the screen
        STEP(backInBrowser(sectionCaption::DomicilioEspecial));
    }

    void legalEntity() {
        QVERIFY(picture(sectionCaption::Persona) != treePicture::Tick);
        // A company's person node opens the legal-entity screen.
        STEP(openSection(u"modify"_s, sectionCaption::Persona, u"PERJURID"_s));
        // Dates are typed as bare digits, day first, then month and year: the "15062000" typed
        // later in the annex can only be 15 June 2000.
        type(find(editor(), "dia_0"), u"10051990"_s);
        // The position in the list is the suffix of the mascara_ field, 0 to 3; mascara_4 is typed
        // on its own further down.
        const QStringList record{u"1234"_s, u"12"_s, u"3"_s, u"45"_s};
        for (int i = 0; i < record.size(); ++i)
            type(find(editor(), u"mascara_"_s + QString::number(i)), record.at(i));
        type(find(editor(), "dia_1"), u"01031990"_s);
        type(find(editor(), "TDBMask1"), u"3112"_s);
        choose(find<QComboBox>(editor(), "DBCombo1"), u"SOCIEDAD ANONIMA"_s);
        type(find(editor(), "mascara_4"), u"99"_s);
        clickEditor(u"Command1_0"_s); // accepting closes the screen
        STEP(backInBrowser(sectionCaption::Persona));
        // The list shows the full name but the row holds a code: choosing "SOCIEDAD ANONIMA"
        // stores "SA". The export is expected to carry the same code.
        QCOMPARE(loadContri(ctx->db(), testAgent)->text(f::natu_jurid), u"SA"_s);
    }

    void activity() {
        STEP(openSection(u"Toolbar1_5"_s, sectionCaption::ActIngBrutos, u"Actividad_Secundaria"_s));
        // Starts a new line; the fields are filled after this click, and Command1_3 then accepts
        // the line with the screen still open.
        clickEditor(u"Command1_6"_s);
        type(find(editor(), "TDBMask1"), u"014910"_s);
        press(find(editor(), "TDBMask1"), Qt::Key_Return);
        type(find(editor(), "TDBDate1"), u"15031995"_s);
        clickEditor(u"Command1_3"_s);
        STEP(backTo(u"Command1_1"_s, sectionCaption::ActIngBrutos));
    }

    void regime() {
        STEP(openSection(u"tree"_s, sectionCaption::ActRecaudacion, u"Actividad_agente"_s));
        // The same cycle as in activity(): add, fill in, accept the line, then leave with the back
        // button.
        clickEditor(u"Command1_6"_s);
        choose(find<QComboBox>(editor(), "Combo1_0"), u"Retención"_s);
        choose(find<QComboBox>(editor(), "DBCombo1"), u"RES 963/11"_s);
        choose(find<QComboBox>(editor(), "Combo2"), u"Percibido"_s);
        type(find(editor(), "TDBDate1"), u"01011999"_s);
        clickEditor(u"Command1_3"_s);
        STEP(backTo(u"Command1_1"_s, sectionCaption::ActRecaudacion));
    }

    void members() {
        STEP(openSection(u"Toolbar1_7"_s, sectionCaption::Integrantes, u"FrmIntegrantes"_s));
        // The two members take different paths. The first has its whole address typed; the second
        // leaves texts 1 to 4 empty, so the street, postal code and locality have to come from the
        // lookup.
        const QVector<Partner> partners{
            {{u"Perez Juan"_s, u"Av. de Mayo"_s, u"b"_s, u"1084"_s, u"Capital Federal"_s,
              u"Buenos Aires"_s, u"Presidente"_s, u"01 - 04"_s},
             {u"575"_s, u"3"_s, u"12345678"_s}},
            {{u"Gomez Ana"_s, u""_s, u""_s, u""_s, u""_s, u"Buenos Aires"_s, u"Directora"_s,
              u"02"_s},
             {u"5200"_s, u""_s, u"23456789"_s}},
        };
        for (const Partner &partner : partners) {
            // On this screen Command1_1 adds a member, whereas in the activity, regime and annex
            // screens it is the back button. Button numbers cannot be carried over from one screen
            // to another.
            clickEditor(u"Command1_1"_s); // add
            for (int i = 0; i < partner.texts.size(); ++i)
                if (!partner.texts.at(i).isEmpty())
                    type(find(editor(), u"Text1_"_s + QString::number(i)), partner.texts.at(i));
            // The second member's street comes from the street lookup.
            if (partner.texts.at(1).isEmpty()) {
                // Command1_0 opens the street lookup here; on the address screens it accepts.
                STEP(chooseStreet(find<QPushButton>(editor(), "Command1_0"), u"acassuso"_s));
                QCOMPARE(find<QLineEdit>(editor(), "Text1_1")->text(), u"ACASSUSO"_s);
                QCOMPARE(find<QLineEdit>(editor(), "Text1_3")->text(), u"1408"_s);
                QCOMPARE(find<QLineEdit>(editor(), "Text1_4")->text(), u"CAPITAL FEDERAL"_s);
            }
            // The numbers follow the street, so the second member's 5200 is typed with ACASSUSO
            // already chosen.
            for (int i = 0; i < partner.numbers.size(); ++i)
                if (!partner.numbers.at(i).isEmpty())
                    type(find(editor(), u"TDBNumber1_"_s + QString::number(i)),
                         partner.numbers.at(i));
            clickEditor(u"Command1_4"_s); // accept
            EXPECT_NO_MESSAGE(messages);
        }
        // Both members must be in the grid, which shows that adding the second one did not replace
        // the first.
        QCOMPARE(find<QTableView>(editor(), "DBGrid1")->model()->rowCount(), 2);
        // Here Command1_6 goes back, while the other list screens use it to add a line.
        STEP(backTo(u"Command1_6"_s, sectionCaption::Integrantes));
    }

    void annexLines() {
        STEP(openSection(u"tree"_s, sectionCaption::Anexo1, u"AnexoI"_s));
        // The third line differs on purpose in its data: a two-digit instalment, one decimal
        // place, another mark, a deposit smaller than the amount withheld and the other kind. The
        // amounts 1500, 2345,67 and 99,5 are traced again in the exported records.
        const QVector<Line> lines{
            {u"5"_s, u"2000"_s, u"1500"_s, u"15062000"_s, u"O"_s, u"1500"_s, u"20062000"_s,
             u"Retención"_s},
            {u"6"_s, u"2000"_s, u"2345,67"_s, u"14072000"_s, u"O"_s, u"2345,67"_s, u"19072000"_s,
             u"Retención"_s},
            {u"20"_s, u"2001"_s, u"99,5"_s, u"10022001"_s, u"R"_s, u"90"_s, u"12022001"_s,
             u"Percepción"_s},
        };
        // The fields that take the first seven values of a Line, in the same order. The suffixes
        // are not consecutive, so the names are listed; the eighth value, the kind, is chosen in
        // Combo1.
        const QStringList fields{u"TDBMask1_0"_s, u"TDBMask1_1"_s, u"TDBNumber1_0"_s,
                                 u"TDBDate1_0"_s, u"TDBMask1_3"_s, u"TDBNumber1_1"_s,
                                 u"TDBDate1_1"_s};
        for (const Line &line : lines) {
            clickEditor(u"Command1_6"_s); // add
            for (int i = 0; i < fields.size(); ++i)
                type(find(editor(), fields.at(i)), line.at(i));
            choose(find<QComboBox>(editor(), "Combo1"), line.at(7));
            clickEditor(u"Command1_3"_s); // accept
            EXPECT_NO_MESSAGE(messages);
        }
        QCOMPARE(find<QTableView>(editor(), "DBGrid1")->model()->rowCount(), 3);
        STEP(backTo(u"Command1_1"_s, sectionCaption::Anexo1));
    }

    void signer() {
        // As in the other steps that check it, the node must lack its tick now so that the tick
        // afterwards comes from this screen.
        QVERIFY(picture(sectionCaption::Firmante) != treePicture::Tick);
        STEP(openSection(u"Toolbar1_9"_s, sectionCaption::Firmante, u"firmante"_s));
        type(find(editor(), "Text1_0"), u"sin observaciones"_s);
        // Typed in lower case; the export is expected to hold the signer as "PEREZ JUAN".
        type(find(editor(), "Text1_1"), u"perez juan"_s);
        type(find(editor(), "Text1_2"), u"presidente"_s);
        type(find(editor(), "Text1_3"), u"buenos aires"_s);
        type(find(editor(), "TDBMask1"), u"150801"_s);
        clickEditor(u"Command1_0"_s); // accepting closes the screen
        STEP(backInBrowser(sectionCaption::Firmante));
    }

    // Every section node ticked, and the readiness check satisfied.
    void everythingTicked() {
        // The catalogue supplies the positions to be checked, and a failure names the section
        // concerned.
        for (int position : tickedPositions())
            QVERIFY2(browser->nodePicture(position) == treePicture::Tick,
                     qPrintable(sectionNode(position)->text + u" is not ticked"_s));
        // The parts of the result are checked one by one before the final flag, so a failure tells
        // which condition was not met.
        const Readiness ready = checkReadiness(ctx->db(), testAgent);
        QVERIFY(ready.agentFound);
        QCOMPARE(ready.completeSections, 8);
        QVERIFY(ready.activitiesPresent);
        QVERIFY(ready.regimesPresent);
        QVERIFY(ready.personTestPassed);
        QVERIFY(ready.ready);
        QVERIFY(agentReady(ctx->db(), testAgent));
        // The declaration is optional and has to be present before the lines below dereference it.
        QVERIFY(ready.declaration);
        // The sizes follow from the lines typed: one activity, one regime, two members and three
        // annex lines.
        QCOMPARE(ready.declaration->rubroII.size(), 1);
        QCOMPARE(ready.declaration->rubroIII.size(), 1);
        QCOMPARE(ready.declaration->rubroIV.size(), 2);
        QCOMPARE(ready.declaration->anexo1.size(), 3);
        QVERIFY(!reviewDeclaration(*ready.declaration));
    }

    // "Imprimir DD.JJ." of the Procesos menu: three documents, the typed
    // data on them.
    void print() {
        // The menu entry reaches ImprimirDDJJ through the callback set in init(), which prints on
        // the recording printer.
        find<QAction>(window.get(), "mnuImprimir")->trigger();
        settle();
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(systemPrinter.discardedDocuments, 0);
        const QVector<RecordedDocument> documents = systemPrinter.endedDocuments();
        QCOMPARE(documents.size(), 3);
        QStringList texts;
        for (const RecordedDocument &document : documents) {
            // With exactly one page per document, reading the first page below covers the whole
            // document.
            QCOMPARE(document.pages.size(), 1);
            for (const PrintMark &mark : document.pages.first())
                if (mark.kind == PrintMark::Text)
                    texts << mark.text;
        }
        // The list is searched for whole text marks: a name printed as part of a longer text would
        // not be found.
        for (const QString &typed :
             {companyName, u"ACASSUSO"_s, u"ACEVEDO"_s, u"PEREZ JUAN"_s, u"GOMEZ ANA"_s})
            QVERIFY2(texts.contains(typed), qPrintable(typed + u" is not printed"_s));
        QCOMPARE(browser->selectedAgent(), testAgent);
    }

    // "Enviar Datos" of the Procesos menu: the export screen writes DDJJ.TXT
    // to the chosen drive.
    void exportFile() {
        // Must precede the menu action, because the export screen gets its drives when it is
        // opened.
        drives.addFolder(diskette.path());
        // Prepared before the action is triggered, since the export screen runs modally inside it
        // and has to be operated from within.
        OnNextModal driver([](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), u"GenerarTXT"_s);
            auto *drive = find<QComboBox>(dialog, "Drive1");
            // The last entry of the list is taken as the folder just added.
            drive->setCurrentIndex(drive->count() - 1);
            click(find<QToolButton>(dialog, "Command1_0"));
        });
        find<QAction>(window.get(), "mnuEnviar")->trigger();
        settle();
        QVERIFY(driver.ran());
        QCOMPARE(exports, 1);
        // The expected message is taken off the record here, so the next check fails if there was
        // any further one.
        EXPECT_MESSAGE(messages, grabarTexts::Success, grabarTexts::SuccessTitle,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);

        QFile file(diskette.filePath(ddjj::fileName));
        QVERIFY2(file.exists(), "DDJJ.TXT was not written");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The last record needs its line ending as well; the split below counts on it.
        QVERIFY(bytes.endsWith("\r\n"));
        // Splitting at the line feeds leaves an empty item after the final one. It is removed
        // first, because the loop below would reject it for lacking a carriage return.
        QList<QByteArray> records = bytes.split('\n');
        QVERIFY(records.takeLast().isEmpty());
        QStringList lines;
        for (const QByteArray &record : records) {
            // A record must end in one carriage return and hold no other, so that line ends are
            // exactly the pair and no data breaks a record.
            QVERIFY2(record.endsWith('\r'), record.constData());
            const QByteArray line = record.chopped(1);
            QVERIFY2(!line.contains('\r'), line.constData());
            lines << QString::fromLatin1(line); // Windows-1252, Latin-1 in these letters
        }
        // The tags and the records under them, each record as long as its layout.
        QStringList tags;
        for (const QString &line : lines)
            if (line == u"CONTRI"_s || line == u"RUBROII"_s || line == u"RUBROIII"_s ||
                line == u"RUBROIV"_s || line == u"ANEXOI"_s)
                tags << line;
        // Comparing the whole list checks the order of the tags and also that none is missing or
        // repeated.
        QCOMPARE(tags, (QStringList{u"CONTRI"_s, u"RUBROII"_s, u"RUBROIII"_s, u"RUBROIV"_s,
                                    u"ANEXOI"_s}));
        // Five tags, then two agent lines, one activity, one regime, two members and three annex
        // lines: 14 lines.
        QCOMPARE(lines.size(), 5 + 2 + 1 + 1 + 2 + 3);
        // Gives the lines that follow a tag. A missing tag would make indexOf return -1 and the
        // result start at the first line, but the comparison of the tags above has already ruled
        // that out.
        const auto after = [&lines](const QString &tag, int count) {
            return lines.mid(lines.indexOf(tag) + 1, count);
        };
        const QStringList contri = after(u"CONTRI"_s, 2);
        // Latin-1 decoding makes one character of each byte, so the size in characters equals the
        // width of the record.
        QCOMPARE(contri.at(0).size(), ddjj::agentFirstLine().length());
        QCOMPARE(contri.at(1).size(), ddjj::agentSecondLine().length());
        QVERIFY2(contri.at(0).startsWith(testAgent), qPrintable(contri.at(0)));
        // Cuts a field out of a fixed-width record by adding up the widths before it: after two
        // fields of 6 and 10 characters, the next one would start at position 16. The padding is
        // trimmed, and an unknown ordinal returns a text that matches none of the expected values.
        const auto fieldText = [&contri](int line, const ddjj::RecordLayout &layout, int ordinal) {
            int from = 0;
            for (const ddjj::FieldLayout &field : layout.fields) {
                if (field.ordinal == ordinal)
                    return contri.at(line).mid(from, field.width).trimmed();
                from += field.width;
            }
            return u"(no such field)"_s;
        };
        QCOMPARE(fieldText(0, ddjj::agentFirstLine(), f::exento), u"SI"_s);
        QCOMPARE(fieldText(0, ddjj::agentFirstLine(), f::norma), u"LEY 10397 ART. 207"_s);
        QCOMPARE(fieldText(0, ddjj::agentFirstLine(), f::razon_social), companyName);
        // The two street names tell the addresses apart: ACASSUSO was given to the fiscal one and
        // ACEVEDO to the special one.
        QCOMPARE(fieldText(0, ddjj::agentFirstLine(), f::nombre_callef), u"ACASSUSO"_s);
        QCOMPARE(fieldText(0, ddjj::agentFirstLine(), f::nombre_callep), u"ACEVEDO"_s);
        QCOMPARE(fieldText(0, ddjj::agentFirstLine(), f::tipo_cont), u"SOCIEDAD"_s);
        QCOMPARE(fieldText(1, ddjj::agentSecondLine(), f::natu_jurid), u"SA"_s);
        QCOMPARE(fieldText(1, ddjj::agentSecondLine(), f::apenom_firmante), u"PEREZ JUAN"_s);
        QCOMPARE(fieldText(1, ddjj::agentSecondLine(), f::cuit), u"30700000008"_s);
        QCOMPARE(after(u"RUBROII"_s, 1).first().size(), ddjj::activityRecord().length());
        QVERIFY(after(u"RUBROII"_s, 1).first().startsWith(u"014910"_s));
        QCOMPARE(after(u"RUBROIII"_s, 1).first().size(), ddjj::regimeRecord().length());

        const QStringList partners = after(u"RUBROIV"_s, 2);
        for (const QString &partner : partners)
            QCOMPARE(partner.size(), ddjj::memberRecord().length());
        QStringList names;
        // The first 60 characters hold the name and then the street. simplified() turns the
        // padding between them into one blank, which gives "GOMEZ ANA ACASSUSO".
        for (const QString &partner : partners)
            names << partner.left(60).simplified();
        // Sorted because the test does not demand an order of the members in the export.
        names.sort();
        QCOMPARE(names, (QStringList{u"GOMEZ ANA ACASSUSO"_s, u"PEREZ JUAN AV. DE MAYO"_s}));

        const QStringList annex = after(u"ANEXOI"_s, 3);
        for (const QString &line : annex)
            QCOMPARE(line.size(), ddjj::annexRecord().length());
        QStringList cuotas;
        for (const QString &line : annex)
            cuotas << line.left(7 + 15);
        // Sorted for the same reason as the members: the records may come in any order.
        cuotas.sort();
        QCOMPARE(cuotas, (QStringList{u"0052000000000000150000"_s, u"0062000000000000234567"_s,
                                      u"0202001000000000009950"_s}));
    }

  private slots:
    void init() {
        // The callback fills the context on which the main window depends: the section editors and
        // the two products. Without the registered editors the steps would have no screens to
        // open.
        QVERIFY(start(
            [&](AppContext &c) {
                // Every screen, as the application registers them.
                registerProductEditors(c.editors);
                // The products on a recording printer and on a folder standing for
                // the diskette.
                c.printDeclaration = [this](const Declaration &d) {
                    ImprimirDDJJ(systemPrinter, d);
                };
                // The window is looked up when the export runs, not when the callback is set, so
                // it may be created after this assignment. exec() blocks until the screen closes,
                // which lets the local object serve as the dialog.
                c.writeDiskette = [this](const Declaration &d) {
                    ++exports;
                    GenerarTXT screen(d, drives, messages, window.get());
                    screen.exec();
                };
            },
            {1100, 750}));
    }
    void cleanup() { stop(); }

    // A new company typed section by section through its screens, each
    // opened from the browser, the tree or the tool bar; then printed and
    // exported.
    void declarationTypedPrintedAndExported() {
        // The order is part of the test: each later step needs the agent, the readiness check
        // needs all the sections, and print and export work on the finished declaration. STEP
        // stops at the first failure, so later steps do not run on incomplete data.
        STEP(addAgent());
        STEP(fiscalAddress());
        STEP(specialAddress());
        STEP(legalEntity());
        STEP(activity());
        STEP(regime());
        STEP(members());
        STEP(annexLines());
        STEP(signer());
        STEP(everythingTicked());
        STEP(print());
        STEP(exportFile());
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstWholeDeclaration)
#include "tst_declaracion_completa.moc"
