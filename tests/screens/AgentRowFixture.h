#pragma once

#include "platform/Clock.h"
#include "shell/widgets/AppContext.h"
#include "store/Declaration.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace reten::test {

// A screen that edits the agent's own row, over a fresh copy of the test
// database for every test: opened for an agent, shown and active, with the
// agent numbers it reports saved and the messages it shows recorded.
template <typename Editor> class AgentRowFixture {
  public:
    QTemporaryDir dir;
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    std::unique_ptr<AppContext> ctx;
    QPointer<Editor> editor;
    QStringList saved;

    // Once per test program: the database every test starts from.
    bool createModel() {
        return QFile::rename(createTestDatabaseFile(dir),
                             dir.filePath(QStringLiteral("model.mdb")));
    }
    // Before each test: a copy of the model, opened.
    bool freshDatabase() {
        editor.clear();
        messages.clear();
        saved.clear();
        const QString path = dir.filePath(QStringLiteral("RETEN.MDB"));
        QFile::remove(path);
        if (!QFile::copy(dir.filePath(QStringLiteral("model.mdb")), path))
            return false;
        ctx = std::make_unique<AppContext>(messages, clock);
        ctx->database = Database::open(path, testKey);
        return true;
    }
    void cleanup() {
        delete editor.data();
        settle();
        ctx.reset();
    }

    Database &db() { return ctx->db(); }
    Record row(const QString &agent) { return loadContri(db(), agent).value_or(Record()); }

    // Creates the screen for `agent`, not yet shown.
    void create(const QString &agent) {
        editor = new Editor(ctx->editorServices(), agent);
        QObject::connect(editor, &SectionEditor::agentSaved, editor,
                         [this](const QString &n) { saved << n; });
    }
    // Creates the screen for `agent` and shows it; false when it did not
    // become the active window.
    bool open(const QString &agent) {
        create(agent);
        editor->show();
        editor->activateWindow();
        return QTest::qWaitForWindowActive(editor);
    }
    // Chooses an item as the harness does; the list's popup, once closed,
    // leaves the screen the active window again.
    void choose(QComboBox *list, const QString &text) {
        test::choose(list, text);
        settle();
        editor->activateWindow();
        settle();
        QCOMPARE(QApplication::activeWindow(), editor->window());
    }
    bool closed() {
        settle();
        return editor.isNull();
    }
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

} // namespace reten::test
