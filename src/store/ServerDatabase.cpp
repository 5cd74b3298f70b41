/*
 * Runs the program's SQL, written for the file's engine, on a PostgreSQL server through libpq. A
 * statement's text is translated when it is prepared, its values gather as text in the cursor, and
 * the first step() sends both; the rows then stay in memory in one result and are read one at a
 * time. Cursors and database object share one connection, and the database object turns a
 * failure's SQLSTATE into an Error. A lost connection is opened again only when no unit is open.
 * Units nest by level: level 1 is a real transaction, deeper levels are savepoints inside it.
 */
#include "ServerDatabase.h"

#include <libpq-fe.h>

#include <QSet>
#include <QVarLengthArray>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace reten {

bool isServerAddress(const QString &place) {
    return place.startsWith(u"postgresql://"_s) || place.startsWith(u"postgres://"_s) ||
           place.startsWith(u"service="_s);
}

namespace {

QString dialectOf(const QString &sql);

// The file's engine sorts nulls before any value; the server, after them
// unless told. Each term of every ORDER BY gets NULLS FIRST (NULLS LAST when
// descending), so that rows come in the same order from either.
QString nullsSortedFirst(const QString &sql) {
    // ORDER BY, LIMIT and OFFSET are recognised only in capitals with single spaces around them,
    // so statements must be written that way for the null placement to come out right.
    static const QString orderBy = QStringLiteral("ORDER BY ");
    QString out;
    out.reserve(sql.size() + 32);
    const int n = int(sql.size());
    int i = 0;
    // Gives the position just past the quoted text that opens at `at`. A doubled quote belongs to
    // the text, so 'it''s' ends at its last quote; unclosed text runs to the end of the statement.
    const auto skipQuoted = [&](int at) {
        const QChar q = sql.at(at);
        int end = int(sql.indexOf(q, at + 1));
        while (end >= 0 && end + 1 < n && sql.at(end + 1) == q)
            end = int(sql.indexOf(q, end + 2));
        return end < 0 ? n : end + 1;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const int stop = skipQuoted(i);
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (!QStringView(sql).mid(i).startsWith(orderBy)) {
            out += c;
            ++i;
            continue;
        }
        out += orderBy;
        i += int(orderBy.size());
        int depth = 0;
        int termStart = i;
        // Closes the term that runs from termStart to `at`, putting the null placement before any
        // trailing blanks. "a, b DESC LIMIT 5" becomes "a NULLS FIRST, b DESC NULLS LAST LIMIT 5".
        const auto endTerm = [&](int at) {
            int end = at;
            while (end > termStart && sql.at(end - 1).isSpace())
                --end;
            const QStringView term = QStringView(sql).mid(termStart, end - termStart);
            out += term;
            out += term.endsWith(u" DESC"_s, Qt::CaseInsensitive) ? u" NULLS LAST"_s
                                                                  : u" NULLS FIRST"_s;
            out += QStringView(sql).mid(end, at - end);
        };
        for (;;) {
            if (i >= n) {
                endTerm(i);
                break;
            }
            const QChar t = sql.at(i);
            if (t == u'\'' || t == u'"') {
                i = skipQuoted(i);
                continue;
            }
            if (t == u'(')
                ++depth;
            // At depth 0 a closing parenthesis belongs to whatever encloses the ORDER BY, such as
            // a subquery, so it ends the clause. This test must come before the decrement below,
            // or depth would fall to -1 and the end would be missed. i stays on the ending
            // character, which the outer loop then copies.
            if (depth == 0 &&
                (t == u')' || t == u';' || QStringView(sql).mid(i).startsWith(u" LIMIT "_s) ||
                 QStringView(sql).mid(i).startsWith(u" OFFSET "_s))) {
                endTerm(i);
                break;
            }
            if (t == u')')
                --depth;
            // A comma inside parentheses, as in coalesce(a, b), separates arguments and not sort
            // terms.
            if (depth == 0 && t == u',') {
                endTerm(i);
                out += u',';
                termStart = i + 1;
            }
            ++i;
        }
    }
    return out;
}

} // namespace

// The dialect goes first: it turns [Name] into "name", so the second pass has only the two kinds
// of quote to skip, and a comma or parenthesis inside a name cannot end a sort term. "[A] = ?1
// ORDER BY [A]" becomes "\"a\" = $1 ORDER BY \"a\" NULLS FIRST".
QString serverSql(const QString &sql) { return nullsSortedFirst(dialectOf(sql)); }

