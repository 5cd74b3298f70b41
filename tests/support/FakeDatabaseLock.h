/*
 * Takes no real lock: a test sets the result beforehand, runs the code that wants the lock, then
 * reads which bases were shared or reserved and how often release was called.
 */
#pragma once

#include "platform/DatabaseLock.h"

#include <QStringList>

namespace reten {

// Test double: answers `answer` and records what was asked.
class FakeDatabaseLock : public DatabaseLock {
  public:
    State answer = State::Held;
    QStringList shared;
    QStringList reserved;
    int releases = 0;
    State share(const QString &base) override {
        shared << base;
        return answer;
    }
    State reserve(const QString &base) override {
        reserved << base;
        return answer;
    }
    void release() override { ++releases; }
    QString reason() const override { return QStringLiteral("Permiso denegado"); }
};

} // namespace reten
