#include "DatabaseFile.h"

#include <QDir>

namespace reten {

QString buscarArchivoBase(const QString &folder) {
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(NombreArchivoBase, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

} // namespace reten