namespace {

QString dialectOf(const QString &sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int highest = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // Text with a doubled quote passes as two adjacent pieces, 'it' and 's', which are copied
        // one after the other and so come out unchanged.
        if (c == u'\'') {
            const int end = int(sql.indexOf(u'\'', i + 1));
            const int stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            const int end = int(sql.indexOf(close, i + 1));
            const int stop = end < 0 ? n : end;
            // PostgreSQL compares quoted identifiers exactly, so [Cuota] and [CUOTA] must both
            // become "cuota", and the server's tables need lower-case names. A double quote inside
            // brackets has to be doubled to stay part of the name.
            QString name = sql.mid(i + 1, stop - i - 1).toLower();
            name.replace(u'"', u"\"\""_s);
            out += u'"' + name + u'"';
            i = stop;
        } else if (c == u'?') {
            int j = i + 1;
            while (j < n && sql.at(j).isDigit())
                ++j;
            // A bare ? takes the number after the highest seen so far: "?3, ?" gives $3 and $4. A
            // repeated ?1 gives $1 twice, and one bound value serves both.
            const int number = j > i + 1 ? sql.mid(i + 1, j - i - 1).toInt() : highest + 1;
            highest = std::max(highest, number);
            out += u'$' + QString::number(number);
            i = j - 1;
        } else if (c == u' ' && QStringView(sql).mid(i).startsWith(u" COLLATE NOCASE"_s)) {
            out += u" COLLATE reten_es"_s;
            i += int(std::char_traits<char16_t>::length(u" COLLATE NOCASE")) - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// What the user reads for the server's failure; its own (English) words go
// to the error's detail.
Error serverError(const char *sqlState, const QString &message) {
    // A null state becomes an empty one, which the chain below treats as a lost connection, since
    // errors the server itself reports carry a state.
    const QByteArrayView state(sqlState ? sqlState : "");
    int number = ErrorNumber::ServerFailure;
    QString text = u"El servidor de la base de datos no aceptó la operación"_s;
    if (state == "23505") {
        number = ErrorNumber::DuplicateKey;
        text = u"Los datos repiten una clave que ya existe"_s;
    } else if (state == "23502") {
        number = ErrorNumber::ZeroLengthText;
        text = u"Los datos no cumplen una regla de la base de datos"_s;
    } else if (state == "22P02" || state == "22003") {
        number = ErrorNumber::ConversionError;
        text = u"Un valor no es del tipo que la base de datos espera"_s;
    } else if (state == "40001" || state == "40P01" || state == "55P03") {
        // 55P03 is what lock_timeout raises, so a wait longer than setBusyTimeout() allows ends
        // here, together with deadlocks and serialization failures.
        number = ErrorNumber::RecordLockedBusy;
        text = u"La base de datos está en uso por otro programa"_s;
    } else if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03" ||
               state.isEmpty()) {
        number = ErrorNumber::ServerUnreachable;
        text = u"Se perdió la conexión con el servidor de la base de datos; los datos no se "
               "grabaron. Vuelva a intentarlo en unos momentos"_s;
    } else if (state == "28P01" || state == "28000") {
        number = ErrorNumber::WrongPassword;
        text = u"El servidor de la base de datos no aceptó el usuario o la contraseña"_s;
    } else if (state == "42501") {
        // This state must be tested before the "42" prefix below, which would report it as a
        // schema that does not fit.
        text = u"El usuario no tiene permiso para esta operación en el servidor"_s;
    } else if (state.startsWith("42")) {
        // A table or column missing, or a statement the schema does not fit:
        // the same failure, in the same words, as the file's engine gives.
        number = 1;
        text = u"La base de datos no tiene la forma que el programa espera"_s;
    } else if (state.startsWith("53")) {
        text = u"El servidor de la base de datos no tiene recursos para la operación"_s;
    }
    return Error(number, text, message.trimmed());
}

// The value of a column of the server's text format, as the file's engine
// would give it: whole numbers as integers, truth values as 1 and 0.
QVariant valueOf(const PGresult *result, int row, int column) {
    // libpq gives an empty string for a null, so only this test tells the two apart.
    if (PQgetisnull(result, row, column))
        return {};
    const char *text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case 20: // int8
    case 21: // int2
    case 23: // int4
        return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
    case 16: // bool
        return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case 1700: { // numeric: sums of integers
        bool whole = false;
        // The whole text must parse as an integer: "12" comes back as 12, while "12.5" falls
        // through to a double.
        const qlonglong n = QByteArrayView(text).toLongLong(&whole);
        if (whole)
            return QVariant(n);
        return QVariant(QByteArrayView(text).toDouble());
    }
    case 700: // float4
    case 701: // float8
        return QVariant(QByteArrayView(text).toDouble());
    default:
        return QVariant(QString::fromUtf8(text, PQgetlength(result, row, column)));
    }
}

// The numbers of the $N marks a statement uses.
QSet<int> marksUsed(const QByteArray &sql) {
    QSet<int> used;
    for (qsizetype i = sql.indexOf('$'); i >= 0; i = sql.indexOf('$', i + 1)) {
        qsizetype j = i + 1;
        while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql.at(j))))
            ++j;
        if (j > i + 1)
            used.insert(sql.mid(i + 1, j - i - 1).toInt());
    }
    return used;
}

