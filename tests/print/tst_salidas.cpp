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
QByteArray sinFecha(QByteArray pdf) {
    static const QRegularExpression fecha(uR"(/CreationDate \(D:[^)]*\))"_s);
    return QString::fromLatin1(pdf).remove(fecha).toLatin1();
}

const QString pregunta = u"No hay ninguna impresora instalada.\n¿Desea guardar la Declaración "
                         "como PDF? También puede verla con \"Vista previa de la "
                         "Declaración…\"."_s;

// Agent 011116 grown to 9 activities, 7 regimes and 5 members: more than
// the form has room for.
void masDeLoQueCabe(Database &db) {
    for (int i = 2; i <= 9; ++i)
        insertRubroII(db, u"011116"_s,
                      {u"01111"_s + QString::number(i), u"Actividad"_s, u"01/02/1995"_s});
    for (int i = 2; i <= 7; ++i)
        insertRubroIII(db, u"011116"_s,
                       {u"Régimen "_s + QString::number(i), u"R01"_s, u"Descripción"_s,
                        u"01/01/2001"_s, u"Percibido"_s});
    for (int i = 2; i <= 5; ++i)
        insertRubroIV(db, u"011116"_s,
                      {u"SOCIO "_s + QString::number(i), u"CALLE"_s, 100, 1, u"A"_s, u"1000"_s,
                       u"LOCALIDAD"_s, u"PROVINCIA"_s, u"DNI"_s, 20000000 + i, u"CARGO"_s,
                       u"01 - 02"_s});
}

const QString noCabe =
    u"Se imprimen 6 de las 9 actividades; el archivo DDJJ.TXT las incluye todas.\n"
    "Se imprimen 6 de los 7 regímenes; el archivo DDJJ.TXT los incluye todos.\n"
    "Se imprimen 4 de los 5 integrantes; el archivo DDJJ.TXT los incluye todos."_s;

} // namespace

// The preview and the PDF from the main window's menu, through the same
// readiness check as the print, and the print entry without a printer.
class TestSalidas : public QObject, public MainWindowHost {
    Q_OBJECT

    AnsweringFileDialogs dialogos;
    std::unique_ptr<SalidasDDJJ> salidas;

    QString pdf() const { return dir.filePath(u"ddjj.pdf"_s); }
    void elegir(const QString &agente) { browser->mostrarAgente(agente); }
    void menu(const char *nombre) {
        find<QAction>(ventana.get(), nombre)->trigger();
        settle();
    }

