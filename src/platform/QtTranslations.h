#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace reten {

// Installs Qt's own translations (Debian's qt6-translations-l10n: the text
// fields' context menu, the child windows' system menu, the standard
// dialogs) for `language` into `app`, from `folder` (by default Qt's
// translations folder). False when no catalogue for that language is there;
// the texts then stay in English.
bool loadQtTranslations(QCoreApplication &app,
                        const QLocale &language = QLocale(QLocale::Spanish, QLocale::Argentina),
                        const QString &folder = {});

} // namespace reten
