// Build-time tool: creates the encrypted agent database with its reference tables.
#include "platform/Settings.h"
#include "store/Error.h"
#include "store/ReferenceData.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "uso: crear_base ARCHIVO_BASE CARPETA_DATOS\n";
        return 2;
    }
    try {
        reten::createDatabase(args[1], reten::claveBase(), args[2]);
    } catch (const reten::Error& e) {
        err << "crear_base: " << e.description() << '\n';
        return 1;
    }
    return 0;
}