// One prepared statement and its rows. It keeps a reference to the database, so it must not
// outlive it. result_ is null until the first step() runs the statement, and row_ is the current
// row, -1 before the first. The class owns result_, hence no copies.
class ServerStatement final : public StatementCursor {
  public:
    ServerStatement(ServerDatabase &db, QByteArray sql)
        : db_(db), sql_(std::move(sql)), used_(marksUsed(sql_)) {}
    ~ServerStatement() override { PQclear(result_); }
    ServerStatement(const ServerStatement &) = delete;
    ServerStatement &operator=(const ServerStatement &) = delete;

    // Marks count from 1, and lower indexes are ignored. Binding ?3 first makes room for three
    // values, and those not yet bound go to the server as NULL. A value bound after the first
    // step() has no effect on the rows already fetched.
    void bind(int index, const QVariant &value) override {
        if (index < 1)
            return;
        if (size_t(index) > params_.size())
            params_.resize(size_t(index));
        auto &slot = params_[size_t(index - 1)];
        if (!value.isValid() || value.isNull()) {
            slot.reset();
            return;
        }
        slot = bindsAsInteger(value) ? QByteArray::number(value.toLongLong())
                                     : value.toString().toUtf8();
    }

    // The statement runs on the first call, so its errors surface here and not in prepare(). A
    // command without rows returns false at once. When execute() throws, result_ stays null and
    // the next call runs the statement again.
    bool step() override {
        if (!result_)
            execute();
        ++row_;
        return row_ < PQntuples(result_);
    }

    // Bindings are dropped along with the rows, so the values must be bound again before the next
    // step().
    void reset() override {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
        params_.clear();
    }

    int columnCount() const override { return result_ ? PQnfields(result_) : 0; }

    QString columnName(int column) const override {
        return result_ ? QString::fromUtf8(PQfname(result_, column)) : QString();
    }

    // Valid only after a step() that returned true, as the row number is not checked here.
    QVariant value(int column) const override { return valueOf(result_, row_, column); }

    // The view points into result_ and dies with it on reset() or destruction.
    QByteArrayView utf8(int column) const override {
        if (PQgetisnull(result_, row_, column))
            return {};
        return QByteArrayView(PQgetvalue(result_, row_, column),
                              PQgetlength(result_, row_, column));
    }

    QVariant storedValue(int column) const override { return value(column); }

  private:
    void execute() {
        db_.reconnectIfLost();
        QVarLengthArray<const char *, 16> values;
        QVarLengthArray<unsigned int, 16> types;
        // The pointers lead into params_, which stays untouched until the call below returns. An
        // unbound or null value is a null pointer, which libpq sends as NULL.
        for (const auto &p : params_) {
            values.append(p ? p->constData() : nullptr);
            // The server takes a used value's type from where it stands; one
            // the statement does not use has no place to take it from.
            types.append(used_.contains(int(types.size()) + 1) ? 0u : 25u /* text */);
        }
        // A statement holding a value is sent with its values apart; one
        // without, as it is (a script of several statements is not prepared).
        result_ = PQexecParams(db_.handle(), sql_.constData(), int(values.size()), types.data(),
                               values.data(), nullptr, nullptr, 0);
        // The last argument above, 0, asks for results as text, the form valueOf() parses.
        const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const char *state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
            const QString message = QString::fromUtf8(result_ ? PQresultErrorMessage(result_)
                                                              : PQerrorMessage(db_.handle()));
            // The state points into the result's own memory, so it is copied before PQclear()
            // frees it.
            const QByteArray kept(state ? state : "");
            PQclear(result_);
            result_ = nullptr;
            db_.failWith(kept.isEmpty() ? nullptr : kept.constData(), message);
        }
        // PQcmdTuples() is empty for commands that count no rows, and atoi() makes that 0. A
        // statement that returns rows leaves the earlier count as it was.
        if (status == PGRES_COMMAND_OK)
            db_.setChanges(std::atoi(PQcmdTuples(result_)));
    }

    ServerDatabase &db_;
    QByteArray sql_;
    QSet<int> used_;
    std::vector<std::optional<QByteArray>> params_;
    PGresult *result_ = nullptr;
    int row_ = -1;
};

