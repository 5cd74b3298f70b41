#pragma once

#include "platform/Clock.h"

namespace reten {

// Test double: a clock that stands at a given time until set to another.
class FixedClock : public Clock {
  public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(QDateTime at) { at_ = std::move(at); }

  private:
    QDateTime at_;
};

} // namespace reten
