#pragma once

#include "store/Database.h"

#include <QTemporaryDir>
#include <memory>

namespace reten::test {

inline const QString testKey = QStringLiteral("KOVAL");

// A fresh RETEN.MDB (schema and reference tables) inside `dir`.
QString createTestDatabaseFile(const QTemporaryDir &dir, const QString &key = testKey);
std::unique_ptr<Database> openTestDatabase(const QTemporaryDir &dir, const QString &key = testKey);

// A test program that needs a fresh database for every test makes a model
// once (initTestCase) and opens a copy of it for each test: a copy costs a
// file copy, a new database a key derivation and the reference data.
// False when the model could not be made.
bool createModelDatabase(const QTemporaryDir &dir);
// Replaces dir/RETEN.MDB with a copy of the model and opens it; the path of
// the copy is dir/RETEN.MDB. Null when the copy failed.
std::unique_ptr<Database> openModelCopy(const QTemporaryDir &dir);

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
