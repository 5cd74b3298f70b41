#pragma once

#include "core/Message.h"
#include "store/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace reten {

// One row of the street nomenclator of CAPITAL FEDERAL (NOMCAL): a stretch
// of a street with its postal code and door numbers. A stretch without a
// postal code has an empty one; a street without door numbering has the
// range 0 to 0.
struct Calle {
    QString codigo;       // CODCAL_NOM, as text
    QString nombre;       // LEYCAL_NOM
    QString codigoPostal; // CODPOS_NOM; empty when the table has none
    qint64 desde = 0;     // DESDE_NOM, lowest door number
    qint64 hasta = 0;     // HASTA_NOM, highest door number

    friend bool operator==(const Calle &, const Calle &) = default;
};

namespace nomen {

// The columns of the lookup's rows, in the order of its grid.
enum Columna { Codigo, CodigoPostal, Nombre, Desde, Hasta };
// The NOMCAL columns in that order.
QStringList columnas();
// The grid's captions, in that order.
QStringList titulos();

Calle calleDeFila(const Row &fila);

inline const QString tituloPantalla = QStringLiteral("Búsqueda de Calles");
inline const QString tituloMensajes = QStringLiteral("Busqueda de calle.-");

// "Nombre de Calle  " + the text in upper case + "  inexistente.-".
Message calleInexistente(const QString &texto);
// The apostrophe in a place where no street name has one.
Message apostrofeProhibido();

// The name pattern ArmaNomCal builds from the search text: the text without
// blanks at either end, where an apostrophe in the second place stands for
// any one character. An apostrophe anywhere else makes the pattern empty
// (it matches every street) and `prohibido` true.
struct PatronNombre {
    QString texto;
    bool comodin = false; // the second character matches any character
    bool prohibido = false;

    bool vacio() const { return texto.isEmpty(); }
    // Whether `nombre` begins with the pattern, letters in any case.
    bool coincide(const QString &nombre) const;
};
PatronNombre ArmaNomCal(const QString &texto);

// The street names of the rows in grid order, kept sorted in their folded
// form (ReferenceTable::folded) with each row's position, so that the first
// row that begins with a pattern is found by a binary search over the names
// and a look at the names that share its first letters, not by a scan.
class IndiceDeNombres {
  public:
    explicit IndiceDeNombres(const QStringList &nombres = {});
    // Position in grid order of the first row whose name begins with
    // `patron` (an empty pattern: the first row); -1 when there is none.
    int primero(const PatronNombre &patron) const;

  private:
    struct Entrada {
        QString clave;
        int posicion;
    };
    int primeroConPrefijo(const QString &prefijo, const QString &resto, bool comodin) const;

    QVector<Entrada> entradas_;
};

// The street codes of the rows in grid order, by value: the first row with
// a code.
class IndiceDeCodigos {
  public:
    explicit IndiceDeCodigos(const QStringList &codigos = {});
    // Position of the first row whose code equals the number `texto` (blanks
    // at either end allowed); -1 when the text is not a whole number or no
    // row has it.
    int primero(const QString &texto) const;

  private:
    QHash<qint64, int> primeros_;
};

} // namespace nomen
} // namespace reten
