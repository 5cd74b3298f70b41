/*
 * Drives the main window's menu entries for saving, previewing and printing a declaration, and
 * checks the files, dialogs and messages that follow. Before each test init() starts a window on a
 * fresh set of two agents, one complete and one lacking data, and wires the three actions to the
 * real output functions with a printer check that always says no. A test then picks an agent,
 * queues the answers the dialogs will give and triggers the entry. The queueing must come first,
 * because the entry runs to its end, dialogs included, before the trigger returns.
 */
#include "app/ddjj/DdjjImprimir.h"
#include "platform/FileDialogs.h"
#include "print/widgets/SalidasDDJJ.h"
#include "shell/Readiness.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "support/AnsweringFileDialogs.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {

// A PDF without the moment it was written.
QByteArray withoutDate(QByteArray pdf) {
    // The creation date differs between two runs even when the pages are equal.
    static const QRegularExpression date(uR"(/CreationDate \(D:[^)]*\))"_s);
    // Latin-1 maps each byte to one character and back, so the compressed parts of the PDF pass
    // through the text replacement unchanged.
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

const QString question = u"No hay ninguna impresora instalada.\n¿Desea guardar la Declaración "
                         "como PDF? También puede verla con \"Vista previa de la "
                         "Declaración…\"."_s;

} // namespace

// The preview and the PDF from the main window's menu, through the same
// readiness check as the print, and the print entry without a printer.
class TestOutputs : public QObject, public MainWindowHost {
    Q_OBJECT

    AnsweringFileDialogs dialogs;
    // The wired actions use this object through the fixture whenever an entry is triggered, so it
    // has to live as long as the window; init() makes a new one each time.
    std::unique_ptr<DeclarationOutputs> outputs;

    // Not the name the program suggests, DDJJ-011116.pdf, so a file here shows that the chosen
    // path was obeyed.
    QString pdf() const { return dir.filePath(u"ddjj.pdf"_s); }
    void choose(const QString &agent) { browser->showAgent(agent); }
    void menu(const char *name) {
        find<QAction>(window.get(), name)->trigger();
        settle();
    }

  private slots:
    void init() {
        // Drops the answers, questions and file of an earlier test, so that counts and existence
        // checks speak only of the present one.
        dialogs = AnsweringFileDialogs{};
        QFile::remove(pdf());
        QVERIFY(start(
            [this](AppContext &c) {
                // Wired as the application wires them, with no printer installed.
                outputs = std::make_unique<DeclarationOutputs>(
                    DeclarationOutputs{messages, dialogs, dir.path(), [] { return false; }});
                c.printDeclaration = [this](const Declaration &d) {
                    printDeclarationOnDefault(d, *outputs);
                };
                c.previewDeclaration = [this](const Declaration &d) {
                    previewDeclarationPrint(d, messages, window.get());
                };
                c.saveDeclarationPdf = [this](const Declaration &d) {
                    saveDeclarationAsPdf(d, *outputs);
                };
            },
            {1000, 700},
            [](Database &db) {
                insertCompleteAgent(db, u"011116"_s);
                insertAgent(db, u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
            }));
    }
    void cleanup() { stop(); }

    // The file the menu writes is the one `ddjj imprimir --pdf` writes.
    void pdfFromTheMenu() {
        choose(u"011116"_s);
        dialogs.answers = {pdf()};
        menu("mnuGuardarPdf");
        EXPECT_NO_MESSAGE(messages);
        // The dialog records its title, the suggested path and the filter, joined by bars.
        QCOMPARE(dialogs.questions,
                 QStringList{u"Guardar la Declaración como PDF|"_s +
                             dir.filePath(u"DDJJ-011116.pdf"_s) + u"|Documentos PDF (*.pdf)"_s});

        const QString ofDdjj = dir.filePath(u"ddjj-cli.pdf"_s);
        QString output, errors;
        QTextStream out(&output), err(&errors);
        cli::Context cli{out, err, dir.path()};
        QCOMPARE(cli::runPrint({u"--agente"_s, u"011116"_s, u"--pdf"_s, ofDdjj, u"--base"_s,
                                dir.filePath(u"RETEN.MDB"_s)},
                               cli),
                 0);
        const QByteArray fromMenu = test::readBytes(pdf());
        QVERIFY(fromMenu.startsWith("%PDF"));
        // Byte for byte the same apart from the date, so the menu and the command cannot drift
        // apart unnoticed.
        QCOMPARE(withoutDate(fromMenu), withoutDate(test::readBytes(ofDdjj)));
    }

    // Cancelling the file dialog writes nothing and says nothing.
    void pdfCancelled() {
        choose(u"011116"_s);
        // No answer has been queued, which the dialog takes as a cancel.
        menu("mnuGuardarPdf");
        QCOMPARE(dialogs.questions.size(), 1);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!QFile::exists(dir.filePath(u"DDJJ-011116.pdf"_s)));
    }

