#pragma once

#include "core/Error.h"
#include "declaration/Record.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace reten {

using Params = std::initializer_list<QVariant>;

class Database;

// One engine's prepared statement, behind Statement.
class StatementCursor {
  public:
    virtual ~StatementCursor() = default;
    virtual void bind(int index, const QVariant &value) = 0;
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual QByteArrayView utf8(int column) const = 0;
    virtual QVariant storedValue(int column) const = 0;
};

// A prepared statement. Every value reaches SQL as a bound parameter.
class Statement {
  public:
    explicit Statement(std::unique_ptr<StatementCursor> cursor) : cursor_(std::move(cursor)) {}
    Statement(Statement &&) noexcept = default;
    Statement &operator=(Statement &&) noexcept = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() = default;

    // Binds positional parameters (1-based). An invalid QVariant binds NULL;
    // integral variants bind integers; anything else binds text.
    Statement &bind(int index, const QVariant &value) {
        cursor_->bind(index, value);
        return *this;
    }
    Statement &bindAll(const QVector<QVariant> &values);
    Statement &bindAll(Params values);

    // Advances to the next row; false at the end. Throws Error on failure.
    bool step() { return cursor_->step(); }
    // Runs a statement that returns no rows.
    void run();
    void reset() { cursor_->reset(); }

    int columnCount() const { return cursor_->columnCount(); }
    QString columnName(int column) const { return cursor_->columnName(column); }
    QVariant value(int column) const { return cursor_->value(column); }
    // The column's text as the engine holds it (UTF-8), valid until the next
    // step or reset; empty for null.
    QByteArrayView utf8(int column) const { return cursor_->utf8(column); }
    Row row() const;
    // The column's value in the kind the engine holds it: as value(), but a
    // blob is a QByteArray.
    QVariant storedValue(int column) const { return cursor_->storedValue(column); }

  private:
    std::unique_ptr<StatementCursor> cursor_;
};

class FileDatabase;

// Whether a statement's value binds as an integer (any integral kind); any
// other value but null binds as text.
bool bindsAsInteger(const QVariant &value);

// A connection to where the agents live: the encrypted file (FileDatabase)
// or an office's database server (ServerDatabase). A connection belongs to
// the thread that uses it.
class Database {
  public:
    enum class Kind { File, Server };
    // The file factories; see FileDatabase.
    enum class FormatUpdate { Allowed, Refused };
    static std::unique_ptr<Database> open(const QString &path, const QString &key,
                                          bool create = false,
                                          FormatUpdate formatUpdate = FormatUpdate::Allowed);
    static std::unique_ptr<Database> openUntrusted(const QString &path, const QString &key);
    static std::unique_ptr<Database> openInMemory();
    static bool firstPageOpensWithKey(const QString &path, const QString &key);

    virtual ~Database() = default;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    virtual Kind kind() const = 0;
    virtual Statement prepare(const QString &sql) = 0;
    // Runs SQL text with no parameters (schema statements, pragmas).
    virtual void execScript(const QString &sql) = 0;
    // Convenience forms over prepare/bind/step.
    void execute(const QString &sql, Params params = {});
    QVector<Row> query(const QString &sql, Params params = {});
    std::optional<Row> queryOne(const QString &sql, Params params = {});
    bool exists(const QString &sql, Params params = {});
    // The row id the last insert on this connection gave its row.
    virtual qint64 lastInsertRowId() const = 0;
    // Rows the last insert, update or delete changed.
    virtual int changes() const = 0;
    // Whether a transaction is open on the connection.
    virtual bool inTransaction() const = 0;

    // How long a statement waits for another program's lock before failing
    // with Error 3260.
    static constexpr int defaultBusyTimeoutMs = 2000;
    virtual void setBusyTimeout(int milliseconds) = 0;
    int busyTimeout() const { return busyTimeoutMs_; }

    // Where the agents live, as the user names it: the file's path or the
    // server's address (never a password).
    const QString &path() const { return path_; }
    // The copy kept of a file that was in the previous encryption format
    // when this connection opened it; empty when the file was current.
    const QString &previousFormatCopy() const { return previousFormatCopy_; }
    // Whether openUntrusted() read the file with the previous format's settings.
    bool isPreviousFormat() const { return previousFormat_; }
    // What to tell the user once a file has been brought up to date.
    QString formatUpdateNotice() const;

