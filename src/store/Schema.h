#pragma once

#include "declaration/Fields.h"

#include <QString>
#include <QStringList>

namespace reten {
class Database;
}

namespace reten::schema {

// "[name]" for use in SQL text.
QString quoted(const QString &name);
// "[a], [b], ..." for a field list.
QString columnList(const QStringList &fields);

// Creates the ten tables and their indexes in an empty database.
void createSchema(Database &db);
// Adds the indexes that later versions brought to a database made before
// them; does nothing when they are there.
void ensureIndexes(Database &db);

} // namespace reten::schema
