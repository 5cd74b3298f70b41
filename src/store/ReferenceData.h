#pragma once

#include <QString>

namespace reten {

class Database;

// Fills the five reference tables from the data files shipped in `dataDir`
// (semicolon-separated UTF-8). Throws Error when a file is missing or malformed.
void loadReferenceData(Database &db, const QString &dataDir);

// Replaces the rows of the five reference tables with the data files' rows,
// all or nothing. The agents' tables are not touched.
void replaceReferenceData(Database &db, const QString &dataDir);

// Whether `path` is a database of this program: it opens (read-only) with
// `key` and holds the program's tables. Nothing in the file is changed.
bool isProgramDatabase(const QString &path, const QString &key);

// Creates a new encrypted database at `path` with the schema and the
// reference tables, through a temporary file in the same folder that no
// failure leaves behind. An existing file at `path` is replaced, once the
// new one is complete, only when it is a database of this program under
// `key`; any other file there is refused with an Error and left as it is.
void createDatabase(const QString &path, const QString &key, const QString &dataDir);

} // namespace reten
