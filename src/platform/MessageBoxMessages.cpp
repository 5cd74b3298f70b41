/*
 * Shows a message as a modal QMessageBox and turns the button pressed into a MessageAnswer. The
 * icon, the parent window and the line breaks are settled first, then the buttons are added by
 * hand with Spanish captions and object names, and exec blocks until the user answers. In a
 * question, anything but the confirming button counts as No or Cancel; a plain message answers Ok
 * however it is closed.
 */
#include "MessageBoxMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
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
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = parent_ ? parent_ : QApplication::activeWindow();
    // Texts join their lines with LF+CR or CR+LF; the box shows one break.
    QString shown = message.text;
    // LF+CR goes first so that doubled breaks keep their number: CR LF CR LF becomes CR LF LF,
    // then LF LF.
    shown.replace(u"\n\r"_s, u"\n"_s).replace(u"\r\n"_s, u"\n"_s);
    QMessageBox box(boxIcon(message.icon), message.title, shown, QMessageBox::NoButton, parent);
    box.setObjectName(u"MsgBox"_s);
    // Text that looks like HTML is shown as written instead of being rendered.
    box.setTextFormat(Qt::PlainText);
    if (!message.detail.isEmpty())
        box.setDetailedText(message.detail);
    if (buttons == MessageButtons::YesNo) {
        QPushButton *yes = box.addButton(u"Sí"_s, QMessageBox::YesRole);
        QPushButton *no = box.addButton(u"No"_s, QMessageBox::NoRole);
        yes->setObjectName(u"Si"_s);
        no->setObjectName(u"No"_s);
        box.setDefaultButton(yes);
        // Escape or closing the window counts as No, while Enter gives Yes by default.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    QPushButton *accept = box.addButton(u"Aceptar"_s, QMessageBox::AcceptRole);
    accept->setObjectName(u"Aceptar"_s);
    box.setDefaultButton(accept);
    if (buttons == MessageButtons::OkCancel) {
        QPushButton *cancel = box.addButton(u"Cancelar"_s, QMessageBox::RejectRole);
        cancel->setObjectName(u"Cancelar"_s);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == accept ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    box.setEscapeButton(accept);
    box.exec();
    return MessageAnswer::Ok;
}

} // namespace reten
