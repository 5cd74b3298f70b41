// The agent browser and `ddjj` at 1,000, 10,000 and 100,000 agents: builds
// its own databases with the agent generator (kept in a folder for the next
// run), then times each operation a user waits for, cold (a fresh connection
// and a fresh browser for every try; the median of a few tries), next to its
// floor: the statements the operation needs, run directly through the store.
// Not a test: timings depend on the machine, so it is run by hand.
//
//   bench_escala [--hasta CANTIDAD] [--carpeta CARPETA] [--intentos N]
//
// --hasta 10000 runs only the smaller sizes; the databases go to CARPETA
// (by default reten_bench in the temporary folder).
#include "app/AgentGenerator.h"
#include "app/ddjj/DdjjCli.h"
#include "export/Grabar.h"
#include "platform/Drives.h"
#include "platform/Settings.h"
#include "print/ImprimirDDJJ.h"
#include "print/PainterPrinter.h"
#include "shell/Readiness.h"
#include "shell/Ticks.h"
#include "shell/widgets/Contribuy.h"
#include "store/ChildRowRepository.h"
#include "store/Declaration.h"
#include "store/ReferenceData.h"
#include "store/Schema.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

int tries = 5;

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Milliseconds of `work`, the median of `tries` runs, each after `prepare`.
double timed(const std::function<void()> &work, const std::function<void()> &prepare = {}) {
    QList<double> ms;
    for (int i = 0; i < tries; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer clock;
        clock.start();
        work();
        ms << double(clock.nsecsElapsed()) / 1e6;
    }
    return median(ms);
}

void row(int agents, const char *what, double ms, double floorMs) {
    if (floorMs > 0)
        std::printf("%7d  %-44s %9.2f ms %9.2f ms %7.1fx\n", agents, what, ms, floorMs,
                    ms / floorMs);
    else
        std::printf("%7d  %-44s %9.2f ms %12s %8s\n", agents, what, ms, "", "");
    std::fflush(stdout);
}

// Steps through a statement and reads each value, as the store does.
void runSql(Database &db, const QString &sql, const QVector<QVariant> &params = {}) {
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.step())
        (void)st.row();
}

QString rssKb(const char *field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return QString::fromLatin1(line.mid(int(qstrlen(field))).trimmed());
    return {};
}

// A ready agent of the base, as far down as possible, given 1,000 Annex lines.
QString agentWithLongAnnex(Database &db) {
    for (const Row &r : db.query(u"SELECT nro_agente FROM contri ORDER BY nro_agente DESC"_s)) {
        const QString agent = r.value(0).toString();
        if (!checkReadiness(db, agent).ready)
            continue;
        Transaction unit(db);
        ChildRowRepository annex(db, tables::anexo1());
        annex.removeAllFor(agent);
        for (int i = 0; i < 1000; ++i) {
            const qlonglong amount = 10000 + i * 137;
            annex.insert({agent, QString::number(i % 12 + 1).rightJustified(2, u'0'),
                          QString::number(1930 + i / 12), amount, u"15/06/2000"_s, u"O"_s, amount,
                          u"20/06/2000"_s, u"Retención"_s});
        }
        unit.commit();
        return agent;
    }
    return {};
}

struct Base {
    QString path;
    QString longAnnexAgent;
};

// The database with `agents` agents in `folder`, made on the first run.
Base database(const QString &folder, int agents) {
    const QString path = QDir(folder).filePath(u"agentes-%1.mdb"_s.arg(agents));
    const QString done = path + u".listo"_s;
    Base base{path, {}};
    if (QFile::exists(done) && QFile::exists(path)) {
        QFile f(done);
        f.open(QIODevice::ReadOnly);
        base.longAnnexAgent = QString::fromUtf8(f.readAll()).trimmed();
        return base;
    }
    QFile::remove(path);
    std::printf("creating %s ...\n", qPrintable(path));
    std::fflush(stdout);
    createDatabase(path, databasePassword(), QStringLiteral(RETEN_DATA_DIR));
    {
        auto db = Database::open(path, databasePassword());
        if (agents > 0) {
            generateAgents(*db, agents, 0, 1);
            base.longAnnexAgent = agentWithLongAnnex(*db);
        }
    }
    QFile f(done);
    f.open(QIODevice::WriteOnly);
    f.write(base.longAnnexAgent.toUtf8());
    return base;
}

// One browser on a fresh connection, as the application opens it.
struct Browser {
    RecordingMessages messages;
    SystemClock clock;
    AppContext ctx{messages, clock};
    std::unique_ptr<Contribuy> window;

    explicit Browser(const QString &path) {
        ctx.database = Database::open(path, databasePassword());
        window = std::make_unique<Contribuy>(ctx);
        window->resize(1100, 700);
    }
    void paint() {
        window->show();
        QCoreApplication::processEvents(); // lays the grid out
        (void)window->grab();
    }
    QTableView *grid() const { return window->findChild<QTableView *>(u"DBGrid1"_s); }
    QLineEdit *searchBox() const { return window->findChild<QLineEdit *>(u"Text1"_s); }
    void criterion(int option) {
        window->findChild<QRadioButton *>(u"Option1_"_s + QString::number(option))
            ->setChecked(true);
    }
};

