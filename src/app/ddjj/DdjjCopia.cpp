/*
 * Carries out the copy, restore and single-agent transfer commands of the command line, and enters
 * them in its dispatch table. A command parses its options, checks the folder or file it was
 * given, then opens the base and hands the work to the store functions. The commands that write
 * the base also refuse a server or a network folder and reserve the base's lock before opening it.
 * Results go to ctx.out and messages to ctx.err. An Error thrown by the store work is caught and
 * turned into a message and an exit code.
 */
#include "DdjjCopia.h"

#include "app/ddjj/DdjjMigrar.h"
#include "core/Message.h"
#include "files/OwnFiles.h"
#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/ErrorReport.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
#include "shell/AgentGridModel.h"
#include "shell/RestoreCheck.h"
#include "store/Backup.h"
#include "store/Database.h"
#include "store/ServerDatabase.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {

// The usage lines leave out "ddjj " because usage() writes it. The same constants go to
// registerCommand(), so a usage error and the registered usage cannot differ.
const QString CopyUsage = u"copia --destino CARPETA [--base RUTA]"_s;
const QString AgentCopyUsage = u"copia --agente NNNNNN [--destino CARPETA] [--base RUTA]"_s;
const QString RestoreUsage = u"restaurar ARCHIVO [--base RUTA]"_s;
const QString IncorporateUsage = u"incorporar ARCHIVO [--base RUTA] [--reemplazar]"_s;

// Returns the exit code as well as writing the line, so a caller can end with one return. The
// specific message must already be on ctx.err: Options::read(), agentNumberText() or the caller
// wrote it.
int usage(Context &ctx, const QString &line) {
    ctx.err << u"Uso: ddjj "_s << line << Qt::endl;
    return ExitCode::InvalidArguments;
}

// Ends a command whose store work threw: the error's number and description become the user's
// text, and the exit code is 6 whatever the number.
int failure(Context &ctx, const Error &e) {
    ctx.err << errorMessage(e.number(), e.description()).text << Qt::endl;
    return ExitCode::Failure;
}

// The base's lock for a command that writes it (`restaurar`, `runIncorporate`):
// refused (6, after a message) while the program or another such command
// holds it; nullopt once taken.
std::optional<int> reserve(DatabaseLock &lock, const QString &path, const QString &para,
                           Context &ctx) {
    // With no file at the path there is nothing to reserve. The command goes on without the lock,
    // and openDatabase() settles what happens next.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    switch (lock.reserve(path)) {
    case DatabaseLock::State::Held:
        return std::nullopt;
    case DatabaseLock::State::InUse:
        ctx.err << u"La base de datos "_s << QDir::toNativeSeparators(path)
                << u" está abierta en el programa o se está restaurando otra copia;"
                   " ciérrelo y vuelva a intentar."_s
                << Qt::endl;
        return ExitCode::Failure;
    case DatabaseLock::State::NoLock:
        ctx.err << u"No se puede reservar la base de datos "_s << QDir::toNativeSeparators(path)
                << u" para "_s << para << u": "_s << lock.reason() << Qt::endl;
        return ExitCode::Failure;
    }
    // Reached when the state matches none of the cases; it refuses, so that a state not handled
    // here does not let a command write without the lock.
    return ExitCode::Failure;
}

