#include "DdjjCopia.h"

#include "core/Message.h"
#include "files/OwnFiles.h"
#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/ErrorReport.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
#include "shell/RestoreCheck.h"
#include "store/Backup.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {

const QString CopyUsage = u"copia --destino CARPETA [--base RUTA]"_s;
const QString RestoreUsage = u"restaurar ARCHIVO [--base RUTA]"_s;

int usage(Context &ctx, const QString &line) {
    ctx.err << u"Uso: ddjj "_s << line << Qt::endl;
    return ExitCode::InvalidArguments;
}

int failure(Context &ctx, const Error &e) {
    ctx.err << errorMessage(e.number(), e.description()).text << Qt::endl;
    return ExitCode::Failure;
}

} // namespace

int runCopy(const QStringList &args, Context &ctx, const Clock &clock) {
    const auto options = Options::read(args, {u"--destino"_s, u"--base"_s}, {}, ctx);
    if (!options)
        return usage(ctx, CopyUsage);
    const QString folder = options->value(u"--destino"_s);
    if (folder.isEmpty()) {
        ctx.err << u"Falta --destino"_s << Qt::endl;
        return usage(ctx, CopyUsage);
    }
    if (const auto reason = files::whyNotAFolder(folder)) {
        ctx.err << *reason << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    int output = ExitCode::Ok;
    const auto db = openDatabase(*options, ctx, output);
    if (!db)
        return output;
    QString written;
    try {
        written = copyDatabase(*db, QDir(folder).filePath(copyName(clock.now().date())),
                               databasePassword());
    } catch (const Error &e) {
        return failure(ctx, e);
    }
    ctx.out << QDir::toNativeSeparators(written) << Qt::endl;
    return ExitCode::Ok;
}

int runRestore(const QStringList &args, Context &ctx) {
    const auto options = Options::read(args, {u"--base"_s}, {}, ctx, 1);
    if (!options)
        return usage(ctx, RestoreUsage);
    if (options->operands().isEmpty()) {
        ctx.err << u"Falta el archivo de la copia"_s << Qt::endl;
        return usage(ctx, RestoreUsage);
    }
    const QString file = options->operands().first();
    if (const auto reason = files::whyNotReadable(file)) {
        ctx.err << *reason << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    const QString path = databasePath(*options, ctx);
    // On a network folder the engine cannot keep another computer out.
    if (const auto red = databaseOnNetwork(path, ctx)) {
        ctx.err << networkFolderMessage(path, *red) << u" No se restauró la copia."_s << Qt::endl;
        return ExitCode::Failure;
    }
    // Never under the program's feet: it holds the base's lock while it has
    // the base open, and so does another restore.
    FileDatabaseLock real;
    DatabaseLock &lock = ctx.lock ? *ctx.lock : real;
    if (QFileInfo(path).isFile()) {
        switch (lock.reserve(path)) {
        case DatabaseLock::State::Held:
            break;
        case DatabaseLock::State::InUse:
            ctx.err << u"La base de datos "_s << QDir::toNativeSeparators(path)
                    << u" está abierta en el programa o se está restaurando otra copia;"
                       " ciérrelo y vuelva a intentar."_s
                    << Qt::endl;
            return ExitCode::Failure;
        case DatabaseLock::State::NoLock:
            ctx.err << u"No se puede reservar la base de datos "_s << QDir::toNativeSeparators(path)
                    << u" para restaurarla: "_s << lock.reason() << Qt::endl;
            return ExitCode::Failure;
        }
    }
    int output = ExitCode::Ok;
    const auto db = openDatabase(*options, ctx, output);
    if (!db)
        return output;
    RestoreReport report;
    try {
        report = restoreCopy(*db, file, databasePassword());
    } catch (const Error &e) {
        return failure(ctx, e);
    }
    ctx.out << u"Base restaurada; la anterior quedó en "_s
            << QDir::toNativeSeparators(previousFile(db->path())) << Qt::endl;
    for (const QString &line : restoreLines(report))
        ctx.out << line << Qt::endl;
    return ExitCode::Ok;
}

void registerCopyCommands(Program &program, const Clock &clock) {
    program.registerCommand(
        u"copia"_s, CopyUsage,
        [&clock](const QStringList &a, Context &c) { return runCopy(a, c, clock); },
        u"graba en CARPETA una copia de la base y escribe su ruta"_s);
    program.registerCommand(u"restaurar"_s, RestoreUsage, runRestore,
                            u"reemplaza los agentes de la base por los de la copia ARCHIVO"_s);
}

} // namespace reten::cli
