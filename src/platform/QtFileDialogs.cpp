#include "QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace reten {

QString QtFileDialogs::archivoParaGuardar(const QString &titulo, const QString &propuesto,
                                          const QString &filtro) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo, propuesto, filtro);
}

QString QtFileDialogs::carpeta(const QString &titulo, const QString &desde) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo, desde);
}

QString QtFileDialogs::archivoParaAbrir(const QString &titulo, const QString &desde,
                                        const QString &filtro) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, desde, filtro);
}

} // namespace reten
