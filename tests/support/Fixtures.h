#pragma once

#include "store/Database.h"

#include <QTemporaryDir>
#include <memory>

namespace reten::test {

inline const QString testKey = QStringLiteral("KOVAL");

// A fresh RETEN.MDB (schema and reference tables) inside `dir`.
QString createTestDatabaseFile(const QTemporaryDir &dir, const QString &key = testKey);
std::unique_ptr<Database> openTestDatabase(const QTemporaryDir &dir, const QString &key = testKey);

// Inserts a contri row with the given field values (by field name); every
// other field is null. Returns the agent number.
QString insertAgent(Database &db, const QString &number, const QVariantMap &fields = {});

// Inserts an agent whose declaration is complete: a legal entity ("SOCIEDAD",
// legal form "SA") with both addresses, signer, one activity, one regime,
// one member and one Annex I line. Valid check digits throughout.
QString insertCompleteAgent(Database &db, const QString &number = QStringLiteral("011116"));

// Child rows, values in table order without the owning agent number.
void insertRubroII(Database &db, const QString &agent, const QVariantList &values);
void insertRubroIII(Database &db, const QString &agent, const QVariantList &values);
void insertRubroIV(Database &db, const QString &agent, const QVariantList &values);
void insertAnexo1(Database &db, const QString &agent, const QVariantList &values);

} // namespace reten::test
