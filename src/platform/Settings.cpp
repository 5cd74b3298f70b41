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

const QString organizacion = u"AgentesRetencion"_s;
const QString aplicacion = u"reten"_s;

} // namespace

Keyring::Answer SystemKeyring::read(const QString &key, int waitMs) {
    if (!QCoreApplication::instance())
        return {Outcome::NoStore, {}};

    // The job deletes itself when it finishes, even after we stopped waiting.
    auto *job = new QKeychain::ReadPasswordJob(organizacion);
    job->setAutoDelete(true);
    job->setKey(key);

    QEventLoop espera;
    Answer answer{Outcome::NoAnswer, {}};
    QObject::connect(job, &QKeychain::Job::finished, &espera, [&](QKeychain::Job *terminado) {
        switch (terminado->error()) {
        case QKeychain::NoError:
            answer = {Outcome::Found,
                      static_cast<QKeychain::ReadPasswordJob *>(terminado)->textData()};
            break;
        case QKeychain::EntryNotFound:
            answer = {Outcome::NotFound, {}};
            break;
        default: // no backend, no bus, access denied...
            answer = {Outcome::NoStore, {}};
            break;
        }
        espera.quit();
    });
    QTimer::singleShot(waitMs, &espera, &QEventLoop::quit);
    job->start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

QString claveBase(Keyring &keyring) {
    const QString porDefecto = u"KOVAL"_s;
    Keyring::Answer answer = keyring.read(u"ClaveBase"_s, esperaAlmacenMs);
    if (answer.outcome == Keyring::Outcome::NoAnswer)
        answer = keyring.read(u"ClaveBase"_s, esperaAlmacenLentoMs);
    switch (answer.outcome) {
    case Keyring::Outcome::Found:
        return answer.value.isEmpty() ? porDefecto : answer.value;
    case Keyring::Outcome::NotFound:
    case Keyring::Outcome::NoStore:
        return porDefecto;
    case Keyring::Outcome::NoAnswer:
        break;
    }
    throw Error(ErrorNumber::KeyringNoAnswer,
                u"El almacén de credenciales del sistema no respondió: no se pudo leer la "
                "contraseña de RETEN.MDB. Vuelva a intentarlo."_s);
}

QString claveBase() {
    SystemKeyring keyring;
    return claveBase(keyring);
}

QString lineaConsultas() {
    const QSettings ajustes(organizacion, aplicacion);
    return ajustes.value(u"LineaConsultas"_s, u"Consultas: Mesa de Ayuda  Tel. 4000-0000"_s)
        .toString();
}

QStringList columnasExplorador() {
    const QSettings ajustes(organizacion, aplicacion);
    return ajustes.value(u"Explorador/Columnas"_s).toStringList();
}

void guardarColumnasExplorador(const QStringList &campos) {
    QSettings ajustes(organizacion, aplicacion);
    ajustes.setValue(u"Explorador/Columnas"_s, campos);
}

std::optional<WindowPlacement> mainWindowPlacement() {
    const QSettings ajustes(organizacion, aplicacion);
    const QRect normal = ajustes.value(u"VentanaPrincipal/Geometria"_s).toRect();
    if (!normal.isValid())
        return std::nullopt;
    return WindowPlacement{normal, ajustes.value(u"VentanaPrincipal/Maximizada"_s, true).toBool()};
}

void saveMainWindowPlacement(const WindowPlacement &placement) {
    QSettings ajustes(organizacion, aplicacion);
    ajustes.setValue(u"VentanaPrincipal/Geometria"_s, placement.normal);
    ajustes.setValue(u"VentanaPrincipal/Maximizada"_s, placement.maximised);
}

namespace {

// One key per dialog under "UltimaCarpeta"; a slash in a title would open a
// group of its own.
QString folderKey(const QString &dialog) {
    QString key = dialog;
    key.replace(u'/', u'_').replace(u'\\', u'_');
    return u"UltimaCarpeta/"_s + key;
}

} // namespace

QString lastFolder(const QString &dialog) {
    const QSettings ajustes(organizacion, aplicacion);
    return ajustes.value(folderKey(dialog)).toString();
}

void saveLastFolder(const QString &dialog, const QString &folder) {
    QSettings ajustes(organizacion, aplicacion);
    ajustes.setValue(folderKey(dialog), folder);
}

} // namespace reten
