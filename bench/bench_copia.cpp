// The backup copy of a large base (100,000 agents, about 105 MB) next to its
// floor, `cp` and `sync -d` of the same file, in alternating pairs (copy,
// floor, copy, floor, ...) with the load average beside each pair: the
// machine is shared, and only figures taken side by side compare.
// Not a test: timings depend on the machine, so it is run by hand.
//
//   bench_copia [--agentes N] [--carpeta CARPETA] [--pares N] [--ddjj-anterior DDJJ]
//
// The base is built once with crear_base and generar_agentes in CARPETA (by default
// reten_bench in the temporary folder) and kept for later runs. The copy
// derives no key (its check is attached to the base's open connection); the
// check alone (the engine's quick check of the written copy) is timed apart
// on the same copy, to show the part of the copy it takes. The whole
// `ddjj copia` (which opens the base with the key: one derivation) is timed
// too and, with --ddjj-anterior, the same command of another build (an
// earlier version) in the same pairs.
#include "platform/Settings.h"
#include "store/Backup.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double millis(const std::function<void()> &work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

QString loadAverage() {
    QFile f(u"/proc/loadavg"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

void run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     p.readAllStandardError().constData());
}

// The base with `agents` agents in `folder`, made on the first run by the
// programs that make one by hand (crear_base, generar_agentes).
QString database(const QString &folder, int agents) {
    const QString path = QDir(folder).filePath(u"copia-%1.mdb"_s.arg(agents));
    const QString done = path + u".listo"_s;
    if (QFile::exists(done) && QFile::exists(path))
        return path;
    QFile::remove(path);
    std::printf("creating %s ...\n", qPrintable(path));
    std::fflush(stdout);
    run(QStringLiteral(CREAR_BASE_PROGRAM), {path, QStringLiteral(RETEN_DATA_DIR)});
    run(QStringLiteral(GENERAR_AGENTES_PROGRAM), {path, QString::number(agents)});
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int agents = 100000;
    int pairs = 7;
    QString folder = QDir::temp().filePath(u"reten_bench"_s);
    QString previousDdjj;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--agentes"_s)
            agents = args[i + 1].toInt();
        else if (args[i] == u"--carpeta"_s)
            folder = args[i + 1];
        else if (args[i] == u"--pares"_s)
            pairs = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--ddjj-anterior"_s)
            previousDdjj = args[i + 1];
    }
    QDir().mkpath(folder);
    const QString path = database(folder, agents);
    const qint64 size = QFileInfo(path).size();
    const QString ddjj = QStringLiteral(DDJJ_PROGRAM);
    auto base = Database::open(path, claveBase());

    std::printf("%d agents, %.1f MB; ms of each pair, then the load average\n", agents,
                double(size) / 1e6);
    std::printf("%9s %9s %9s %9s %7s %11s %11s  %s\n", "copy", "its check", "the rest", "cp+sync",
                "ratio", "ddjj copia", "previous", "loadavg");
    QList<double> copies, checks, floors, ratios, wholes, previous;
    for (int i = 0; i < pairs; ++i) {
        QTemporaryDir a;
        QTemporaryDir b;
        QString written;
        const double copy = millis([&] {
            written =
                copiarBase(*base, a.filePath(nombreDeCopia(QDate(2026, 12, 15))), claveBase());
        });
        const double check = millis([&] { base->quickCheckAttached(written); });
        const double floor = millis([&] {
            const QString target = b.filePath(u"RETEN.MDB"_s);
            run(u"cp"_s, {path, target});
            run(u"sync"_s, {u"-d"_s, target});
        });
        QTemporaryDir c;
        const double whole = millis([&] {
            run(ddjj, {u"copia"_s, u"--destino"_s, c.path(), u"--base"_s, path});
        });
        double before = 0;
        if (!previousDdjj.isEmpty()) {
            QTemporaryDir d;
            before = millis([&] {
                run(previousDdjj, {u"copia"_s, u"--destino"_s, d.path(), u"--base"_s, path});
            });
            previous << before;
        }
        copies << copy;
        checks << check;
        floors << floor;
        ratios << copy / floor;
        wholes << whole;
        std::printf("%9.1f %9.1f %9.1f %9.1f %6.2fx %11.1f %11.1f  %s\n", copy, check, copy - check,
                    floor, copy / floor, whole, before, qPrintable(loadAverage()));
        std::fflush(stdout);
    }
    std::printf("median: copy %.1f ms (its check %.1f ms), cp + sync -d %.1f ms, ratio %.2fx "
                "(median of the pairs' ratios); ddjj copia %.1f ms",
                median(copies), median(checks), median(floors), median(ratios), median(wholes));
    if (!previous.isEmpty())
        std::printf(", previous ddjj copia %.1f ms", median(previous));
    std::printf("\n");
    return 0;
}
