#include "QtFileDialogs.h"

#include "Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace reten {

namespace {

// Where the dialog titled `titulo` starts: its last folder while it exists,
// else `desde`.
QString inicio(const QString &titulo, const QString &desde) {
    const QString ultima = lastFolder(titulo);
    return !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : desde;
}

// Keeps `carpeta` as the dialog's last folder when the user chose something.
QString recordar(const QString &titulo, const QString &elegido, const QString &carpeta) {
    if (!elegido.isEmpty())
        saveLastFolder(titulo, QDir::cleanPath(carpeta));
    return elegido;
}

} // namespace

QString QtFileDialogs::archivoParaGuardar(const QString &titulo, const QString &propuesto,
                                          const QString &filtro) {
    // The name offered stays; only its folder is the remembered one.
    const QFileInfo ofrecido(propuesto);
    const QString desde = QDir(inicio(titulo, ofrecido.path())).filePath(ofrecido.fileName());
    const QString elegido =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo, desde, filtro);
    return recordar(titulo, elegido, QFileInfo(elegido).path());
}

QString QtFileDialogs::carpeta(const QString &titulo, const QString &desde) {
    const QString elegida = QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo,
                                                              inicio(titulo, desde));
    return recordar(titulo, elegida, elegida);
}

QString QtFileDialogs::archivoParaAbrir(const QString &titulo, const QString &desde,
                                        const QString &filtro) {
    const QString elegido = QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo,
                                                         inicio(titulo, desde), filtro);
    return recordar(titulo, elegido, QFileInfo(elegido).path());
}

} // namespace reten
