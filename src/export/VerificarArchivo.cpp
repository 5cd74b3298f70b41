#include "VerificarArchivo.h"

#include "core/Error.h"
#include "declaration/Fields.h"
#include "declaration/RecordLayouts.h"
#include "platform/Drives.h"
#include "validation/CheckDigits.h"
#include "validation/Windows1252.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <climits>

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

// The first byte the reader would not take, if any. The text is built only
// for a byte at fault: a file's good bytes cost a comparison each.
std::optional<QString> byteNoValido(QByteArrayView linea) {
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const auto byte = static_cast<unsigned char>(linea[i]);
        const bool control = byte < 0x20 || byte == 0x7F;
        if (!control && !byteSinCaracter(byte))
            continue;
        const QString donde = u"posición "_s + QString::number(i + 1) + u": "_s;
        if (control)
            return donde + u"carácter de control "_s + hex(byte);
        return donde + u"el byte "_s + hex(byte) + u" no es un carácter de Windows-1252"_s;
    }
    return std::nullopt;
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

// The reader's walk through the lines: which section it is in, which tag it
// expects next, and what it found so far.
class Lector {
  public:
    void linea(int numeroLinea, QByteArrayView texto) {
        numero_ = numeroLinea;
        if (const int seccion = seccionDeEtiqueta(texto); seccion != Ninguna)
            etiqueta(seccion);
        else if (pareceEtiqueta(texto)) {
            anotar(u"etiqueta desconocida "_s + entreComillas(texto));
            cerrarSeccion();
            actual_ = Desconocida;
        } else
            registro(texto);
    }

    void fin(bool vacio) {
        numero_ = 0;
        if (vacio) {
            anotar(u"el archivo está vacío"_s);
            return;
        }
        cerrarSeccion();
        for (int s = siguiente_; s < int(secciones().size()); ++s)
            anotar(u"falta la etiqueta "_s + secciones()[s].etiqueta);
    }

    void anotar(const QString &texto) { problemas_.append({numero_, texto}); }
    void anotarEn(int linea, const QString &texto) { problemas_.append({linea, texto}); }

    QVector<Problema> problemas() {
        // Problems of a section are found when it closes: put them in line order.
        std::stable_sort(
            problemas_.begin(), problemas_.end(), [](const Problema &a, const Problema &b) {
                return (a.linea == 0 ? INT_MAX : a.linea) < (b.linea == 0 ? INT_MAX : b.linea);
            });
        return problemas_;
    }

  private:
    void etiqueta(int seccion) {
        const QString &nombre = secciones()[seccion].etiqueta;
        if (seccion < siguiente_)
            anotar(u"etiqueta "_s + nombre + u" repetida"_s);
        for (int s = siguiente_; s < seccion; ++s)
            anotar(u"falta la etiqueta "_s + secciones()[s].etiqueta + u" antes de "_s + nombre);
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
            anotarEn(lineaEtiqueta_, u"la sección CONTRI tiene "_s + QString::number(registros_) +
                                         u" de sus 2 registros"_s);
        else if (registros_ == 0)
            anotarEn(lineaEtiqueta_, u"la sección "_s + s.etiqueta + u" no tiene registros"_s);
    }

    void registro(QByteArrayView texto) {
        const int orden = registros_++;
        if (actual_ == Desconocida)
            return;
        if (actual_ == Ninguna) {
            anotar(u"registro antes de la etiqueta CONTRI"_s);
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
                    const QString &suya = secciones()[s].etiqueta;
                    anotar(u"registro de "_s + suya +
                           (vistas_[s] ? u" dentro de la sección "_s + seccion.etiqueta
                                       : u" sin la etiqueta "_s + suya));
                    return;
                }
        }
        if (esperado)
            anotar(u"largo "_s + QString::number(texto.size()) + u", se esperaban "_s +
                   QString::number(esperado->length()));
        else
            anotar(u"la sección CONTRI lleva 2 registros; este sobra"_s);
    }

    void campos(QByteArrayView texto, const RecordLayout &registro) {
        qsizetype desde = 0;
        for (const FieldLayout &campo : registro.fields) {
            const QByteArrayView valor = texto.sliced(desde, campo.width);
            if (!campoValido(valor, campo, registro))
                anotar(campoNoValido(valor, campo, registro, desde + 1));
            desde += campo.width;
        }
    }

    QVector<Problema> problemas_;
    std::array<bool, FileSectionCount> vistas_{};
    int numero_ = 0;
    int actual_ = Ninguna;
    int siguiente_ = 0;
    int lineaEtiqueta_ = 0;
    int registros_ = 0;
};

} // namespace

QString Problema::enUnaLinea() const {
    return (linea > 0 ? u"línea "_s + QString::number(linea) : u"fin del archivo"_s) + u": "_s +
           texto;
}

QVector<Problema> verificarArchivo(const QByteArray &bytes) {
    Lector lector;
    int numero = 0;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        ++numero;
        const qsizetype lf = bytes.indexOf('\n', inicio);
        qsizetype fin = lf < 0 ? bytes.size() : lf;
        if (lf < 0)
            lector.anotarEn(numero, u"falta el fin de línea CR LF"_s);
        else if (fin > inicio && bytes[fin - 1] == '\r')
            --fin;
        else
            lector.anotarEn(numero, u"el fin de línea es LF sin CR"_s);
        const QByteArrayView linea = QByteArrayView(bytes).sliced(inicio, fin - inicio);
        if (const auto falla = byteNoValido(linea))
            lector.anotarEn(numero, *falla);
        lector.linea(numero, linea);
        inicio = lf < 0 ? bytes.size() : lf + 1;
    }
    lector.fin(bytes.isEmpty());
    return lector.problemas();
}

QVector<Problema> verificarArchivo(const QString &path) {
    QFile archivo(path);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(DriveError::PathFileAccess, u"No se puede leer el archivo "_s +
                                                    QDir::toNativeSeparators(path) + u": "_s +
                                                    archivo.errorString());
    return verificarArchivo(archivo.readAll());
}

QStringList enLineas(const QVector<Problema> &problemas) {
    QStringList lineas;
    lineas.reserve(problemas.size());
    for (const Problema &p : problemas)
        lineas.append(p.enUnaLinea());
    return lineas;
}

} // namespace reten::ddjj
