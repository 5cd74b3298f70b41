#pragma once

#include "app/ddjj/ServerLogin.h"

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
namespace Salida {
inline constexpr int Ok = 0;
inline constexpr int ArgumentosInvalidos = 2; // bad arguments, or no such agent
inline constexpr int AgenteIncompleto = 3;
inline constexpr int ArchivoConProblemas = 3; // `verificar`: the file would be rejected
inline constexpr int DestinoConDatos = 4;
inline constexpr int UnidadIlegible = 5;
inline constexpr int Falla = 6; // any other failure, the database's and the output's included
} // namespace Salida

// The standard output or error of `ddjj` under a QTextStream that hands it
// UTF-16 (see abrir()): written out as UTF-8, a byte of a file name that is
// not UTF-8 (files::nameFromNative()) shown as "?". Keeps the errno of the
// first write that failed.
class SalidaConsola : public QIODevice {
  public:
    explicit SalidaConsola(int fd);
    // Opens the device and sets `stream` on it.
    void abrir(QTextStream &stream);
    // errno of the first failed write; 0 while every write went through.
    int falla() const { return falla_; }
    // Flushes `stream` and closes the descriptor; false when something was
    // not written (falla() says why).
    bool cerrar(QTextStream &stream);

  protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

  private:
    int fd_;
    int falla_ = 0;
    QByteArray pendiente_; // half a UTF-16 unit, or a first surrogate without its pair
};

// The program's standard output and error as text streams.
class Consola {
    // Before the streams: they are made after and destroyed before them.
    SalidaConsola salida_;
    SalidaConsola errores_;

  public:
    Consola();
    QTextStream out;
    QTextStream err;
    // `codigo`, once the output is written and closed; when it could not be,
    // 6 after a message on the error stream (none for a reader that went away:
    // `ddjj listar | head -1`).
    int terminar(int codigo);
};

// The arguments of the command line as the system gave them, each byte that
// is not UTF-8 kept (files::nameFromNative()); without the program's name.
QStringList argumentosDe(int argc, char *argv[]);

// What a subcommand works with: its output streams and where the program lives.
struct Contexto {
    QTextStream &out;                // results
    QTextStream &err;                // messages
    QString carpetaPrograma;         // RETEN.MDB beside the program is the default base
    Drives *drives = nullptr;        // file work of `exportar`; the real one when null
    DatabaseLock *candado = nullptr; // the base's lock for `restaurar`; the real one when null
    // Tells a base on a network folder (no restore, no format update there);
    // the system's when null.
    const NetworkFolders *carpetasDeRed = nullptr;
    // Where a server's password comes from; the keyring and the terminal when null.
    const PasswordSources *claves = nullptr;
};

// The network file system the base at `ruta` lies on, or nothing.
std::optional<QString> baseEnRed(const QString &ruta, const Contexto &ctx);

// Parsed "--name value" (or "--name=value") options, "--flag" switches and
// up to `operandos` operands of a subcommand, in any order ("--" ends the
// options).
class Opciones {
  public:
    // nullopt (after a message on ctx.err) for an unknown or repeated option,
    // a missing value, a value given to a switch or an operand too many.
    static std::optional<Opciones> leer(const QStringList &args, const QStringList &conValor,
                                        const QStringList &banderas, Contexto &ctx,
                                        qsizetype operandos = 0);
    bool tiene(const QString &name) const { return valores_.contains(name); }
    QString valor(const QString &name) const { return valores_.value(name); }
    const QStringList &operandos() const { return operandos_; }

  private:
    QMap<QString, QString> valores_;
    QStringList operandos_;
};

// Helpers shared by the subcommands.
// Where the agents live: --base (a file or a server's address), or
// RETEN.MDB beside the program.
QString rutaBase(const Opciones &opciones, const Contexto &ctx);
// The base of --base, or RETEN.MDB beside the program; null after a message on failure.
std::unique_ptr<Database> abrirBase(const Opciones &opciones, Contexto &ctx, int &salida);
// The agent number of --agente ("NNNNNN" or "NNNNN-N"); nullopt after a message.
std::optional<QString> numeroAgente(const Opciones &opciones, Contexto &ctx);
// The agent's declaration when it is ready; nullopt and `salida` set (with a
// message) when the agent does not exist or is incomplete for the process
// `modoProceso` ("ARMODKT" for the diskette, "LISTODDJJ" for printing).
std::optional<Declaration> declaracionLista(Database &db, const QString &agente,
                                            const QString &modoProceso, Contexto &ctx, int &salida);

// `value` with its control characters written out, so that a stored value
// stays on its line and in its column: tab, line feed and carriage return as
// \t, \n and \r, any other as \xHH (ESC as \x1b), and the backslash itself
// as \\.
QString sinControles(const QString &value);

// The usage line of `imprimir`, which runs apart (it needs painting), and its line of the help.
inline const QString UsoImprimir =
    QStringLiteral("imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]");
inline const QString ResumenImprimir =
    QStringLiteral("escribe la declaración del agente en un PDF tamaño oficio");

// A subcommand: its arguments (after its name) -> exit code.
using Subcomando = std::function<int(const QStringList &args, Contexto &ctx)>;

// What `ddjj --version` writes: the package's version ("2.0-1").
QString version();

// The dispatch table of `ddjj`: "ddjj [-h | --help | --version] COMANDO
// ARGUMENTOS"; "-h" or "--help" among a command's arguments (before "--")
// also writes the help.
class Programa {
  public:
    // `summary`: what the command does, one line of the help.
    void registerCommand(const QString &name, const QString &usage, Subcomando run,
                         const QString &summary = {});
    // `args` without the program's name.
    int run(const QStringList &args, Contexto &ctx) const;
    void printUsage(QTextStream &stream) const;
    // The help of `--help`: usage, commands, options and exit codes.
    void printHelp(QTextStream &stream) const;

  private:
    struct Entrada {
        QString usage;
        Subcomando run;
        QString summary;
    };
    QMap<QString, Entrada> comandos_;
};

// `exportar`, `listar` and `verificar`.
int exportar(const QStringList &args, Contexto &ctx);
int listar(const QStringList &args, Contexto &ctx);
int verificar(const QStringList &args, Contexto &ctx);
void registrarComandosExportacion(Programa &programa);

} // namespace cli
} // namespace reten
