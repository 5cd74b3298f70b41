#include "Grabar.h"

#include "DdjjLayout.h"
#include "VerificarArchivo.h"

#include "core/Error.h"
#include "platform/Drives.h"
#include "platform/Messages.h"

using namespace Qt::StringLiterals;

namespace reten {

ExportOutcome Grabar(const Declaration &declaration, Drives &drives, const QString &folder,
                     Messages &messages) {
    using Kind = ExportOutcome::Kind;
    ExportOutcome result;
    try {
        // The declaration check and the whole file first: a value that cannot
        // be written touches nothing.
        checkDeclaration(declaration);
        const QByteArray bytes = ddjj::fileBytes(declaration);
        // The file is read as the agency's reader will read it before anything
        // is written; the read-back of the write then proves the medium holds
        // exactly these bytes.
        if (const auto problems = ddjj::checkFile(bytes); !problems.isEmpty())
            throw Error(ErrorNumber::InvalidValue,
                        u"El archivo DDJJ.TXT no pasaría la verificación: "_s +
                            problems.first().asLine() +
                            (problems.size() > 1
                                 ? u" (y "_s + QString::number(problems.size() - 1) + u" más)"_s
                                 : QString()));
        // What an interrupted run left in the folder is not the user's data.
        drives.removeAbandoned(folder, ddjj::fileStart);
        if (drives.holdsAnything(folder) &&
            !messages.ask(grabarTexts::Question, grabarTexts::QuestionTitle,
                          MessageIcon::Exclamation)) {
            result.kind = Kind::Declined;
            return result;
        }
        drives.writeFile(folder, ddjj::fileName, bytes);
        messages.inform(grabarTexts::Success, grabarTexts::SuccessTitle, MessageIcon::Exclamation);
        result.kind = Kind::Written;
        return result;
    } catch (const Error &e) {
        result.errorNumber = e.number();
        result.description = e.description();
    } catch (const std::exception &e) {
        result.errorNumber = DriveError::PathFileAccess;
        result.description = QString::fromLocal8Bit(e.what());
    }

    // Failure 52 comes before anything on the medium is touched.
    if (result.errorNumber == DriveError::DriveNotReady) {
        result.kind = Kind::UnreadableDrive;
        messages.inform(u"Error N°:"_s + QString::number(result.errorNumber) +
                            u" - Descripción: Diskettera vacía.-"_s,
                        grabarTexts::EmptyDriveTitle, MessageIcon::Exclamation);
        return result;
    }
    // A failed write leaves no new file: a DDJJ.TXT there is the old one.
    const bool oldFileLeft = drives.holdsFile(folder, ddjj::fileName);
    result.kind = Kind::Failed;
    messages.inform(u"Error N°: "_s + QString::number(result.errorNumber) + u" - Descripción: "_s +
                        result.description + u".-\n"_s +
                        (oldFileLeft ? grabarTexts::PreviousFileKept : grabarTexts::NoFileLeft),
                    grabarTexts::FailureTitle, MessageIcon::Exclamation);
    return result;
}

} // namespace reten
