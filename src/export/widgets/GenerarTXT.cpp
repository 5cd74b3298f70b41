#include "GenerarTXT.h"

#include "export/Grabar.h"
#include "platform/Drives.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// A diskette: the write action.
QIcon diskIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(3, 3);
    body.lineTo(25, 3);
    body.lineTo(29, 7);
    body.lineTo(29, 29);
    body.lineTo(3, 29);
    body.closeSubpath();
    p.setPen(QPen(QColor(20, 30, 70), 1.5));
    p.setBrush(QColor(40, 70, 150));
    p.drawPath(body);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(40, 70, 150));
    p.drawRect(QRectF(18, 5.5, 3, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 17, 18, 11));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(9, 21), QPointF(23, 21));
    p.drawLine(QPointF(9, 24), QPointF(23, 24));
    return QIcon(pm);
}

// A red cross in a circle: the close action.
QIcon closeIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 10, 10), 1.5));
    p.setBrush(QColor(200, 35, 35));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
    return QIcon(pm);
}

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

    Command1[0] = pictureButton(this, u"Command1_0"_s, diskIcon(), u"Grabar"_s);
    Command1[1] = pictureButton(this, u"Command1_1"_s, closeIcon(), u"Salir"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1[0], &QToolButton::clicked, this, [this] {
        if (Grabar())
            accept();
    });
    connect(Command1[1], &QToolButton::clicked, this, &QDialog::reject);
}

bool GenerarTXT::Grabar() {
    const QString folder = Drive1->currentData().toString();
    return reten::Grabar(declaration_, drives_, folder, messages_).grabado();
}

void abrirGenerarTXT(const Declaration &declaration, Messages &messages, QWidget *parent) {
    SystemDrives drives;
    GenerarTXT screen(declaration, drives, messages, parent);
    screen.exec();
}

} // namespace reten