  private slots:
    void init() {
        dialogos = AnsweringFileDialogs{};
        QFile::remove(pdf());
        QVERIFY(start(
            [this](AppContext &c) {
                // Wired as the application wires them, with no printer installed.
                salidas = std::make_unique<SalidasDDJJ>(
                    SalidasDDJJ{messages, dialogos, dir.path(), [] { return false; }});
                c.imprimirDeclaracion = [this](const Declaration &d) {
                    printDeclarationOnDefault(d, *salidas);
                };
                c.vistaPreviaDeclaracion = [this](const Declaration &d) {
                    vistaPreviaDDJJ(d, messages, ventana.get());
                };
                c.guardarDeclaracionPdf = [this](const Declaration &d) {
                    guardarDDJJComoPdf(d, *salidas);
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
    void pdfDesdeElMenu() {
        elegir(u"011116"_s);
        dialogos.respuestas = {pdf()};
        menu("mnuGuardarPdf");
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(dialogos.preguntas,
                 QStringList{u"Guardar la Declaración como PDF|"_s +
                             dir.filePath(u"DDJJ-011116.pdf"_s) + u"|Documentos PDF (*.pdf)"_s});

        const QString deDdjj = dir.filePath(u"ddjj-cli.pdf"_s);
        QString salida, errores;
        QTextStream out(&salida), err(&errores);
        cli::Contexto cli{out, err, dir.path()};
        QCOMPARE(cli::imprimir({u"--agente"_s, u"011116"_s, u"--pdf"_s, deDdjj, u"--base"_s,
                                dir.filePath(u"RETEN.MDB"_s)},
                               cli),
                 0);
        const QByteArray delMenu = test::readBytes(pdf());
        QVERIFY(delMenu.startsWith("%PDF"));
        QCOMPARE(sinFecha(delMenu), sinFecha(test::readBytes(deDdjj)));
    }

    // Cancelling the file dialog writes nothing and says nothing.
    void pdfCancelado() {
        elegir(u"011116"_s);
        menu("mnuGuardarPdf");
        QCOMPARE(dialogos.preguntas.size(), 1);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!QFile::exists(dir.filePath(u"DDJJ-011116.pdf"_s)));
    }

    // An agent with missing data gets the print's refusal from both entries.
    void mismaRevisionQueImprimir_data() {
        QTest::addColumn<QString>("accion");
        QTest::newRow("preview") << u"mnuVistaPrevia"_s;
        QTest::newRow("PDF") << u"mnuGuardarPdf"_s;
        QTest::newRow("print") << u"mnuImprimir"_s;
    }
    void mismaRevisionQueImprimir() {
        QFETCH(QString, accion);
        elegir(u"022225"_s);
        dialogos.respuestas = {pdf()};
        OnNextModal ninguna([](QDialog *d) { d->reject(); });
        find<QAction>(ventana.get(), accion)->trigger();
        settle();
        QVERIFY(!ninguna.ran());
        EXPECT_MESSAGE(messages, readinessRefusalText(ModoProcesoValor::ListoDdjj), u"Atención"_s,
                       MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(dialogos.preguntas.isEmpty());
        QVERIFY(!QFile::exists(pdf()));
    }

    // The preview shows the three documents, one page each for this agent,
    // without the "Imprimiendo" banner: nothing is being printed.
    void vistaPrevia() {
        elegir(u"011116"_s);
        int paginas = -1;
        QWidget *aviso = find<QWidget>(ventana.get(), "Picture1");
        OnNextModal cerrar([&paginas, aviso](QDialog *d) {
            QVERIFY(qobject_cast<QPrintPreviewDialog *>(d));
            QVERIFY(!aviso->isVisible());
            auto *vista = d->findChild<QPrintPreviewWidget *>();
            QVERIFY(vista);
            vista->updatePreview();
            paginas = vista->pageCount();
            d->reject();
        });
        menu("mnuVistaPrevia");
        QVERIFY(cerrar.ran());
        QCOMPARE(paginas, 3);
        EXPECT_NO_MESSAGE(messages);
    }

    // An agent with more than the form has room for: each entry says so
    // once, before its dialog opens (and before the banner), then goes on.
    void loQueNoCabeSeDiceAntes_data() {
        QTest::addColumn<QString>("accion");
        QTest::newRow("preview") << u"mnuVistaPrevia"_s;
        QTest::newRow("PDF") << u"mnuGuardarPdf"_s;
        QTest::newRow("print") << u"mnuImprimir"_s;
    }
    void loQueNoCabeSeDiceAntes() {
        QFETCH(QString, accion);
        masDeLoQueCabe(ctx->db());
        elegir(u"011116"_s);
        dialogos.respuestas = {pdf()};
        QWidget *aviso = find<QWidget>(ventana.get(), "Picture1");
        bool nadaEmpezado = false;
        messages.whileShown = [&] {
            if (messages.shown.isEmpty())
                nadaEmpezado = dialogos.preguntas.isEmpty() && !aviso->isVisible();
        };
        OnNextModal cerrar([](QDialog *d) { d->reject(); });
        find<QAction>(ventana.get(), accion)->trigger();
        settle();
        messages.whileShown = {};
        EXPECT_MESSAGE(messages, noCabe, u"Atención"_s, MessageIcon::Information);
        QVERIFY(nadaEmpezado);
        if (accion == u"mnuImprimir"_s) // no printer here: the PDF is offered next
            EXPECT_QUESTION(messages, pregunta, u"Imprimir"_s, MessageIcon::Question);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(cerrar.ran(), accion == u"mnuVistaPrevia"_s);
        QCOMPARE(QFile::exists(pdf()), accion == u"mnuGuardarPdf"_s);
    }

    // `ddjj imprimir` writes the same lines on its error stream and the PDF
    // all the same.
    void loQueNoCabeEnDdjj() {
        masDeLoQueCabe(ctx->db());
        QString salida, errores;
        QTextStream out(&salida), err(&errores);
        cli::Contexto cli{out, err, dir.path()};
        QCOMPARE(cli::imprimir({u"--agente"_s, u"011116"_s, u"--pdf"_s, pdf(), u"--base"_s,
                                dir.filePath(u"RETEN.MDB"_s)},
                               cli),
                 0);
        QCOMPARE(errores, noCabe + u'\n');
        QCOMPARE(salida, QString());
        QVERIFY(test::readBytes(pdf()).startsWith("%PDF"));
    }

    // With no printer installed the print entry offers the PDF.
    void sinImpresora_data() {
        QTest::addColumn<bool>("acepta");
        QTest::newRow("saves the PDF") << true;
        QTest::newRow("declines") << false;
    }
    void sinImpresora() {
        QFETCH(bool, acepta);
        elegir(u"011116"_s);
        messages.answerNext(acepta ? MessageAnswer::Yes : MessageAnswer::No);
        dialogos.respuestas = {pdf()};
        menu("mnuImprimir");
        EXPECT_QUESTION(messages, pregunta, u"Imprimir"_s, MessageIcon::Question);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(dialogos.preguntas.size(), acepta ? 1 : 0);
        QCOMPARE(QFile::exists(pdf()), acepta);
    }
};

QTEST_MAIN(TestSalidas)
#include "tst_salidas.moc"
