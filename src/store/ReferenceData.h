#pragma once

#include <QString>

namespace reten {

class Database;

// Fills the five reference tables from the data files shipped in `dataDir`
// (semicolon-separated UTF-8). Throws Error when a file is missing or malformed.
void loadReferenceData(Database& db, const QString& dataDir);

// Replaces the rows of the five reference tables with the data files' rows,
// all or nothing. The agents' tables are not touched.
void replaceReferenceData(Database& db, const QString& dataDir);

// Creates a new encrypted database at `path` with the schema and the
// reference tables. An existing file at `path` is replaced only once the new
// one is complete.
void createDatabase(const QString& path, const QString& key, const QString& dataDir);

} // namespace reten
