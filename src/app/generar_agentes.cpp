// Tool: fills an agent database with synthetic agents and their sections,
// to measure the application with many agents.
#include "app/AgentGenerator.h"
#include "core/Error.h"
#include "platform/Settings.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

// Checks the arguments, opens a database that already exists and leaves the filling to
// generateAgents(), whose result is printed with the time it took. Wrong arguments exit with 2, a
// missing file or an Error with 1.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool countOk = false;
    // Starts true because an omitted first number is valid and means 0.
    bool firstOk = true;
    // value() gives an empty text for a missing argument and toInt() refuses it, so this may run
    // ahead of the size test; args[3] has to be guarded.
    const int count = args.value(2).toInt(&countOk);
    const int first = args.size() > 3 ? args[3].toInt(&firstOk) : 0;
    // The first number has at most five digits: 99999 passes and 100000 prints the usage.
    if (args.size() < 3 || args.size() > 4 || !countOk || !firstOk || count < 0 || first < 0 ||
        first > 99999) {
        err << "uso: generar_agentes ARCHIVO_BASE CANTIDAD [PRIMER_NUMERO]\n"
               "  Agrega CANTIDAD agentes sinteticos (numeros de cinco cifras desde\n"
               "  PRIMER_NUMERO, 0 si se omite, mas el digito verificador) con sus\n"
               "  actividades, regimenes, integrantes y lineas del Anexo 1.\n"
               "  La base debe existir (la crea crear_base).\n";
        return 2;
    }
    if (!QFileInfo::exists(args[1])) {
        err << "generar_agentes: no existe " << args[1] << '\n';
        return 1;
    }
    try {
        auto db = reten::Database::open(args[1], reten::databasePassword());
        if (const QString notice = db->formatUpdateNotice(); !notice.isEmpty())
            err << notice << '\n';
        // Started after the opening, so the printed time leaves out any format update done there.
        QElapsedTimer clock;
        clock.start();
        const int written = reten::generateAgents(*db, count, first);
        out << written << " agentes agregados en " << clock.elapsed() << " ms\n";
    } catch (const reten::Error &e) {
        err << "generar_agentes: " << e.number() << ": " << e.description() << '\n';
        return 1;
    }
    return 0;
}
