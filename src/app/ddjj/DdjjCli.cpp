#include "DdjjCli.h"

#include "export/Grabar.h"
#include "export/VerificarArchivo.h"

#include "files/OwnFiles.h"
#include "platform/Drives.h"
#include "platform/ErrorReport.h"
#include "platform/Keyring.h"
#include "platform/Messages.h"
#include "platform/NetworkFolders.h"
#include "platform/Settings.h"
#include "shell/AgentListing.h"
#include "shell/Readiness.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "store/Declaration.h"
#include "store/Schema.h"
#include "store/ServerDatabase.h"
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
class MensajesConsola : public Messages {
  public:
    MensajesConsola(Contexto &ctx, bool reemplazar) : ctx_(ctx), reemplazar_(reemplazar) {}

    MessageAnswer show(const Message &message, MessageButtons buttons) override {
        const QString &title = message.title;
        QString line = message.text;
        line.replace(u"\n\r"_s, u"\n"_s).replace(u"\r\n"_s, u"\n"_s);
        if (buttons == MessageButtons::YesNo) {
            if (reemplazar_)
                return MessageAnswer::Yes;
            ctx_.err << line << Qt::endl;
            return MessageAnswer::No;
        }
        if (title == GrabarTexto::TituloExito)
            ctx_.out << line << Qt::endl;
        else
            ctx_.err << title << u": "_s << line << Qt::endl;
        return MessageAnswer::Ok;
    }

  private:
    Contexto &ctx_;
    bool reemplazar_;
};

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

QString baseJuntoAlPrograma(const QString &carpeta) {
    const QString encontrada = ubicarArchivoBase(carpeta);
    return encontrada.isEmpty() ? QDir(carpeta).filePath(NombreArchivoBase) : encontrada;
}

} // namespace

QString sinControles(const QString &value) {
    qsizetype i = 0;
    // The control characters (Cc) are exactly U+0000..U+001F and U+007F..U+009F.
    const auto control = [](QChar ch) {
        return ch.unicode() < 0x20 || (ch.unicode() >= 0x7f && ch.unicode() <= 0x9f);
    };
    while (i < value.size() && value[i] != u'\\' && !control(value[i]))
        ++i;
    if (i == value.size())
        return value;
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

// The argument that names option `nombre` ("--x", "--x=1", "-x"), as given.
QString comoSeDio(const QStringList &args, const QString &nombre) {
    for (const QString &a : args) {
        if (a == u"--"_s)
            break;
        const QString sinGuiones = a.startsWith(u"--"_s) ? a.mid(2) : a.mid(1);
        if (a.startsWith(u'-') && sinGuiones.section(u'=', 0, 0) == nombre)
            return a.section(u'=', 0, 0);
        // One of several letters after a single dash ("-xz").
        if (nombre.size() == 1 && a.size() > 1 && a[0] == u'-' && a[1] != u'-' &&
            a.contains(nombre))
            return a;
    }
    return u"--"_s + nombre;
}

} // namespace

std::optional<Opciones> Opciones::leer(const QStringList &args, const QStringList &conValor,
                                       const QStringList &banderas, Contexto &ctx,
                                       qsizetype operandos) {
    QCommandLineParser parser;
    for (const QString &o : conValor)
        parser.addOption(QCommandLineOption(o.mid(2), QString(), u"valor"_s));
    for (const QString &o : banderas)
        parser.addOption(QCommandLineOption(o.mid(2)));
    // parse(), not process(): the messages are the program's own, in Spanish.
    const bool leidas = parser.parse(QStringList{u"ddjj"_s} + args);
    if (const QStringList desconocidas = parser.unknownOptionNames(); !desconocidas.isEmpty()) {
        ctx.err << u"Opción desconocida: "_s << comoSeDio(args, desconocidas.first()) << Qt::endl;
        return std::nullopt;
    }
    if (!leidas) {
        // A value after a switch ("--reemplazar=si"), or none after the last option.
        for (const QString &b : banderas) {
            if (std::any_of(args.begin(), args.end(),
                            [&b](const QString &a) { return a.startsWith(b + u'='); })) {
                ctx.err << u"La opción "_s << b << u" no lleva valor"_s << Qt::endl;
                return std::nullopt;
            }
        }
        ctx.err << u"Falta el valor de "_s << args.last() << Qt::endl;
        return std::nullopt;
    }
    Opciones o;
    for (const QString &nombre : parser.optionNames()) {
        const QString opcion = u"--"_s + nombre;
        if (o.valores_.contains(opcion)) {
            ctx.err << u"Opción repetida: "_s << opcion << Qt::endl;
            return std::nullopt;
        }
        o.valores_.insert(opcion, conValor.contains(opcion) ? parser.value(nombre) : QString());
    }
    o.operandos_ = parser.positionalArguments();
    if (o.operandos_.size() > operandos) {
        ctx.err << u"Opción desconocida: "_s << o.operandos_.at(operandos) << Qt::endl;
        return std::nullopt;
    }
    return o;
}

