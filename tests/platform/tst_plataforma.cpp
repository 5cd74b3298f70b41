#include "platform/InstanceLock.h"
#include "platform/MessageBoxMessages.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

    void candadoInaccesibleNoEsOtraCopia() {
        QTemporaryDir dir;
        LockFileInstanceLock candado(dir.filePath(u"no-existe/reten.lock"_s));
        QVERIFY(!candado.otraCopiaEnEjecucion());
    }

    void rutaDelCandado() {
        const QString ruta = LockFileInstanceLock::rutaPorDefecto();
        QVERIFY(ruta.endsWith(u".lock"_s));
        QVERIFY(QFileInfo(ruta).dir().exists());
    }

    void claveSinAlmacen() {
        // No credential store is reachable here: the default key is used.
        QCOMPARE(claveBase(), u"KOVAL"_s);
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
