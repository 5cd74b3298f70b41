#pragma once

#include "declaration/Declaration.h"

#include <QString>
#include <functional>

class QWidget;

namespace reten {

class FileDialogs;
class Messages;

// Where a ready declaration can go besides the direct print: the screen and
// a PDF file, with what they need from the system.
struct DeclarationOutputs {
    Messages &messages;
    FileDialogs &dialogs;
    // Folder the PDF is first offered in.
    QString folder;
    // Whether the system has a printer to print on; by default, whether it
    // has a default printer.
    std::function<bool()> hasPrinter{};
};

// "Vista previa de la Declaración…": the three documents as they print, on
// legal paper, in a print preview window (modal over `parent`). Failures
// are reported.
void previewDeclarationPrint(const Declaration &declaration, Messages &messages, QWidget *parent);

// "Guardar la Declaración como PDF…": asks for the file and writes what
// `ddjj imprimir --pdf` writes. False when the user cancelled or it failed
// (reported).
bool saveDeclarationAsPdf(const Declaration &declaration, const DeclarationOutputs &outputs);

// The direct print on the default printer (throws Error on failure). With
// no printer installed the user is asked whether to keep the declaration
// as a PDF instead.
void printDeclarationOnDefault(const Declaration &declaration, const DeclarationOutputs &outputs);

} // namespace reten
