#pragma once

#include "core/Message.h"

#include <QString>

namespace reten {

// What an entry field keeps of typed or pasted text: a tab, a CR and a LF
// each become one blank (as the stored texts turn them), except that a
// multi-line field keeps a line break (CR LF, CR or LF) as one "\n"; every
// other control character (C0, DEL, C1) is dropped;
// a character without a Windows-1252 byte is refused, since neither the
// print nor DDJJ.TXT could carry it.
struct EnterableText {
    QString text;     // what the field takes
    QString rejected; // the refused characters, in order
};
EnterableText enterableText(const QString &text, bool multiLine = false);

// The text in capitals, character by character, as far as DDJJ.TXT can
// hold them: a letter whose capital has no Windows-1252 byte keeps its own
// form ("µ", "ƒ"), and "ß" stays one letter instead of turning into "SS", so
// the text never grows past its field and never takes a character the file
// cannot carry. Every upper-casing of typed or stored text goes through here.
QString upperCased(const QString &text);

// "No se puede ingresar "Ł": el archivo DDJJ.TXT no puede guardar ese
// carácter." (the plural for several), title "Atención", exclamation icon.
Message rejectedCharactersMessage(const QString &rejected);

} // namespace reten
