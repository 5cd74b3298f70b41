/*
 * Runs the command line: Program::run takes the options that come before the command, finds the
 * registered command by name and hands it the remaining arguments and a Context. A command reads
 * its own options with Options::read, opens the base, writes results to ctx.out and messages to
 * ctx.err, and returns an exit code. The helpers that can fail write their own message first, and
 * those with an output parameter also set the exit code there, so a caller just returns. Console
 * supplies streams that remember a failed write; its finish must come after the last result,
 * because that is where such a failure changes the exit code.
 */
#include "DdjjCli.h"

#include "export/Grabar.h"
#include "export/VerificarArchivo.h"

#include "files/OwnFiles.h"
#include "platform/Drives.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
#include "shell/Readiness.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "validation/NumericPatterns.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten::cli {

namespace {

// Message boxes become lines: the success text on the results stream, the
// rest on the messages stream. A question is answered by `--reemplazar`.
class ConsoleMessages : public Messages {
  public:
    // Keeps a reference to the context, which must therefore outlive this object.
    ConsoleMessages(Context &ctx, bool replace) : ctx_(ctx), replace_(replace) {}

    MessageAnswer show(const Message &message, MessageButtons buttons) override {
        const QString &title = message.title;
        QString line = message.text;
        // Both orders of the pair become one line feed. In "A\r\n\r\nB" the first replacement
        // takes the inner "\n\r" and leaves "A\r\n\nB"; the second then gives "A\n\nB", so the
        // blank line survives.
        line.replace(u"\n\r"_s, u"\n"_s).replace(u"\r\n"_s, u"\n"_s);
        // With --reemplazar the question is answered without being shown. Otherwise it is written,
        // so that the user sees what was asked, and the answer is No, the choice that replaces
        // nothing.
        if (buttons == MessageButtons::YesNo) {
            if (replace_)
                return MessageAnswer::Yes;
            ctx_.err << line << Qt::endl;
            return MessageAnswer::No;
        }
        // The success message is recognized by its title alone, so it must keep being shown with
        // this same constant; under another title it would go to the messages stream.
        if (title == grabarTexts::SuccessTitle)
            ctx_.out << line << Qt::endl;
        else
            ctx_.err << title << u": "_s << line << Qt::endl;
        return MessageAnswer::Ok;
    }

  private:
    Context &ctx_;
    bool replace_;
};

// Owns a file descriptor and closes it at the end of its scope; -1 means there is nothing to
// close. It must not be copied, since both copies would close the same number.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// When no base is found the default name inside the folder is returned, so that openDatabase has a
// path to show in its message.
QString databaseBesideProgram(const QString &folder) {
    const QString found = locateDatabaseFile(folder);
    return found.isEmpty() ? QDir(folder).filePath(DatabaseFileName) : found;
}

} // namespace

// Keeps a value on one line and in one column of a listing. Control characters become escapes, and
// the backslash is doubled so that the result can be read back without doubt: a real tab gives \t,
// while a backslash followed by a t gives \\t. U+0007 gives \x07.
QString withoutControls(const QString &value) {
    qsizetype i = 0;
    // The control characters (Cc) are exactly U+0000..U+001F and U+007F..U+009F.
    const auto control = [](QChar ch) {
        return ch.unicode() < 0x20 || (ch.unicode() >= 0x7f && ch.unicode() <= 0x9f);
    };
    // Looks for the first character that needs an escape. Most values have none and are returned
    // as they are, without building a second string.
    while (i < value.size() && value[i] != u'\\' && !control(value[i]))
        ++i;
    if (i == value.size())
        return value;
    // The part before i is already known to need no change, so it is copied whole and the loop
    // goes on from i.
    QString escaped = value.left(i);
    for (; i < value.size(); ++i) {
        const QChar ch = value[i];
        switch (ch.unicode()) {
        case u'\\':
            escaped += u"\\\\"_s;
            break;
        case u'\t':
            escaped += u"\\t"_s;
            break;
        case u'\n':
            escaped += u"\\n"_s;
            break;
        case u'\r':
            escaped += u"\\r"_s;
            break;
        default:
            if (control(ch))
                escaped += u"\\x"_s + QString::number(ch.unicode(), 16).rightJustified(2, u'0');
            else
                escaped += ch;
        }
    }
    return escaped;
}