int runDdjj(const QStringList &args) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(DDJJ_PROGRAM), args);
    p.waitForFinished(-1);
    return p.exitCode();
}

// The statements one browser row needs: its window by key and its ticks.
void rowFloor(Database &db, const QString &agent) {
    runSql(db,
           u"SELECT "_s + schema::columnList(schema::contriFields()) +
               u" FROM contri WHERE [nro_agente] >= ?1 ORDER BY [nro_agente] LIMIT 128"_s,
           {agent});
    for (const QString &sql : tickQueries())
        runSql(db, sql, {agent});
}

// The single statement that lists every agent with what readiness looks at.
QString listingFloorSql() {
    return u"SELECT c.[nro_agente], c.[razon_social], c.[cuit], c.[tipo_cont], c.[ccallef], "
           "c.[ccallep], c.[sucesion], c.[fecha_insc], c.[nrodoc], c.[apenom_firmante], "
           "EXISTS (SELECT 1 FROM rubroII r WHERE r.[Nro Agente] = c.[nro_agente]), "
           "EXISTS (SELECT 1 FROM rubroIII r WHERE r.[Nro Agente] = c.[nro_agente]), "
           "EXISTS (SELECT 1 FROM rubroIV r WHERE r.[nro_exento] = c.[nro_agente]), "
           "EXISTS (SELECT 1 FROM anexo1 r WHERE r.[Nro Agente] = c.[nro_agente]), "
           "EXISTS (SELECT 1 FROM Sociedades s WHERE s.[codigo] = c.[natu_jurid]) "
           "FROM contri c ORDER BY c.[nro_agente]"_s;
}

