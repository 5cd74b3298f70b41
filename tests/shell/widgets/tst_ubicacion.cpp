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
class TestPlacement : public QObject {
    Q_OBJECT

    QTemporaryDir settings;

    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A window shown as the user left the last one.
    static std::unique_ptr<QMainWindow> open() {
        auto window = std::make_unique<QMainWindow>();
        showAsLeft(*window);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not shown");
        return window;
    }

  private slots:
    void initTestCase() {
        QVERIFY(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
    void init() { QSettings(u"AgentesRetencion"_s, u"reten"_s).clear(); }

    void maximisedTheFirstTime() {
        QVERIFY(!mainWindowPlacement());
        const auto window = open();
        QTRY_VERIFY(window->isMaximized());
        QCOMPARE(window->frameGeometry(), screen());
    }

    // Closed at a size and place of the user's: the next start is there;
    // closed maximised: the next start is maximised again, and un-maximising
    // it goes back to the size the user had given it.
    void asTheUserLeftIt() {
        const QRect own(screen().topLeft() + QPoint(40, 30), QSize(500, 350));
        {
            const auto window = open();
            window->showNormal();
            window->setGeometry(own);
            QTRY_COMPARE(window->geometry(), own);
            rememberPlacement(*window);
        }
        QCOMPARE(mainWindowPlacement()->normal, own);
        {
            const auto window = open();
            QVERIFY(!window->isMaximized());
            QTRY_COMPARE(window->geometry(), own);
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
            rememberPlacement(*window);
        }
        QVERIFY(mainWindowPlacement()->maximised);
        QCOMPARE(mainWindowPlacement()->normal, own);
        const auto window = open();
        QTRY_VERIFY(window->isMaximized());
        QCOMPARE(window->frameGeometry(), screen());
        QCOMPARE(window->normalGeometry(), own);
    }

    // A place left on a screen that is gone, or larger than the screens
    // there are now, is brought onto a screen.
    void onAScreenThatExists_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("shown");
        const QRect left(0, 0, 1920, 1050);
        const QRect right(1920, 0, 1280, 1000);
        QTest::newRow("inside") << QRect(100, 100, 800, 600) << QList{left, right}
                                << QRect(100, 100, 800, 600);
        QTest::newRow("on the second screen")
            << QRect(2000, 50, 800, 600) << QList{left, right} << QRect(2000, 50, 800, 600);
        QTest::newRow("across both: the one with most of it")
            << QRect(1800, 100, 800, 600) << QList{left, right} << QRect(1920, 100, 800, 600);
        QTest::newRow("second screen gone")
            << QRect(2000, 50, 800, 600) << QList{left} << QRect(1120, 50, 800, 600);
        QTest::newRow("larger than the screen")
            << QRect(-50, -20, 2500, 1400) << QList{left} << left;
        QTest::newRow("above the top")
            << QRect(300, -400, 800, 600) << QList{left} << QRect(300, 0, 800, 600);
    }

    void onAScreenThatExists() {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, shown);
        QCOMPARE(keptOnScreens(saved, screens), shown);
    }

    void onTheCurrentScreen() {
        saveMainWindowPlacement({QRect(screen().right() + 500, 40, 400, 300), false});
        const auto window = open();
        QVERIFY(!window->isMaximized());
        QTRY_VERIFY(screen().contains(window->geometry()));
        QCOMPARE(window->size(), QSize(400, 300));
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_ubicacion.moc"
