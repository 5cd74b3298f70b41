#pragma once

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace reten {

// Gives `field` the focus, puts the caret at position 0 and selects the
// whole text, so that the next keystroke replaces it.
void select(QLineEdit *field);
void select(QPlainTextEdit *field);

// The same for element i of the screen's text-field array Text1 (the child
// named "Text1_<i>", one-line or multi-line).
void SeleccionarTexto(QWidget *screen, int i);

// The same for the screen's masked field: i = -1 is the single masked field
// "TDBMask1", any other i the element "TDBMask1_<i>".
void SeleccionarMascara(QWidget *screen, int i);

} // namespace reten
