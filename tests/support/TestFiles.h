#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reten::test {

// The process's umask, set for the scope's duration.
struct UmaskScope {
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;
    mode_t old;
};

// The bytes of the file `path`; empty when it cannot be read.
inline QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `bytes` as the file `path`, making its folder when needed; false
// when it cannot be written in full.
inline bool writeBytes(const QString &path, const QByteArray &bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The permission bits of the file at `path` (a link is not followed); -1
// when there is none.
inline int modeOf(const QString &path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The modes a written file gets, as data rows: "mask" (the umask), "old"
// (the mode of the file it replaces, -1 for a new file) and "mode" (what it
// gets): a new file's follows the umask, a replaced one keeps its own.
inline void addWrittenModeRows() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("old");
    QTest::addColumn<int>("mode");
    QTest::newRow("new, umask 022") << 022 << -1 << 0644;
    QTest::newRow("new, umask 077") << 077 << -1 << 0600;
    QTest::newRow("new, umask 002") << 002 << -1 << 0664;
    QTest::newRow("replaced 0600, umask 022") << 022 << 0600 << 0600;
    QTest::newRow("replaced 0664, umask 077") << 077 << 0664 << 0664;
    QTest::newRow("replaced 0640, umask 002") << 002 << 0640 << 0640;
}

// What an interrupted writer may leave at `path`, given `own`, the bytes the
// program writes there, by kind: "cut" (its first half), "whole", "empty",
// "start" (its first three bytes), "foreign" (other bytes), "folder", "link"
// (a link to the file `elsewhere`, which holds the first half), or "held"
// (the first half, held locked by a writer still running: this object,
// until release()).
class LeftTemporary {
  public:
    LeftTemporary(const QString &path, const QString &kind, const QByteArray &own,
                  const QString &elsewhere)
        : elsewhere_(elsewhere), half_(own.left(own.size() / 2)) {
        if (kind == u"cut" || kind == u"held")
            ok_ = writeBytes(path, half_);
        else if (kind == u"whole")
            ok_ = writeBytes(path, own);
        else if (kind == u"empty")
            ok_ = writeBytes(path, {});
        else if (kind == u"start")
            ok_ = writeBytes(path, own.left(3));
        else if (kind == u"foreign")
            ok_ = writeBytes(path, "notas del contador");
        else if (kind == u"folder")
            ok_ = QDir().mkpath(path);
        else if (kind == u"link")
            ok_ = writeBytes(elsewhere, half_) && QFile::link(elsewhere, path);
        if (ok_ && kind == u"held") {
            held_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            ok_ = held_ >= 0 && ::flock(held_, LOCK_EX | LOCK_NB) == 0;
        }
    }
    ~LeftTemporary() { release(); }
    LeftTemporary(const LeftTemporary &) = delete;
    LeftTemporary &operator=(const LeftTemporary &) = delete;

    bool ok() const { return ok_; }
    void release() {
        if (held_ >= 0)
            ::close(held_);
        held_ = -1;
    }
    // Whether the file a link pointed to, if any, is as it was.
    bool elsewhereUntouched() const {
        return !QFileInfo::exists(elsewhere_) || readBytes(elsewhere_) == half_;
    }

    // The kinds as data rows: "name" (`own` for the program's pattern,
    // `other` for a name outside it), "kind", and "removed": whether the
    // next write in the folder removes it.
    static void addRows(const QString &own, const QString &other) {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("own, cut short") << own << QStringLiteral("cut") << true;
        QTest::newRow("own, whole") << own << QStringLiteral("whole") << true;
        QTest::newRow("own, stopped before its first bytes")
            << own << QStringLiteral("empty") << true;
        QTest::newRow("own, stopped within its first bytes")
            << own << QStringLiteral("start") << true;
        QTest::newRow("foreign content") << own << QStringLiteral("foreign") << false;
        QTest::newRow("held by a writer still running") << own << QStringLiteral("held") << false;
        QTest::newRow("link to a file elsewhere") << own << QStringLiteral("link") << false;
        QTest::newRow("a folder") << own << QStringLiteral("folder") << false;
        QTest::newRow("a name outside the pattern") << other << QStringLiteral("cut") << false;
    }

  private:
    QString elsewhere_;
    QByteArray half_;
    int held_ = -1;
    bool ok_ = false;
};

// A FIFO at `path` that holds a line and has a writer, who stays until the
// object goes or gives up after five seconds: a reader that waits for the
// FIFO's end then fails instead of hanging.
class FifoWithWriter {
  public:
    explicit FifoWithWriter(const QString &path) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) != 0)
            return;
        fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0 || ::write(fd_, "CONTRI\r\n", 8) != 8)
            return;
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            done_.wait_for(lock, std::chrono::seconds(5), [this] { return finished_; });
            ::close(fd_);
        });
    }
    ~FifoWithWriter() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        if (watchdog_.joinable())
            watchdog_.join();
        else if (fd_ >= 0)
            ::close(fd_);
    }
    FifoWithWriter(const FifoWithWriter &) = delete;
    FifoWithWriter &operator=(const FifoWithWriter &) = delete;

    bool ok() const { return watchdog_.joinable(); }

  private:
    int fd_ = -1;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

} // namespace reten::test
