// What the whole-command benchmarks share: the medians, the load average
// printed beside each pair, running a program, and the large base made once
// by the programs that make one by hand (crear_base, generar_agentes).
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

inline double fastest(const QList<double> &values) {
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}

inline double millis(const std::function<void()> &work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

inline QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

// Runs `program` to its end, its output discarded unless `output` is given;
// says on stderr when it failed. Returns true when it exited with 0.
inline bool run(const QString &program, const QStringList &args, QByteArray *output = nullptr,
                const QByteArray &input = {}) {
    QProcess p;
    if (!output)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    p.waitForFinished(-1);
    if (output)
        *output = p.readAllStandardOutput();
    const bool ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     p.readAllStandardError().constData());
    return ok;
}

// The base with `agents` agents in `folder` (none: an empty base), made on
// the first run and kept for the next ones.
inline QString database(const QString &folder, int agents) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("copia-%1.mdb").arg(agents));
    const QString done = path + QStringLiteral(".listo");
    if (QFile::exists(done) && QFile::exists(path))
        return path;
    QFile::remove(path);
    std::printf("creating %s ...\n", qPrintable(path));
    std::fflush(stdout);
    run(QStringLiteral(CREAR_BASE_PROGRAM), {path, QStringLiteral(RETEN_DATA_DIR)});
    if (agents > 0)
        run(QStringLiteral(GENERAR_AGENTES_PROGRAM), {path, QString::number(agents)});
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

// The options every pairs bench takes: --agentes N (the large base),
// --carpeta CARPETA (where the bases are kept), --pares N; and any other
// "--name value" in `other`.
struct PairsOptions {
    int agents = 100000;
    int pairs = 9;
    QString folder = QDir::temp().filePath(QStringLiteral("reten_bench"));
    QMap<QString, QString> other;

    PairsOptions(const QStringList &args, int defaultPairs) : pairs(defaultPairs) {
        for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
            if (args[i] == QLatin1StringView("--agentes"))
                agents = args[i + 1].toInt();
            else if (args[i] == QLatin1StringView("--carpeta"))
                folder = args[i + 1];
            else if (args[i] == QLatin1StringView("--pares"))
                pairs = std::max(1, args[i + 1].toInt());
            else
                other.insert(args[i], args[i + 1]);
        }
    }
};

} // namespace bench
