#pragma once

#include "platform/InstanceLock.h"

namespace reten {

// Test double: answers `otraCopia` and counts the questions.
class FakeInstanceLock : public InstanceLock {
  public:
    bool otraCopia = false;
    int consultas = 0;
    bool otraCopiaEnEjecucion() override {
        ++consultas;
        return otraCopia;
    }
};

} // namespace reten
