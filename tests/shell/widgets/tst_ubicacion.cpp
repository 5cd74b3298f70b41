#include "platform/Settings.h"
#include "shell/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

// Where the main window opens: maximised the first time and whenever the
// user left it maximised, otherwise at the size and place the user left it.
class TestUbicacion : public QObject {
    Q_OBJECT

    QTemporaryDir ajustes;

    static QRect pantalla() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A window shown as the user left the last one.
    static std::unique_ptr<QMainWindow> abrir() {
        auto ventana = std::make_unique<QMainWindow>();
        showAsLeft(*ventana);
        if (!QTest::qWaitForWindowExposed(ventana.get()))
            qFatal("window not shown");
        return ventana;
    }

  private slots:
    void initTestCase() {
        QVERIFY(ajustes.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    }
    void init() { QSettings(u"AgentesRetencion"_s, u"reten"_s).clear(); }

    void laPrimeraVezMaximizada() {
        QVERIFY(!mainWindowPlacement());
        const auto ventana = abrir();
        QTRY_VERIFY(ventana->isMaximized());
        QCOMPARE(ventana->frameGeometry(), pantalla());
    }

    // Closed at a size and place of the user's: the next start is there;
    // closed maximised: the next start is maximised again, and un-maximising
    // it goes back to the size the user had given it.
    void comoLaDejoElUsuario() {
        const QRect propia(pantalla().topLeft() + QPoint(40, 30), QSize(500, 350));
        {
            const auto ventana = abrir();
            ventana->showNormal();
            ventana->setGeometry(propia);
            QTRY_COMPARE(ventana->geometry(), propia);
            rememberPlacement(*ventana);
        }
        QCOMPARE(mainWindowPlacement()->normal, propia);
        {
            const auto ventana = abrir();
            QVERIFY(!ventana->isMaximized());
            QTRY_COMPARE(ventana->geometry(), propia);
            ventana->showMaximized();
            QTRY_VERIFY(ventana->isMaximized());
            rememberPlacement(*ventana);
        }
        QVERIFY(mainWindowPlacement()->maximised);
        QCOMPARE(mainWindowPlacement()->normal, propia);
        const auto ventana = abrir();
        QTRY_VERIFY(ventana->isMaximized());
        QCOMPARE(ventana->frameGeometry(), pantalla());
        QCOMPARE(ventana->normalGeometry(), propia);
    }

    // A place left on a screen that is gone, or larger than the screens
    // there are now, is brought onto a screen.
    void enUnaPantallaQueEsta_data() {
        QTest::addColumn<QRect>("guardada");
        QTest::addColumn<QList<QRect>>("pantallas");
        QTest::addColumn<QRect>("mostrada");
        const QRect izquierda(0, 0, 1920, 1050);
        const QRect derecha(1920, 0, 1280, 1000);
        QTest::newRow("inside") << QRect(100, 100, 800, 600) << QList{izquierda, derecha}
                                << QRect(100, 100, 800, 600);
        QTest::newRow("on the second screen")
            << QRect(2000, 50, 800, 600) << QList{izquierda, derecha} << QRect(2000, 50, 800, 600);
        QTest::newRow("across both: the one with most of it")
            << QRect(1800, 100, 800, 600) << QList{izquierda, derecha}
            << QRect(1920, 100, 800, 600);
        QTest::newRow("second screen gone")
            << QRect(2000, 50, 800, 600) << QList{izquierda} << QRect(1120, 50, 800, 600);
        QTest::newRow("larger than the screen")
            << QRect(-50, -20, 2500, 1400) << QList{izquierda} << izquierda;
        QTest::newRow("above the top")
            << QRect(300, -400, 800, 600) << QList{izquierda} << QRect(300, 0, 800, 600);
    }

    void enUnaPantallaQueEsta() {
        QFETCH(QRect, guardada);
        QFETCH(QList<QRect>, pantallas);
        QFETCH(QRect, mostrada);
        QCOMPARE(keptOnScreens(guardada, pantallas), mostrada);
    }

    void enLaPantallaDeAhora() {
        saveMainWindowPlacement({QRect(pantalla().right() + 500, 40, 400, 300), false});
        const auto ventana = abrir();
        QVERIFY(!ventana->isMaximized());
        QTRY_VERIFY(pantalla().contains(ventana->geometry()));
        QCOMPARE(ventana->size(), QSize(400, 300));
    }
};

QTEST_MAIN(TestUbicacion)
#include "tst_ubicacion.moc"