QString shownAddress(pg_conn *conn) {
    const QString host = QString::fromUtf8(PQhost(conn));
    const QString db = QString::fromUtf8(PQdb(conn));
    // A local socket's folder says nothing to the user.
    const QString server = host.startsWith(u'/') ? u"este equipo"_s : host;
    return db + u" en "_s + server;
}

} // namespace

// Takes ownership of `conn`, which the destructor closes.
ServerDatabase::ServerDatabase(pg_conn *conn, QString shownAs)
    : Database(std::move(shownAs)), conn_(conn) {}

ServerDatabase::~ServerDatabase() { PQfinish(conn_); }

std::unique_ptr<ServerDatabase> ServerDatabase::connect(const QString &address,
                                                        const QString &password) {
    // Both arrays must live until PQconnectdbParams() returns, because the vectors hold only
    // pointers into them.
    const QByteArray dbname = address.toUtf8();
    const QByteArray pass = password.toUtf8();
    // With expand_dbname set, libpq parses dbname as a URI or connection string, and the keywords
    // after it override what it contains. That keeps the encoding at UTF8, which the text
    // conversions here rely on, and lets a given password win. The connection timeout is in
    // seconds.
    std::vector<const char *> keys{"dbname", "application_name", "client_encoding",
                                   "connect_timeout"};
    std::vector<const char *> values{dbname.constData(), "reten", "UTF8", "10"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(pass.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    pg_conn *conn = PQconnectdbParams(keys.data(), values.data(), /*expand_dbname=*/1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // A failed connection is still an object to be freed, and its message and password flags
        // have to be read before PQfinish().
        const QString message =
            conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : u"sin memoria"_s;
        // "Used" also answers for a password the server asked for and did
        // not get; "needs" only for one that was missing.
        const bool wantsPassword = conn && PQconnectionNeedsPassword(conn);
        const bool wrongPassword = conn && !wantsPassword && PQconnectionUsedPassword(conn);
        PQfinish(conn);
        if (wantsPassword)
            throw Error(ErrorNumber::WrongPassword,
                        u"El servidor de la base de datos pide la contraseña del usuario"_s,
                        u"password needed: "_s + message);
        if (wrongPassword)
            throw Error(ErrorNumber::WrongPassword,
                        u"El servidor de la base de datos no aceptó el usuario o la contraseña"_s,
                        message);
        throw Error(ErrorNumber::ServerUnreachable,
                    u"No se pudo conectar con el servidor de la base de datos ("_s + address +
                        u")"_s,
                    message);
    }
    // Without a processor of its own, libpq would print the server's notices to stderr.
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    // From here the object owns the connection, so a failure in the two calls below closes it.
    std::unique_ptr<ServerDatabase> db(new ServerDatabase(conn, shownAddress(conn)));
    db->execScript(u"SET client_min_messages = warning"_s);
    db->setBusyTimeout(defaultBusyTimeoutMs);
    return db;
}

// Rests on the prefix that connect() puts in the detail, since a refused password carries the same
// error number. The two texts must change together.
bool ServerDatabase::needsPassword(const Error &e) {
    return e.number() == ErrorNumber::WrongPassword && e.detail().startsWith(u"password needed"_s);
}

// When the connection itself is gone, the state is ignored and the failure is reported as a lost
// server.
void ServerDatabase::failWith(const char *sqlState, const QString &message) {
    if (PQstatus(conn_) != CONNECTION_OK)
        throw serverError(nullptr, message);
    throw serverError(sqlState, message);
}

// Sees only a loss that libpq has already noticed: the statement that meets the break fails, and
// the next one connects again.
void ServerDatabase::reconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_OK)
        return;
    // The server has undone the open transaction. Going on over a new connection would store the
    // later statements without the earlier ones.
    if (openUnits_ > 0)
        failWith(nullptr, u"connection lost inside a transaction"_s);
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        failWith(nullptr, QString::fromUtf8(PQerrorMessage(conn_)));
    // A reset starts a new session with the server's defaults, so the lock timeout has to be set
    // again.
    const QByteArray timeout = "SET lock_timeout = " + QByteArray::number(busyTimeoutMs_);
    PQclear(PQexec(conn_, timeout.constData()));
}

