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
// derives no key: it writes the base's pages as they are, syncs them and
// reads them back from the medium against the base. The whole
// `ddjj copia` (which opens the base with the key: one derivation) is timed
// too and, with --ddjj-anterior, the same command of another build (an
// earlier version) in the same pairs.
#include "BenchSupport.h"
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

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const bench::PairsOptions options(app.arguments(), 7);
    const QString previousDdjj = options.other.value(u"--ddjj-anterior"_s);
    QDir().mkpath(options.folder);
    const QString path = bench::database(options.folder, options.agents);
    const qint64 size = QFileInfo(path).size();
    const QString ddjj = QStringLiteral(DDJJ_PROGRAM);
    auto base = Database::open(path, databasePassword());

    std::printf("%d agents, %.1f MB; ms of each pair, then the load average\n", options.agents,
                double(size) / 1e6);
    std::printf("%9s %9s %7s %11s %11s  %s\n", "copy", "cp+sync", "ratio", "ddjj copia", "previous",
                "loadavg");
    QList<double> copies, floors, ratios, wholes, previous;
    for (int i = 0; i < options.pairs; ++i) {
        QTemporaryDir a;
        QTemporaryDir b;
        const double copy = bench::millis([&] {
            copyDatabase(*base, a.filePath(copyName(QDate(2026, 12, 15))), databasePassword());
        });
        const double floor = bench::millis([&] {
            const QString target = b.filePath(u"RETEN.MDB"_s);
            bench::run(u"cp"_s, {path, target});
            bench::run(u"sync"_s, {u"-d"_s, target});
        });
        QTemporaryDir c;
        const double whole = bench::millis([&] {
            bench::run(ddjj, {u"copia"_s, u"--destino"_s, c.path(), u"--base"_s, path});
        });
        double before = 0;
        if (!previousDdjj.isEmpty()) {
            QTemporaryDir d;
            before = bench::millis([&] {
                bench::run(previousDdjj, {u"copia"_s, u"--destino"_s, d.path(), u"--base"_s, path});
            });
            previous << before;
        }
        copies << copy;
        floors << floor;
        ratios << copy / floor;
        wholes << whole;
        std::printf("%9.1f %9.1f %6.2fx %11.1f %11.1f  %s\n", copy, floor, copy / floor, whole,
                    before, qPrintable(bench::loadAverage()));
        std::fflush(stdout);
    }
    std::printf("median: copy %.1f ms, cp + sync -d %.1f ms, ratio %.2fx (median of the pairs' "
                "ratios); ddjj copia %.1f ms",
                bench::median(copies), bench::median(floors), bench::median(ratios),
                bench::median(wholes));
    if (!previous.isEmpty())
        std::printf(", previous ddjj copia %.1f ms", bench::median(previous));
    std::printf("\n");
    return 0;
}
