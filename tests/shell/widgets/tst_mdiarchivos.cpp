#include "declaration/Fields.h"
#include "export/DdjjLayout.h"
#include "platform/FileDialogs.h"
#include "platform/Settings.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "store/Backup.h"
#include "support/AnsweringFileDialogs.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {

const QString Copia = u"Copia de seguridad"_s;
const QString Restaurar = u"Restaurar copia"_s;
const QString Verificar = u"Verificar DDJJ.TXT"_s;
const QString Lista = u"Exportar lista de agentes"_s;
const QString Enviar = u"Enviar agente a un archivo"_s;
const QString Incorporar = u"Incorporar agente"_s;

} // namespace

// The menu entries that work on files, in the real main window and agent
// browser: "Copia de seguridad…", "Restaurar copia…", "Exportar lista de
// agentes…", "Enviar agente a un archivo…", "Incorporar agente desde un
// archivo…" and "Verificar un archivo DDJJ.TXT…".
class TestMdiArchivos : public QObject, public MainWindowHost {
    Q_OBJECT

    QTemporaryDir copias;
    AnsweringFileDialogs dialogos;

    QString base() const { return dir.filePath(u"RETEN.MDB"_s); }
    QString copia() const { return copias.filePath(u"RETEN-2026-12-15.MDB"_s); }
    void menu(const char *nombre) {
        find<QAction>(ventana.get(), nombre)->trigger();
        settle();
    }

  private slots:
    void initTestCase() {
        // The grid's columns are a user setting: kept apart from the user's.
        QStandardPaths::setTestModeEnabled(true);
        guardarColumnasExplorador({});
    }
    void init() {
        dialogos = AnsweringFileDialogs{};
        clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        QVERIFY(start(
            [this](AppContext &c) {
                c.dialogos = &dialogos;
                c.editors.insert(
                    u"FrmContri"_s,
                    [](const EditorServices &s, const QString &agente) -> SectionEditor * {
                        return new SectionEditor(s, agente);
                    });
            },
            {1000, 700}, [](Database &db) { insertCompleteAgent(db, u"011116"_s); }));
    }
    void cleanup() {
        stop();
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        for (const QString &f : QDir(copias.path()).entryList(QDir::Files))
            QFile::remove(copias.filePath(f));
    }

    void copiaConLaFecha() {
        dialogos.respuestas = {copias.path()};
        menu("mnuCopia");
        QCOMPARE(dialogos.preguntas, QStringList{Copia + u'|' + QDir::homePath()});
        EXPECT_MESSAGE(messages, u"La copia de seguridad quedó en "_s + copia(), Copia,
                       MessageIcon::Information);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(agentNumbersIn(copia()), QStringList{u"011116"_s});
    }