// `copia --agente`: the agent's file in CARPETA (the current folder by default).
int copyOfAgent(const Options &options, Context &ctx, const Clock &clock) {
    const auto agent = agentNumberText(options, ctx);
    if (!agent)
        return usage(ctx, AgentCopyUsage);
    // has() tells an absent option, which means the current folder, from one given with an empty
    // value, which is refused below. value() alone returns an empty string for both.
    const QString folder = options.has(u"--destino"_s) ? options.value(u"--destino"_s) : u"."_s;
    if (folder.isEmpty()) {
        ctx.err << u"Falta el valor de --destino"_s << Qt::endl;
        return usage(ctx, AgentCopyUsage);
    }
    if (const auto reason = files::whyNotAFolder(folder)) {
        ctx.err << *reason << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    // Tested on the path alone, before openDatabase(), so a refusal does not need a connection to
    // the server.
    if (isServerAddress(databasePath(options, ctx))) {
        ctx.err << u"Un agente se envía y se incorpora entre archivos de la base; con los "
                   "agentes en un servidor, use ddjj copia para tener un archivo."_s
                << Qt::endl;
        return ExitCode::Failure;
    }
    int output = ExitCode::Ok;
    // openDatabase() has already written the message and set output when it returns null, so the
    // caller just passes the code on.
    const auto db = openDatabase(options, ctx, output);
    if (!db)
        return output;
    QString written;
    try {
        written = sendAgent(*db, *agent,
                            QDir(folder).filePath(sentAgentFileName(*agent, clock.now().date())),
                            databasePassword());
    } catch (const Error &e) {
        // An agent that is not in the base counts as a bad argument: exit code 2 with the error's
        // own description, where other errors go through failure() and give 6.
        if (e.number() == ErrorNumber::NoCurrentRecord) {
            ctx.err << e.description() << Qt::endl;
            return ExitCode::InvalidArguments;
        }
        return failure(ctx, e);
    }
    // The path printed is the one sendAgent() returned. Nothing else goes to ctx.out, so a script
    // can take the output as the file's path.
    ctx.out << QDir::toNativeSeparators(written) << Qt::endl;
    return ExitCode::Ok;
}

} // namespace

int runCopy(const QStringList &args, Context &ctx, const Clock &clock) {
    const auto options = Options::read(args, {u"--destino"_s, u"--base"_s, u"--agente"_s}, {}, ctx);
    if (!options)
        return usage(ctx, CopyUsage);
    // Must come before the --destino check: the folder is optional for one agent's copy but
    // required for a copy of the whole base.
    if (options->has(u"--agente"_s))
        return copyOfAgent(*options, ctx, clock);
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
        // The name is built from the date alone, so a second copy into the same folder on the same
        // day asks for the same path.
        written = copyDatabase(*db, QDir(folder).filePath(copyName(clock.now().date())),
                               databasePassword());
    } catch (const Error &e) {
        return failure(ctx, e);
    }
    ctx.out << QDir::toNativeSeparators(written) << Qt::endl;
    return ExitCode::Ok;
}

int runRestore(const QStringList &args, Context &ctx) {
    // The final 1 allows a single operand, the copy's path. A second one makes read() return
    // nullopt; none at all passes and is caught below.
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
    // A server's data is its administrator's to restore, with the server's
    // own tools, while nobody works on it.
    if (isServerAddress(path)) {
        ctx.err << u"Los agentes de "_s << path
                << u" están en un servidor: una copia se restaura allí con las herramientas del "
                   "servidor, a cargo de su administrador. No se restauró la copia."_s
                << Qt::endl;
        return ExitCode::Failure;
    }
    // On a network folder the engine cannot keep another computer out.
    if (const auto red = databaseOnNetwork(path, ctx)) {
        ctx.err << networkFolderMessage(path, *red) << u" No se restauró la copia."_s << Qt::endl;
        return ExitCode::Failure;
    }
    // Never under the program's feet: it holds the base's lock while it has
    // the base open, and so does another restore.
    FileDatabaseLock real;
    // A lock in the context belongs to the caller and replaces the local one. The local one is
    // declared before db, so on return the base is closed before that lock object is destroyed.
    DatabaseLock &lock = ctx.lock ? *ctx.lock : real;
    // A value here is the exit code of a refusal; nullopt means go on. The reservation has to come
    // before openDatabase(), or the base would already be open when the lock is refused.
    if (const auto refusal = reserve(lock, path, u"restaurarla"_s, ctx))
        return *refusal;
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
    // The earlier base's file name is derived from the path of the opened base, so the user is
    // told where to find the data that was replaced.
    ctx.out << u"Base restaurada; la anterior quedó en "_s
            << QDir::toNativeSeparators(previousFile(db->path())) << Qt::endl;
    for (const QString &line : restoreLines(report))
        ctx.out << line << Qt::endl;
    return ExitCode::Ok;
}

