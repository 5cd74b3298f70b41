#pragma once

#include "Database.h"
#include "Tables.h"

namespace reten {

// Inserts many rows into one table through one prepared statement (bulk
// loads such as synthetic agents).
class RowInserter {
  public:
    // The columns given, or every column of the table in stored order.
    RowInserter(Database &db, const TableDefinition &table, const QStringList &columns = {});
    void insert(const QVector<QVariant> &values);

  private:
    Statement statement_;
};

} // namespace reten