QString rutaBase(const Opciones &opciones, const Contexto &ctx) {
    return opciones.tiene(u"--base"_s) ? opciones.valor(u"--base"_s)
                                       : baseJuntoAlPrograma(ctx.carpetaPrograma);
}

std::optional<QString> baseEnRed(const QString &ruta, const Contexto &ctx) {
    const SystemNetworkFolders real;
    return (ctx.carpetasDeRed ? *ctx.carpetasDeRed : static_cast<const NetworkFolders &>(real))
        .networkFileSystemOf(ruta);
}

std::unique_ptr<Database> abrirBase(const Opciones &opciones, Contexto &ctx, int &salida) {
    const QString ruta = rutaBase(opciones, ctx);
    if (isServerAddress(ruta)) {
        SystemKeyring keyring;
        const PasswordSources sistema{&keyring, askPasswordOnTerminal};
        return connectToServer(ruta, ctx.claves ? *ctx.claves : sistema, ctx.err, salida);
    }
    struct stat st;
    if (::stat(files::nativeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        ctx.err << u"No existe la base de datos "_s << QDir::toNativeSeparators(ruta) << Qt::endl;
        salida = Salida::ArgumentosInvalidos;
        return nullptr;
    }
    try {
        // Reading and copying work on a network folder; changing the file's
        // format there does not.
        const auto formatUpdate = baseEnRed(ruta, ctx) ? Database::FormatUpdate::Refused
                                                       : Database::FormatUpdate::Allowed;
        auto db = Database::open(ruta, claveBase(), false, formatUpdate);
        if (const QString aviso = db->formatUpdateNotice(); !aviso.isEmpty())
            ctx.err << aviso << Qt::endl;
        return db;
    } catch (const Error &e) {
        const Message m = mensajeDeError(e.number(), e.description());
        ctx.err << m.text << Qt::endl;
        salida = Salida::Falla;
        return nullptr;
    }
}

std::optional<QString> numeroAgente(const Opciones &opciones, Contexto &ctx) {
    if (!opciones.tiene(u"--agente"_s)) {
        ctx.err << u"Falta --agente"_s << Qt::endl;
        return std::nullopt;
    }
    QString numero = opciones.valor(u"--agente"_s);
    if (numero.size() == 7 && numero[5] == u'-')
        numero.remove(5, 1);
    if (numero.size() != 6 || !soloDigitos(numero)) {
        ctx.err << u"Número de agente inválido: "_s << opciones.valor(u"--agente"_s) << Qt::endl;
        return std::nullopt;
    }
    return numero;
}

std::optional<Declaration> declaracionLista(Database &db, const QString &agente,
                                            const QString &modoProceso, Contexto &ctx,
                                            int &salida) {
    Readiness r = checkReadiness(db, agente);
    if (!r.agentFound) {
        ctx.err << u"No existe el agente "_s << agente << Qt::endl;
        salida = Salida::ArgumentosInvalidos;
        return std::nullopt;
    }
    if (!r.ready) {
        ctx.err << readinessRefusalText(modoProceso) << Qt::endl;
        salida = Salida::AgenteIncompleto;
        return std::nullopt;
    }
    return std::move(r.declaration);
}

QString version() { return QStringLiteral(DDJJ_VERSION); }

void Programa::registerCommand(const QString &name, const QString &usage, Subcomando run,
                               const QString &summary) {
    comandos_.insert(name, {usage, std::move(run), summary});
}

void Programa::printUsage(QTextStream &stream) const {
    stream << u"Uso:"_s << Qt::endl;
    for (const Entrada &e : comandos_)
        stream << u"  ddjj "_s << e.usage << Qt::endl;
    stream << u"  ddjj -h | --help"_s << Qt::endl << u"  ddjj --version"_s << Qt::endl;
}

void Programa::printHelp(QTextStream &stream) const {
    stream << u"ddjj: la declaración jurada de los agentes de retención desde la línea de "
              "comandos,\ncon la misma base, contraseña y control de carga que el programa."_s
           << Qt::endl
           << Qt::endl;
    printUsage(stream);
    stream << Qt::endl << u"Comandos:"_s << Qt::endl;
    for (auto c = comandos_.cbegin(); c != comandos_.cend(); ++c)
        stream << u"  "_s << c.key().leftJustified(11) << c->summary << Qt::endl;
    stream << Qt::endl
           << uR"(Opciones:
  --agente NNNNNN    el número del agente (011116 o 01111-6); con copia, solo
                     ese agente, en el archivo AGENTE-NNNNNN-AAAA-MM-DD.MDB
  --destino CARPETA  donde graban exportar (DDJJ.TXT) y copia
  --pdf ARCHIVO      el PDF que escribe imprimir
  --csv              listar escribe la lista de agentes como planilla CSV
  --salida ARCHIVO   el archivo donde listar --csv escribe la planilla
  --base RUTA        la base de agentes en lugar de la de omisión
  --reemplazar       exportar graba aunque la carpeta contenga algo;
                     incorporar reemplaza el agente que ya está en la base
  -h, --help         muestra esta ayuda y termina
  --version          muestra la versión y termina
Cada opción con valor se escribe también --opción=VALOR; las opciones van
antes o después del archivo de restaurar y de verificar, y -- termina las
opciones.

Estado de salida:
  0  hecho
  2  argumentos inválidos, base, archivo o agente inexistentes
  3  agente con datos incompletos; con verificar, archivo con problemas
  4  exportar: la carpeta contiene datos y no se dio --reemplazar;
     incorporar: el agente ya está en la base y no se dio --reemplazar
  5  exportar: la carpeta o unidad de destino no se puede leer (error 52)
  6  cualquier otra falla, también al escribir la salida

Más detalles en la página de manual: man agentes-retencion-ddjj)"_s
           << Qt::endl;
}

