#pragma once

#include "platform/InstanceLock.h"

namespace reten {

// Test double: answers `otherCopy` and counts the questions.
class FakeInstanceLock : public InstanceLock {
  public:
    bool otherCopy = false;
    int enquiries = 0;
    bool otherCopyRunning() override {
        ++enquiries;
        return otherCopy;
    }
};

} // namespace reten
