#include "Settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

const QString organizacion = u"AgentesRetencion"_s;
const QString aplicacion = u"reten"_s;

// The credential store is asked at most this long; without one (no session
// bus, no keyring) the default key is used at once.
constexpr int esperaAlmacenMs = 300;

} // namespace

QString claveBase() {
    const QString porDefecto = u"KOVAL"_s;
    if (!QCoreApplication::instance())
        return porDefecto;

    // The job deletes itself when it finishes, even after we stopped waiting.
    auto *job = new QKeychain::ReadPasswordJob(organizacion);
    job->setAutoDelete(true);
    job->setKey(u"ClaveBase"_s);

    QEventLoop espera;
    QString clave;
    QObject::connect(job, &QKeychain::Job::finished, &espera, [&](QKeychain::Job *terminado) {
        if (terminado->error() == QKeychain::NoError)
            clave = static_cast<QKeychain::ReadPasswordJob *>(terminado)->textData();
        espera.quit();
    });
    QTimer::singleShot(esperaAlmacenMs, &espera, &QEventLoop::quit);
    job->start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    return clave.isEmpty() ? porDefecto : clave;
}

QString lineaConsultas() {
    const QSettings ajustes(organizacion, aplicacion);
    return ajustes.value(u"LineaConsultas"_s, u"Consultas: Mesa de Ayuda  Tel. 4000-0000"_s)
        .toString();
}

} // namespace reten
