#include "Backup.h"

#include "Database.h"
#include "Schema.h"
#include "files/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QByteArray native(const QString &path) { return files::nativeName(path); }

// The program's own files, by content: a database written with the key.
std::function<bool(int, const QString &)> ownFile(const QString &key) {
    return [key](int fd, const QString &path) { return isOwnDatabaseFile(fd, path, key); };
}

mode_t modeOfBase(const Database &db) {
    return files::modeOf(db.path()).value_or(files::newFileMode()) & 0777;
}

// Copies every page of `source` into `target` in one step of the engine's
// online backup, waiting while another connection holds a lock.
void dump(Database &source, Database &target) {
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        target.fail(sqlite3_extended_errcode(target.handle()));
    // Page by page; a writer holding the file makes the step wait and retry,
    // a write in between restarts the copy from the new state.
    int rc = SQLITE_OK;
    int waits = 0;
    do {
        rc = sqlite3_backup_step(backup, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++waits * 10 > Database::defaultBusyTimeoutMs)
                break;
            QThread::msleep(10);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        target.fail(rc);
}

// A read transaction on a connection in autocommit: while it lasts, the file
// holds the last committed state and no other connection can change it.
class ReadTransaction {
  public:
    explicit ReadTransaction(Database &db) : db_(db) {
        if (!sqlite3_get_autocommit(db.handle()))
            throw Error(SQLITE_MISUSE, u"La base de datos está dentro de una transacción"_s);
        db.execScript(u"BEGIN DEFERRED"_s);
        try {
            db.execScript(u"SELECT count(*) FROM sqlite_master"_s);
        } catch (...) {
            end();
            throw;
        }
    }
    ~ReadTransaction() { end(); }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

  private:
    void end() noexcept {
        if (!sqlite3_get_autocommit(db_.handle()))
            sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Database &db_;
};

// Runs a step of file work; its failure is told as a failure to write `what`.
template <typename Step> auto writing(const QString &what, Step &&step) {
    try {
        return std::forward<Step>(step)();
    } catch (const Error &e) {
        throw Error(e.number(), u"No se pudo grabar "_s + what + u": "_s + e.description(),
                    e.detail());
    }
}

// Reads `copy` back from the medium and compares it with `base`, byte for
// byte: the same size and the same pages. The copy's pages are first dropped
// from the system's cache (after the caller's sync), so that what is read is
// what the medium holds, not what was handed to it. Returns what is wrong, or
// nothing.
std::optional<QString> differsFromBase(int base, int copy) {
    struct stat a {};
    struct stat b {};
    if (::fstat(base, &a) != 0 || ::fstat(copy, &b) != 0)
        return files::describeErrno(errno);
    if (a.st_size != b.st_size)
        return u"la copia no tiene el tamaño de la base"_s;
    ::posix_fadvise(copy, 0, 0, POSIX_FADV_DONTNEED);
    constexpr qsizetype chunk = qsizetype(1) << 20;
    for (off_t at = 0; at < a.st_size; at += chunk) {
        const auto fromCopy = files::readAt(copy, at, chunk);
        const auto fromBase = files::readAt(base, at, chunk);
        if (!fromCopy || !fromBase)
            return files::describeErrno(errno ? errno : EIO);
        if (*fromCopy != *fromBase)
            return u"la copia no es igual a la base"_s;
    }
    return std::nullopt;
}

QString readBackFailure(const files::TemporaryFile &temp, const QString &problem) {
    return u"La copia grabada en "_s + shown(QFileInfo(temp.path()).absolutePath()) +
           u" no se pudo leer de vuelta: "_s + problem;
}

// Writes the committed contents of `db`, on which the caller holds a
// transaction, into `target` (`what` names it in a failure). The file's pages
// go as they are (the same key and salt: nothing is decrypted or encrypted),
// the first page in one piece; then the copy is synced and read back from
// the medium against the base, which cannot change while the transaction
// lasts (true: checked). A base in WAL mode, whose main file alone is not
// the whole of it, goes page by page through the engine, into a file without
// a journal (nobody else sees it yet) and with a salt of its own, and is left
// to checkWritten (false).
bool snapshot(Database &db, files::TemporaryFile &target, const QString &key, const QString &what,
              const BackupHook &hook) {
    const auto mode = db.queryOne(u"PRAGMA journal_mode"_s);
    if (mode && mode->value(0).toString().compare(u"wal"_s, Qt::CaseInsensitive) == 0) {
        const auto copy = Database::open(target.path(), key, true);
        copy->execScript(u"PRAGMA journal_mode = OFF;"_s);
        dump(db, *copy);
        if (hook)
            hook(BackupStage::CopyWritten, target.path());
        return false;
    }
    const int pageSize = db.queryOne(u"PRAGMA page_size"_s).value_or(Row{}).value(0).toInt();
    const int source = writing(what, [&] {
        const int fd = ::open(native(db.path()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw Error(DriveError::PathFileAccess, files::describeErrno(errno));
        return fd;
    });
    const auto closeSource = qScopeGuard([source] { ::close(source); });
    writing(what, [&] { files::copyContents(source, target.fd(), pageSize); });
    if (hook)
        hook(BackupStage::CopyWritten, target.path());
    writing(what, [&] { target.sync(); });
    if (const auto problem = differsFromBase(source, target.fd()))
        throw Error(DriveError::DeviceIo, readBackFailure(target, *problem));
    return true;
}

// Temporaries of a copy in its folder, with the names an earlier version gave them.
const QRegularExpression &copyTemporaries() {
    static const QRegularExpression names(QRegularExpression::anchoredPattern(
        u"RETEN-\\d{4}-\\d{2}-\\d{2}\\.MDB\\.(parcial-[A-Za-z0-9]{6}|tmp\\d+)"_s));
    return names;
}

// A copy the engine wrote page by page, read back from its temporary file
// while it goes to the medium: it opens with the key and the engine's quick
// check finds nothing wrong.
void checkWritten(files::TemporaryFile &temp, const QString &key, const QString &where) {
    std::exception_ptr syncFailure;
    {
        const std::jthread syncing([&] {
            try {
                temp.sync();
            } catch (...) {
                syncFailure = std::current_exception();
            }
        });
        QString problem;
        try {
            const QString answer = Database::openUntrusted(temp.path(), key)
                                       ->queryOne(u"PRAGMA quick_check"_s)
                                       .value_or(Row{})
                                       .value(0)
                                       .toString();
            if (answer != u"ok"_s)
                problem = u"la base de datos copiada está dañada"_s;
        } catch (const Error &e) {
            problem = e.description();
        }
        if (!problem.isEmpty())
            throw Error(DriveError::DeviceIo, readBackFailure(temp, problem));
    }
    if (syncFailure)
        writing(where, [&] { std::rethrow_exception(syncFailure); });
}

// Gives the checked copy the name of `wanted` or the first free one after it.
QString nameCopy(files::TemporaryFile &temp, const QFileInfo &wanted) {
    const QDir folder = wanted.absoluteDir();
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? wanted.fileName()
                   : wanted.completeBaseName() + u'-' + QString::number(n) + u'.' + wanted.suffix();
        const QString path = folder.filePath(name);
        try {
            temp.moveTo(path, false);
            return path;
        } catch (const Error &) {
            if (!files::modeOf(path))
                throw;
        }
    }
}

// The copy, read again by its name: the name holds a regular file, the very
// one that was written and checked (device, inode, size), and its first page
// is the one that opened with the key. A disk taken out, or a folder gone,
// fails here.
void checkNamed(const files::TemporaryFile &temp, const QString &path) {
    struct stat named {};
    struct stat written {};
    bool same = ::lstat(native(path).constData(), &named) == 0 && S_ISREG(named.st_mode) &&
                ::fstat(temp.fd(), &written) == 0 && named.st_dev == written.st_dev &&
                named.st_ino == written.st_ino && named.st_size == written.st_size;
    if (same) {
        const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        QByteArray again(4096, '\0');
        QByteArray first(4096, '\0');
        same = fd >= 0 && ::pread(fd, again.data(), size_t(again.size()), 0) > 0 &&
               ::pread(temp.fd(), first.data(), size_t(first.size()), 0) > 0 && again == first;
        if (fd >= 0)
            ::close(fd);
    }
    if (!same)
        throw Error(DriveError::DriveNotReady, u"La copia no quedó en "_s +
                                                   shown(QFileInfo(path).absolutePath()) + u": "_s +
                                                   files::describeErrno(ENODEV));
}

} // namespace

QString copyName(const QDate &day) {
    return u"RETEN-"_s + day.toString(u"yyyy-MM-dd"_s) + u".MDB"_s;
}

QString previousFile(const QString &base) { return base + u".anterior"_s; }

QString copyDatabase(Database &source, const QString &target, const QString &password,
                     const BackupHook &hook) {
    const QFileInfo wanted(files::absolutePath(target));
    const QString folder = wanted.absolutePath();
    if (const auto why = files::whyNotAFolder(folder))
        throw Error(DriveError::PathNotFound, *why);
    const QString where = u"la copia en "_s + shown(folder);
    files::removeAbandoned(folder, copyTemporaries(), ownFile(password), {u"-journal"_s});
    files::TemporaryFile temp = writing(where, [&] {
        return files::TemporaryFile::create(folder, wanted.fileName() + u".parcial-XXXXXX"_s,
                                            modeOfBase(source));
    });
    bool checked = false;
    {
        const ReadTransaction read(source);
        checked = snapshot(source, temp, password, where, hook);
    }
    if (!checked)
        checkWritten(temp, password, where);
    const QString path = writing(where, [&] { return nameCopy(temp, wanted); });
    if (hook)
        hook(BackupStage::CopyNamed, path);
    checkNamed(temp, path);
    return path;
}

// ---- Restore --------------------------------------------------------------

namespace {

// The same temporaries of a restore beside the base: half written, and whole.
QRegularExpression previousTemporaries(const QString &baseName) {
    return QRegularExpression(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(baseName) +
                                            u"\\.anterior\\.(parcial-[A-Za-z0-9]{6}|tmp\\d+)"_s));
}
QString halfPattern(const QString &baseName) { return baseName + u".anterior.parcial-XXXXXX"_s; }
QString wholePattern(const QString &baseName) { return baseName + u".anterior.lista-XXXXXX"_s; }

// An agent number as the program shows it: 01111-6.
QString agentShown(const QVariant &value) {
    const QString text = value.toString();
    return text.size() == 6 ? text.left(5) + u'-' + text.right(1) : text;
}

class Refusal {
  public:
    explicit Refusal(const QString &copy) : copy_(QFileInfo(copy).fileName()) {}
    Error operator()(const QString &reason) const {
        return Error(ErrorNumber::DamagedFile, u"La copia "_s + copy_ +
                                                   u" no se restauró (la base no cambió): "_s +
                                                   reason + u'.');
    }

  private:
    QString copy_;
};

struct Column {
    QString name;
    int hidden; // 0: stored; 1: a virtual table's; 2, 3: computed
};

QVector<Column> columnsOf(Database &db, const QString &table) {
    QVector<Column> columns;
    for (const Row &r : db.query(u"SELECT name, hidden FROM pragma_table_xinfo(?1)"_s, {table}))
        columns.append({r.value(0).toString(), r.value(1).toInt()});
    return columns;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The owning agent's field of each declaration table.
int agentFieldOf(const QString &table) {
    namespace s = schema;
    static const QMap<QString, int> fields = {
        {u"contri"_s, s::contri::nro_agente},    {u"rubroII"_s, s::rubroII::NroAgente},
        {u"rubroIII"_s, s::rubroIII::NroAgente}, {u"rubroIV"_s, s::rubroIV::nro_exento},
        {u"anexo1"_s, s::anexo1::NroAgente},
    };
    return fields.value(table, -1);
}

// What the program's own schema, made afresh, holds: its tables in order
// (the declaration tables first) and the names of its indexes.
struct Model {
    QVector<CopyTable> tables;
    QSet<QString> indexes; // lower case
};

Model programModel() {
    const auto db = Database::openInMemory();
    schema::createSchema(*db);
    Model model;
    for (const Row &r : db->query(u"SELECT type, name FROM sqlite_master ORDER BY rowid"_s)) {
        const QString name = r.value(1).toString();
        if (r.value(0).toString() == u"index"_s) {
            model.indexes.insert(name.toLower());
            continue;
        }
        CopyTable table{name, {}, {}, agentFieldOf(name)};
        for (const Row &c : db->query(u"SELECT name, type FROM pragma_table_info(?1)"_s, {name})) {
            table.fields << c.value(0).toString();
            table.integers << (c.value(1).toString() == u"INTEGER"_s);
        }
        model.tables.append(table);
    }
    return model;
}

// Why the copy's `table` is not the program's, or nothing when its first
// columns are the program's, in order, and stored.
std::optional<QString> tableProblem(const QString &name, const QVector<Column> &copy,
                                    const CopyTable &model) {
    for (qsizetype i = 0; i < model.fields.size(); ++i) {
        const QString &field = model.fields[i];
        if (i < copy.size() && sameName(copy[i].name, field)) {
            if (copy[i].hidden != 0)
                return u"la columna "_s + field + u" de la tabla "_s + name + u" es calculada"_s;
            continue;
        }
        // The copy's own names are shown only when they are the program's.
        for (const QString &other : model.fields)
            if (i < copy.size() && sameName(copy[i].name, other))
                return u"la tabla "_s + name + u" tiene la columna "_s + other + u" donde va "_s +
                       field;
        for (const Column &c : copy)
            if (sameName(c.name, field))
                return u"la tabla "_s + name + u" no tiene la columna "_s + field +
                       u" en su lugar"_s;
        return u"a la tabla "_s + name + u" le falta la columna "_s + field;
    }
    return std::nullopt;
}

// What the restore takes from the copy: its declaration tables (refused
// when one is not the program's), its reference tables when all five are,
// and the count of everything else.
struct Plan {
    QVector<CopyTable> declaration;
    QVector<CopyTable> reference;
    RestoreReport report;
};

Plan plan(Database &copy, const Model &model, const Refusal &refuse) {
    Plan plan;
    RestoreReport &report = plan.report;
    QMap<QString, QString> tables; // lower-case name -> its SQL, for the program's tables
    for (const Row &r : copy.query(u"SELECT type, name, sql FROM sqlite_master"_s)) {
        const QString type = r.value(0).toString();
        const QString name = r.value(1).toString();
        if (name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive))
            continue;
        const bool program =
            std::any_of(model.tables.begin(), model.tables.end(),
                        [&](const CopyTable &t) { return sameName(t.name, name); });
        if (type == u"table"_s && program)
            tables.insert(name.toLower(), r.value(2).toString());
        else if (type == u"table"_s)
            ++report.tables;
        else if (type == u"view"_s)
            ++report.views;
        else if (type == u"trigger"_s)
            ++report.triggers;
        else if (type == u"index"_s && !model.indexes.contains(name.toLower()))
            ++report.indexes;
    }
    bool referencesWhole = true;
    for (const CopyTable &table : model.tables) {
        const bool declaration = table.agentField >= 0;
        const auto found = tables.constFind(table.name.toLower());
        // A virtual table runs its module's code: it is no table of the program.
        const bool present = found != tables.constEnd() &&
                             !found->trimmed().startsWith(u"CREATE VIRTUAL"_s, Qt::CaseInsensitive);
        std::optional<QString> problem;
        QVector<Column> columns;
        if (present) {
            columns = columnsOf(copy, table.name);
            problem = tableProblem(table.name, columns, table);
        }
        if (declaration && !present)
            throw refuse(u"le falta la tabla "_s + table.name);
        if (declaration && problem)
            throw refuse(*problem);
        if (declaration) {
            report.columns += int(columns.size() - table.fields.size());
            plan.declaration.append(table);
        } else {
            referencesWhole = referencesWhole && present && !problem;
            plan.reference.append(table);
        }
    }
    report.referencesFromCopy = referencesWhole;
    for (const QString &suffix : {u"-journal"_s, u"-wal"_s})
        if (files::modeOf(copy.path() + suffix))
            report.unreadBeside << QFileInfo(copy.path() + suffix).fileName();
    report.oldFormat = copy.isPreviousFormat();
    return plan;
}

QString selectAll(const CopyTable &table) {
    return u"SELECT "_s + schema::columnList(table.fields) + u" FROM main."_s +
           schema::quoted(table.name);
}

QString insertInto(const CopyTable &table) {
    QStringList marks;
    for (qsizetype i = 1; i <= table.fields.size(); ++i)
        marks << u'?' + QString::number(i);
    return u"INSERT INTO "_s + schema::quoted(table.name) + u" ("_s +
           schema::columnList(table.fields) + u") VALUES ("_s + marks.join(u", "_s) + u')';
}

// Copies the rows of `table` from the copy into the base, each checked;
// returns how many.
int copyRows(Database &copy, Database &base, const CopyTable &table, const RowCheck &check,
             const Refusal &refuse) {
    Statement read = copy.prepare(selectAll(table));
    Statement write = base.prepare(insertInto(table));
    const int count = read.columnCount();
    Row row(count);
    qint64 number = 0;
    while (read.step()) {
        ++number;
        for (int i = 0; i < count; ++i)
            row[i] = read.storedValue(i);
        if (const auto problem = check(table, number, row))
            throw refuse(*problem);
        write.reset();
        write.bindAll(row);
        try {
            write.run();
        } catch (const Error &e) {
            if (e.number() != ErrorNumber::DuplicateKey || table.agentField < 0)
                throw;
            throw refuse(u"el agente "_s + agentShown(row.value(table.agentField)) +
                         u" figura más de una vez"_s);
        }
    }
    return int(number);
}

// Drops every table and view of the base (their indexes and triggers go with
// them): the program's own tables are made afresh.
void dropEverything(Database &db) {
    const auto objects =
        db.query(u"SELECT type, name FROM sqlite_master WHERE type IN ('view', 'table')"
                 " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type = 'table'"_s);
    for (const Row &r : objects) {
        QString name = r.value(1).toString();
        name.replace(u'"', u"\"\""_s);
        db.execScript(
            (r.value(0).toString() == u"view"_s ? u"DROP VIEW \""_s : u"DROP TABLE \""_s) + name +
            u'"');
    }
}

} // namespace

void recoverPrevious(const QString &base, const QString &password) {
    const QFileInfo info(files::absolutePath(base));
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    files::removeAbandoned(folder, previousTemporaries(name), ownFile(password), {u"-journal"_s});
    files::adoptAbandoned(folder, files::temporaryNamePattern(wholePattern(name)),
                          ownFile(password), previousFile(base));
}

RestoreReport restoreDatabase(Database &base, const QString &copyPath, const QString &password,
                              const RowCheck &check, const BackupHook &hook) {
    if (const auto why = files::whyNotReadable(copyPath))
        throw Error(ErrorNumber::DamagedFile, *why);
    if (files::sameFile(copyPath, base.path()))
        throw Error(ErrorNumber::DamagedFile,
                    u"El archivo "_s + QFileInfo(copyPath).fileName() +
                        u" es la base de datos misma, no una copia; la base no cambió."_s);
    const Refusal refuse(copyPath);
    const auto copy = Database::openUntrusted(copyPath, password);
    Plan work = plan(*copy, programModel(), refuse);

    const QFileInfo info(files::absolutePath(base.path()));
    const QString folder = info.absolutePath();
    recoverPrevious(base.path(), password);
    // From here on no other connection can write the base: the contents kept
    // are the ones replaced.
    Transaction unit(base);
    const QString where = u"el contenido actual de la base en "_s + shown(folder);
    files::TemporaryFile kept = writing(where, [&] {
        return files::TemporaryFile::create(folder, halfPattern(info.fileName()), modeOfBase(base));
    });
    snapshot(base, kept, password, where, {});
    writing(where, [&] {
        kept.sync();
        kept.rename(wholePattern(info.fileName()));
    });
    if (hook)
        hook(BackupStage::PreviousWritten, kept.path());

    // The base's own reference rows, when the copy's are not whole.
    QVector<QVector<Row>> ownReferences;
    if (!work.report.referencesFromCopy)
        for (const CopyTable &table : work.reference)
            ownReferences.append(base.query(selectAll(table)));

    dropEverything(base);
    schema::createSchema(base);
    for (const CopyTable &table : work.declaration) {
        const int rows = copyRows(*copy, base, table, check, refuse);
        if (table.name == u"contri"_s)
            work.report.agents = rows;
    }
    for (qsizetype t = 0; t < work.reference.size(); ++t) {
        const CopyTable &table = work.reference[t];
        if (work.report.referencesFromCopy) {
            copyRows(*copy, base, table, check, refuse);
            continue;
        }
        Statement write = base.prepare(insertInto(table));
        for (const Row &row : std::as_const(ownReferences[t])) {
            write.reset();
            write.bindAll(row);
            write.run();
        }
    }
    if (hook)
        hook(BackupStage::RowsWritten, base.path());
    unit.commit();

    // Committed: the kept contents take their name. Should that fail, they
    // stay whole under their temporary name, and the next restore or start
    // puts them in place.
    try {
        kept.moveTo(previousFile(base.path()), true);
    } catch (const Error &e) {
        const QString at = kept.path();
        kept.keep();
        throw Error(e.number(), u"La copia se restauró, pero el contenido reemplazado quedó en "_s +
                                    shown(at) + u": "_s + e.description());
    }
    return work.report;
}

} // namespace reten
