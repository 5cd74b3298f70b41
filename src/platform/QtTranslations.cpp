#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace reten {

bool cargarTraduccionesDeQt(QCoreApplication &app, const QLocale &idioma, const QString &carpeta) {
    auto *traductor = new QTranslator(&app);
    // "qt_es" gathers the catalogues of every Qt module (qtbase_es, ...).
    const QString desde =
        carpeta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : carpeta;
    if (!traductor->load(idioma, u"qt"_s, u"_"_s, desde) ||
        !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return false;
    }
    return true;
}

} // namespace reten
