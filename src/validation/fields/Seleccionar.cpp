#include "Seleccionar.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace reten {

void seleccionar(QLineEdit *field) {
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    const int length = int(field->displayText().size());
    field->setSelection(length, -length);
}

void SeleccionarTexto(QWidget *screen, int i) {
    seleccionar(screen->findChild<QLineEdit *>(u"Text1_"_s + QString::number(i)));
}

void SeleccionarMascara(QWidget *screen, int i) {
    const QString name = i == -1 ? u"TDBMask1"_s : u"TDBMask1_"_s + QString::number(i);
    seleccionar(screen->findChild<QLineEdit *>(name));
}

} // namespace reten
