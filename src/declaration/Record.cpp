/*
 * Reads a stored row by ordinal, treating a position outside it as null.
 */
#include "Record.h"

namespace reten {

namespace {
// Gives value() something lasting to refer to when the ordinal is out of range.
const QVariant nullValue;
} // namespace

const QVariant &Record::value(int ordinal) const {
    if (ordinal < 0 || ordinal >= values_.size())
        return nullValue;
    return values_[ordinal];
}

bool Record::isPresent(int ordinal) const {
    const QVariant &v = value(ordinal);
    return v.isValid() && !v.isNull();
}

bool Record::isFilled(int ordinal) const {
    return isPresent(ordinal) && !value(ordinal).toString().isEmpty();
}

QString Record::text(int ordinal) const {
    return isPresent(ordinal) ? value(ordinal).toString() : QString();
}

std::optional<qint64> Record::integer(int ordinal) const {
    if (!isPresent(ordinal))
        return std::nullopt;
    bool ok = false;
    // Text that is not a number gives nullopt, just as null does.
    const qint64 n = value(ordinal).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace reten
