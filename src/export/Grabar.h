#pragma once

#include "declaration/Declaration.h"

namespace reten {

class Drives;
class Messages;

// Texts of the export run.
namespace grabarTexts {
inline const QString Question = QStringLiteral(
    "   La unidad seleccionada contiene datos!\n\r Desea continuar con el proceso de grabación ?");
inline const QString QuestionTitle = QStringLiteral("ATENCION!!!");
inline const QString Success = QStringLiteral("El Proceso se realizó con éxito.-");
inline const QString SuccessTitle = QStringLiteral("Carga de Archivo TXT.-");
inline const QString EmptyDriveTitle = QStringLiteral("ATENCION!!!");
inline const QString FailureTitle = QStringLiteral("ATENCION.-");
// Last line of a failure: which DDJJ.TXT the folder holds afterwards.
inline const QString PreviousFileKept = QStringLiteral("Se conserva el archivo DDJJ.TXT anterior.");
inline const QString NoFileLeft = QStringLiteral("No quedó ningún archivo DDJJ.TXT en la unidad.");
} // namespace grabarTexts

// How one run ended.
struct ExportOutcome {
    enum class Kind {
        Written,         // the file was written and verified
        Declined,        // the folder held data and the user did not confirm
        UnreadableDrive, // failure 52: the folder could not be read, or its medium is gone
        Failed,          // any other failure; the message says which DDJJ.TXT is left, if any
    };
    Kind kind = Kind::Failed;
    int errorNumber = 0;
    QString description;

    bool written() const { return kind == Kind::Written; }
};

// The export run: runs the declaration check (checkDeclaration) and
// builds the file's bytes (a value that cannot be written stops it before
// the folder is looked at, with the check's message and which DDJJ.TXT is
// there), removes the temporary files an interrupted export left in the
// folder, looks at the folder (asking before writing over data), writes
// DDJJ.TXT there and reports the outcome through `messages`. A DDJJ.TXT
// already there is only lost when the new one did not fit beside it, the
// free space and the old file's together seemed to take it, and the write in
// its place failed all the same.
ExportOutcome Grabar(const Declaration &declaration, Drives &drives, const QString &folder,
                     Messages &messages);

} // namespace reten
