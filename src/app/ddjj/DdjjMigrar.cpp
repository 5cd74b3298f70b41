/*
 * Moves the agents of a file database to a server and proves the result by comparing what each
 * side would export. migrar() settles the arguments, opens the file, connects to the server and
 * hands both to migrateRows(), with a callback that compares fileDigest() of each agent on the two
 * sides. A difference travels as an Error through migrateRows() to the handler at the end. The
 * file is opened before the server, so a base that does not open ends the command before a
 * password is asked for.
 */
#include "DdjjMigrar.h"

#include "export/DdjjLayout.h"
#include "platform/Keyring.h"
#include "store/AgentList.h"
#include "store/Declaration.h"
#include "store/Migration.h"
#include "store/ServerDatabase.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {

const QString usage = u"migrar --a DIRECCION [--base RUTA]"_s;

// What an agent's DDJJ.TXT comes to: its bytes' digest, or why it cannot be
// written (an incomplete agent), so that both sides are compared either way.
QByteArray fileDigest(Database &db, const QString &agent) {
    // The fixed text for a missing agent makes one that is in the file but not on the server count
    // as a difference.
    const std::optional<Declaration> declaration = loadDeclaration(db, agent);
    if (!declaration)
        return "sin agente";
    try {
        return QCryptographicHash::hash(ddjj::fileBytes(*declaration), QCryptographicHash::Sha256);
    } catch (const Error &e) {
        // Number and description both go in, so two failures match only when they have the same
        // cause: number 6 with text X gives "error 6 X", which equals neither another error nor a
        // digest.
        return "error " + QByteArray::number(e.number()) + ' ' + e.description().toUtf8();
    }
}

} // namespace

int migrar(const QStringList &args, Context &ctx) {
    const auto options = Options::read(args, {u"--a"_s, u"--base"_s}, {}, ctx);
    if (!options || !options->has(u"--a"_s)) {
        // Arguments that could not be read skip this line and get the usage alone; it is for those
        // that were read but lack --a.
        if (options)
            ctx.err << u"Falta --a (la dirección del servidor)"_s << Qt::endl;
        ctx.err << u"Uso: ddjj "_s << usage << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    const QString address = options->value(u"--a"_s);
    if (!isServerAddress(address)) {
        ctx.err << u"--a no es la dirección de un servidor (postgresql://servidor/base o "
                   "service=NOMBRE): "_s
                << address << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    // Tests the path databasePath() settles on rather than the text of --base, so the rule also
    // holds when the option is left out.
    if (isServerAddress(databasePath(*options, ctx))) {
        ctx.err << u"--base debe ser un archivo; los agentes se pasan de un archivo a un "
                   "servidor"_s
                << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    int exitCode = ExitCode::Ok;
    const auto file = openDatabase(*options, ctx, exitCode);
    if (!file)
        return exitCode;
    SystemKeyring keyring;
    // `system` keeps a pointer to `keyring`, so both must live until connectToServer() returns.
    // When ctx.claves is set it replaces the two sources together.
    const PasswordSources system{&keyring, askPasswordOnTerminal};
    const auto server =
        connectToServer(address, ctx.claves ? *ctx.claves : system, ctx.err, exitCode);
    if (!server)
        return exitCode;

    int agents = 0;
    try {
        // The agent numbers come from the file, the side being copied, so an agent lost on the way
        // is still looked up on the server.
        const MigrationReport report = migrateRows(*file, *server, [&] {
            const AgentKeys keys = AgentList(*file).keys();
            for (int i = 0; i < keys.count(); ++i) {
                const QString agent = keys.at(i);
                if (fileDigest(*file, agent) != fileDigest(*server, agent))
                    throw Error(ErrorNumber::GraveError,
                                u"El DDJJ.TXT del agente "_s + agent +
                                    u" no es el mismo en el servidor; no se pasó nada"_s);
            }
            // Reached only when no agent differed; the closing message relies on that.
            agents = keys.count();
        });
        for (const auto &[table, rows] : report.rows)
            ctx.out << table << u'\t' << rows << u'\n';
        ctx.out << u"Se pasaron "_s << agents
                << u" agentes; sus archivos DDJJ.TXT son idénticos en el servidor."_s << u'\n';
        ctx.out.flush();
        return ExitCode::Ok;
    } catch (const Error &e) {
        ctx.err << e.description() << Qt::endl;
        return ExitCode::Failure;
    }
}

void registerMigrationCommand(Program &program) {
    program.registerCommand(u"migrar"_s, usage, migrar,
                            u"pasa los agentes de la base (un archivo) a la base vacía de un "
                            "servidor"_s);
}

} // namespace reten::cli