// Only translates; nothing reaches the server before the first step().
Statement ServerDatabase::prepare(const QString &sql) {
    return Statement(std::make_unique<ServerStatement>(*this, serverSql(sql).toUtf8()));
}

// For text without values. PQexec() accepts several statements in one string, which PQexecParams()
// refuses, and runs them as one transaction unless the text holds its own transaction commands.
void ServerDatabase::run(const QByteArray &sql) {
    reconnectIfLost();
    PGresult *result = PQexec(conn_, sql.constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        PQclear(result);
        return;
    }
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray kept(state ? state : "");
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    PQclear(result);
    failWith(kept.isEmpty() ? nullptr : kept.constData(), message);
}

void ServerDatabase::execScript(const QString &sql) { run(serverSql(sql).toUtf8()); }

// lastval() is the latest sequence value drawn in this session, so ask right after the insert. The
// result is 0 when the query fails, as it does in a session that has not yet drawn one.
qint64 ServerDatabase::lastInsertRowId() const {
    PGresult *result = PQexec(conn_, "SELECT lastval()");
    qint64 id = 0;
    if (result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
        id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return id;
}

// A failed transaction still counts, because it stays open until it is rolled back. A broken
// connection does not.
bool ServerDatabase::inTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

// The value is kept only once the server has accepted it, for reconnectIfLost() to apply again.
// PostgreSQL reads 0 as no limit on the wait.
void ServerDatabase::setBusyTimeout(int milliseconds) {
    run("SET lock_timeout = " + QByteArray::number(milliseconds));
    busyTimeoutMs_ = milliseconds;
}

namespace {
QByteArray savepoint(int level) { return "reten_unit_" + QByteArray::number(level); }
} // namespace

// Level 1 opens the transaction; level 2 sets the savepoint reten_unit_2 inside it, and
// commitUnit() and endUnit() find it by the same name.
void ServerDatabase::beginUnit(int level) {
    if (level == 1) {
        if (inTransaction()) {
            PQclear(PQexec(conn_, "ROLLBACK"));
            throw Error(ErrorNumber::ServerFailure,
                        u"La base de datos había quedado dentro de una transacción;"
                        " se deshicieron sus cambios"_s);
        }
        run("BEGIN");
    } else {
        // The outer transaction may have vanished with the connection. A savepoint needs one, so
        // the unit is refused.
        if (!inTransaction())
            throw Error(ErrorNumber::ServerFailure, u"La transacción en curso fue deshecha"_s);
        run("SAVEPOINT " + savepoint(level));
    }
}

// A failed transaction is caught before COMMIT because the server's answer to it is no error, and
// run() would take it for success. Releasing a savepoint stores nothing by itself: its changes
// last only if level 1 commits.
void ServerDatabase::commitUnit(int level) {
    if (level == 1) {
        // A transaction that failed inside answers COMMIT with a rollback.
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
            throw Error(ErrorNumber::ServerFailure, u"La transacción en curso fue deshecha"_s);
        run("COMMIT");
    } else {
        run("RELEASE " + savepoint(level));
    }
}

// Undoes the unit. It calls PQexec() directly because run() throws and this method must not.
void ServerDatabase::endUnit(int level) noexcept {
    if (PQstatus(conn_) != CONNECTION_OK || !inTransaction())
        return;
    if (level == 1) {
        PQclear(PQexec(conn_, "ROLLBACK"));
        return;
    }
    const QByteArray name = savepoint(level);
    // ROLLBACK TO also brings a failed transaction back into use, but it leaves the savepoint in
    // place, hence the RELEASE afterwards. If it fails, the whole transaction is rolled back.
    PGresult *result = PQexec(conn_, ("ROLLBACK TO " + name).constData());
    const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok)
        PQclear(PQexec(conn_, "ROLLBACK"));
    else
        PQclear(PQexec(conn_, ("RELEASE " + name).constData()));
}

} // namespace reten
