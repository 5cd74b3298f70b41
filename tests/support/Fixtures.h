#pragma once

#include "store/Database.h"
#include "store/Declaration.h"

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

// The agent numbers of the database file `file` (opened with the test key), in order.
QStringList agentNumbersIn(const QString &file);

// In-memory declarations, for the checks and the file layout.
// A record of `fieldCount` fields holding `values` by ordinal; the rest null.
Record record(int fieldCount, const QMap<int, QVariant> &values);
// An Annex I line of agent 011116: instalment `cuota` of 2000, filed 15/06/2000
// as original, deposited 20/06/2000, a withholding; amounts in centavos. With
// the defaults it is the file layout's worked example.
Record annexLine(qlonglong withheld = 123450, qlonglong depositado = 123450,
                 const QString &cuota = QStringLiteral("05"));
// Agent 011116 with one row in every section, every value within its rule.
Declaration validDeclaration();

} // namespace reten::test