namespace {

// The argument that names option `name` ("--x", "--x=1", "-x"), as given.
QString asGiven(const QStringList &args, const QString &name) {
    // The parser reports names without dashes or values, so the arguments are searched again to
    // show what the user typed: for the name "x", both "--x=1" and "-x" are matched, and shown
    // without the value.
    for (const QString &a : args) {
        // What follows "--" is an operand, even if it looks like an option.
        if (a == u"--"_s)
            break;
        const QString withoutDashes = a.startsWith(u"--"_s) ? a.mid(2) : a.mid(1);
        if (a.startsWith(u'-') && withoutDashes.section(u'=', 0, 0) == name)
            return a.section(u'=', 0, 0);
        // One of several letters after a single dash ("-xz").
        if (name.size() == 1 && a.size() > 1 && a[0] == u'-' && a[1] != u'-' && a.contains(name))
            return a;
    }
    // Reached when no argument matches; the name is then shown in its long form.
    return u"--"_s + name;
}

} // namespace

// Names in withValue and flags carry their two dashes, which mid(2) removes for the parser and
// which are put back for the keys of values_. Any misuse is written to ctx.err and gives nullopt,
// so callers need no message of their own.
std::optional<Options> Options::read(const QStringList &args, const QStringList &withValue,
                                     const QStringList &flags, Context &ctx, qsizetype operands) {
    QCommandLineParser parser;
    for (const QString &o : withValue)
        parser.addOption(QCommandLineOption(o.mid(2), QString(), u"valor"_s));
    for (const QString &o : flags)
        parser.addOption(QCommandLineOption(o.mid(2)));
    // parse(), not process(): the messages are the program's own, in Spanish.
    const bool readLines = parser.parse(QStringList{u"ddjj"_s} + args);
    // parse() also fails on an unknown option, so this test has to come before the one on
    // readLines; otherwise the mistake would be reported as a missing value.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        ctx.err << u"Opción desconocida: "_s << asGiven(args, unknown.first()) << Qt::endl;
        return std::nullopt;
    }
    if (!readLines) {
        // A value after a switch ("--reemplazar=si"), or none after the last option.
        for (const QString &b : flags) {
            // "--reemplazar=si" begins with "--reemplazar=" and is caught here, before the general
            // message below blames a missing value.
            if (std::any_of(args.begin(), args.end(),
                            [&b](const QString &a) { return a.startsWith(b + u'='); })) {
                ctx.err << u"La opción "_s << b << u" no lleva valor"_s << Qt::endl;
                return std::nullopt;
            }
        }
        // An option with a value takes the next argument, whatever it is, so a value can be
        // missing just when the option is the last argument. That is why args.last() names it.
        ctx.err << u"Falta el valor de "_s << args.last() << Qt::endl;
        return std::nullopt;
    }
    Options o;
    // optionNames() lists an option once for each time it was given, which is how a repetition is
    // noticed. "--base A --base B" is refused here instead of quietly using one of the two.
    for (const QString &name : parser.optionNames()) {
        const QString option = u"--"_s + name;
        if (o.values_.contains(option)) {
            ctx.err << u"Opción repetida: "_s << option << Qt::endl;
            return std::nullopt;
        }
        // A switch is stored with a null value: its presence in values_ is the information.
        o.values_.insert(option, withValue.contains(option) ? parser.value(name) : QString());
    }
    o.operands_ = parser.positionalArguments();
    // The index operands points at the first one too many: with a limit of 1, "verificar A B"
    // names B.
    if (o.operands_.size() > operands) {
        ctx.err << u"Opción desconocida: "_s << o.operands_.at(operands) << Qt::endl;
        return std::nullopt;
    }
    return o;
}

// A path given with --base is used as written; whether it exists is checked by openDatabase.
QString databasePath(const Options &options, const Context &ctx) {
    return options.has(u"--base"_s) ? options.value(u"--base"_s)
                                    : databaseBesideProgram(ctx.programFolder);
}

// The context may bring its own NetworkFolders in place of the system's. The cast gives both
// branches the same base type, so the expression is a reference and nothing is copied.
// openDatabase treats a returned value as "on the network".
std::optional<QString> databaseOnNetwork(const QString &path, const Context &ctx) {
    const SystemNetworkFolders real;
    return (ctx.networkFolders ? *ctx.networkFolders : static_cast<const NetworkFolders &>(real))
        .networkFileSystemOf(path);
}

