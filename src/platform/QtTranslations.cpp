/*
 * Loads Qt's catalogue for a language and installs it through a translator that the application
 * owns.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace reten {

bool loadQtTranslations(QCoreApplication &app, const QLocale &language, const QString &folder) {
    auto *translator = new QTranslator(&app);
    // "qt_es" gathers the catalogues of every Qt module (qtbase_es, ...).
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(language, u"qt"_s, u"_"_s, from) ||
        !QCoreApplication::installTranslator(translator)) {
        // The application is its parent, so a translator that failed would otherwise stay in
        // memory until the application ends.
        delete translator;
        return false;
    }
    return true;
}

} // namespace reten
