#pragma once

#include "store/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace reten {

// The name of the copy of the agent database made on `day`:
// RETEN-2026-12-15.MDB.
QString copyName(const QDate &day);

// Where a copy or a restore lets a test step in (fault injection): the hook
// may change files, as a disk taken out would, or throw Error, as a failing
// one would.
enum class BackupStage {
    CopyWritten,     // the copy's bytes are in its temporary file (path), read back next
    CopyNamed,       // the copy has its final name (path)
    PreviousWritten, // restore: the replaced contents are in their temporary file
                     // (path), whole; the base is held for writing
    RowsWritten,     // restore: the copy's rows are in the base (path), not yet committed
};
using BackupHook = std::function<void(BackupStage stage, const QString &path)>;

// Writes a consistent copy of the open database `source` into the folder of
// `target`, under the name of `target` or, when a file (or anything else)
// already has it, the first free one of RETEN-2026-12-15-2.MDB, -3, ...: a
// copy never replaces another. The copy is the file's pages as they are
// under a read transaction (same key, nothing decrypted or encrypted), even
// while other connections write; it is written under a temporary name of its
// own (never through a link) with the base's mode, synced and read back from
// the medium against the base while the read transaction still holds it
// (byte for byte; a base in WAL mode, copied page by page by the engine, is
// read back with the engine's quick check instead) before it gets its name,
// and checked again by that name afterwards. Temporaries an interrupted copy
// left in the folder are removed first. Returns the copy's path. Throws Error.
QString copyDatabase(Database &source, const QString &target, const QString &password,
                     const BackupHook &hook = {});

// A table a restore takes from a copy, as the program makes it.
struct CopyTable {
    QString name;
    QStringList fields;     // in order
    QVector<bool> integers; // by field: declared INTEGER (else TEXT)
    int agentField = -1;    // the owning agent's number; -1 in a reference table
};

// The rules of stored data a row of a copy must meet before a restore writes
// it (`row` counts from 1): the problem, naming the table, the agent (or
// the row) and the field, or nullopt.
using RowCheck =
    std::function<std::optional<QString>(const CopyTable &table, qint64 row, const Row &values)>;

// What a restore took from the copy and what it left out.
struct RestoreReport {
    int agents = 0;
    bool referencesFromCopy = false; // else the base's own reference tables were kept
    int triggers = 0;
    int views = 0;
    int indexes = 0;
    int tables = 0;
    int columns = 0;          // columns after the program's own in its tables
    QStringList unreadBeside; // the copy's journal or WAL files: only its main file is read
    bool oldFormat = false;   // written in the previous encryption format
};

// Replaces the contents of the open database `base` by the rows of the copy
// `copia`. The copy is only read, opened so that nothing in it can run
// (Database::openUntrusted). Only rows of the program's ten tables are
// taken, by their columns' names, into tables the program creates itself;
// each must pass `check`, and the agent numbers of contri must be unique.
// The five reference tables come from the copy when it holds all of them with
// the program's columns, else from the base. Anything else in the copy
// (triggers, views, indexes, other tables, its journal mode) is left out and
// counted in the report, and so are the journal and WAL files beside it,
// which are not read. A copy that is not the program's database, the base
// itself, a copy that lacks one of the five declaration tables or one of
// their columns, or a row that fails, is refused (Error 3049, 3029 for
// another key) and nothing changes.
// The replacement is one write transaction, held from before the replaced
// contents are kept until it commits; only then do they take the name
// previousFile() (with the base's mode). Temporaries of an interrupted
// restore are dealt with first (recoverPrevious()). The connection stays
// open and valid: its statements must be reset (no read under way).
// Throws Error.
RestoreReport restoreDatabase(Database &base, const QString &copyPath, const QString &password,
                              const RowCheck &check, const BackupHook &hook = {});

// The name the replaced file keeps: RETEN.MDB.anterior.
QString previousFile(const QString &base);

// Beside the database `base`: puts in place as previousFile() the
// replaced contents a restore had kept whole when it was interrupted (which
// then is in the base or in them), and removes the half-written temporaries
// of interrupted restores. Only the program's own files (by name and by
// content under `password`) that no running process holds are touched.
void recoverPrevious(const QString &base, const QString &password);

} // namespace reten
