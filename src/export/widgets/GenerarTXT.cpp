/*
 * A modal dialog lets the user pick a drive and start the export run on it. The drive list is read
 * once, when the dialog is built, and each entry carries its root path. Pressing the first button
 * hands that path, the held declaration and the two borrowed services to the free export function,
 * which does the asking, writing and reporting itself. The dialog only looks at whether the file
 * was written.
 */
#include "GenerarTXT.h"

#include "export/Grabar.h"
#include "platform/Drives.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// The button shows no text, so the tip doubles as the name screen readers announce. `parent` owns
// the result.
QToolButton *pictureButton(QWidget *parent, const QString &name, const QIcon &icon,
                           const QString &tip) {
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFixedSize(52, 48);
    return b;
}

} // namespace

// Keeps its own declaration but only references to `drives` and `messages`, so both must outlive
// the dialog.
GenerarTXT::GenerarTXT(Declaration declaration, Drives &drives, Messages &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      declaration_(std::move(declaration)), drives_(drives), messages_(messages) {
    setObjectName(u"GenerarTXT"_s);
    setWindowTitle(u"Carga de datos a Diskette.-"_s);
    setModal(true);

    Frame1 = new QGroupBox(u"Seleccione Unidad:"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    Drive1 = new QComboBox(Frame1);
    Drive1->setObjectName(u"Drive1"_s);
    Drive1->setMinimumWidth(280);
    const QVector<Drive> available = drives_.available();
    for (const Drive &d : available)
        Drive1->addItem(d.label, d.rootPath);
    // Starts on the current drive.
    Drive1->setCurrentIndex(driveIndexOf(available, drives_.currentPath()));
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Drive1);

    // A diskette writes the file; a red cross closes the screen.
    Command1[0] =
        pictureButton(this, u"Command1_0"_s, QIcon(u":/export/icons/grabar.png"_s), u"Grabar"_s);
    Command1[1] =
        pictureButton(this, u"Command1_1"_s, QIcon(u":/export/icons/salir.png"_s), u"Salir"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A declined or failed run leaves the dialog open, so another drive can be tried.
    connect(Command1[0], &QToolButton::clicked, this, [this] {
        if (Grabar())
            accept();
    });
    connect(Command1[1], &QToolButton::clicked, this, &QDialog::reject);
}

bool GenerarTXT::Grabar() {
    const QString folder = Drive1->currentData().toString();
    // The qualification is needed: inside the class, plain `Grabar` finds this member, which takes
    // no arguments.
    return reten::Grabar(declaration_, drives_, folder, messages_).written();
}

void openGenerarTXT(const Declaration &declaration, Messages &messages, QWidget *parent) {
    // Declared before `screen` so that it is destroyed after the dialog that refers to it.
    SystemDrives drives;
    GenerarTXT screen(declaration, drives, messages, parent);
    screen.exec();
}

} // namespace reten
