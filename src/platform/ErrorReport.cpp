/*
 * Turns failures into message boxes. errorMessage() picks text and title by number, and the two
 * ControlarError() overloads show the result through Messages. The reporters at the end wrap this,
 * or the plain numbered form, as functions that attempt() and attemptValue() can call with a
 * caught Error.
 */
#include "ErrorReport.h"

#include "Messages.h"

using namespace Qt::StringLiterals;

namespace reten {

// Known numbers have a fixed text and drop the description, except a damaged file or a failed
// format update, which show the description alone. Other numbers show both, as in " ERROR  #70  :
// " and the description.
Message errorMessage(int number, const QString &description) {
    const QString n = QString::number(number);
    switch (number) {
    case 0:
        return {};
    case ErrorNumber::NoCurrentRecord:
        return {n + u"  : Atención se ha borrado el último registro existente "_s, u"ATENCION"_s};
    case ErrorNumber::DuplicateKey:
        return {n + u"  : Campo clave existente !! "_s, u"ATENCION"_s};
    case ErrorNumber::WrongPassword:
        return {u"Error de Usuario o Contraseña"_s, u"ATENCION"_s};
    case ErrorNumber::DamagedFile:
    case ErrorNumber::FormatUpdateFailed:
        return {description, u"ATENCION"_s};
    case ErrorNumber::RecordDeleted:
        return {n + u"  : "_s +
                    u"El Registro fué borrado por otro Usuario, se actualizan los datos"_s,
                u"Registro Borrado"_s};
    case ErrorNumber::RecordLocked:
    case ErrorNumber::RecordLockedBusy:
        return {n + u"  : "_s + u"El registro está bloqueado por otro usuario"_s, u"ERROR"_s};
    case ErrorNumber::DataChanged:
        return {n + u"  : "_s + u"Los datos han cambiado,operación cancelada"_s, u"ERROR"_s};
    case ErrorNumber::ZeroLengthText:
    case ErrorNumber::ConversionError:
        return {n + u"  : Faltan Completar datos "_s, u"ATENCION"_s};
    case ErrorNumber::GraveError:
        return {u"Error grave, tome nota de las actuaciones "_s + u"\r\n"_s +
                    u" y comunique con el área de sistemas - Mod. Armo Matriz-"_s,
                u"Atención"_s};
    default:
        return {u" ERROR  #"_s + n + u"  : "_s + description, u"ERROR"_s};
    }
}

void ControlarError(Messages &messages, int number, const QString &description) {
    if (number == 0)
        return;
    messages.inform(errorMessage(number, description));
}

void ControlarError(Messages &messages, const Error &error) {
    if (error.number() == 0)
        return;
    Message m = errorMessage(error.number(), error.description());
    // Added here because errorMessage() knows only number and description.
    m.detail = error.detail();
    messages.inform(m);
}

Message numberedErrorMessage(const Error &error) {
    return {u"N° de error "_s + QString::number(error.number()) + u": "_s + error.description() +
                u" "_s,
            u"ERROR"_s, MessageIcon::Exclamation, error.detail()};
}

// The function keeps a reference to `messages`, which must outlive every copy of it.
FailureReport errorReporter(Messages &messages) {
    return [&messages](const Error &error) { ControlarError(messages, error); };
}

// Holds the same reference. Number 0 is not filtered here, so it shows a box too.
FailureReport numberedErrorReporter(Messages &messages) {
    return [&messages](const Error &error) { messages.inform(numberedErrorMessage(error)); };
}

} // namespace reten
