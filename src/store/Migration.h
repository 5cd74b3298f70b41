#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <utility>

namespace reten {

class Database;

// How many rows each of the program's tables holds on either side of a
// migration (the same on both once it succeeded).
struct MigrationReport {
    QVector<std::pair<QString, qint64>> rows; // table -> rows, in table order
};

// Copies every row of the program's ten tables from `from` into `to`, which
// holds no agent yet (its tables are made when it has none), in the order
// the rows were added, all in one transaction on `to`. Then compares each
// table's row count on both sides and runs `check` (for what the rows make,
// such as every agent's file), both before the transaction commits: any
// difference, failure or Error thrown by `check` leaves `to` as it was and
// throws an Error saying what differed.
MigrationReport migrateRows(Database &from, Database &to, const std::function<void()> &check = {});

// The number of rows of `table` (one of the program's) in `db`.
qint64 rowCount(Database &db, const QString &table);

} // namespace reten
