#pragma once

#include "declaration/Declaration.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QToolButton;

namespace reten {

class Drives;
class Messages;

// "Carga de datos a Diskette.-": writes one agent's DDJJ.TXT to a chosen drive.
class GenerarTXT : public QDialog {
    Q_OBJECT
  public:
    GenerarTXT(Declaration declaration, Drives &drives, Messages &messages,
               QWidget *parent = nullptr);

    // One run on the selected drive; true when the file was written.
    bool Grabar();

    QComboBox *Drive1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QToolButton *Command1[2] = {nullptr, nullptr};

  private:
    Declaration declaration_;
    Drives &drives_;
    Messages &messages_;
};

// Opens the screen modally over the machine's drives.
void openGenerarTXT(const Declaration &declaration, Messages &messages, QWidget *parent);

} // namespace reten