void measure(int agents, const Base &base, double emptyOpen) {
    const QString path = base.path;
    std::unique_ptr<Browser> b;
    const auto fresh = [&] {
        b.reset();
        b = std::make_unique<Browser>(path);
    };

    // Opening: the connection with its key, the browser on its first row.
    const double open = timed([&] { fresh(); }, [&] { b.reset(); });
    row(agents, "open with the key", open, emptyOpen);

    const double paint = timed([&] { b->paint(); }, fresh);
    const double paintFloor =
        timed([&] { rowFloor(b->ctx.db(), b->window->selectedAgent()); }, fresh);
    row(agents, "first grid paint", paint, paintFloor);

    // The agents of the rows measured, read before any try: every try makes
    // a fresh browser, and with it a fresh model.
    fresh();
    struct Target {
        QString number, name, cuit;
        int row;
    };
    const auto target = [model = &b->window->model()](int r) {
        return Target{model->value(r, schema::contri::nro_agente).toString(),
                      model->value(r, schema::contri::razon_social).toString(),
                      model->value(r, schema::contri::cuit).toString(), r};
    };
    const int last = b->window->model().rowCount() - 1;
    const Target targets[] = {target(0), target(last)};
    const Target changes[] = {target(10), target(last - 10)};

    for (const Target &t : changes) {
        const int r = t.row;
        const QString &agent = t.number;
        const double change = timed([&] { b->window->goToRow(r); },
                                    [&] {
                                        fresh();
                                        b->paint();
                                    });
        const double repaint = timed(
            [&] {
                b->window->goToRow(r);
                (void)b->window->grab();
            },
            [&] {
                fresh();
                b->paint();
            });
        const double floor = timed([&] { rowFloor(b->ctx.db(), agent); }, fresh);
        const QByteArray what = u"row change + ticks, row %1"_s.arg(r).toUtf8();
        row(agents, what.constData(), change, floor);
        row(agents, "  ... and the repaint", repaint, floor);
    }

    const char *criteria[] = {"number", "name", "CUIT"};
    for (int option = 0; option < 3; ++option) {
        for (const Target &t : targets) {
            const QString typed = option == 0 ? t.number : option == 1 ? t.name : t.cuit;
            // The search, the grid's move to the row and the row's ticks; the
            // repaint is measured with the row changes above.
            const double search = timed([&] { b->searchBox()->setText(typed); },
                                        [&] {
                                            fresh();
                                            b->paint();
                                            b->criterion(option);
                                        });
            const double floor = timed(
                [&] {
                    Database &db = b->ctx.db();
                    if (option == 0)
                        runSql(db,
                               u"SELECT [nro_agente] FROM contri WHERE [nro_agente] >= ?1 "
                               "ORDER BY [nro_agente] LIMIT 1"_s,
                               {typed});
                    else if (option == 1)
                        runSql(db,
                               u"SELECT min([nro_agente]) FROM contri WHERE [razon_social] "
                               "COLLATE NOCASE >= ?1 AND [razon_social] COLLATE NOCASE < ?2"_s,
                               {typed, typed + QChar(0xFFFF)});
                    else
                        runSql(db,
                               u"SELECT min([nro_agente]) FROM contri WHERE [cuit] >= ?1 "
                               "AND [cuit] < ?2"_s,
                               {typed, typed + QChar(0xFFFF)});
                    rowFloor(db, t.number);
                },
                fresh);
            const QByteArray what =
                u"search by %1, row %2"_s.arg(QString::fromLatin1(criteria[option]))
                    .arg(t.row)
                    .toUtf8();
            row(agents, what.constData(), search, floor);
        }
    }

    // Memory after scrolling the grid from the first row to the last.
    fresh();
    b->paint();
    QScrollBar *bar = b->grid()->verticalScrollBar();
    const int step = std::max(1, bar->pageStep());
    QElapsedTimer scrolling;
    scrolling.start();
    for (int v = 0; v <= bar->maximum(); v += step) {
        bar->setValue(v);
        b->grid()->viewport()->repaint();
    }
    const double scrollMs = double(scrolling.nsecsElapsed()) / 1e6;
    std::printf("%7d  %-44s %9.0f ms   VmRSS %s, VmHWM %s\n", agents,
                "scroll end to end, then memory", scrollMs, qPrintable(rssKb("VmRSS:")),
                qPrintable(rssKb("VmHWM:")));
    b.reset();

    // `ddjj listar`: in the program (output discarded) and as a whole command.
    QFile sink(QProcess::nullDevice());
    sink.open(QIODevice::WriteOnly);
    QTextStream out(&sink);
    QString errors;
    QTextStream err(&errors);
    cli::Context ctx{out, err, QString()};
    const double listFloor = timed([&] {
        auto db = Database::open(path, databasePassword());
        runSql(*db, listingFloorSql());
    });
    const double list = timed([&] { cli::runList({u"--base"_s, path}, ctx); });
    row(agents, "listar (in the program)", list, listFloor);
    const double listCommand = timed([&] { runDdjj({u"listar"_s, u"--base"_s, path}); });
    row(agents, "ddjj listar (whole command)", listCommand, listFloor);

    // `ddjj exportar` of the agent with 1,000 Annex lines: the whole command,
    // and its work on an open connection (readiness, the file, its check).
    const QString agent = base.longAnnexAgent;
    auto db = Database::open(path, databasePassword());
    const double declarationFloor = timed([&] { (void)loadDeclaration(*db, agent); });
    QTemporaryDir disk;
    const double exportWhole = timed([&] {
        runDdjj({u"exportar"_s, u"--agente"_s, agent, u"--destino"_s, disk.path(), u"--base"_s,
                 path, u"--reemplazar"_s});
    });
    row(agents, "ddjj exportar, 1,000 Annex lines (whole)", exportWhole, 0);
    std::unique_ptr<QTemporaryDir> folder;
    const double exportWork = timed(
        [&] {
            int output = 0;
            const auto declaration =
                cli::readyDeclaration(*db, agent, ModoProcesoValor::ArmoDkt, ctx, output);
            SystemDrives drives;
            RecordingMessages messages;
            Grabar(*declaration, drives, folder->path(), messages);
        },
        [&] { folder = std::make_unique<QTemporaryDir>(); });
    row(agents, "  ... its work on an open connection", exportWork, declarationFloor);

    // `ddjj imprimir` of the same agent to a PDF.
    const QString pdf = disk.filePath(u"ddjj.pdf"_s);
    const double printWhole = timed([&] {
        runDdjj({u"imprimir"_s, u"--agente"_s, agent, u"--pdf"_s, pdf, u"--base"_s, path});
    });
    row(agents, "ddjj imprimir, 1,000 Annex lines (whole)", printWhole, 0);
    const double printWork = timed([&] {
        int output = 0;
        const auto declaration =
            cli::readyDeclaration(*db, agent, ModoProcesoValor::ListoDdjj, ctx, output);
        PdfPrinter printer(pdf);
        ImprimirDDJJ(printer, *declaration);
        printer.finish();
    });
    row(agents, "  ... its work on an open connection", printWork, declarationFloor);
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int largest = 100000;
    QString folder = QDir::temp().filePath(u"reten_bench"_s);
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--hasta"_s)
            largest = args[i + 1].toInt();
        else if (args[i] == u"--carpeta"_s)
            folder = args[i + 1];
        else if (args[i] == u"--intentos"_s)
            tries = std::max(1, args[i + 1].toInt());
    }
    QDir().mkpath(folder);

    std::printf("%7s  %-44s %12s %12s %8s\n", "agents", "what", "time", "floor", "ratio");
    const Base empty = database(folder, 0);
    double emptyOpen = 0;
    {
        std::unique_ptr<Browser> b;
        emptyOpen = timed([&] { b = std::make_unique<Browser>(empty.path); }, [&] { b.reset(); });
        row(0, "open with the key (empty base)", emptyOpen, 0);
    }
    for (int agents : {1000, 10000, 100000}) {
        if (agents > largest)
            break;
        measure(agents, database(folder, agents), emptyOpen);
    }
    return 0;
}
