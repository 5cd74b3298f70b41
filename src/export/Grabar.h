#pragma once

#include "store/Declaration.h"

namespace reten {

class Drives;
class Messages;

// Texts of the export run.
namespace GrabarTexto {
inline const QString Pregunta = QStringLiteral(
    "   La unidad seleccionada contiene datos!\n\r Desea continuar con el proceso de grabación ?");
inline const QString TituloPregunta = QStringLiteral("ATENCION!!!");
inline const QString Exito = QStringLiteral("El Proceso se realizó con éxito.-");
inline const QString TituloExito = QStringLiteral("Carga de Archivo TXT.-");
inline const QString TituloUnidadVacia = QStringLiteral("ATENCION!!!");
inline const QString TituloFalla = QStringLiteral("ATENCION.-");
} // namespace GrabarTexto

// How one run ended.
struct ResultadoGrabar {
    enum class Tipo {
        Grabado,        // the file was written and verified
        Declinado,      // the folder held data and the user did not confirm
        UnidadIlegible, // failure 52: the folder could not be read
        Fallido,        // any other failure; no DDJJ.TXT was left
    };
    Tipo tipo = Tipo::Fallido;
    int numeroError = 0;
    QString descripcion;

    bool grabado() const { return tipo == Tipo::Grabado; }
};

// The export run: looks at the folder (asking before writing over data),
// writes DDJJ.TXT there and reports the outcome through `messages`.
ResultadoGrabar Grabar(const Declaration &declaration, Drives &drives, const QString &folder,
                       Messages &messages);

} // namespace reten
