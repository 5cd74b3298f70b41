#pragma once

#include <QStringList>
#include <QTextStream>

namespace reten {

// Exit codes of the ddjj program.
namespace SalidaDdjj {
inline constexpr int Exito = 0;
inline constexpr int ArgumentosInvalidos = 2; // also an unknown agent
inline constexpr int DatosIncompletos = 3;
inline constexpr int Fallo = 6;
} // namespace SalidaDdjj

// `ddjj imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]`: writes the
// agent's declaration, the three documents in order, as the pages of one
// PDF on legal paper, after the readiness check. `args` are the arguments
// after "imprimir". Needs a QGuiApplication. The database defaults to
// RETEN.MDB in `carpetaPrograma` (the application directory when empty).
int ddjjImprimir(const QStringList &args, QTextStream &out, QTextStream &err,
                 const QString &carpetaPrograma = QString());

} // namespace reten
