#pragma once

#include "store/Database.h"

#include <QHash>
#include <QString>

#include <memory>

struct pg_conn;

namespace reten {

// Whether `place` names a database server rather than a file: a connection
// URI (postgresql://servidor/agentes) or a service of pg_service.conf
// (service=agentes).
bool isServerAddress(const QString &place);

// The program's statements in the server's dialect: [Name] and "Name" become
// the server's quoted identifiers, folded to lower case as the file's engine
// compares names without regard to case; ?N and ? become $N; COLLATE NOCASE
// becomes the Spanish collation. Text between single quotes is left alone.
QString serverSql(const QString &sql);

// A connection to the agents' database on an office's PostgreSQL server.
// Every statement is sent with its values apart (never spliced into the
// text); a lost connection is an Error, and the next statement outside a
// transaction connects again.
class ServerDatabase final : public Database {
  public:
    // Connects to `address` (a URI or service=NAME; see isServerAddress),
    // with `password` when it is not empty (else libpq's own password file).
    // Throws Error 3151 when the server cannot be reached or refuses the login.
    static std::unique_ptr<ServerDatabase> connect(const QString &address,
                                                   const QString &password = {});
    ~ServerDatabase() override;

    Kind kind() const override { return Kind::Server; }
    Statement prepare(const QString &sql) override;
    void execScript(const QString &sql) override;
    qint64 lastInsertRowId() const override;
    int changes() const override { return changes_; }
    bool inTransaction() const override;
    void setBusyTimeout(int milliseconds) override;

    // Whether the server asked for a password that was not given.
    static bool needsPassword(const Error &e);

    // Used by the statements.
    pg_conn *handle() const { return conn_; }
    [[noreturn]] void failWith(const char *sqlState, const QString &message);
    void setChanges(int changes) { changes_ = changes; }
    // Connects again when the connection was lost and no transaction was open.
    void reconnectIfLost();

  private:
    ServerDatabase(pg_conn *conn, QString shownAs);
    void beginUnit(int level) override;
    void commitUnit(int level) override;
    void endUnit(int level) noexcept override;
    void run(const QByteArray &sql);

    pg_conn *conn_;
    int changes_ = 0;
};

} // namespace reten
