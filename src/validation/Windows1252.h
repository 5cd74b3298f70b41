#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace reten {

// The single byte of a character in the Windows-1252 character set; nullopt
// for a character the set cannot hold (and for the five unassigned bytes).
std::optional<char> windows1252Byte(char32_t character);

// The whole text as Windows-1252 bytes; nullopt when any character cannot be held.
std::optional<QByteArray> toWindows1252(const QString &text);

// The characters of Windows-1252 bytes; an unassigned byte becomes U+FFFD.
QString fromWindows1252(QByteArrayView bytes);

} // namespace reten
