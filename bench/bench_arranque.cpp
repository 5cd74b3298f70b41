// Program start with 100,000 agents beside the same start with an empty
// base: from the process's start to the first painted agent grid, in
// alternating pairs (large, empty, large, empty, ...) with the load average
// beside each pair. The program, told by RETEN_MEDIR_ARRANQUE, writes the
// monotonic clock at its first grid paint and ends.
// Not a test: timings depend on the machine, so it is run by hand.
//
//   bench_arranque [--agentes N] [--carpeta CARPETA] [--pares N]
//
// Run it as the program runs (LC_ALL=es_AR.UTF-8 with LOCPATH set to the
// build's locale folder; QT_QPA_PLATFORM=offscreen without a display). The
// bases are made once in CARPETA (by default reten_bench in the temporary
// folder); each start runs the program from a folder of its own with its
// RETEN.MDB beside it and with settings of its own.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A folder with the program and a copy of `base` as its RETEN.MDB.
struct Install {
    QTemporaryDir folder;
    QString program;
    explicit Install(const QString &base) : program(folder.filePath(u"reten"_s)) {
        if (!QFile::copy(QStringLiteral(RETEN_PROGRAM), program) ||
            !QFile::copy(base, folder.filePath(u"RETEN.MDB"_s)))
            std::fprintf(stderr, "cannot install the program beside its base\n");
    }
};

// Milliseconds from starting the program to its first painted grid.
double start(const Install &install, const QString &settings) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"RETEN_MEDIR_ARRANQUE"_s, u"1"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, settings);
    if (!env.contains(u"DISPLAY"_s) && !env.contains(u"QT_QPA_PLATFORM"_s))
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    const qint64 started = monotonicNs();
    p.start(install.program, {});
    p.waitForFinished(-1);
    bool ok = false;
    const qint64 painted = p.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok) {
        std::fprintf(stderr, "the program did not report its first paint: %s\n",
                     p.readAllStandardError().constData());
        return 0;
    }
    return double(painted - started) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const bench::PairsOptions options(app.arguments(), 9);
    const Install large(bench::database(options.folder, options.agents));
    const Install empty(bench::database(options.folder, 0));
    QTemporaryDir settings;
    // One start of each first, not counted: the program and its libraries
    // come from the disk only once.
    start(large, settings.path());
    start(empty, settings.path());

    std::printf("ms from process start to the first painted grid, then the load average\n");
    std::printf("%12s %12s %7s  %s\n", "agents", "empty base", "ratio", "loadavg");
    QList<double> withAgents, withNone;
    for (int i = 0; i < options.pairs; ++i) {
        const double a = start(large, settings.path());
        const double b = start(empty, settings.path());
        withAgents << a;
        withNone << b;
        std::printf("%12.1f %12.1f %6.2fx  %s\n", a, b, b > 0 ? a / b : 0.0,
                    qPrintable(bench::loadAverage()));
        std::fflush(stdout);
    }
    const double a = bench::fastest(withAgents);
    const double b = bench::fastest(withNone);
    std::printf("fastest of %d: %d agents %.1f ms, empty base %.1f ms, ratio %.2fx; medians %.1f "
                "and %.1f ms, ratio %.2fx\n",
                options.pairs, options.agents, a, b, b > 0 ? a / b : 0.0, bench::median(withAgents),
                bench::median(withNone),
                bench::median(withNone) > 0 ? bench::median(withAgents) / bench::median(withNone)
                                            : 0.0);
    return 0;
}
