#include "Database.h"

#include "files/OwnFiles.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace reten {

int errorNumberForEngineCode(int extendedCode) {
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return ErrorNumber::DuplicateKey;
    case SQLITE_NOTADB:
        return ErrorNumber::WrongPassword;
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErrorNumber::ZeroLengthText;
    case SQLITE_MISMATCH:
        return ErrorNumber::ConversionError;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
        return ErrorNumber::RecordLockedBusy;
    case SQLITE_LOCKED:
        return ErrorNumber::RecordLocked;
    case SQLITE_NOTADB:
        return ErrorNumber::WrongPassword;
    default:
        return extendedCode;
    }
}

namespace {

// What the user reads for an engine failure; the engine's own (English)
// words go to the error's detail.
QString spanishDescription(int extendedCode, const QString &engineText) {
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_TRIGGER: // a rule written into the file: its own words
        return engineText;
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_CORRUPT:
        return u"La base de datos está dañada"_s;
    case SQLITE_FULL:
        return u"No queda espacio en el disco para la base de datos"_s;
    case SQLITE_IOERR:
        return u"Error de lectura o escritura en el archivo de la base de datos"_s;
    case SQLITE_CANTOPEN:
        return u"No se pudo abrir el archivo de la base de datos"_s;
    case SQLITE_READONLY:
        return u"La base de datos no admite cambios (archivo de solo lectura)"_s;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return u"Permiso denegado sobre la base de datos"_s;
    case SQLITE_NOMEM:
        return u"Memoria insuficiente"_s;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"La base de datos está en uso por otro programa"_s;
    case SQLITE_CONSTRAINT:
        return u"Los datos no cumplen una regla de la base de datos"_s;
    case SQLITE_ERROR:
        return u"La base de datos no tiene la forma que el programa espera"_s;
    default:
        return u"Falla de la base de datos"_s;
    }
}

// Whether the file can be a database encrypted by this program: a size that
// is no whole number of pages, or a plain (unencrypted) SQLite file, is not.
// An empty file is a database not yet written.
bool looksEncrypted(const QString &path) {
    // Opened by its bytes: a name that is not UTF-8 is still this file.
    const int fd = ::open(files::nativeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return true; // the engine reports why it cannot be opened
    }
    const qint64 size = file.size();
    if (size % 512 != 0)
        return false;
    return !file.read(16).startsWith("SQLite format 3");
}

Error damagedFile(const QString &path, const QString &detail) {
    return Error(ErrorNumber::DamagedFile,
                 u"El archivo "_s + QFileInfo(path).fileName() +
                     u" está dañado o no es una base del programa"_s,
                 detail);
}

} // namespace

// ---- Statement ------------------------------------------------------------

Statement &Statement::bindAll(const QVector<QVariant> &values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

Statement &Statement::bindAll(Params values) {
    int index = 1;
    for (const QVariant &v : values)
        bind(index++, v);
    return *this;
}

void Statement::run() {
    while (step()) {
    }
}

Row Statement::row() const {
    const int n = columnCount();
    Row r;
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r.append(value(i));
    return r;
}

// ---- Database -------------------------------------------------------------

bool bindsAsInteger(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<Database> Database::open(const QString &path, const QString &key, bool create,
                                         FormatUpdate formatUpdate) {
    return FileDatabase::open(path, key, create, formatUpdate);
}

std::unique_ptr<Database> Database::openUntrusted(const QString &path, const QString &key) {
    return FileDatabase::openUntrusted(path, key);
}

std::unique_ptr<Database> Database::openInMemory() { return FileDatabase::openInMemory(); }

bool Database::firstPageOpensWithKey(const QString &path, const QString &key) {
    return FileDatabase::firstPageOpensWithKey(path, key);
}

void Database::execute(const QString &sql, Params params) { prepare(sql).bindAll(params).run(); }

QVector<Row> Database::query(const QString &sql, Params params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    QVector<Row> rows;
    while (st.step())
        rows.append(st.row());
    return rows;
}

std::optional<Row> Database::queryOne(const QString &sql, Params params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    if (st.step())
        return st.row();
    return std::nullopt;
}

bool Database::exists(const QString &sql, Params params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.step();
}

QString Database::formatUpdateNotice() const {
    if (previousFormatCopy_.isEmpty())
        return {};
    return u"El archivo "_s + QFileInfo(path_).fileName() +
           u" se actualizó al formato de cifrado actual. El archivo anterior se conserva como "_s +
           QFileInfo(previousFormatCopy_).fileName() + u"."_s;
}

FileDatabase &fileDatabase(Database &db) {
    if (db.kind() != Database::Kind::File)
        throw Error(ErrorNumber::FileOnly,
                    u"Esta operación se hace sobre el archivo de la base de datos, no sobre un "
                    "servidor"_s);
    return static_cast<FileDatabase &>(db);
}

// ---- The file's statements -------------------------------------------------

namespace {

class FileStatement final : public StatementCursor {
  public:
    FileStatement(FileDatabase &db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
    ~FileStatement() override { sqlite3_finalize(stmt_); }
    FileStatement(const FileStatement &) = delete;
    FileStatement &operator=(const FileStatement &) = delete;

    void bind(int index, const QVariant &value) override {
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(stmt_, index);
        } else {
            if (bindsAsInteger(value)) {
                rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            } else {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            db_.fail(rc);
    }

    bool step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        sqlite3_reset(stmt_);
        db_.fail(rc);
    }

    void reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int columnCount() const override { return sqlite3_column_count(stmt_); }

    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt_, column));
    }

    QVariant value(int column) const override {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt_, column));
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)));
        }
        }
    }

    QByteArrayView utf8(int column) const override {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
        return QByteArrayView(text, text ? sqlite3_column_bytes(stmt_, column) : 0);
    }

    QVariant storedValue(int column) const override {
        if (sqlite3_column_type(stmt_, column) != SQLITE_BLOB)
            return value(column);
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt_, column)));
    }

  private:
    FileDatabase &db_;
    sqlite3_stmt *stmt_;
};

} // namespace