  protected:
    explicit Database(QString path) : path_(std::move(path)) {}
    friend class Transaction;
    // The units of work (see Transaction): level 1 is the transaction,
    // deeper levels savepoints in it.
    virtual void beginUnit(int level) = 0;
    virtual void commitUnit(int level) = 0;
    virtual void endUnit(int level) noexcept = 0;

    QString path_;
    QString previousFormatCopy_;
    bool previousFormat_ = false;
    int busyTimeoutMs_ = 0;
    int openUnits_ = 0; // Transactions open on this connection
};

// The one connection on the encrypted agent file. The engine takes no lock
// of its own on it.
class FileDatabase final : public Database {
  public:
    // Opens (or, when `create` is true, creates) the file and applies the key.
    // A wrong key throws Error 3029; a file that is no database, 3049.
    // A file written with the previous encryption settings is brought up to
    // date in place after a copy of it is kept (see previousFormatCopy()),
    // unless `formatUpdate` is Refused: then it throws Error 3049 saying why.
    static std::unique_ptr<FileDatabase> open(const QString &path, const QString &key,
                                              bool create = false,
                                              FormatUpdate formatUpdate = FormatUpdate::Allowed);
    // Opens a file that may come from anyone (a backup copy) so that nothing
    // in it can run or be written: read-only and immutable (no journal or
    // WAL file beside it is read or made, no lock is taken), in the engine's
    // defensive mode, with its triggers and views disabled and its schema
    // untrusted. A file in the previous encryption format is read as it is
    // (isPreviousFormat()). A wrong key throws Error 3029; a file that is no
    // database, 3049.
    static std::unique_ptr<FileDatabase> openUntrusted(const QString &path, const QString &key);
    // An empty database in memory, with no key.
    static std::unique_ptr<FileDatabase> openInMemory();
    // Whether the first page of the file decrypts with `key`, in either
    // format: someone with the key wrote it, though the rest may be missing.
    static bool firstPageOpensWithKey(const QString &path, const QString &key);
    ~FileDatabase() override;

    Kind kind() const override { return Kind::File; }
    Statement prepare(const QString &sql) override;
    void execScript(const QString &sql) override;
    qint64 lastInsertRowId() const override;
    int changes() const override;
    bool inTransaction() const override;
    void setBusyTimeout(int milliseconds) override;

    // Throws the Error that matches the connection's last failure.
    [[noreturn]] void fail(int rc) const;
    sqlite3 *handle() const { return db_; }

  private:
    explicit FileDatabase(sqlite3 *db, QString path);
    static std::unique_ptr<FileDatabase> openUpdatingFormat(const QString &path,
                                                            const QByteArray &key);
    void beginUnit(int level) override;
    void commitUnit(int level) override;
    void endUnit(int level) noexcept override;
    sqlite3 *db_;
};

// The file connection under `db`; Error when the agents live on a server.
FileDatabase &fileDatabase(Database &db);

// All-or-nothing unit of work: rolls back unless commit() was called.
// The outermost unit on a connection is a transaction (on the file, BEGIN
// IMMEDIATE ... COMMIT); a unit opened inside another one is a savepoint in it, and its
// changes are saved only when the outermost unit commits. Once the outermost
// unit ends, by commit, failure or destruction, the connection is back in
// autocommit.
class Transaction {
  public:
    // Throws Error 3260 when another connection is writing the file.
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // On failure (for the outermost unit, 3260 when other programs keep
    // reading the file beyond the busy timeout) everything the unit did is
    // rolled back and Error is thrown; the unit is over either way.
    void commit();

  private:
    void end() noexcept;

    Database &db_;
    int level_; // 1 for the outermost unit
    bool done_ = false;
};

// Maps an engine result code (extended) and message onto the program's error numbers.
int errorNumberForEngineCode(int extendedCode);

// Whether the open file `fd` (at `path`) is a database file the program was
// writing with `key`: empty (just made), or its first page decrypts with the
// key. For telling its own abandoned temporaries (files::removeAbandoned).
bool isOwnDatabaseFile(int fd, const QString &path, const QString &key);

} // namespace reten
