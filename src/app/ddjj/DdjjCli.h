#pragma once

#include <QIODevice>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

namespace reten {

class Database;
class DatabaseLock;
class Drives;
class NetworkFolders;
struct Declaration;

namespace cli {

// Exit codes of `ddjj`.
namespace ExitCode {
inline constexpr int Ok = 0;
inline constexpr int InvalidArguments = 2; // bad arguments, or no such agent
inline constexpr int IncompleteAgent = 3;
inline constexpr int FileWithProblems = 3; // `verificar`: the file would be rejected
inline constexpr int TargetHasData = 4;
inline constexpr int UnreadableDrive = 5;
inline constexpr int Failure = 6; // any other failure, the database's and the output's included
} // namespace ExitCode

// The standard output or error of `ddjj` under a QTextStream that hands it
// UTF-16 (see abrir()): written out as UTF-8, a byte of a file name that is
// not UTF-8 (files::nameFromNative()) shown as "?". Keeps the errno of the
// first write that failed.
class ConsoleOutput : public QIODevice {
  public:
    explicit ConsoleOutput(int fd);
    // Opens the device and sets `stream` on it.
    void attach(QTextStream &stream);
    // errno of the first failed write; 0 while every write went through.
    int failure() const { return failure_; }
    // Flushes `stream` and closes the descriptor; false when something was
    // not written (falla() says why).
    bool detach(QTextStream &stream);

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

  private:
    int fd_;
    int failure_ = 0;
    QByteArray pending_; // half a UTF-16 unit, or a first surrogate without its pair
};

// The program's standard output and error as text streams.
class Console {
    // Before the streams: they are made after and destroyed before them.
    ConsoleOutput output_;
    ConsoleOutput errors_;

  public:
    Console();
    QTextStream out;
    QTextStream err;
    // `codigo`, once the output is written and closed; when it could not be,
    // 6 after a message on the error stream (none for a reader that went away:
    // `ddjj listar | head -1`).
    int finish(int codigo);
};

// The arguments of the command line as the system gave them, each byte that
// is not UTF-8 kept (files::nameFromNative()); without the program's name.
QStringList argumentsOf(int argc, char *argv[]);

// What a subcommand works with: its output streams and where the program lives.
struct Context {
    QTextStream &out;             // results
    QTextStream &err;             // messages
    QString programFolder;        // RETEN.MDB beside the program is the default base
    Drives *drives = nullptr;     // file work of `exportar`; the real one when null
    DatabaseLock *lock = nullptr; // the base's lock for `restaurar`; the real one when null
    // Tells a base on a network folder (no restore, no format update there);
    // the system's when null.
    const NetworkFolders *networkFolders = nullptr;
};

// The network file system the base at `path` lies on, or nothing.
std::optional<QString> databaseOnNetwork(const QString &path, const Context &ctx);

// Parsed "--name value" (or "--name=value") options, "--flag" switches and
// up to `operands` operands of a subcommand, in any order ("--" ends the
// options).
class Options {
  public:
    // nullopt (after a message on ctx.err) for an unknown or repeated option,
    // a missing value, a value given to a switch or an operand too many.
    static std::optional<Options> read(const QStringList &args, const QStringList &withValue,
                                       const QStringList &flags, Context &ctx,
                                       qsizetype operands = 0);
    bool has(const QString &name) const { return values_.contains(name); }
    QString value(const QString &name) const { return values_.value(name); }
    const QStringList &operands() const { return operands_; }

  private:
    QMap<QString, QString> values_;
    QStringList operands_;
};

// Helpers shared by the subcommands.
// The path of the base: --base, or RETEN.MDB beside the program.
QString databasePath(const Options &options, const Context &ctx);
// The base of --base, or RETEN.MDB beside the program; null after a message on failure.
std::unique_ptr<Database> openDatabase(const Options &options, Context &ctx, int &output);
// The agent number of --agente ("NNNNNN" or "NNNNN-N"); nullopt after a message.
std::optional<QString> agentNumberText(const Options &options, Context &ctx);
// The agent's declaration when it is ready; nullopt and `output` set (with a
// message) when the agent does not exist or is incomplete for the process
// `modoProceso` ("ARMODKT" for the diskette, "LISTODDJJ" for printing).
std::optional<Declaration> readyDeclaration(Database &db, const QString &agent,
                                            const QString &modoProceso, Context &ctx, int &output);

// `value` with its control characters written out, so that a stored value
// stays on its line and in its column: tab, line feed and carriage return as
// \t, \n and \r, any other as \xHH (ESC as \x1b), and the backslash itself
// as \\.
QString withoutControls(const QString &value);

// The usage line of `imprimir`, which runs apart (it needs painting), and its line of the help.
inline const QString PrintUsage =
    QStringLiteral("imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]");
inline const QString PrintSummary =
    QStringLiteral("escribe la declaración del agente en un PDF tamaño oficio");

// A subcommand: its arguments (after its name) -> exit code.
using Command = std::function<int(const QStringList &args, Context &ctx)>;

// What `ddjj --version` writes: the package's version ("2.0-1").
QString version();

// The dispatch table of `ddjj`: "ddjj [-h | --help | --version] COMANDO
// ARGUMENTOS"; "-h" or "--help" among a command's arguments (before "--")
// also writes the help.
class Program {
  public:
    // `summary`: what the command does, one line of the help.
    void registerCommand(const QString &name, const QString &usage, Command run,
                         const QString &summary = {});
    // `args` without the program's name.
    int run(const QStringList &args, Context &ctx) const;
    void printUsage(QTextStream &stream) const;
    // The help of `--help`: usage, commands, options and exit codes.
    void printHelp(QTextStream &stream) const;

  private:
    struct Entry {
        QString usage;
        Command run;
        QString summary;
    };
    QMap<QString, Entry> commands_;
};

// `exportar`, `listar` and `verificar`.
int runExport(const QStringList &args, Context &ctx);
int runList(const QStringList &args, Context &ctx);
int runCheck(const QStringList &args, Context &ctx);
void registerExportCommands(Program &program);

} // namespace cli
} // namespace reten
