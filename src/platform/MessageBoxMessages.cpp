#include "MessageBoxMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

QMessageBox::Icon iconoDeCaja(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageAnswer MessageBoxMessages::show(const Message &message, MessageButtons buttons) {
    // Over the modal dialog that asked, when there is one (the export screen).
    QWidget *padre = QApplication::activeModalWidget();
    if (!padre)
        padre = parent_ ? parent_ : QApplication::activeWindow();
    // Texts join their lines with LF+CR or CR+LF; the box shows one break.
    QString mostrado = message.text;
    mostrado.replace(u"\n\r"_s, u"\n"_s).replace(u"\r\n"_s, u"\n"_s);
    QMessageBox caja(iconoDeCaja(message.icon), message.title, mostrado, QMessageBox::NoButton,
                     padre);
    caja.setObjectName(u"MsgBox"_s);
    caja.setTextFormat(Qt::PlainText);
    if (!message.detail.isEmpty())
        caja.setDetailedText(message.detail);
    if (buttons == MessageButtons::YesNo) {
        QPushButton *si = caja.addButton(u"Sí"_s, QMessageBox::YesRole);
        QPushButton *no = caja.addButton(u"No"_s, QMessageBox::NoRole);
        si->setObjectName(u"Si"_s);
        no->setObjectName(u"No"_s);
        caja.setDefaultButton(si);
        caja.setEscapeButton(no);
        caja.exec();
        return caja.clickedButton() == si ? MessageAnswer::Yes : MessageAnswer::No;
    }
    QPushButton *aceptar = caja.addButton(u"Aceptar"_s, QMessageBox::AcceptRole);
    aceptar->setObjectName(u"Aceptar"_s);
    caja.setDefaultButton(aceptar);
    if (buttons == MessageButtons::OkCancel) {
        QPushButton *cancelar = caja.addButton(u"Cancelar"_s, QMessageBox::RejectRole);
        cancelar->setObjectName(u"Cancelar"_s);
        caja.setEscapeButton(cancelar);
        caja.exec();
        return caja.clickedButton() == aceptar ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    caja.setEscapeButton(aceptar);
    caja.exec();
    return MessageAnswer::Ok;
}

} // namespace reten
