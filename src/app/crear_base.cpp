// Build-time tool: creates the encrypted agent database with its reference
// tables or, when a database of the program is already there (RETEN.MDB in
// any letter case), refreshes its reference tables and keeps every agent.
// Any other file at the given path is refused and left as it is.
#include "core/Error.h"
#include "platform/Settings.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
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
    const QFileInfo target(args[1]);
    // The file itself when it exists; for the database's own name, also the
    // same name in another letter case.
    QString existing;
    if (target.exists() || target.isSymLink())
        existing = target.absoluteFilePath();
    else if (target.fileName().compare(reten::DatabaseFileName, Qt::CaseInsensitive) == 0)
        existing = reten::findDatabaseFile(target.absolutePath());
    try {
        const QString password = reten::databasePassword();
        if (!existing.isEmpty() && reten::isProgramDatabase(existing, password)) {
            auto db = reten::Database::open(existing, password);
            if (const QString notice = db->formatUpdateNotice(); !notice.isEmpty())
                err << notice << '\n';
            reten::replaceReferenceData(*db, args[2]);
        } else {
            // Refuses a file that is there but is not a database of the program.
            reten::createDatabase(existing.isEmpty() ? target.absoluteFilePath() : existing,
                                  password, args[2]);
        }
    } catch (const reten::Error &e) {
        err << "crear_base: " << e.description() << '\n';
        return 1;
    }
    return 0;
}