    // The user confirms: the copy's agents are back in the browser and the
    // replaced base is kept; declining changes nothing.
    void restaurar_data() {
        QTest::addColumn<bool>("acepta");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void restaurar() {
        QFETCH(bool, acepta);
        copiarBase(ctx->db(), copia(), test::testKey);
        test::insertAgent(ctx->db(), u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        browser->mostrarAgente(u"022225"_s);
        dialogos.respuestas = {copia()};
        messages.answerNext(acepta ? MessageAnswer::Yes : MessageAnswer::No);
        menu("mnuRestaurar");
        EXPECT_QUESTION(messages,
                        u"Los agentes de la base se reemplazarán por los de la copia "_s + copia() +
                            u".\nLa base actual quedará como "_s + base() +
                            u".anterior.\n¿Desea continuar?"_s,
                        Restaurar, MessageIcon::Question);
        if (acepta)
            EXPECT_MESSAGE(messages,
                           u"Se restauró la copia "_s + copia() +
                               u".\nAgentes restaurados: 1.\n"
                               "Tablas de referencia: las de la copia."_s,
                           Restaurar, MessageIcon::Information);
        EXPECT_NO_MESSAGE(messages);
        const QStringList antes{u"011116"_s, u"022225"_s};
        QCOMPARE(agentNumbersIn(base()), acepta ? QStringList{u"011116"_s} : antes);
        QCOMPARE(browser->modelo().rowOfAgent(u"022225"_s) >= 0, !acepta);
        QCOMPARE(browser->agenteSeleccionado(), acepta ? u"011116"_s : u"022225"_s);
        QCOMPARE(QFile::exists(base() + u".anterior"_s), acepta);
        if (acepta)
            QCOMPARE(agentNumbersIn(base() + u".anterior"_s), antes);
    }

    // A copy that opens with the key but holds something the program never
    // stores: refused with a message that says where, nothing changes, the
    // browser goes on showing the same agents.
    void restaurarCopiaArmada() {
        copiarBase(ctx->db(), copia(), test::testKey);
        {
            auto armada = Database::open(copia(), test::testKey);
            armada->execScript(u"CREATE TRIGGER t AFTER INSERT ON contri BEGIN"
                               " DELETE FROM contri; END;"_s);
            armada->execute(u"UPDATE anexo1 SET [Imp Depositado] = 0.01"_s);
        }
        test::insertAgent(ctx->db(), u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        browser->mostrarAgente(u"022225"_s);
        const QByteArray antes = test::readBytes(base());
        dialogos.respuestas = {copia()};
        messages.answerNext(MessageAnswer::Yes);
        menu("mnuRestaurar");
        QCOMPARE(messages.shown.size(), 2); // the question, then the refusal
        QCOMPARE(messages.shown.at(1).text,
                 u"La copia RETEN-2026-12-15.MDB no se restauró (la base no cambió): en la tabla "
                 "anexo1, agente 01111-6, el campo Imp Depositado no es un importe en centavos "
                 "(tiene decimales)."_s);
        QCOMPARE(test::readBytes(base()), antes);
        QVERIFY(!QFile::exists(base() + u".anterior"_s));
        QCOMPARE(browser->agenteSeleccionado(), u"022225"_s);
    }

    // A second copy the same day gets a name of its own.
    void segundaCopiaDelDia() {
        QVERIFY(test::writeBytes(copia(), "la copia de esta mañana"));
        dialogos.respuestas = {copias.path()};
        menu("mnuCopia");
        const QString segunda = copias.filePath(u"RETEN-2026-12-15-2.MDB"_s);
        EXPECT_MESSAGE(messages, u"La copia de seguridad quedó en "_s + segunda, Copia,
                       MessageIcon::Information);
        QCOMPARE(test::readBytes(copia()), QByteArray("la copia de esta mañana"));
        QCOMPARE(agentNumbersIn(segunda), QStringList{u"011116"_s});
    }

    void restaurarConUnEditorAbierto() {
        QVERIFY(ventana->abrirPantalla(u"FrmContri"_s, u"011116"_s));
        dialogos.respuestas = {copia()};
        menu("mnuRestaurar");
        EXPECT_MESSAGE(messages, u"Cierre las pantallas de carga antes de restaurar una copia"_s,
                       Restaurar, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(dialogos.preguntas.isEmpty());
    }

    void restaurarOtroArchivo() {
        const QString otro = copias.filePath(u"notas.MDB"_s);
        QFile f(otro);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es una base\n");
        f.close();
        dialogos.respuestas = {otro};
        messages.answerNext(MessageAnswer::Yes);
        menu("mnuRestaurar");
        QCOMPARE(messages.shown.size(), 2); // the question, then the refusal
        QCOMPARE(messages.shown.at(1).text,
                 u"El archivo notas.MDB está dañado o no es una base del programa"_s);
        QCOMPARE(agentNumbersIn(base()), QStringList{u"011116"_s});
        QVERIFY(!QFile::exists(base() + u".anterior"_s));
    }

    // The list goes where the user says (".csv" added to a bare name), with
    // the columns the grid shows at the moment; cancelling writes nothing.
    void exportarLista() {
        const QString archivo = copias.filePath(u"agentes.csv"_s);
        menu("mnuExportarLista");
        QCOMPARE(dialogos.preguntas,
                 QStringList{Lista + u'|' + QDir::home().filePath(u"agentes-2026-12-15.csv"_s) +
                             u"|Planillas CSV (*.csv)"_s});
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!QFile::exists(archivo));

        browser->mostrarColumna(schema::contri::telef, true);
        const auto restore = qScopeGuard([] { guardarColumnasExplorador({}); });
        dialogos.respuestas = {copias.filePath(u"agentes"_s)};
        menu("mnuExportarLista");
        EXPECT_MESSAGE(messages, u"La lista de agentes quedó en "_s + archivo, Lista,
                       MessageIcon::Information);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(test::readBytes(archivo),
                 u"\uFEFFNº Agente;Razón Social o Apellido y Nombre;Nº Cuit;Estado;telef\r\n"
                 "01111-6;LA ESTRELLA DEL SUR SA;30-70000000-8;listo;4555-1234\r\n"_s.toUtf8());
    }

    // The selected agent goes to a file of its own; brought back over the
    // agent as it is now, the question comes first: confirmed, the file's
    // agent is in the base and the one replaced is kept beside it; declined,
    // nothing changes.
    void enviarEIncorporarAgente_data() {
        QTest::addColumn<bool>("acepta");
        QTest::newRow("replaced") << true;
        QTest::newRow("declined") << false;
    }
    void enviarEIncorporarAgente() {
        QFETCH(bool, acepta);
        browser->mostrarAgente(u"011116"_s);
        dialogos.respuestas = {copias.path()};
        menu("mnuEnviarAgente");
        const QString archivo = copias.filePath(u"AGENTE-011116-2026-12-15.MDB"_s);
        QCOMPARE(dialogos.preguntas, QStringList{Enviar + u'|' + QDir::homePath()});
        EXPECT_MESSAGE(messages,
                       u"El agente 01111-6 quedó en "_s + archivo +
                           u".\nEn la otra computadora, incorpórelo con \"Incorporar agente "
                           "desde un archivo…\"."_s,
                       Enviar, MessageIcon::Information);
        QCOMPARE(agentNumbersIn(archivo), QStringList{u"011116"_s});

        ctx->db().execute(u"UPDATE contri SET razon_social = 'CAMBIADO'"_s);
        browser->modelo().refresh();
        const QByteArray antes = test::readBytes(base());
        dialogos.respuestas = {archivo};
        messages.answerNext(acepta ? MessageAnswer::Yes : MessageAnswer::No);
        menu("mnuIncorporarAgente");
        EXPECT_QUESTION(messages,
                        u"El agente 01111-6 ya está en la base.\n¿Desea reemplazar todas sus "
                        "secciones por las del archivo? El agente como está ahora quedará "
                        "guardado en un archivo junto a la base."_s,
                        Incorporar, MessageIcon::Question);
        const QString guardado = dir.filePath(u"AGENTE-011116-2026-12-15.MDB"_s);
        if (acepta)
            EXPECT_MESSAGE(messages,
                           u"Se incorporó el agente 01111-6 desde "_s + archivo +
                               u".\nEl agente como estaba quedó en "_s + guardado + u'.',
                           Incorporar, MessageIcon::Information);
        EXPECT_NO_MESSAGE(messages);
        QCOMPARE(QFile::exists(guardado), acepta);
        QCOMPARE(ctx->db().queryOne(u"SELECT razon_social FROM contri"_s)->value(0).toString(),
                 acepta ? u"LA ESTRELLA DEL SUR SA"_s : u"CAMBIADO"_s);
        if (!acepta) {
            QCOMPARE(test::readBytes(base()), antes);
            return;
        }
        // The browser reads the agents again, on the one incorporated.
        QCOMPARE(browser->agenteSeleccionado(), u"011116"_s);
        const int fila = browser->modelo().rowOfAgent(u"011116"_s);
        QCOMPARE(browser->modelo().displayText(fila, schema::contri::razon_social),
                 u"LA ESTRELLA DEL SUR SA"_s);
    }

    // A file as the export writes it passes; a damaged one shows its problems.
    void verificarArchivo() {
        QByteArray bytes = ddjj::fileBytes(*loadDeclaration(ctx->db(), u"011116"_s));
        const QString archivo = copias.filePath(u"DDJJ.TXT"_s);
        const auto grabar = [&] {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        grabar();
        dialogos.respuestas = {archivo};
        menu("mnuVerificar");
        QCOMPARE(dialogos.preguntas,
                 QStringList{Verificar + u'|' + QDir::homePath() +
                             u"|Archivos de la declaración (DDJJ.TXT *.TXT *.txt)"_s});
        EXPECT_MESSAGE(messages,
                       u"El archivo "_s + archivo +
                           u" no tiene problemas: la agencia puede leerlo."_s,
                       Verificar, MessageIcon::Information);

        bytes.replace("RUBROII\r\n", "RUBROII\n");
        grabar();
        dialogos.respuestas = {archivo};
        menu("mnuVerificar");
        EXPECT_MESSAGE(messages,
                       u"El archivo "_s + archivo +
                           u" no pasaría la verificación (1 problema):\n"
                           "línea 4: el fin de línea es LF sin CR"_s,
                       Verificar, MessageIcon::Exclamation);

        dialogos.respuestas = {copias.filePath(u"no-existe.txt"_s)};
        menu("mnuVerificar");
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().text.startsWith(u"No se puede leer el archivo "_s));
        messages.clear();

        menu("mnuVerificar"); // cancelled
        EXPECT_NO_MESSAGE(messages);
    }

    // What is not a declaration's file gets its answer at once: a FIFO is
    // refused without waiting for its writer, and a huge file of bare line
    // feeds shows its first problems and the count of the rest.
    void verificarLoQueNoEsUnaDeclaracion() {
        const QString fifo = copias.filePath(u"DDJJ.TXT"_s);
        {
            test::FifoWithWriter escritor(fifo);
            QVERIFY(escritor.ok());
            dialogos.respuestas = {fifo};
            menu("mnuVerificar");
        }
        EXPECT_MESSAGE(messages,
                       u"No se puede leer el archivo "_s + fifo +
                           u": es una tubería con nombre (FIFO), no un archivo"_s,
                       Verificar, MessageIcon::Exclamation);
        QVERIFY(QFile::remove(fifo));

        const QString saltos = copias.filePath(u"SALTOS.TXT"_s);
        QVERIFY(test::writeBytes(saltos, QByteArray(3'000'000, '\n')));
        dialogos.respuestas = {saltos};
        menu("mnuVerificar");
        QStringList lineas;
        for (int i = 1; i <= 8; ++i)
            lineas << u"línea "_s + QString::number(i) + u": el fin de línea es LF sin CR"_s
                   << u"línea "_s + QString::number(i) +
                          u": registro antes de la etiqueta CONTRI"_s;
        lineas.removeLast();
        EXPECT_MESSAGE(messages,
                       u"El archivo "_s + saltos +
                           u" no pasaría la verificación (6.000.005 "
                           "problemas):\n"_s +
                           lineas.join(u'\n') + u"\n… y 5.999.990 más."_s,
                       Verificar, MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
    }
};

QTEST_MAIN(TestMdiArchivos)
#include "tst_mdiarchivos.moc"
