/*
 * Keeps the user's settings in QSettings and reads the database password from the system's
 * credential store. The settings functions open their own QSettings on the same organization and
 * application names, so what a save function writes its reading partner finds. The password takes
 * another path: databasePassword asks a Keyring, whose system version turns the asynchronous
 * keychain job into a blocking call by running a nested event loop.
 */
#include "Settings.h"

#include "Keyring.h"
#include "core/Error.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

// Also the service name of the keychain entry, so changing it loses sight of both the settings and
// the stored password.
const QString organization = u"AgentesRetencion"_s;
const QString application = u"reten"_s;

} // namespace

Keyring::Answer SystemKeyring::read(const QString &key, int waitMs) {
    if (!QCoreApplication::instance())
        return {Outcome::NoStore, {}};

    // The job deletes itself when it finishes, even after we stopped waiting.
    auto *job = new QKeychain::ReadPasswordJob(organization);
    job->setAutoDelete(true);
    job->setKey(key);

    QEventLoop wait;
    Answer answer{Outcome::NoAnswer, {}};
    // With wait as the context, the connection ends when this function returns; a job that
    // finishes late cannot write to an answer that is gone.
    QObject::connect(job, &QKeychain::Job::finished, &wait, [&](QKeychain::Job *finished) {
        switch (finished->error()) {
        case QKeychain::NoError:
            answer = {Outcome::Found,
                      static_cast<QKeychain::ReadPasswordJob *>(finished)->textData()};
            break;
        case QKeychain::EntryNotFound:
            answer = {Outcome::NotFound, {}};
            break;
        default: // no backend, no bus, access denied...
            answer = {Outcome::NoStore, {}};
            break;
        }
        wait.quit();
    });
    // On a timeout the answer has not been touched, so it is still NoAnswer.
    QTimer::singleShot(waitMs, &wait, &QEventLoop::quit);
    job->start();
    // Clicks and keys are held back so that the user cannot start something else from inside this
    // wait.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

QString databasePassword(Keyring &keyring) {
    const QString byDefault = u"KOVAL"_s;
    Keyring::Answer answer = keyring.read(u"ClaveBase"_s, keyringWaitMs);
    // A silent store gets a second try, so the caller may be blocked for the sum of both waits.
    if (answer.outcome == Keyring::Outcome::NoAnswer)
        answer = keyring.read(u"ClaveBase"_s, slowKeyringWaitMs);
    switch (answer.outcome) {
    case Keyring::Outcome::Found:
        return answer.value.isEmpty() ? byDefault : answer.value;
    case Keyring::Outcome::NotFound:
    case Keyring::Outcome::NoStore:
        return byDefault;
    case Keyring::Outcome::NoAnswer:
        break;
    }
    // A silent store may still hold a password, so the default is not assumed and the caller gets
    // an error.
    throw Error(ErrorNumber::KeyringNoAnswer,
                u"El almacén de credenciales del sistema no respondió: no se pudo leer la "
                "contraseña de RETEN.MDB. Vuelva a intentarlo."_s);
}

QString databasePassword() {
    SystemKeyring keyring;
    return databasePassword(keyring);
}

QString enquiriesLine() {
    const QSettings settings(organization, application);
    return settings.value(u"LineaConsultas"_s, u"Consultas: Mesa de Ayuda  Tel. 4000-0000"_s)
        .toString();
}

QStringList browserColumns() {
    const QSettings settings(organization, application);
    return settings.value(u"Explorador/Columnas"_s).toStringList();
}

void saveBrowserColumns(const QStringList &fields) {
    QSettings settings(organization, application);
    settings.setValue(u"Explorador/Columnas"_s, fields);
}

std::optional<WindowPlacement> mainWindowPlacement() {
    const QSettings settings(organization, application);
    // A missing entry gives an invalid rectangle, so nothing is returned until a placement has
    // been saved.
    const QRect normal = settings.value(u"VentanaPrincipal/Geometria"_s).toRect();
    if (!normal.isValid())
        return std::nullopt;
    return WindowPlacement{normal, settings.value(u"VentanaPrincipal/Maximizada"_s, true).toBool()};
}

void saveMainWindowPlacement(const WindowPlacement &placement) {
    QSettings settings(organization, application);
    settings.setValue(u"VentanaPrincipal/Geometria"_s, placement.normal);
    settings.setValue(u"VentanaPrincipal/Maximizada"_s, placement.maximised);
}

namespace {

// One key per dialog under "UltimaCarpeta"; a slash in a title would open a
// group of its own.
QString folderKey(const QString &dialog) {
    // The title "Abrir/Guardar" gives "UltimaCarpeta/Abrir_Guardar"; titles that differ just in
    // these characters share one key.
    QString key = dialog;
    key.replace(u'/', u'_').replace(u'\\', u'_');
    return u"UltimaCarpeta/"_s + key;
}

} // namespace

QString lastFolder(const QString &dialog) {
    const QSettings settings(organization, application);
    return settings.value(folderKey(dialog)).toString();
}

void saveLastFolder(const QString &dialog, const QString &folder) {
    QSettings settings(organization, application);
    settings.setValue(folderKey(dialog), folder);
}

} // namespace reten