// ---- FileDatabase -----------------------------------------------------------

FileDatabase::FileDatabase(sqlite3 *db, QString path) : Database(std::move(path)), db_(db) {}

FileDatabase::~FileDatabase() { sqlite3_close_v2(db_); }

namespace {

// The engine's own diagnostics go nowhere: failures reach the user as
// Errors, and a wrong key must not print decryption complaints on a terminal.
// Global settings; harmless to repeat. Engines without them ignore them.
void silenceEngineLog(sqlite3 *raw) {
    sqlite3_exec(raw, "PRAGMA cipher_log_source = NONE; PRAGMA cipher_log_level = NONE;", nullptr,
                 nullptr, nullptr);
}

// Every connection is used by one thread only (the program has no others):
// the engine's lock around each of its calls, taken several times for each
// row read, would only cost time.
sqlite3 *openHandle(const QByteArray &nativePath, int flags) {
    sqlite3 *raw = nullptr;
    const int rc =
        sqlite3_open_v2(nativePath.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(raw);
        throw Error(errorNumberForEngineCode(rc), spanishDescription(rc, message), message);
    }
    silenceEngineLog(raw);
    return raw;
}

// Whether the file opens with the key under the encryption settings of the
// previous major version of the engine (every file written before the move
// to the current one).
bool writtenInPreviousFormat(const QByteArray &nativePath, const QByteArray &key) {
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(nativePath.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return false;
    }
    silenceEngineLog(raw);
    const bool opens =
        sqlite3_key(raw, key.constData(), int(key.size())) == SQLITE_OK &&
        sqlite3_exec(raw, "PRAGMA cipher_compatibility = 3; SELECT count(*) FROM sqlite_master;",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(raw);
    return opens;
}

Error formatUpdateFailed(const QString &path, const QString &copy, const QString &detail) {
    const QString name = QFileInfo(path).fileName();
    QString text =
        u"No se pudo actualizar el archivo "_s + name + u" al formato de cifrado actual"_s;
    if (!copy.isEmpty())
        text += u"; el archivo anterior se conserva como "_s + QFileInfo(copy).fileName();
    return Error(ErrorNumber::FormatUpdateFailed, text, detail);
}

// Whether the two regular files hold the same bytes.
bool sameContents(const QString &a, const QString &b) {
    if (!QFileInfo(b).isFile() || QFileInfo(b).isSymLink())
        return false;
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = 1 << 20;
    while (!fa.atEnd())
        if (fa.read(chunk) != fb.read(chunk))
            return false;
    return true;
}

// Keeps a copy of the file under a name that is not taken: RETEN.MDB.v3,
// else RETEN.MDB.v3-2, ...; a copy already kept of the same contents (by an
// update that was interrupted) is used again. The copy has the file's mode
// and is made under a temporary name, so an interruption never leaves a
// half copy under a copy's name; the next update removes it.
QString keepPreviousFormatCopy(const QString &path, const QByteArray &key, mode_t mode) {
    const QFileInfo info(files::absolutePath(path));
    const QString folder = info.absolutePath();
    const QString pattern = info.fileName() + u".v3.parcial-XXXXXX"_s;
    const QString keyText = QString::fromUtf8(key);
    files::removeAbandoned(
        folder, files::temporaryNamePattern(pattern),
        [&keyText](int fd, const QString &file) { return isOwnDatabaseFile(fd, file, keyText); });
    int n = 1;
    const auto name = [&path, &n] {
        return n == 1 ? path + u".v3"_s : path + u".v3-"_s + QString::number(n);
    };
    for (; files::modeOf(name()); ++n)
        if (sameContents(path, name()))
            return name();
    try {
        files::TemporaryFile temp = files::TemporaryFile::create(folder, pattern, mode);
        const int source = ::open(files::nativeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (source < 0)
            throw Error(ErrorNumber::FormatUpdateFailed, files::describeErrno(errno));
        try {
            files::copyContents(source, temp.fd(), 1024);
        } catch (...) {
            ::close(source);
            throw;
        }
        ::close(source);
        temp.sync();
        for (;; ++n) {
            try {
                temp.moveTo(name(), false);
                return name();
            } catch (const Error &) {
                if (!files::modeOf(name()))
                    throw;
            }
        }
    } catch (const Error &e) {
        throw formatUpdateFailed(path, {}, u"copy to "_s + name() + u": "_s + e.description());
    }
}

// Removes what an interrupted update left at `path` (the engine's half
// written file): anything but a folder.
void removeLeftover(const QString &path) {
    struct stat st;
    const QByteArray native = files::nativeName(path);
    if (::lstat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(native.constData());
}

// A file name the engine takes as a name even on a connection that reads
// URIs (which attaches a copy read-only for its check): a relative name
// that starts like one is made to start with "./".
QByteArray plainName(const QByteArray &nativePath) {
    return nativePath.startsWith("file:") ? "./" + nativePath : nativePath;
}

QByteArray readOnlyUri(const QString &path) {
    return "file:" + files::nativeName(files::absolutePath(path)).toPercentEncoding("/") +
           "?mode=ro&immutable=1";
}

// A connection that reads the file as it is (see Database::openUntrusted),
// with the key applied under the current or the previous format's settings.
sqlite3 *openUntrustedHandle(const QString &path, const QByteArray &key, bool previousFormat) {
    sqlite3 *raw = openHandle(readOnlyUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK ||
        (previousFormat && sqlite3_exec(raw, "PRAGMA cipher_compatibility = 3;", nullptr, nullptr,
                                        nullptr) != SQLITE_OK)) {
        sqlite3_close_v2(raw);
        throw Error(SQLITE_ERROR, u"No se pudo aplicar la clave de la base de datos"_s);
    }
    return raw;
}

} // namespace

std::unique_ptr<FileDatabase> FileDatabase::open(const QString &path, const QString &key,
                                                 bool create, FormatUpdate formatUpdate) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | (create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray nativePath = files::nativeName(path);
    sqlite3 *raw = openHandle(plainName(nativePath), flags);
    if (!create && !looksEncrypted(path)) {
        sqlite3_close_v2(raw);
        throw damagedFile(path, {});
    }
    sqlite3_extended_result_codes(raw, 1);
    std::unique_ptr<FileDatabase> db(new FileDatabase(raw, path));
    db->setBusyTimeout(defaultBusyTimeoutMs);

    const QByteArray keyBytes = key.toUtf8();
    const int rc = sqlite3_key(raw, keyBytes.constData(), int(keyBytes.size()));
    if (rc != SQLITE_OK)
        db->fail(rc);
    // The key is only checked when the first page is read. A damaged file
    // reads as damaged; a first page that does not decrypt is a wrong key,
    // unless it decrypts with the previous format's settings.
    try {
        db->execScript(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    } catch (const Error &e) {
        if (e.number() == int(SQLITE_CORRUPT) || (e.number() & 0xff) == SQLITE_CORRUPT)
            throw damagedFile(path, e.detail());
        if (create || e.number() != ErrorNumber::WrongPassword ||
            !writtenInPreviousFormat(nativePath, keyBytes))
            throw;
        db.reset();
        if (formatUpdate == FormatUpdate::Refused)
            throw Error(ErrorNumber::DamagedFile,
                        u"El archivo "_s + QFileInfo(path).fileName() +
                            u" está en el formato de cifrado anterior y no se actualiza "
                            "donde está; ábralo una vez con el programa desde un disco de "
                            "este equipo."_s);
        return openUpdatingFormat(path, keyBytes);
    }
    db->execScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    return db;
}

std::unique_ptr<FileDatabase> FileDatabase::openUpdatingFormat(const QString &path,
                                                               const QByteArray &key) {
    const mode_t mode = files::modeOf(path).value_or(files::newFileMode()) & 0777;
    const QString copy = keepPreviousFormatCopy(path, key, mode);
    // The engine writes the updated file as RETEN.MDB-migrated and renames
    // it over this one. What an interrupted update left there would make it
    // fail, so it goes; made here, empty, the new file has this one's mode.
    const QString migrated = path + u"-migrated"_s;
    const auto removeMigrated = [&migrated] {
        removeLeftover(migrated);
        removeLeftover(migrated + u"-journal"_s);
    };
    removeMigrated();
    const int made = ::open(files::nativeName(migrated).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (made >= 0) {
        ::fchmod(made, mode);
        ::close(made);
    }
    // The engine writes the updated file beside this one, through a database
    // it attaches and creates: the connection must be allowed to create files.
    std::unique_ptr<FileDatabase> db(
        new FileDatabase(openHandle(plainName(files::nativeName(path)),
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI),
                         path));
    sqlite3_extended_result_codes(db->db_, 1);
    db->setBusyTimeout(defaultBusyTimeoutMs);
    try {
        if (sqlite3_key(db->db_, key.constData(), int(key.size())) != SQLITE_OK)
            db->fail(SQLITE_ERROR);
        // Rewrites the file with the current settings; answers 0 when done.
        Statement migrate = db->prepare(u"PRAGMA cipher_migrate;"_s);
        const bool answered = migrate.step();
        const QString answer = answered ? migrate.value(0).toString() : QString();
        if (answer != u"0"_s)
            throw formatUpdateFailed(path, copy, u"cipher_migrate answered "_s + answer);
        db->execScript(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    } catch (const Error &e) {
        removeMigrated();
        if (e.number() == ErrorNumber::FormatUpdateFailed)
            throw;
        throw formatUpdateFailed(path, copy, e.detail().isEmpty() ? e.description() : e.detail());
    }
    ::chmod(files::nativeName(path).constData(), mode);
    db->execScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    db->previousFormatCopy_ = copy;
    return db;
}

std::unique_ptr<FileDatabase> FileDatabase::openUntrusted(const QString &path, const QString &key) {
    // A regular file (never waiting on a FIFO), encrypted: not a plain
    // database, a whole number of pages.
    const int fd =
        ::open(files::nativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw Error(ErrorNumber::DamagedFile, files::describeErrno(errno));
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char head[16] = {};
    const bool plain = regular && ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
                       QByteArrayView(head, sizeof head).startsWith("SQLite format 3");
    ::close(fd);
    if (!regular || plain || st.st_size % 512 != 0)
        throw damagedFile(path, {});

    const QByteArray keyBytes = key.toUtf8();
    for (const bool previous : {false, true}) {
        std::unique_ptr<FileDatabase> db(
            new FileDatabase(openUntrustedHandle(path, keyBytes, previous), path));
        db->previousFormat_ = previous;
        const int rc =
            sqlite3_exec(db->db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return db;
        const int code = sqlite3_extended_errcode(db->db_);
        if ((code & 0xff) == SQLITE_CORRUPT)
            throw damagedFile(path, QString::fromUtf8(sqlite3_errmsg(db->db_)));
        if ((code & 0xff) != SQLITE_NOTADB)
            db->fail(rc);
    }
    throw Error(ErrorNumber::WrongPassword, spanishDescription(SQLITE_NOTADB, {}));
}

std::unique_ptr<FileDatabase> FileDatabase::openInMemory() {
    std::unique_ptr<FileDatabase> db(new FileDatabase(
        openHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), u":memory:"_s));
    sqlite3_extended_result_codes(db->db_, 1);
    return db;
}

bool FileDatabase::firstPageOpensWithKey(const QString &path, const QString &key) {
    const QByteArray keyBytes = key.toUtf8();
    for (const bool previous : {false, true}) {
        sqlite3 *raw = nullptr;
        try {
            raw = openUntrustedHandle(path, keyBytes, previous);
        } catch (const Error &) {
            return false;
        }
        // Reads page 1 alone; a file cut short reads as damaged beyond it.
        const int rc = sqlite3_exec(raw, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
        const int code = sqlite3_extended_errcode(raw) & 0xff;
        sqlite3_close_v2(raw);
        if (rc == SQLITE_OK || code == SQLITE_CORRUPT)
            return true;
    }
    return false;
}

bool isOwnDatabaseFile(int fd, const QString &path, const QString &key) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    return st.st_size == 0 || Database::firstPageOpensWithKey(path, key);
}

void FileDatabase::setBusyTimeout(int milliseconds) {
    const int rc = sqlite3_busy_timeout(db_, milliseconds);
    if (rc != SQLITE_OK)
        fail(rc);
    busyTimeoutMs_ = milliseconds;
}

void FileDatabase::fail(int rc) const {
    const int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
    const int code = (extended & 0xff) == (rc & 0xff) ? extended : rc;
    const QString message =
        db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw Error(errorNumberForEngineCode(code), spanishDescription(code, message), message);
}

Statement FileDatabase::prepare(const QString &sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    return Statement(std::make_unique<FileStatement>(*this, stmt));
}

void FileDatabase::execScript(const QString &sql) {
    char *message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(rc);
}

qint64 FileDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int FileDatabase::changes() const { return sqlite3_changes(db_); }

bool FileDatabase::inTransaction() const { return !sqlite3_get_autocommit(db_); }

// ---- Transaction ----------------------------------------------------------
// The outermost unit holds the write lock from BEGIN IMMEDIATE to COMMIT; the
// units inside it are savepoints. Whatever ends the outermost unit, the
// connection must not stay inside a transaction: later units would nest in it
// and their "saved" changes would be lost, while other programs stay locked
// out of the file.

namespace {

QByteArray savepointName(int level) { return "reten_unit_" + QByteArray::number(level); }

// Runs SQL text; the failure, if any, stays on the connection for fail().
int exec(sqlite3 *db, const QByteArray &sql) {
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

// Discards the connection's transaction, if any. Unlike COMMIT, ROLLBACK
// does not wait for other connections' locks. Should it fail all the same,
// the next outermost unit finds the connection outside autocommit and
// tries again.
void rollBackAll(sqlite3 *db) noexcept {
    if (!sqlite3_get_autocommit(db))
        exec(db, "ROLLBACK");
}

Error strayTransaction() {
    return Error(SQLITE_ERROR, u"La base de datos había quedado dentro de una transacción;"
                               " se deshicieron sus cambios"_s);
}

} // namespace

void FileDatabase::beginUnit(int level) {
    int rc = SQLITE_OK;
    if (level == 1) {
        if (!sqlite3_get_autocommit(db_)) {
            // Not opened by a unit of work: nothing is built on it.
            rollBackAll(db_);
            throw strayTransaction();
        }
        rc = exec(db_, "BEGIN IMMEDIATE");
    } else {
        // The enclosing unit's transaction is gone (the engine rolls back on
        // some failures): a savepoint now would open one of its own.
        if (sqlite3_get_autocommit(db_))
            throw Error(SQLITE_ERROR, u"La transacción en curso fue deshecha"_s);
        rc = exec(db_, "SAVEPOINT " + savepointName(level));
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void FileDatabase::commitUnit(int level) {
    // A busy COMMIT has already waited for the busy timeout; the engine
    // keeps the transaction open, and the unit rolls it back.
    const int rc = exec(db_, level == 1 ? QByteArray("COMMIT") : "RELEASE " + savepointName(level));
    if (rc != SQLITE_OK)
        fail(rc);
    if (level == 1 && !sqlite3_get_autocommit(db_))
        throw strayTransaction();
}

void FileDatabase::endUnit(int level) noexcept {
    if (level == 1) {
        rollBackAll(db_);
        return;
    }
    if (sqlite3_get_autocommit(db_))
        return;
    const QByteArray name = savepointName(level);
    // Should the savepoint not roll back, neither may the units around it commit.
    if (exec(db_, "ROLLBACK TO " + name) != SQLITE_OK)
        rollBackAll(db_);
    else
        exec(db_, "RELEASE " + name);
}

Transaction::Transaction(Database &db) : db_(db), level_(db.openUnits_ + 1) {
    db_.beginUnit(level_);
    db_.openUnits_ = level_;
}

Transaction::~Transaction() {
    if (!done_)
        end();
}

void Transaction::commit() {
    if (done_)
        throw Error(SQLITE_MISUSE, u"La transacción ya había terminado"_s);
    if (db_.openUnits_ != level_)
        throw Error(SQLITE_MISUSE, u"Hay una transacción interna sin terminar"_s);
    try {
        db_.commitUnit(level_);
    } catch (const Error &) {
        end();
        throw;
    }
    done_ = true;
    db_.openUnits_ = level_ - 1;
}

void Transaction::end() noexcept {
    done_ = true;
    db_.openUnits_ = std::min(db_.openUnits_, level_ - 1);
    db_.endUnit(level_);
}

} // namespace reten
