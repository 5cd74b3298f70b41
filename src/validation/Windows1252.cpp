#include "Windows1252.h"

#include <QList>
#include <QStringView>

namespace reten {

namespace {
// Characters of bytes 0x80 to 0x9F; 0 marks the unassigned bytes.
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, //
};
} // namespace

std::optional<char> windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    if (c < 0xA0) // C1 controls: those bytes mean other characters here
        return std::nullopt;
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

std::optional<QByteArray> toWindows1252(const QString &text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Every character of the set lies in the BMP: a surrogate (half of a
    // character outside it) has no byte, like any other character without one.
    for (const QChar c : text) {
        const auto b = c.isSurrogate() ? std::nullopt : windows1252Byte(c.unicode());
        if (!b)
            return std::nullopt;
        bytes.append(*b);
    }
    return bytes;
}

QString fromWindows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80 || byte >= 0xA0)
            text.append(QChar(char16_t(byte)));
        else
            text.append(QChar(high[byte - 0x80] != 0 ? high[byte - 0x80] : char16_t(0xFFFD)));
    }
    return text;
}

} // namespace reten
