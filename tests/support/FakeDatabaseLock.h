#pragma once

#include "platform/DatabaseLock.h"

#include <QStringList>

namespace reten {

// Test double: answers `respuesta` and records what was asked.
class FakeDatabaseLock : public DatabaseLock {
  public:
    Estado respuesta = Estado::Tomado;
    QStringList compartidas;
    QStringList reservadas;
    int liberaciones = 0;
    Estado compartir(const QString &base) override {
        compartidas << base;
        return respuesta;
    }
    Estado reservar(const QString &base) override {
        reservadas << base;
        return respuesta;
    }
    void liberar() override { ++liberaciones; }
    QString motivo() const override { return QStringLiteral("Permiso denegado"); }
};

} // namespace reten
