/*
 * Puts the current local date and time behind an interface whose source can be swapped.
 */
#pragma once

#include <QDateTime>

namespace reten {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace reten
