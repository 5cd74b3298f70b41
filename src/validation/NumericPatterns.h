#pragma once

#include <QString>

namespace reten {

// True when `text` is not empty and holds only the digits 0 to 9.
bool onlyDigits(const QString &text);

// A stored number shown through a numeric display pattern such as
// "##-########-#": the digits (leading zeros dropped) fill the "#" positions
// from the right, literals show only between digits, and digits beyond the
// pattern go in front. A text that is not all digits is returned unchanged.
QString withNumericPattern(const QString &digits, const QString &pattern);

// A count written with "." between thousands, as the program's regional
// settings write it, whatever the machine's: 5999800 gives "5.999.800".
QString withThousandDots(qint64 count);

} // namespace reten
