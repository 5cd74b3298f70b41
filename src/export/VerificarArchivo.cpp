#include "VerificarArchivo.h"

#include "core/Error.h"
#include "declaration/Fields.h"
#include "declaration/RecordLayouts.h"
#include "files/OwnFiles.h"
#include "validation/CheckDigits.h"
#include "validation/NumericPatterns.h"
#include "validation/Windows1252.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <climits>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten::ddjj {

namespace {

// The file's sections in their order (declaration/RecordLayouts.h), each
// with its tag's bytes as it stands in the file.
struct Seccion {
    QString etiqueta;
    QVector<const RecordLayout *> registros;
    QByteArray bytes = etiqueta.toLatin1();
};

const std::array<Seccion, FileSectionCount> &secciones() {
    static const std::array<Seccion, FileSectionCount> lista = [] {
        std::array<Seccion, FileSectionCount> fromLayouts;
        for (int i = 0; i < FileSectionCount; ++i)
            fromLayouts[i] = {fileSections()[i].tag, fileSections()[i].records};
        return fromLayouts;
    }();
    return lista;
}

constexpr int Contri = 0;
constexpr int Ninguna = -1;     // before the first tag
constexpr int Desconocida = -2; // after a tag the reader does not know

int seccionDeEtiqueta(QByteArrayView linea) {
    const auto &lista = secciones();
    for (int i = 0; i < int(lista.size()); ++i)
        if (linea == lista[i].bytes)
            return i;
    return Ninguna;
}

// Short, capitals and digits, starting with a capital: what a tag looks
// like. Every record is far longer.
bool pareceEtiqueta(QByteArrayView linea) {
    if (linea.isEmpty() || linea.size() > 12 || linea[0] < 'A' || linea[0] > 'Z')
        return false;
    return std::all_of(linea.begin(), linea.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool soloDigitos(QByteArrayView texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool enBlanco(QByteArrayView texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c == ' '; });
}

int numero(QByteArrayView digitos) { return digitos.toByteArray().toInt(); }

QString hex(unsigned char byte) {
    return u"0x"_s + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

QString entreComillas(QByteArrayView texto) { return u'"' + fromWindows1252(texto) + u'"'; }

bool byteSinCaracter(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool esControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Where the first byte the reader would not take is, -1 when there is
// none: a file's good bytes cost a comparison each.
qsizetype byteNoValido(QByteArrayView linea) {
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const auto byte = static_cast<unsigned char>(linea[i]);
        if (esControl(byte) || byteSinCaracter(byte))
            return i;
    }
    return -1;
}

// What is wrong with the byte at `i`, which byteNoValido found.
QString byteNoValidoEn(QByteArrayView linea, qsizetype i) {
    const auto byte = static_cast<unsigned char>(linea[i]);
    const QString donde = u"posición "_s + QString::number(i + 1) + u": "_s;
    if (esControl(byte))
        return donde + u"carácter de control "_s + hex(byte);
    return donde + u"el byte "_s + hex(byte) + u" no es un carácter de Windows-1252"_s;
}

// Whether one field of a record of the right length has the form its rule
// asks for.
bool campoValido(QByteArrayView valor, const FieldLayout &campo, const RecordLayout &registro) {
    const bool digitos = soloDigitos(valor);
    switch (campo.rule) {
    case Rule::K:
        return digitos && DigitoAgente(QString::fromLatin1(valor)) == valor.back() - '0';
    case Rule::D: // ddmmaaaa
        return enBlanco(valor) ||
               (digitos &&
                QDate(numero(valor.sliced(4)), numero(valor.sliced(2, 2)), numero(valor.first(2)))
                    .isValid());
    case Rule::M: // ddmm, in any year that has a 29th of February
        return enBlanco(valor) ||
               (digitos && QDate(2000, numero(valor.sliced(2)), numero(valor.first(2))).isValid());
    case Rule::C:
    case Rule::Y:
    case Rule::A:
        return digitos;
    case Rule::T:
        if (&registro == &agentSecondLine() && campo.ordinal == schema::contri::cuit)
            return digitos &&
                   DigitoCuit(QString::fromLatin1(valor.first(10))) == valor.back() - '0';
        return true;
    }
    return true;
}

// What is wrong with a field campoValido refused.
QString campoNoValido(QByteArrayView valor, const FieldLayout &campo, const RecordLayout &registro,
                      qsizetype posicion) {
    const QString enPosicion = registro.fieldNames->value(campo.ordinal) + u" (posición "_s +
                               QString::number(posicion) + u") "_s + entreComillas(valor);
    const bool digitos = soloDigitos(valor);
    switch (campo.rule) {
    case Rule::K:
        return enPosicion + (digitos ? u": dígito verificador erróneo"_s
                                     : u" no es un número de agente de 6 dígitos"_s);
    case Rule::D:
        return enPosicion + u" no es una fecha ddmmaaaa"_s;
    case Rule::M:
        return enPosicion + u" no es un día y mes ddmm"_s;
    case Rule::C:
        return enPosicion + u" no es una cuota de 3 dígitos"_s;
    case Rule::Y:
        return enPosicion + u" no es un año de 4 dígitos"_s;
    case Rule::A:
        return enPosicion + u" no es un importe de 15 dígitos"_s;
    case Rule::T: // the CUIT
        return enPosicion +
               (digitos ? u": dígito verificador erróneo"_s : u" no es un CUIT de 11 dígitos"_s);
    }
    return enPosicion;
}

// The problems found, the first `limite` of them in line order (those at the
// end of the file last), and how many there are in all. A problem that would
// not be listed is only counted: its text is never built.
class ListaDeProblemas {
  public:
    explicit ListaDeProblemas(qsizetype limite) : limite_(limite) {}

    template <class Texto> void anotar(int linea, Texto &&texto) {
        ++total_;
        if (limite_ <= 0)
            return;
        const int orden = clave(linea);
        // Problems of a section are found when it closes: put them in line
        // order, after those of the same line already listed.
        if (lista_.size() >= limite_ && orden >= clave(lista_.back().linea))
            return;
        const auto donde =
            std::upper_bound(lista_.begin(), lista_.end(), orden,
                             [](int o, const Problema &p) { return o < clave(p.linea); });
        lista_.insert(donde, Problema{linea, QString(texto())});
        if (lista_.size() > limite_)
            lista_.removeLast();
    }

    Verificacion resultado() const { return {lista_, total_}; }

  private:
    static int clave(int linea) { return linea == 0 ? INT_MAX : linea; }

    qsizetype limite_;
    QVector<Problema> lista_;
    qint64 total_ = 0;
};

// The reader's walk through the lines: which section it is in, which tag it
// expects next, and what it found so far.
class Lector {
  public:
    explicit Lector(qsizetype limite) : problemas_(limite) {}

    void linea(int numeroLinea, QByteArrayView texto) {
        numero_ = numeroLinea;
        if (const int seccion = seccionDeEtiqueta(texto); seccion != Ninguna)
            etiqueta(seccion);
        else if (pareceEtiqueta(texto)) {
            anotar([&] { return u"etiqueta desconocida "_s + entreComillas(texto); });
            cerrarSeccion();
            actual_ = Desconocida;
        } else
            registro(texto);
    }

    void fin(bool vacio) {
        numero_ = 0;
        if (vacio) {
            anotar([] { return u"el archivo está vacío"_s; });
            return;
        }
        cerrarSeccion();
        for (int s = siguiente_; s < int(secciones().size()); ++s)
            anotar([s] { return u"falta la etiqueta "_s + secciones()[s].etiqueta; });
    }

    template <class Texto> void anotar(Texto &&texto) {
        problemas_.anotar(numero_, std::forward<Texto>(texto));
    }
    template <class Texto> void anotarEn(int linea, Texto &&texto) {
        problemas_.anotar(linea, std::forward<Texto>(texto));
    }

    Verificacion resultado() const { return problemas_.resultado(); }

  private:
    void etiqueta(int seccion) {
        const QString &nombre = secciones()[seccion].etiqueta;
        if (seccion < siguiente_)
            anotar([&] { return u"etiqueta "_s + nombre + u" repetida"_s; });
        for (int s = siguiente_; s < seccion; ++s)
            anotar([&] {
                return u"falta la etiqueta "_s + secciones()[s].etiqueta + u" antes de "_s + nombre;
            });
        cerrarSeccion();
        vistas_[seccion] = true;
        actual_ = seccion;
        lineaEtiqueta_ = numero_;
        registros_ = 0;
        siguiente_ = std::max(siguiente_, seccion + 1);
    }

    void cerrarSeccion() {
        if (actual_ < 0)
            return;
        const Seccion &s = secciones()[actual_];
        if (actual_ == Contri && registros_ < 2)
            anotarEn(lineaEtiqueta_, [&] {
                return u"la sección CONTRI tiene "_s + QString::number(registros_) +
                       u" de sus 2 registros"_s;
            });
        else if (registros_ == 0)
            anotarEn(lineaEtiqueta_,
                     [&] { return u"la sección "_s + s.etiqueta + u" no tiene registros"_s; });
    }

    void registro(QByteArrayView texto) {
        const int orden = registros_++;
        if (actual_ == Desconocida)
            return;
        if (actual_ == Ninguna) {
            anotar([] { return u"registro antes de la etiqueta CONTRI"_s; });
            return;
        }
        const Seccion &seccion = secciones()[actual_];
        const RecordLayout *esperado = actual_ == Contri
                                           ? (orden < 2 ? seccion.registros[orden] : nullptr)
                                           : seccion.registros.first();
        if (esperado && texto.size() == esperado->length()) {
            campos(texto, *esperado);
            return;
        }
        // A record of another section's length: that section's tag is missing
        // or the record is out of place.
        for (int s = 0; s < int(secciones().size()); ++s) {
            if (s == actual_)
                continue;
            for (const RecordLayout *otro : secciones()[s].registros)
                if (texto.size() == otro->length()) {
                    anotar([&] {
                        const QString &suya = secciones()[s].etiqueta;
                        return u"registro de "_s + suya +
                               (vistas_[s] ? u" dentro de la sección "_s + seccion.etiqueta
                                           : u" sin la etiqueta "_s + suya);
                    });
                    return;
                }
        }
        if (esperado)
            anotar([&] {
                return u"largo "_s + QString::number(texto.size()) + u", se esperaban "_s +
                       QString::number(esperado->length());
            });
        else
            anotar([] { return u"la sección CONTRI lleva 2 registros; este sobra"_s; });
    }

    void campos(QByteArrayView texto, const RecordLayout &registro) {
        qsizetype desde = 0;
        for (const FieldLayout &campo : registro.fields) {
            const QByteArrayView valor = texto.sliced(desde, campo.width);
            if (!campoValido(valor, campo, registro))
                anotar([&] { return campoNoValido(valor, campo, registro, desde + 1); });
            desde += campo.width;
        }
    }

    ListaDeProblemas problemas_;
    std::array<bool, FileSectionCount> vistas_{};
    int numero_ = 0;
    int actual_ = Ninguna;
    int siguiente_ = 0;
    int lineaEtiqueta_ = 0;
    int registros_ = 0;
};

// The file cut into lines as its bytes arrive: each line goes to the reader
// with what is wrong with its end and its bytes. Only the line being
// assembled is kept.
class LineSplitter {
  public:
    explicit LineSplitter(qsizetype listados) : lector_(listados) {}

    void agregar(QByteArrayView datos) {
        vacio_ = vacio_ && datos.isEmpty();
        while (!datos.isEmpty()) {
            const qsizetype lf = datos.indexOf('\n');
            if (lf < 0) {
                resto_.append(datos);
                return;
            }
            if (resto_.isEmpty()) {
                linea(datos.first(lf), true);
            } else {
                resto_.append(datos.first(lf));
                linea(resto_, true);
                resto_.clear();
            }
            datos = datos.sliced(lf + 1);
        }
    }

    Verificacion terminar() {
        if (!resto_.isEmpty())
            linea(resto_, false);
        resto_.clear();
        lector_.fin(vacio_);
        return lector_.resultado();
    }

  private:
    // One line, without its line feed.
    void linea(QByteArrayView texto, bool conLf) {
        ++numero_;
        if (!conLf)
            lector_.anotarEn(numero_, [] { return u"falta el fin de línea CR LF"_s; });
        else if (!texto.isEmpty() && texto.back() == '\r')
            texto.chop(1);
        else
            lector_.anotarEn(numero_, [] { return u"el fin de línea es LF sin CR"_s; });
        if (const qsizetype i = byteNoValido(texto); i >= 0)
            lector_.anotarEn(numero_, [&] { return byteNoValidoEn(texto, i); });
        lector_.linea(numero_, texto);
    }

    Lector lector_;
    QByteArray resto_;
    int numero_ = 0;
    bool vacio_ = true;
};

} // namespace

QString Problema::enUnaLinea() const {
    return (linea > 0 ? u"línea "_s + QString::number(linea) : u"fin del archivo"_s) + u": "_s +
           texto;
}

QVector<Problema> verificarArchivo(const QByteArray &bytes) {
    LineSplitter lineas(std::numeric_limits<qsizetype>::max());
    lineas.agregar(bytes);
    return lineas.terminar().problemas;
}

namespace {

[[noreturn]] void noSePuedeLeer(const QString &path, const QString &causa) {
    throw Error(DriveError::PathFileAccess, u"No se puede leer el archivo "_s +
                                                QDir::toNativeSeparators(path) + u": "_s + causa);
}

[[noreturn]] void noSePuedeLeerErrno(const QString &path, int err) {
    QString causa = files::describeErrno(err);
    causa[0] = causa[0].toLower();
    noSePuedeLeer(path, causa);
}

[[noreturn]] void demasiadoGrande(const QString &path) {
    throw Error(DriveError::PathFileAccess,
                u"No se verifica el archivo "_s + QDir::toNativeSeparators(path) +
                    u": mide más de "_s + QString::number(TamanoMaximo / (1024 * 1024)) +
                    u" MB y un DDJJ.TXT nunca es tan grande"_s);
}

// What a file that is not a regular one is, after "es ".
QString clase(mode_t modo) {
    if (S_ISDIR(modo))
        return u"una carpeta"_s;
    if (S_ISFIFO(modo))
        return u"una tubería con nombre (FIFO)"_s;
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return u"un dispositivo"_s;
    if (S_ISSOCK(modo))
        return u"un socket"_s;
    return u"un archivo especial"_s;
}

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

Verificacion verificarArchivo(const QString &path, qsizetype listados) {
    // Never waiting for a FIFO's writer, never becoming a terminal's reader.
    Descriptor archivo{
        ::open(files::nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (archivo.fd < 0)
        noSePuedeLeerErrno(path, errno);
    struct stat st;
    if (::fstat(archivo.fd, &st) != 0)
        noSePuedeLeerErrno(path, errno);
    if (!S_ISREG(st.st_mode))
        noSePuedeLeer(path, u"es "_s + clase(st.st_mode) + u", no un archivo"_s);
    if (st.st_size > TamanoMaximo)
        demasiadoGrande(path);

    LineSplitter lineas(listados);
    char bloque[64 * 1024];
    qint64 leidos = 0;
    for (;;) {
        const ssize_t n = ::read(archivo.fd, bloque, sizeof bloque);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            noSePuedeLeerErrno(path, errno);
        if (n == 0)
            break;
        leidos += n;
        if (leidos > TamanoMaximo) // it grew while it was read
            demasiadoGrande(path);
        lineas.agregar(QByteArrayView(bloque, n));
    }
    return lineas.terminar();
}

QStringList enLineas(const QVector<Problema> &problemas) {
    QStringList lineas;
    lineas.reserve(problemas.size());
    for (const Problema &p : problemas)
        lineas.append(p.enUnaLinea());
    return lineas;
}

QStringList enLineas(const Verificacion &verificacion) {
    QStringList lineas = enLineas(verificacion.problemas);
    if (const qint64 resto = verificacion.noListados(); resto > 0)
        lineas.append(u"… y "_s + conPuntosDeMiles(resto) +
                      (resto == 1 ? u" problema más"_s : u" problemas más"_s));
    return lineas;
}

} // namespace reten::ddjj
