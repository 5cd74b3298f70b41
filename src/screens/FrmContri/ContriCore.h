#pragma once

#include "platform/Messages.h"
#include "store/Declaration.h"

#include <QString>
#include <QVector>
#include <optional>

namespace reten::frmcontri {

// Gross-income registration chosen with the option group.
enum class Regimen { Ninguno, CM, IBL, Exento };

// What the main-data screen holds, as its fields give it.
struct DatosAgente {
    QString tipoDdjj = QStringLiteral("Original"); // list text
    QString razonSocial;                           // as typed
    QString nroAgente;                             // the mask's value: typed digits
    QString exento = QStringLiteral("NO");         // "NO" or "SI"
    QString norma;                                 // as typed
    QString tipoCont = QStringLiteral("Sociedad"); // list text
    Regimen regimen = Regimen::Ninguno;
    QString ingresosBrutos;                                 // the mask's value
    QString ingresosBrutosMostrado;                         // the mask's display text
    QString cuit;                                           // the mask's value
    QString cuitMostrado = QStringLiteral("__-________-_"); // the mask's display text
};

// The values as loaded, against which the duplicate tests compare.
struct Viejos {
    QString numero; // NumeroViejo
    QString ib;     // IBViejo
    QString cuit;   // CuitViejo
};

// An agent read for modification.
struct AgenteCargado {
    DatosAgente datos;
    Viejos viejos;
};

// Reads the agent with that number; nullopt when there is none. A stored
// imp of one blank (saved with EXENTO chosen) loads as EXENTO; a null or
// empty imp chooses no option. Throws Error on a database failure.
std::optional<AgenteCargado> cargarAgente(Database &db, const QString &nroAgente);
// The same decoding of a row already read.
AgenteCargado decodificarAgente(const Record &row);

// Gross-income mask for a regime ("999-999999-9" for C.M., otherwise
// "9999999-99").
QString mascaraIngresosBrutos(Regimen regimen);

// The field a failed check sends the focus to.
enum class Campo { Ninguno, Nombre, NroAgente, Norma, IngresosBrutos, Cuit };

struct Falla {
    Message aviso;
    Campo campo = Campo::Ninguno;
    bool seleccionar = true; // select the whole text, not only give the focus

    friend bool operator==(const Falla &, const Falla &) = default;
};

// The lists of the screen as (shown, stored) pairs. A stored value that is
// none of them shows the last item.
using ListaValores = QVector<std::pair<QString, QString>>;
const ListaValores &listaTipoDdjj();    // Original / Rectificativa
const ListaValores &listaExento();      // NO / SI
const ListaValores &listaTipoContrib(); // Sociedad / Individual
QString mostradoEnLista(const ListaValores &lista, const QString &guardado);

// The screen's caption, also the title of some of its messages.
inline const QString tituloPantalla = QStringLiteral("Datos del Agente");

// The three message forms of the screen.
Message MensajeError(const QString &NombreCampo);
Message MensajeErrorNro(const QString &NombreCampo);
Message MensajeErrorExistente(const QString &Existente);

// The eleven checks of the main data, in order; the first failure or
// nullopt. Duplicates are looked up with the typed values as parameters.
// Throws Error on a database failure.
std::optional<Falla> ControlarCarga(Database &db, const DatosAgente &datos, const Viejos &viejos);

// Each duplicate test: whether another contri row holds the value.
bool existeNroAgente(Database &db, const QString &nroAgente);
bool existeIngresosBrutos(Database &db, const QString &nroIbCm);
bool existeCuit(Database &db, const QString &cuit);

// The stored values of the mapping, in write order.
struct ValoresContri {
    QString tipoddjj, razon_social, nro_agente, exento, norma, imp, nro_ib_cm, tipo_cont, cuit;
};
ValoresContri valoresAGrabar(const DatosAgente &datos);

// Writes the agent's row in one transaction: a new row when `agenteActual`
// is empty, otherwise the row of `agenteActual`. A change of the agent's
// type empties fields 28 to 43; a change of the agent number is carried to
// the agent's rows in rubroII, rubroIII, rubroIV and anexo1. Throws Error
// on failure, with nothing written.
void GraboContri(Database &db, const DatosAgente &datos, const QString &agenteActual);

} // namespace reten::frmcontri
