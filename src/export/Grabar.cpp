#include "Grabar.h"

#include "DdjjLayout.h"
#include "VerificarArchivo.h"

#include "core/Error.h"
#include "platform/Drives.h"
#include "platform/Messages.h"

using namespace Qt::StringLiterals;

namespace reten {

ResultadoGrabar Grabar(const Declaration &declaration, Drives &drives, const QString &folder,
                       Messages &messages) {
    using Tipo = ResultadoGrabar::Tipo;
    ResultadoGrabar resultado;
    try {
        // The declaration check and the whole file first: a value that cannot
        // be written touches nothing.
        checkDeclaration(declaration);
        const QByteArray bytes = ddjj::fileBytes(declaration);
        // The file is read as the agency's reader will read it before anything
        // is written; the read-back of the write then proves the medium holds
        // exactly these bytes.
        if (const auto problemas = ddjj::verificarArchivo(bytes); !problemas.isEmpty())
            throw Error(ErrorNumber::InvalidValue,
                        u"El archivo DDJJ.TXT no pasaría la verificación: "_s +
                            problemas.first().enUnaLinea() +
                            (problemas.size() > 1
                                 ? u" (y "_s + QString::number(problemas.size() - 1) + u" más)"_s
                                 : QString()));
        // What an interrupted run left in the folder is not the user's data.
        drives.removeAbandoned(folder, ddjj::fileStart);
        if (drives.holdsAnything(folder) &&
            !messages.ask(GrabarTexto::Pregunta, GrabarTexto::TituloPregunta,
                          MessageIcon::Exclamation)) {
            resultado.tipo = Tipo::Declinado;
            return resultado;
        }
        drives.writeFile(folder, ddjj::fileName, bytes);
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

    // Failure 52 comes before anything on the medium is touched.
    if (resultado.numeroError == DriveError::DriveNotReady) {
        resultado.tipo = Tipo::UnidadIlegible;
        messages.inform(u"Error N°:"_s + QString::number(resultado.numeroError) +
                            u" - Descripción: Diskettera vacía.-"_s,
                        GrabarTexto::TituloUnidadVacia, MessageIcon::Exclamation);
        return resultado;
    }
    // A failed write leaves no new file: a DDJJ.TXT there is the old one.
    const bool queda = drives.holdsFile(folder, ddjj::fileName);
    resultado.tipo = Tipo::Fallido;
    messages.inform(u"Error N°: "_s + QString::number(resultado.numeroError) +
                        u" - Descripción: "_s + resultado.descripcion + u".-\n"_s +
                        (queda ? GrabarTexto::SeConservaAnterior : GrabarTexto::NingunArchivo),
                    GrabarTexto::TituloFalla, MessageIcon::Exclamation);
    return resultado;
}

} // namespace reten
