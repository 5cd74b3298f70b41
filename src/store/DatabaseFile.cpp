/*
 * Finds the database the programs use, making the user's own copy on first use. A file beside the
 * programs wins, then the user's existing file, then a fresh copy of the template. Nothing is
 * cached, so each call looks at the disk again.
 */
#include "DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace reten {

QString findDatabaseFile(const QString &folder) {
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(DatabaseFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

// For /usr/lib/agentes-retencion this gives /usr/share/agentes-retencion/RETEN.MDB, worked out as
// text without checking that it exists.
QString installedTemplate(const QString &programFolder) {
    // The programs live in <prefix>/lib/agentes-retencion.
    return QDir::cleanPath(programFolder + u"/../../share/agentes-retencion/"_s + DatabaseFileName);
}

QString userDatabaseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/AgentesRetencion"_s;
}

QString locateDatabaseFile(const QString &programFolder, const QString &userFolder,
                           const QString &templateFile) {
    if (const QString beside = findDatabaseFile(programFolder); !beside.isEmpty())
        return beside;
    if (!QFileInfo(templateFile).isFile())
        return {};
    const QString own = QDir(userFolder).filePath(DatabaseFileName);
    if (QFileInfo::exists(own))
        return own;
    if (!QDir().mkpath(userFolder))
        return {};
    QFile::setPermissions(userFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Copied under another name and renamed, so that a failed copy never
    // leaves a half file that would later read as damaged.
    const QString partial = own + u".nuevo"_s;
    // QFile::copy refuses an existing target, so a leftover from an interrupted run would block
    // later attempts.
    QFile::remove(partial);
    if (!QFile::copy(templateFile, partial))
        return {};
    // The copy takes on the template's permissions, which may be read-only, so they are replaced
    // before the file gets its final name.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    // QFile::rename does not overwrite: a database that appeared meanwhile stays, and this call
    // returns empty.
    if (!QFile::rename(partial, own)) {
        QFile::remove(partial);
        return {};
    }
    return own;
}

QString locateDatabaseFile(const QString &programFolder) {
    return locateDatabaseFile(programFolder, userDatabaseFolder(),
                              installedTemplate(programFolder));
}

} // namespace reten
