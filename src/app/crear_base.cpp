// Build-time tool: creates the encrypted agent database with its reference
// tables or, when the database already exists (in any letter case), refreshes
// its reference tables and keeps every agent.
#include "platform/Settings.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "core/Error.h"
#include "store/ReferenceData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "uso: crear_base ARCHIVO_BASE CARPETA_DATOS\n";
        return 2;
    }
    const QFileInfo destino(args[1]);
    const QString existente = reten::buscarArchivoBase(destino.absolutePath());
    try {
        if (existente.isEmpty()) {
            reten::createDatabase(destino.absoluteFilePath(), reten::claveBase(), args[2]);
        } else {
            auto db = reten::Database::open(existente, reten::claveBase());
            reten::replaceReferenceData(*db, args[2]);
        }
    } catch (const reten::Error &e) {
        err << "crear_base: " << e.description() << '\n';
        return 1;
    }
    return 0;
}