// Returns null after writing the message and setting output; on success output is left untouched.
// A missing base and a base that fails to open give different exit codes.
std::unique_ptr<Database> openDatabase(const Options &options, Context &ctx, int &output) {
    const QString path = databasePath(options, ctx);
    struct stat st;
    // stat follows symbolic links, so a link to a base is accepted, while a folder or a device is
    // refused like a missing file. Checking here gives the invalid-arguments code before
    // Database::open is tried.
    if (::stat(files::nativeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        ctx.err << u"No existe la base de datos "_s << QDir::toNativeSeparators(path) << Qt::endl;
        output = ExitCode::InvalidArguments;
        return nullptr;
    }
    try {
        // Reading and copying work on a network folder; changing the file's
        // format there does not.
        const auto formatUpdate = databaseOnNetwork(path, ctx) ? Database::FormatUpdate::Refused
                                                               : Database::FormatUpdate::Allowed;
        auto db = Database::open(path, databasePassword(), false, formatUpdate);
        // The notice goes to the messages stream, so the lines of listar stay free of it for a
        // program that reads them.
        if (const QString notice = db->formatUpdateNotice(); !notice.isEmpty())
            ctx.err << notice << Qt::endl;
        return db;
    } catch (const Error &e) {
        const Message m = errorMessage(e.number(), e.description());
        ctx.err << m.text << Qt::endl;
        output = ExitCode::Failure;
        return nullptr;
    }
}

// Accepts the number with or without its dash: in "01111-6" the character at index 5 is removed,
// giving "011116". Just the form is checked here; whether the agent exists is found out by
// readyDeclaration.
std::optional<QString> agentNumberText(const Options &options, Context &ctx) {
    if (!options.has(u"--agente"_s)) {
        ctx.err << u"Falta --agente"_s << Qt::endl;
        return std::nullopt;
    }
    QString number = options.value(u"--agente"_s);
    if (number.size() == 7 && number[5] == u'-')
        number.remove(5, 1);
    if (number.size() != 6 || !onlyDigits(number)) {
        // Shows the text as typed, not the copy that may have lost its dash.
        ctx.err << u"Número de agente inválido: "_s << options.value(u"--agente"_s) << Qt::endl;
        return std::nullopt;
    }
    return number;
}

// Gives the declaration of an agent that passes the readiness check. Otherwise it writes the
// reason and sets output, with one code for an agent that does not exist and another for one with
// incomplete data. The existence test comes first, so an unknown number is not reported as
// incomplete.
std::optional<Declaration> readyDeclaration(Database &db, const QString &agent,
                                            const QString &modoProceso, Context &ctx, int &output) {
    Readiness r = checkReadiness(db, agent);
    if (!r.agentFound) {
        ctx.err << u"No existe el agente "_s << agent << Qt::endl;
        output = ExitCode::InvalidArguments;
        return std::nullopt;
    }
    if (!r.ready) {
        ctx.err << readinessRefusalText(modoProceso) << Qt::endl;
        output = ExitCode::IncompleteAgent;
        return std::nullopt;
    }
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // declaration would be copied.
    return std::move(r.declaration);
}

QString version() { return QStringLiteral(DDJJ_VERSION); }

// Registering a name a second time replaces the earlier command. Registration has to be done
// before run, which finds commands by this name.
void Program::registerCommand(const QString &name, const QString &usage, Command run,
                              const QString &summary) {
    commands_.insert(name, {usage, std::move(run), summary});
}

// Goes to whichever stream the caller names: the results stream as part of the help, the messages
// stream after a misuse.
void Program::printUsage(QTextStream &stream) const {
    stream << u"Uso:"_s << Qt::endl;
    for (const Entry &e : commands_)
        stream << u"  ddjj "_s << e.usage << Qt::endl;
    stream << u"  ddjj -h | --help"_s << Qt::endl << u"  ddjj --version"_s << Qt::endl;
}

void Program::printHelp(QTextStream &stream) const {
    stream << u"ddjj: la declaración jurada de los agentes de retención desde la línea de "
              "comandos,\ncon la misma base, contraseña y control de carga que el programa."_s
           << Qt::endl
           << Qt::endl;
    printUsage(stream);
    stream << Qt::endl << u"Comandos:"_s << Qt::endl;
    // Names are padded to 11 characters to line up the summaries; a name of 11 or more would touch
    // its summary, as no other space is written between them.
    for (auto c = commands_.cbegin(); c != commands_.cend(); ++c)
        stream << u"  "_s << c.key().leftJustified(11) << c->summary << Qt::endl;
    // The options and exit codes are written out by hand and cover all the commands, so a change
    // in ExitCode or in a command's options must be repeated in this text.
    stream << Qt::endl
           << uR"(Opciones:
  --agente NNNNNN    el número del agente (011116 o 01111-6)
  --destino CARPETA  donde graban exportar (DDJJ.TXT) y copia
  --pdf ARCHIVO      el PDF que escribe imprimir
  --base RUTA        la base de agentes en lugar de la de omisión
  --reemplazar       exportar graba aunque la carpeta contenga algo
  -h, --help         muestra esta ayuda y termina
  --version          muestra la versión y termina
Cada opción con valor se escribe también --opción=VALOR; las opciones van
antes o después del archivo de restaurar y de verificar, y -- termina las
opciones.

Estado de salida:
  0  hecho
  2  argumentos inválidos, base, archivo o agente inexistentes
  3  agente con datos incompletos; con verificar, archivo con problemas
  4  exportar: la carpeta contiene datos y no se dio --reemplazar
  5  exportar: la carpeta o unidad de destino no se puede leer (error 52)
  6  cualquier otra falla, también al escribir la salida

Más detalles en la página de manual: man agentes-retencion-ddjj)"_s
           << Qt::endl;
}

