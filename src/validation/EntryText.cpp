/*
 * Reduces entered text to what Windows-1252 can hold, collecting the characters it refuses so that
 * a message can name them, and capitalizes text under the same limit. Both paths ask
 * windows1252Byte() whether a character has a byte.
 */
#include "EntryText.h"

#include "Windows1252.h"

#include <QList>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace reten {

EnterableText enterableText(const QString &text, bool multiLine) {
    EnterableText r;
    // Whole code points are examined, so a character made of two surrogates is refused once, not
    // as two halves.
    const QList<uint> characters = QStringView(text).toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (multiLine && (c == u'\r' || c == u'\n')) {
            if (c == u'\r' && i + 1 < characters.size() && characters[i + 1] == u'\n')
                ++i; // CR LF is one line break
            r.text += u'\n';
        } else if (c == u'\t' || c == u'\r' || c == u'\n') {
            r.text += u' ';
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            continue; // other control characters are dropped
        } else if (!windows1252Byte(c)) {
            r.rejected += QString::fromUcs4(&c, 1);
        } else {
            // Nothing is lost in the cast, since a character with a Windows-1252 byte lies in the
            // basic plane.
            r.text += QChar(char16_t(c));
        }
    }
    return r;
}

QString upperCased(const QString &text) {
    QString upper = text;
    for (QChar &c : upper) {
        // A character outside the basic plane (a surrogate half) has no
        // byte and no capital to take.
        if (c.isSurrogate())
            continue;
        const char32_t capital = QChar::toUpper(char32_t(c.unicode()));
        // "ÿ" becomes "Ÿ", which has a byte, although it lies beyond U+00FF.
        if (capital != c.unicode() && capital <= 0xFFFF && windows1252Byte(capital))
            c = QChar(char16_t(capital));
    }
    return upper;
}

Message rejectedCharactersMessage(const QString &rejected) {
    // Code points are counted, since one refused character may take two QChars.
    const bool one = QStringView(rejected).toUcs4().size() == 1;
    return {(one ? u"No se puede ingresar \""_s : u"No se pueden ingresar \""_s) + rejected +
                (one ? u"\": el archivo DDJJ.TXT no puede guardar ese carácter."_s
                     : u"\": el archivo DDJJ.TXT no puede guardar esos caracteres."_s),
            u"Atención"_s, MessageIcon::Exclamation};
}

} // namespace reten
