#pragma once

#include "declaration/Fields.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reten {
class Database;
}

namespace reten::schema {

// "[name]" for use in SQL text.
QString quoted(const QString &name);
// "[a], [b], ..." for a field list.
QString columnList(const QStringList &fields);

// A table of the program: its name, its fields in order, and which of them
// hold integers (the rest hold text).
struct TableShape {
    QString name;
    QStringList fields;
    QStringList integerFields;
};
// The ten tables, the declaration's first (contri, then its child tables),
// then the five reference tables.
const QVector<TableShape> &programTables();

// Creates the ten tables and their indexes in an empty database.
void createSchema(Database &db);
// Adds the indexes that later versions brought to a database made before
// them; does nothing when they are there.
void ensureIndexes(Database &db);

// The key the agents' name search compares: the name without regard to case.
QString nameSearchExpression(const Database &db);

} // namespace reten::schema
