// `ddjj listar` of a large base (100,000 agents) beside its floor: the
// engine's own shell listing the same four columns, with the readiness of
// each agent computed in one SQL statement by the program's rule, in
// alternating pairs (ddjj, shell, ddjj, shell, ...) with the load average
// beside each pair. Both are whole commands: a process that opens the base
// with its key (one key derivation each), reads every agent and writes its
// lines. The two outputs are compared first: the floor is only a floor if it
// says the same.
// Not a test: timings depend on the machine, so it is run by hand.
//
//   bench_listar [--agentes N] [--carpeta CARPETA] [--pares N]
#include "BenchSupport.h"
#include "platform/Settings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The readiness rule in one statement: regimes and activities present, the
// person test passed, and the eight counted sections complete.
QString readinessSql() {
    const auto filled = [](const char *column) {
        return u"coalesce(c.[%1], '') <> ''"_s.arg(QLatin1StringView(column));
    };
    const auto has = [](const char *table, const char *column) {
        return u"EXISTS (SELECT 1 FROM %1 r WHERE r.[%2] = c.[nro_agente])"_s.arg(
            QLatin1StringView(table), QLatin1StringView(column));
    };
    const QString ready =
        QStringList{filled("ccallef"),
                    filled("ccallep"),
                    u"CASE WHEN c.[tipo_cont] = 'SOCIEDAD' THEN "_s + filled("fecha_insc") +
                        u" AND EXISTS (SELECT 1 FROM Sociedades s WHERE s.[codigo] = "
                        "c.[natu_jurid]) ELSE "_s +
                        filled("sucesion") + u" AND "_s + filled("nrodoc") + u" END"_s,
                    filled("apenom_firmante"),
                    has("rubroII", "Nro Agente"),
                    has("rubroIII", "Nro Agente"),
                    has("anexo1", "Nro Agente"),
                    has("rubroIV", "nro_exento")}
            .join(u" AND "_s);
    return u"SELECT c.[nro_agente], c.[razon_social], c.[cuit], CASE WHEN "_s + ready +
           u" THEN 'listo' ELSE 'incompleto' END FROM contri c ORDER BY c.[nro_agente];"_s;
}

QStringList shellArguments(const QString &base) {
    QString key = reten::databasePassword();
    key.replace(u'\'', u"''"_s);
    return {u"-batch"_s,
            u"-noheader"_s,
            u"-separator"_s,
            u"\t"_s,
            u"-cmd"_s,
            u".output /dev/null"_s,
            u"-cmd"_s,
            u"PRAGMA key = '"_s + key + u"'"_s,
            u"-cmd"_s,
            u".output stdout"_s,
            base,
            readinessSql()};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const bench::PairsOptions options(app.arguments(), 9);
    const QString base = bench::database(options.folder, options.agents);
    const QString ddjj = QStringLiteral(DDJJ_PROGRAM);
    const QString shell = u"sqlcipher"_s;
    const QStringList listArgs{u"listar"_s, u"--base"_s, base};

    QByteArray fromDdjj;
    QByteArray fromShell;
    bench::run(ddjj, listArgs, &fromDdjj);
    bench::run(shell, shellArguments(base), &fromShell);
    std::printf("%d agents, %lld of them ready; the floor's lines %s\n", options.agents,
                fromDdjj.count("\tlisto\n"), fromDdjj == fromShell ? "are the same" : "DIFFER");

    std::printf("%13s %13s %7s  %s\n", "ddjj listar", "one statement", "ratio", "loadavg");
    QList<double> commands, floors, ratios;
    for (int i = 0; i < options.pairs; ++i) {
        const double a = bench::millis([&] { bench::run(ddjj, listArgs); });
        const double b = bench::millis([&] { bench::run(shell, shellArguments(base)); });
        commands << a;
        floors << b;
        ratios << a / b;
        std::printf("%13.1f %13.1f %6.2fx  %s\n", a, b, a / b, qPrintable(bench::loadAverage()));
        std::fflush(stdout);
    }
    std::printf("median: ddjj listar %.1f ms, one statement %.1f ms, ratio %.2fx (median of the "
                "pairs' ratios)\n",
                bench::median(commands), bench::median(floors), bench::median(ratios));
    return 0;
}
