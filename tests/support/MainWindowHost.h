#pragma once

#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/RegionalSettings.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/AppContext.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"
#include "support/FakeDatabaseLock.h"
#include "support/FakeInstanceLock.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingHelpViewer.h"
#include "support/RecordingMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace reten::test {

// The real main window with the agent browser over a fresh test database,
// every outside effect recorded: the stage of the tests that drive screens as
// the application hosts them. A test class derives from it (after QObject)
// and calls start() in its init(), stop() in its cleanup().
struct MainWindowHost {
    QTemporaryDir dir;
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    FixedRegionalSettings regional;
    FakeInstanceLock instance;
    FakeDatabaseLock lock;
    RecordingHelpViewer help;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<MDIForm1> window;
    Contribuy *browser = nullptr;

    // `prepare` registers the screens (and the products) the test needs; it
    // runs before the window opens the database. False when the window did
    // not come up.
    // `fill` writes the agents the test starts from once the database is open.
    bool start(const std::function<void(AppContext &)> &prepare, QSize size = {1000, 700},
               const std::function<void(Database &)> &fill = {}) {
        messages.clear();
        createTestDatabaseFile(dir);
        ctx = std::make_unique<AppContext>(messages, clock);
        prepare(*ctx);
        window = std::make_unique<MDIForm1>(*ctx, Startup{regional, instance, help, dir.path(),
                                                          [] { return testKey; },
                                                          QStringLiteral("Consultas"), &lock});
        if (!window->load())
            return false;
        if (fill)
            fill(ctx->db());
        browser = new Contribuy(*ctx);
        // Wired as the application wires them.
        connectBrowser(*window, browser);
        if (!window->activate())
            return false;
        window->resize(size);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    void stop() {
        window.reset();
        ctx.reset();
        browser = nullptr;
        QFile::remove(dir.filePath(QStringLiteral("RETEN.MDB")));
    }
};

} // namespace reten::test