// Returns the exit code of the command, or that of a misuse found before reaching it. Errors of
// type Error that a command lets out end here as a message and the general failure code; other
// exceptions pass through.
int Program::run(const QStringList &args, Context &ctx) const {
    // Only the program's own options come before the command; everything
    // from the command on is the command's.
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption showVersion(u"version"_s);
    parser.addOption(help);
    parser.addOption(showVersion);
    // With this mode parsing stops at the command's name: in "listar --base X" all three words
    // come out as positional arguments. Without it --base would be refused here as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QStringList{u"ddjj"_s} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        ctx.err << u"Opción desconocida: "_s
                << asGiven(args, unknown.isEmpty() ? QString() : unknown.first()) << Qt::endl;
        printUsage(ctx.err);
        return ExitCode::InvalidArguments;
    }
    if (parser.isSet(help)) {
        printHelp(ctx.out);
        return ExitCode::Ok;
    }
    if (parser.isSet(showVersion)) {
        ctx.out << u"ddjj "_s << version() << Qt::endl;
        return ExitCode::Ok;
    }
    const QStringList rest = parser.positionalArguments();
    // No command at all gets the usage alone; an unknown one is named first.
    if (rest.isEmpty() || !commands_.contains(rest.first())) {
        if (!rest.isEmpty())
            ctx.err << u"Comando desconocido: "_s << rest.first() << Qt::endl;
        printUsage(ctx.err);
        return ExitCode::InvalidArguments;
    }
    const QStringList arguments = rest.mid(1);
    // Help is also accepted after the command, whose own parser would refuse it as unknown. The
    // search stops at "--", so "verificar -- -h" checks a file called -h.
    for (const QString &a : arguments) {
        if (a == u"--"_s)
            break;
        if (a == u"-h"_s || a == u"--help"_s) {
            printHelp(ctx.out);
            return ExitCode::Ok;
        }
    }
    try {
        return commands_.value(rest.first()).run(arguments, ctx);
    } catch (const Error &e) {
        ctx.err << errorMessage(e.number(), e.description()).text << Qt::endl;
        return ExitCode::Failure;
    }
}