int Programa::run(const QStringList &args, Contexto &ctx) const {
    // Only the program's own options come before the command; everything
    // from the command on is the command's.
    QCommandLineParser parser;
    const QCommandLineOption ayuda(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption verVersion(u"version"_s);
    parser.addOption(ayuda);
    parser.addOption(verVersion);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QStringList{u"ddjj"_s} + args)) {
        const QStringList desconocidas = parser.unknownOptionNames();
        ctx.err << u"Opción desconocida: "_s
                << comoSeDio(args, desconocidas.isEmpty() ? QString() : desconocidas.first())
                << Qt::endl;
        printUsage(ctx.err);
        return Salida::ArgumentosInvalidos;
    }
    if (parser.isSet(ayuda)) {
        printHelp(ctx.out);
        return Salida::Ok;
    }
    if (parser.isSet(verVersion)) {
        ctx.out << u"ddjj "_s << version() << Qt::endl;
        return Salida::Ok;
    }
    const QStringList resto = parser.positionalArguments();
    if (resto.isEmpty() || !comandos_.contains(resto.first())) {
        if (!resto.isEmpty())
            ctx.err << u"Comando desconocido: "_s << resto.first() << Qt::endl;
        printUsage(ctx.err);
        return Salida::ArgumentosInvalidos;
    }
    const QStringList argumentos = resto.mid(1);
    for (const QString &a : argumentos) {
        if (a == u"--"_s)
            break;
        if (a == u"-h"_s || a == u"--help"_s) {
            printHelp(ctx.out);
            return Salida::Ok;
        }
    }
    try {
        return comandos_.value(resto.first()).run(argumentos, ctx);
    } catch (const Error &e) {
        ctx.err << mensajeDeError(e.number(), e.description()).text << Qt::endl;
        return Salida::Falla;
    }
}

