#include "Grabar.h"

#include "DdjjLayout.h"

#include "platform/Drives.h"
#include "platform/Messages.h"
#include "core/Error.h"

using namespace Qt::StringLiterals;

namespace reten {

ResultadoGrabar Grabar(const Declaration &declaration, Drives &drives, const QString &folder,
                       Messages &messages) {
    using Tipo = ResultadoGrabar::Tipo;
    ResultadoGrabar resultado;
    bool archivoAbierto = false;
    try {
        if (drives.holdsAnything(folder) &&
            !messages.ask(GrabarTexto::Pregunta, GrabarTexto::TituloPregunta,
                          MessageIcon::Exclamation)) {
            resultado.tipo = Tipo::Declinado;
            return resultado;
        }
        // From here on the user's file is being replaced: a failure leaves none.
        archivoAbierto = true;
        const QByteArray bytes = ddjj::fileBytes(declaration);
        drives.writeFile(folder, ddjj::fileName, bytes);
        archivoAbierto = false;
        messages.inform(GrabarTexto::Exito, GrabarTexto::TituloExito, MessageIcon::Exclamation);
        resultado.tipo = Tipo::Grabado;
        return resultado;
    } catch (const Error &e) {
        resultado.numeroError = e.number();
        resultado.descripcion = e.description();
    } catch (const std::exception &e) {
        resultado.numeroError = DriveError::PathFileAccess;
        resultado.descripcion = QString::fromLocal8Bit(e.what());
    }

    if (resultado.numeroError == DriveError::DriveNotReady && !archivoAbierto) {
        resultado.tipo = Tipo::UnidadIlegible;
        messages.inform(u"Error N°:"_s + QString::number(resultado.numeroError) +
                            u" - Descripción: Diskettera vacía.-"_s,
                        GrabarTexto::TituloUnidadVacia, MessageIcon::Exclamation);
        return resultado;
    }
    if (archivoAbierto)
        drives.removeFile(folder, ddjj::fileName);
    resultado.tipo = Tipo::Fallido;
    messages.inform(u"Error N°: "_s + QString::number(resultado.numeroError) +
                        u" - Descripción: "_s + resultado.descripcion + u".-"_s,
                    GrabarTexto::TituloFalla, MessageIcon::Exclamation);
    return resultado;
}

} // namespace reten