// Writes one agent's declaration into a folder. The arguments are all checked before the base is
// opened, so a typing mistake costs no key derivation. From there on, each step that fails has
// already written its message and chosen the code in output.
int runExport(const QStringList &args, Context &ctx) {
    const auto options =
        Options::read(args, {u"--agente"_s, u"--destino"_s, u"--base"_s}, {u"--reemplazar"_s}, ctx);
    if (!options)
        return ExitCode::InvalidArguments;
    const auto agent = agentNumberText(*options, ctx);
    if (!agent)
        return ExitCode::InvalidArguments;
    // An empty value, as an unset shell variable would give, counts as missing and never reaches
    // the path handling below.
    if (!options->has(u"--destino"_s) || options->value(u"--destino"_s).isEmpty()) {
        ctx.err << u"Falta --destino"_s << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    int output = ExitCode::Ok;
    const auto db = openDatabase(*options, ctx, output);
    if (!db)
        return output;
    const auto declaration = readyDeclaration(*db, *agent, ModoProcesoValor::ArmoDkt, ctx, output);
    if (!declaration)
        return output;

    SystemDrives system;
    // The context may supply other drives; the system's are the default.
    Drives &drives = ctx.drives ? *ctx.drives : system;
    ConsoleMessages messages(ctx, options->has(u"--reemplazar"_s));
    QString target = QDir::cleanPath(options->value(u"--destino"_s));
    // A folder whose name is not UTF-8 cannot be named to Qt's file classes,
    // which the file work uses: it is opened by its bytes and reached through
    // its descriptor (/proc/self/fd/N leads into the folder itself).
    Descriptor folder;
    // The descriptor has to stay open while Grabar works, because the new path, such as
    // /proc/self/fd/5, exists just as long as it does; folder is declared outside this block for
    // that reason. If the open fails, target keeps its original text and goes to Grabar like that.
    if (files::holdsForeignBytes(target)) {
        folder.fd =
            ::open(files::nativeName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder.fd >= 0)
            target = u"/proc/self/fd/"_s + QString::number(folder.fd);
    }
    // Each outcome with a code of its own returns directly; Failed leaves the switch for the
    // general failure code below.
    switch (Grabar(*declaration, drives, target, messages).kind) {
    case ExportOutcome::Kind::Written:
        return ExitCode::Ok;
    case ExportOutcome::Kind::Declined:
        return ExitCode::TargetHasData;
    case ExportOutcome::Kind::UnreadableDrive:
        return ExitCode::UnreadableDrive;
    case ExportOutcome::Kind::Failed:
        break;
    }
    return ExitCode::Failure;
}

// Writes four columns separated by tabs for each agent. Incomplete agents are a normal result here
// and do not change the exit code.
int runList(const QStringList &args, Context &ctx) {
    const auto options = Options::read(args, {u"--base"_s}, {}, ctx);
    if (!options)
        return ExitCode::InvalidArguments;
    int output = ExitCode::Ok;
    const auto db = openDatabase(*options, ctx, output);
    if (!db)
        return output;
    // One pass over every agent; each line is written as it is read.
    namespace c = schema::contri;
    forEachAgentReadiness(*db, {c::nro_agente, c::razon_social, c::cuit},
                          [&ctx](const Record &contri, bool ready) {
                              // The stored texts pass through withoutControls because a tab or a
                              // line feed inside a name would otherwise add a column or a line.
                              // Lines end in a plain line feed, not Qt::endl, which would flush
                              // the stream once per agent.
                              ctx.out << withoutControls(contri.text(c::nro_agente)) << u'\t'
                                      << withoutControls(contri.text(c::razon_social)) << u'\t'
                                      << withoutControls(contri.text(c::cuit)) << u'\t'
                                      << (ready ? u"listo"_s : u"incompleto"_s) << u'\n';
                          });
    ctx.out.flush();
    return ExitCode::Ok;
}

// Takes exactly one file. A file that cannot be read and a file that was read and has problems
// give different exit codes, so a script can tell "not checked" from "checked and wrong".
int runCheck(const QStringList &args, Context &ctx) {
    const QString usage = u"Uso: ddjj verificar ARCHIVO"_s;
    const auto options = Options::read(args, {}, {}, ctx, 1);
    // When the options were refused, their message is already written and the usage follows it;
    // when just the file is missing, the usage stands alone.
    if (!options || options->operands().isEmpty()) {
        ctx.err << usage << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    const QString file = options->operands().first();
    ddjj::FileCheck check;
    try {
        check = ddjj::checkFile(file, ddjj::ListedProblems);
    } catch (const Error &e) {
        // Missing, not a file, too large or unreadable: nothing was checked.
        ctx.err << e.description() << Qt::endl;
        return ExitCode::InvalidArguments;
    }
    for (const QString &problem : ddjj::asLines(check))
        ctx.out << problem << u'\n';
    ctx.out.flush();
    // The exit code depends on check.total, not on how many lines were written above.
    return check.total == 0 ? ExitCode::Ok : ExitCode::FileWithProblems;
}

// Must be called before Program::run. The usage and summary given here are what printUsage and
// printHelp show.
void registerExportCommands(Program &program) {
    program.registerCommand(
        u"exportar"_s, u"exportar --agente NNNNNN --destino CARPETA [--base RUTA] [--reemplazar]"_s,
        runExport, u"graba CARPETA/DDJJ.TXT con la declaración del agente"_s);
    program.registerCommand(u"listar"_s, u"listar [--base RUTA]"_s, runList,
                            u"una línea por agente: número, nombre, CUIT, listo o incompleto"_s);
    program.registerCommand(u"verificar"_s, u"verificar ARCHIVO"_s, runCheck,
                            u"lee un DDJJ.TXT como el organismo y escribe sus problemas"_s);
}

// --- The console ------------------------------------------------------------

ConsoleOutput::ConsoleOutput(int fd) : fd_(fd) {}

// UTF-16 in the machine's byte order is the form QString itself uses, so writeData receives the
// stream's text as plain code units and can copy them back without converting. The conversion to
// UTF-8 is then done there.
void ConsoleOutput::attach(QTextStream &stream) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    stream.setDevice(this);
    stream.setEncoding(QStringConverter::Utf16);
}

// Receives UTF-16 bytes and writes them to the descriptor as UTF-8. What does not yet make a whole
// character waits in pending_ for the next call. After a failure all later calls are refused, so
// failure_ keeps the first cause.
qint64 ConsoleOutput::writeData(const char *data, qint64 size) {
    if (failure_ != 0)
        return -1;
    pending_.append(data, size);
    // Here drives counts whole 16-bit units; an odd last byte is left over by the division and
    // stays in pending_.
    qsizetype drives = pending_.size() / 2;
    QString text(drives, Qt::Uninitialized);
    std::memcpy(text.data(), pending_.constData(), size_t(drives) * 2);
    // A pair's first half waits for the second.
    if (drives > 0 && text.back().isHighSurrogate()) {
        // For U+1F600, sent as D83D and DE00 in two calls, the first call ends in D83D: it is
        // taken off, nothing is written and its two bytes stay in pending_. The second call then
        // finds both halves and writes the four UTF-8 bytes. Converted separately, each half would
        // be invalid.
        text.chop(1);
        --drives;
    }
    pending_.remove(0, drives * 2);
    const QByteArray bytes = text.toUtf8(); // a lone U+DCxx becomes "?"
    for (qsizetype done = 0; done < bytes.size();) {
        // write may take just part of the bytes, so the loop continues from done. An interrupted
        // call is repeated, and a result of 0 is treated as an input/output error, since repeating
        // it could go on forever.
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure_ = n < 0 ? errno : EIO;
            return -1;
        }
        done += n;
    }
    // Bytes held back in pending_ also count as taken; a smaller number would tell the caller that
    // part of its data had not been accepted.
    return size;
}