int exportar(const QStringList &args, Contexto &ctx) {
    const auto opciones = Opciones::leer(args, {u"--agente"_s, u"--destino"_s, u"--base"_s},
                                         {u"--reemplazar"_s}, ctx);
    if (!opciones)
        return Salida::ArgumentosInvalidos;
    const auto agente = numeroAgente(*opciones, ctx);
    if (!agente)
        return Salida::ArgumentosInvalidos;
    if (!opciones->tiene(u"--destino"_s) || opciones->valor(u"--destino"_s).isEmpty()) {
        ctx.err << u"Falta --destino"_s << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    const auto declaracion = declaracionLista(*db, *agente, ModoProcesoValor::ArmoDkt, ctx, salida);
    if (!declaracion)
        return salida;

    SystemDrives sistema;
    Drives &drives = ctx.drives ? *ctx.drives : sistema;
    MensajesConsola mensajes(ctx, opciones->tiene(u"--reemplazar"_s));
    QString destino = QDir::cleanPath(opciones->valor(u"--destino"_s));
    // A folder whose name is not UTF-8 cannot be named to Qt's file classes,
    // which the file work uses: it is opened by its bytes and reached through
    // its descriptor (/proc/self/fd/N leads into the folder itself).
    Descriptor carpeta;
    if (files::holdsForeignBytes(destino)) {
        carpeta.fd =
            ::open(files::nativeName(destino).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (carpeta.fd >= 0)
            destino = u"/proc/self/fd/"_s + QString::number(carpeta.fd);
    }
    switch (Grabar(*declaracion, drives, destino, mensajes).tipo) {
    case ResultadoGrabar::Tipo::Grabado:
        return Salida::Ok;
    case ResultadoGrabar::Tipo::Declinado:
        return Salida::DestinoConDatos;
    case ResultadoGrabar::Tipo::UnidadIlegible:
        return Salida::UnidadIlegible;
    case ResultadoGrabar::Tipo::Fallido:
        break;
    }
    return Salida::Falla;
}

int listar(const QStringList &args, Contexto &ctx) {
    const auto opciones = Opciones::leer(args, {u"--base"_s, u"--salida"_s}, {u"--csv"_s}, ctx);
    if (!opciones)
        return Salida::ArgumentosInvalidos;
    const bool csv = opciones->tiene(u"--csv"_s);
    if (opciones->tiene(u"--salida"_s) && !csv) {
        ctx.err << u"La opción --salida se usa con --csv"_s << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    if (opciones->tiene(u"--salida"_s) && opciones->valor(u"--salida"_s).isEmpty()) {
        ctx.err << u"Falta el valor de --salida"_s << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    int salida = Salida::Ok;
    const auto db = abrirBase(*opciones, ctx, salida);
    if (!db)
        return salida;
    if (csv) {
        // The columns the grid of the program shows, as the user left them.
        const QStringList columnas = columnasExplorador();
        if (!opciones->tiene(u"--salida"_s)) {
            writeAgentListCsv(*db, columnas, [&ctx](const QString &texto) { ctx.out << texto; });
            ctx.out.flush();
            return Salida::Ok;
        }
        const QString archivo = opciones->valor(u"--salida"_s);
        try {
            saveAgentListCsv(*db, columnas, archivo);
        } catch (const Error &e) {
            ctx.err << u"No se pudo escribir "_s << QDir::toNativeSeparators(archivo) << u": "_s
                    << e.description() << Qt::endl;
            return Salida::Falla;
        }
        return Salida::Ok;
    }
    // One pass over every agent; each line is written as it is read.
    namespace c = schema::contri;
    forEachAgentReadiness(*db, {c::nro_agente, c::razon_social, c::cuit},
                          [&ctx](const Record &contri, bool listo) {
                              ctx.out << sinControles(contri.text(c::nro_agente)) << u'\t'
                                      << sinControles(contri.text(c::razon_social)) << u'\t'
                                      << sinControles(contri.text(c::cuit)) << u'\t'
                                      << (listo ? u"listo"_s : u"incompleto"_s) << u'\n';
                          });
    ctx.out.flush();
    return Salida::Ok;
}

int verificar(const QStringList &args, Contexto &ctx) {
    const QString uso = u"Uso: ddjj verificar ARCHIVO"_s;
    const auto opciones = Opciones::leer(args, {}, {}, ctx, 1);
    if (!opciones || opciones->operandos().isEmpty()) {
        ctx.err << uso << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    const QString archivo = opciones->operandos().first();
    ddjj::Verificacion verificacion;
    try {
        verificacion = ddjj::verificarArchivo(archivo, ddjj::ProblemasListados);
    } catch (const Error &e) {
        // Missing, not a file, too large or unreadable: nothing was checked.
        ctx.err << e.description() << Qt::endl;
        return Salida::ArgumentosInvalidos;
    }
    for (const QString &problema : ddjj::enLineas(verificacion))
        ctx.out << problema << u'\n';
    ctx.out.flush();
    return verificacion.total == 0 ? Salida::Ok : Salida::ArchivoConProblemas;
}

void registrarComandosExportacion(Programa &programa) {
    programa.registerCommand(
        u"exportar"_s, u"exportar --agente NNNNNN --destino CARPETA [--base RUTA] [--reemplazar]"_s,
        exportar, u"graba CARPETA/DDJJ.TXT con la declaración del agente"_s);
    programa.registerCommand(u"listar"_s, u"listar [--base RUTA] [--csv [--salida ARCHIVO]]"_s,
                             listar,
                             u"una línea por agente: número, nombre, CUIT, listo o incompleto"_s);
    programa.registerCommand(u"verificar"_s, u"verificar ARCHIVO"_s, verificar,
                             u"lee un DDJJ.TXT como el organismo y escribe sus problemas"_s);
}

// --- The console ------------------------------------------------------------

SalidaConsola::SalidaConsola(int fd) : fd_(fd) {}

void SalidaConsola::abrir(QTextStream &stream) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    stream.setDevice(this);
    stream.setEncoding(QStringConverter::Utf16);
}

qint64 SalidaConsola::writeData(const char *data, qint64 size) {
    if (falla_ != 0)
        return -1;
    pendiente_.append(data, size);
    qsizetype unidades = pendiente_.size() / 2;
    QString texto(unidades, Qt::Uninitialized);
    std::memcpy(texto.data(), pendiente_.constData(), size_t(unidades) * 2);
    // A pair's first half waits for the second.
    if (unidades > 0 && texto.back().isHighSurrogate()) {
        texto.chop(1);
        --unidades;
    }
    pendiente_.remove(0, unidades * 2);
    const QByteArray bytes = texto.toUtf8(); // a lone U+DCxx becomes "?"
    for (qsizetype hecho = 0; hecho < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            falla_ = n < 0 ? errno : EIO;
            return -1;
        }
        hecho += n;
    }
    return size;
}

bool SalidaConsola::cerrar(QTextStream &stream) {
    stream.flush();
    if (::close(fd_) != 0 && falla_ == 0)
        falla_ = errno;
    if (falla_ == 0 && stream.status() != QTextStream::Ok)
        falla_ = EIO;
    return falla_ == 0;
}

Consola::Consola() : salida_(STDOUT_FILENO), errores_(STDERR_FILENO) {
    salida_.abrir(out);
    errores_.abrir(err);
}

int Consola::terminar(int codigo) {
    if (!salida_.cerrar(out)) {
        // A reader that went away (`ddjj listar | head -1`) needs no message.
        if (salida_.falla() != EPIPE)
            err << u"No se pudo escribir la salida estándar: "_s
                << files::describeErrno(salida_.falla()) << Qt::endl;
        codigo = Salida::Falla;
    }
    err.flush();
    return codigo;
}

QStringList argumentosDe(int argc, char *argv[]) {
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << files::nameFromNative(argv[i]);
    return argumentos;
}

} // namespace reten::cli
