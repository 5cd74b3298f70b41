#include "core/Error.h"
#include "platform/DatabaseLock.h"
#include "platform/InstanceLock.h"
#include "platform/Keyring.h"
#include "platform/MessageBoxMessages.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace reten;

Q_DECLARE_METATYPE(reten::MessageIcon)
Q_DECLARE_METATYPE(reten::MessageButtons)

class TestPlataforma : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(ajustes.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    }

    void unaCopiaPorUsuario() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(u"reten.lock"_s);
        auto primera = std::make_unique<LockFileInstanceLock>(ruta);
        QVERIFY(!primera->otraCopiaEnEjecucion());
        QVERIFY(!primera->otraCopiaEnEjecucion()); // its own lock is no other copy
        LockFileInstanceLock segunda(ruta);
        QVERIFY(segunda.otraCopiaEnEjecucion());
        primera.reset();
        QVERIFY(!segunda.otraCopiaEnEjecucion());
    }

    // The base's lock: the program holds it shared (so can several), a
    // restore alone; the lock file takes the base's mode and is never
    // followed through a link.
    void candadoDeLaBase() {
        QTemporaryDir dir;
        const QString base = dir.filePath(u"RETEN.MDB"_s);
        QFile f(base);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(base).constData(), 0640), 0);
        using E = DatabaseLock::Estado;
        FileDatabaseLock programa;
        FileDatabaseLock otroPrograma;
        FileDatabaseLock restauracion;
        QCOMPARE(programa.compartir(base), E::Tomado);
        QCOMPARE(otroPrograma.compartir(base), E::Tomado);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(base + u".lock"_s).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        QCOMPARE(restauracion.reservar(base), E::EnUso);
        programa.liberar();
        QCOMPARE(restauracion.reservar(base), E::EnUso);
        otroPrograma.liberar();
        QCOMPARE(restauracion.reservar(base), E::Tomado);
        QCOMPARE(programa.compartir(base), E::EnUso);
        QCOMPARE(otroPrograma.reservar(base), E::EnUso);
        restauracion.liberar();
        QCOMPARE(programa.compartir(base), E::Tomado);

        const QString otraBase = dir.filePath(u"otra/RETEN.MDB"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"otra"_s));
        QVERIFY(QFile::link(dir.filePath(u"plantado"_s), otraBase + u".lock"_s));
        QCOMPARE(restauracion.reservar(otraBase), E::SinCandado);
        QCOMPARE(restauracion.motivo(), u"El archivo es un enlace simbólico"_s);
        QVERIFY(!QFile::exists(dir.filePath(u"plantado"_s)));
    }

    void candadoInaccesibleNoEsOtraCopia() {
        QTemporaryDir dir;
        LockFileInstanceLock candado(dir.filePath(u"no-existe/reten.lock"_s));
        QVERIFY(!candado.otraCopiaEnEjecucion());
    }

    // A lock file left behind, emptied or filled by someone else is no
    // running copy: only a lock held by a live copy counts.
    void archivoDeCandadoAjenoNoBloquea() {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(u"reten.lock"_s);
        QFile plantado(ruta);
        QVERIFY(plantado.open(QIODevice::WriteOnly));
        plantado.write("99999\notra-maquina\notra-aplicacion\n");
        plantado.close();
        LockFileInstanceLock candado(ruta);
        QVERIFY(!candado.otraCopiaEnEjecucion());
        QVERIFY(plantado.resize(0));
        LockFileInstanceLock otraVez(ruta);
        QVERIFY(otraVez.otraCopiaEnEjecucion()); // the first still holds it
    }

    void rutaDelCandadoEnCarpetaPrivada() {
        const QString ruta = LockFileInstanceLock::rutaPorDefecto();
        QVERIFY(ruta.endsWith(u".lock"_s));
        const QFileInfo carpeta(QFileInfo(ruta).path());
        QVERIFY(carpeta.isDir());
        QCOMPARE(carpeta.ownerId(), uint(::getuid()));
        QCOMPARE(carpeta.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // Without a private runtime folder the lock lives in the user's own
    // folder of the temporary folder, created 0700; a folder under that name
    // that is open to others (planted) is never used.
    void carpetaDelCandadoSinRuntime() {
        QTemporaryDir tmp, abierta;
        QVERIFY(QFile::setPermissions(abierta.path(), QFile::Permissions(0x7777)));
        const QString propia = tmp.filePath(u"AgentesRetencion-"_s + QString::number(::getuid()));

        const QString ruta = LockFileInstanceLock::rutaEn(abierta.path(), tmp.path());
        QCOMPARE(ruta, QDir(propia).filePath(u"AgentesRetencion.lock"_s));
        QCOMPARE(QFileInfo(propia).permissions() & 0x0077, QFile::Permissions());

        QVERIFY(QFile::setPermissions(propia, QFile::Permissions(0x7777)));
        QCOMPARE(LockFileInstanceLock::rutaEn(QString(), tmp.path()), QString());
        LockFileInstanceLock sinCandado{QString()};
        QVERIFY(!sinCandado.otraCopiaEnEjecucion());
    }

    void claveSinAlmacen() {
        // No credential store is reachable here: the default key is used.
        QCOMPARE(claveBase(), u"KOVAL"_s);
    }

    // The password setting by what the credential store answers.
    void claveSegunElAlmacen_data() {
        QTest::addColumn<QList<int>>("respuestas"); // Keyring::Outcome per read
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("clave"); // empty: Error 3031
        QTest::addColumn<QList<int>>("esperas");
        using O = Keyring::Outcome;
        QTest::newRow("guardada") << QList<int>{int(O::Found)} << u"OTRA"_s << u"OTRA"_s
                                  << QList<int>{esperaAlmacenMs};
        QTest::newRow("sin entrada") << QList<int>{int(O::NotFound)} << QString() << u"KOVAL"_s
                                     << QList<int>{esperaAlmacenMs};
        QTest::newRow("sin almacen") << QList<int>{int(O::NoStore)} << QString() << u"KOVAL"_s
                                     << QList<int>{esperaAlmacenMs};
        QTest::newRow("lento, luego responde")
            << QList<int>{int(O::NoAnswer), int(O::Found)} << u"OTRA"_s << u"OTRA"_s
            << QList<int>{esperaAlmacenMs, esperaAlmacenLentoMs};
        QTest::newRow("no responde")
            << QList<int>{int(O::NoAnswer), int(O::NoAnswer)} << QString() << QString()
            << QList<int>{esperaAlmacenMs, esperaAlmacenLentoMs};
    }

    void claveSegunElAlmacen() {
        QFETCH(QList<int>, respuestas);
        QFETCH(QString, valor);
        QFETCH(QString, clave);
        QFETCH(QList<int>, esperas);
        struct Guion : Keyring {
            QList<int> respuestas;
            QString valor;
            QList<int> esperas;
            Answer read(const QString &key, int waitMs) override {
                if (key != u"ClaveBase"_s)
                    qFatal("unexpected key");
                esperas << waitMs;
                const auto outcome = Outcome(respuestas.takeFirst());
                return {outcome, outcome == Outcome::Found ? valor : QString()};
            }
        } almacen;
        almacen.respuestas = respuestas;
        almacen.valor = valor;
        if (clave.isEmpty()) {
            try {
                claveBase(almacen);
                QFAIL("a store that does not answer must not give the default key");
            } catch (const Error &e) {
                QCOMPARE(e.number(), ErrorNumber::KeyringNoAnswer);
            }
        } else {
            QCOMPARE(claveBase(almacen), clave);
        }
        QCOMPARE(almacen.esperas, esperas);
    }

    void lineaConsultasConfigurable() {
        QVERIFY(lineaConsultas().startsWith(u"Consultas:"_s));
        {
            QSettings s(u"AgentesRetencion"_s, u"reten"_s);
            s.setValue(u"LineaConsultas"_s, u"Consultas: 0800-999-0000"_s);
        }
        QCOMPARE(lineaConsultas(), u"Consultas: 0800-999-0000"_s);
    }

    void cajaDeMensaje_data() {
        QTest::addColumn<MessageIcon>("icono");
        QTest::addColumn<MessageButtons>("botones");
        QTest::addColumn<int>("iconoCaja");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("pulsar");
        QTest::addColumn<int>("respuesta");
        QTest::newRow("exclamacion")
            << MessageIcon::Exclamation << MessageButtons::Ok << int(QMessageBox::Warning)
            << QStringList{u"Aceptar"_s} << u"Aceptar"_s << int(MessageAnswer::Ok);
        QTest::newRow("critico") << MessageIcon::Critical << MessageButtons::Ok
                                 << int(QMessageBox::Critical) << QStringList{u"Aceptar"_s}
                                 << u"Aceptar"_s << int(MessageAnswer::Ok);
        QTest::newRow("informacion")
            << MessageIcon::Information << MessageButtons::Ok << int(QMessageBox::Information)
            << QStringList{u"Aceptar"_s} << u"Aceptar"_s << int(MessageAnswer::Ok);
        QTest::newRow("pregunta si")
            << MessageIcon::Question << MessageButtons::YesNo << int(QMessageBox::Question)
            << QStringList{u"Sí"_s, u"No"_s} << u"Sí"_s << int(MessageAnswer::Yes);
        QTest::newRow("pregunta no")
            << MessageIcon::Exclamation << MessageButtons::YesNo << int(QMessageBox::Warning)
            << QStringList{u"Sí"_s, u"No"_s} << u"No"_s << int(MessageAnswer::No);
    }

    void cajaDeMensaje() {
        QFETCH(MessageIcon, icono);
        QFETCH(MessageButtons, botones);
        QFETCH(int, iconoCaja);
        QFETCH(QStringList, textos);
        QFETCH(QString, pulsar);
        QFETCH(int, respuesta);
        QString titulo, texto;
        int iconoVisto = -1;
        QStringList textosVistos;
        // Inspect the box once it is up, then answer it.
        QTimer::singleShot(0, this, [&] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(caja);
            titulo = caja->windowTitle();
            texto = caja->text();
            iconoVisto = int(caja->icon());
            for (QAbstractButton *b : caja->buttons())
                textosVistos.append(b->text());
            for (QAbstractButton *b : caja->buttons())
                if (b->text() == pulsar)
                    b->click();
        });
        MessageBoxMessages mensajes;
        const MessageAnswer r =
            mensajes.show(Message{u"Primera línea\n\rsegunda"_s, u"Atención "_s, icono}, botones);
        QCOMPARE(int(r), respuesta);
        QCOMPARE(titulo, u"Atención "_s);
        QCOMPARE(texto, u"Primera línea\nsegunda"_s);
        QCOMPARE(iconoVisto, iconoCaja);
        textosVistos.sort();
        textos.sort();
        QCOMPARE(textosVistos, textos);
    }

  private:
    QTemporaryDir ajustes;
};

QTEST_MAIN(TestPlataforma)
#include "tst_plataforma.moc"