    // An agent with missing data gets the print's refusal from both entries.
    void sameCheckAsPrint_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("preview") << u"mnuVistaPrevia"_s;
        QTest::newRow("PDF") << u"mnuGuardarPdf"_s;
        QTest::newRow("print") << u"mnuImprimir"_s;
    }
    void sameCheckAsPrint() {
        QFETCH(QString, action);
        choose(u"022225"_s);
        dialogs.answers = {pdf()};
        // Armed only to close a dialog that should not appear, which would otherwise hold up the
        // test; ran() must then be false.
        OnNextModal none([](QDialog *d) { d->reject(); });
        find<QAction>(window.get(), action)->trigger();
        settle();
        QVERIFY(!none.ran());
        EXPECT_MESSAGE(messages, readinessRefusalText(ModoProcesoValor::ListoDdjj), u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        // A path was queued and yet not asked for, so the refusal comes before the file dialog.
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(!QFile::exists(pdf()));
    }

    // The preview shows the three documents, one page each for this agent,
    // without the "Imprimiendo" banner: nothing is being printed.
    void preview() {
        choose(u"011116"_s);
        int pages = -1;
        QWidget *notice = find<QWidget>(window.get(), "Picture1");
        // Must be set before the menu call, which does not return until the preview is closed.
        OnNextModal close([&pages, notice](QDialog *d) {
            QVERIFY(qobject_cast<QPrintPreviewDialog *>(d));
            QVERIFY(!notice->isVisible());
            auto *view = d->findChild<QPrintPreviewWidget *>();
            QVERIFY(view);
            // Makes the preview lay out its pages now, so that the count below is not taken too
            // early.
            view->updatePreview();
            pages = view->pageCount();
            d->reject();
        });
        menu("mnuVistaPrevia");
        // Without this, a preview that never opened would leave the checks above unrun.
        QVERIFY(close.ran());
        QCOMPARE(pages, 3);
        EXPECT_NO_MESSAGE(messages);
    }

    // With no printer installed the print entry offers the PDF.
    void withoutPrinter_data() {
        QTest::addColumn<bool>("accepts");
        QTest::newRow("saves the PDF") << true;
        QTest::newRow("declines") << false;
    }
    void withoutPrinter() {
        QFETCH(bool, accepts);
        choose(u"011116"_s);
        messages.answerNext(accepts ? MessageAnswer::Yes : MessageAnswer::No);
        // Queued in both rows: when the user declines, the missing file must come from not asking,
        // not from a cancelled dialog.
        dialogs.answers = {pdf()};
        menu("mnuImprimir");
        EXPECT_QUESTION(messages, question, u"Imprimir"_s, MessageIcon::Question);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(dialogs.questions.size(), accepts ? 1 : 0);
        QCOMPARE(QFile::exists(pdf()), accepts);
    }
};

QTEST_MAIN(TestOutputs)
#include "tst_salidas.moc"
