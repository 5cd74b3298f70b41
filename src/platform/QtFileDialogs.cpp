#include "QtFileDialogs.h"

#include "Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace reten {

namespace {

// Where the dialog titled `title` starts: its last folder while it exists,
// else `from`.
QString start(const QString &title, const QString &from) {
    const QString last = lastFolder(title);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : from;
}

// Keeps `folder` as the dialog's last folder when the user chose something.
QString remember(const QString &title, const QString &chosen, const QString &folder) {
    if (!chosen.isEmpty())
        saveLastFolder(title, QDir::cleanPath(folder));
    return chosen;
}

} // namespace

QString QtFileDialogs::fileToSave(const QString &title, const QString &proposed,
                                  const QString &filter) {
    // The name offered stays; only its folder is the remembered one.
    const QFileInfo offered(proposed);
    const QString from = QDir(start(title, offered.path())).filePath(offered.fileName());
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, from, filter);
    return remember(title, chosen, QFileInfo(chosen).path());
}

QString QtFileDialogs::folder(const QString &title, const QString &from) {
    const QString chosen =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start(title, from));
    return remember(title, chosen, chosen);
}

QString QtFileDialogs::fileToOpen(const QString &title, const QString &from,
                                  const QString &filter) {
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                        start(title, from), filter);
    return remember(title, chosen, QFileInfo(chosen).path());
}

} // namespace reten