int runIncorporate(const QStringList &args, Context &ctx, const Clock &clock) {
    const auto options = Options::read(args, {u"--base"_s}, {u"--reemplazar"_s}, ctx, 1);
    if (!options)
        return usage(ctx, IncorporateUsage);
    if (options->operands().isEmpty()) {
        ctx.err << u"Falta el archivo del agente"_s << Qt::endl;
        return usage(ctx, IncorporateUsage);
    }
    const QString file = options->operands().first();
    if (const auto reason = files::whyNotReadable(file)) {
        ctx.err << *reason << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    if (isServerAddress(databasePath(*options, ctx))) {
        ctx.err << u"Un agente se envía y se incorpora entre archivos de la base; con los "
                   "agentes en un servidor, use ddjj copia para tener un archivo."_s
                << Qt::endl;
        return ExitCode::Failure;
    }
    const QString path = databasePath(*options, ctx);
    // Tested before the lock is reserved, as in runRestore(): a lock on a network folder could not
    // be relied on against another computer.
    if (const auto red = databaseOnNetwork(path, ctx)) {
        ctx.err << networkFolderMessage(path, *red) << u" No se incorporó el agente."_s << Qt::endl;
        return ExitCode::Failure;
    }
    // As a restore: an editor of the program must not hold the agent's data
    // as it was.
    FileDatabaseLock real;
    DatabaseLock &lock = ctx.lock ? *ctx.lock : real;
    if (const auto refusal = reserve(lock, path, u"incorporar el agente"_s, ctx))
        return *refusal;
    int output = ExitCode::Ok;
    const auto db = openDatabase(*options, ctx, output);
    if (!db)
        return output;
    const bool replace = options->has(u"--reemplazar"_s);
    IncorporationReport report;
    try {
        // The callback answers the question of replacing an agent already in the base. There is no
        // prompt: the answer is whether --reemplazar was given, whichever agent is asked about.
        report = incorporateAgentFile(
            *db, file, databasePassword(), [replace](const QString &) { return replace; },
            clock.now().date());
    } catch (const Error &e) {
        return failure(ctx, e);
    }
    // The command line names just a file, so the agent's number is known from the report, once the
    // file has been read.
    const QString agent = AgentGridModel::formatAgentNumber(report.agent);
    // A refusal to replace comes back in the report, not as an exception. Without --reemplazar the
    // callback returns false, declined is set and the command ends with 4, which a script can tell
    // from the 6 of a failure.
    if (report.declined) {
        ctx.err << u"El agente "_s << agent
                << u" ya está en la base; con --reemplazar se reemplazan todas sus secciones por "
                   "las del archivo."_s
                << Qt::endl;
        return ExitCode::TargetHasData;
    }
    ctx.out << u"Agente "_s << agent << u" incorporado."_s << Qt::endl;
    if (report.replaced)
        ctx.out << u"El agente como estaba quedó en "_s << QDir::toNativeSeparators(report.kept)
                << Qt::endl;
    return ExitCode::Ok;
}

// The lambdas stored in the program hold the clock by reference, so the clock must outlive every
// run of the program. runRestore() needs no date and is registered directly.
void registerCopyCommands(Program &program, const Clock &clock) {
    program.registerCommand(
        u"incorporar"_s, IncorporateUsage,
        [&clock](const QStringList &a, Context &c) { return runIncorporate(a, c, clock); },
        u"agrega a la base el agente del archivo ARCHIVO que escribió copia --agente"_s);
    // Both forms of the command share one name and so one entry in the table. The usage therefore
    // spans two lines, the second with its own "ddjj " prefix.
    program.registerCommand(
        u"copia"_s, CopyUsage + u"\n  ddjj "_s + AgentCopyUsage,
        [&clock](const QStringList &a, Context &c) { return runCopy(a, c, clock); },
        u"graba en CARPETA una copia de la base (con --agente, solo la de ese agente) y "
        "escribe su ruta"_s);
    program.registerCommand(u"restaurar"_s, RestoreUsage, runRestore,
                            u"reemplaza los agentes de la base por los de la copia ARCHIVO"_s);
}

// The table is a map keyed by name, so the order of these calls does not matter as long as the
// names differ. The clock must outlive the program's runs here too.
void registerCommands(Program &program, const Clock &clock) {
    registerExportCommands(program);
    registerCopyCommands(program, clock);
    registerMigrationCommand(program);
}

} // namespace reten::cli
