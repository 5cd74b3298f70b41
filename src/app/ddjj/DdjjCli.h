#pragma once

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
inline constexpr int Falla = 6; // any other failure, the database's included
} // namespace Salida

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
};

// The network file system the base at `ruta` lies on, or nothing.
std::optional<QString> baseEnRed(const QString &ruta, const Contexto &ctx);

// Parsed "--name value" options and "--flag" switches of a subcommand.
class Opciones {
  public:
    // nullopt (after a message on ctx.err) for an unknown option or a missing value.
    static std::optional<Opciones> leer(const QStringList &args, const QStringList &conValor,
                                        const QStringList &banderas, Contexto &ctx);
    bool tiene(const QString &name) const { return valores_.contains(name); }
    QString valor(const QString &name) const { return valores_.value(name); }

  private:
    QMap<QString, QString> valores_;
};

// Helpers shared by the subcommands.
// The path of the base: --base, or RETEN.MDB beside the program.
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

// The usage line of `imprimir`, which runs apart (it needs painting).
inline const QString UsoImprimir =
    QStringLiteral("imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]");

// A subcommand: its arguments (after its name) -> exit code.
using Subcomando = std::function<int(const QStringList &args, Contexto &ctx)>;

// The dispatch table of `ddjj`.
class Programa {
  public:
    void registerCommand(const QString &name, const QString &usage, Subcomando run);
    // `args` without the program's name.
    int run(const QStringList &args, Contexto &ctx) const;
    void printUsage(QTextStream &stream) const;

  private:
    struct Entrada {
        QString usage;
        Subcomando run;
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