// Flushes first, because text still in the stream can fail on its way out, and then closes,
// because some file systems report a failed write just at that point. Closing makes this a final
// step: the descriptor cannot be written to afterwards. An earlier failure is kept over a later
// one.
bool ConsoleOutput::detach(QTextStream &stream) {
    stream.flush();
    if (::close(fd_) != 0 && failure_ == 0)
        failure_ = errno;
    // The stream may know of a failure that left no errno behind; it is recorded as EIO so that
    // failure_ is not 0.
    if (failure_ == 0 && stream.status() != QTextStream::Ok)
        failure_ = EIO;
    return failure_ == 0;
}

Console::Console() : output_(STDOUT_FILENO), errors_(STDERR_FILENO) {
    output_.attach(out);
    errors_.attach(err);
}

// Call it once, after the command has finished. A failed output replaces the command's code, so
// even a command that returned Ok ends in Failure if its results could not be written.
int Console::finish(int codigo) {
    if (!output_.detach(out)) {
        // A reader that went away (`ddjj listar | head -1`) needs no message.
        if (output_.failure() != EPIPE)
            err << u"No se pudo escribir la salida estándar: "_s
                << files::describeErrno(output_.failure()) << Qt::endl;
        // This also applies when the reader went away: just the message is omitted.
        codigo = ExitCode::Failure;
    }
    // The messages stream is flushed but not closed, as it is still needed above to report the
    // failure of the other one.
    err.flush();
    return codigo;
}

// Leaves out argv[0], since both parsers put "ddjj" in front themselves. The names go through
// files::nameFromNative because they may hold bytes that are not UTF-8, which runExport and
// openDatabase later turn back with files::nativeName.
QStringList argumentsOf(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << files::nameFromNative(argv[i]);
    return arguments;
}

} // namespace reten::cli
