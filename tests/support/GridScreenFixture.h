#pragma once

#include "platform/Clock.h"
#include "screens/common/EditorServices.h"
#include "store/ChildRowRepository.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/ScreenHarness.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>

namespace reten::test {

// Shows `window` and makes it the active one; false when it did not become
// the active window.
inline bool showActive(QWidget *window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A screen that edits an agent's rows through a grid and its add, modify,
// delete, accept, cancel and back buttons, over a fresh copy of the test
// database for every test, with the messages it shows recorded. A test class
// derives from it beside QObject and keeps the screen's own fields and data.
template <typename Editor> class GridScreenFixture {
  public:
    // The elements of the screen's control array ("Command1_<n>") that are
    // its add, modify, delete, accept, cancel and back buttons.
    using ButtonIndexes = std::array<int, 6>;

    explicit GridScreenFixture(const ButtonIndexes &buttons = {0, 1, 2, 3, 4, 5})
        : buttons_(buttons) {}

    QTemporaryDir dir;
    std::unique_ptr<Database> database;
    RecordingMessages messages;
    FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    QPointer<Editor> editor;

    // Once per test program: the database every test starts from.
    bool createModel() { return createModelDatabase(dir); }
    // Before each test: a copy of the model, opened, with `agents` in it.
    bool freshDatabase(const QStringList &agents) {
        messages.clear();
        database = openModelCopy(dir);
        if (!database)
            return false;
        for (const QString &agent : agents)
            insertAgent(db(), agent);
        return true;
    }
    // After each test: the screen gone, the database closed.
    void closeScreen() {
        delete editor.data();
        settle();
        database.reset();
    }

    Database &db() { return *database; }
    EditorServices services() { return EditorServices{db(), messages, clock}; }
    // The agent's rows of `table` as stored, in `orderBy` order.
    QVector<StoredRow> storedRows(const TableDefinition &table, const QString &agent,
                                  const QVector<int> &orderBy = {}) {
        return ChildRowRepository(db(), table).list(agent, orderBy);
    }
    static QVector<Row> valuesOf(const QVector<StoredRow> &rows) {
        QVector<Row> values;
        for (const StoredRow &row : rows)
            values << row.record.values();
        return values;
    }

    // Creates the screen for `agent`, not yet shown.
    void createScreen(const QString &agent) { editor = new Editor(services(), agent); }
    // Creates the screen for `agent` and shows it; false when it did not
    // become the active window.
    bool openScreen(const QString &agent) {
        createScreen(agent);
        return showScreen();
    }
    bool showScreen() { return showActive(editor); }

    QPushButton *button(int index) {
        return find<QPushButton>(editor, QStringLiteral("Command1_") + QString::number(index));
    }
    QTableView *grid() { return find<QTableView>(editor, "DBGrid1"); }
    // The texts of one column of the grid, top to bottom.
    QStringList shown(int column) {
        QStringList texts;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            texts << grid()->model()->index(row, column).data().toString();
        return texts;
    }
    // What the user can use: the enabled buttons ("Add", "Modify", "Delete",
    // "Accept", "Cancel", "Back"), then "grid" when the grid is enabled.
    QStringList usableControls() {
        static const char *const names[] = {"Add", "Modify", "Delete", "Accept", "Cancel", "Back"};
        QStringList parts;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (button(buttons_[i])->isEnabled())
                parts << QString::fromLatin1(names[i]);
        }
        if (grid()->isEnabled())
            parts << QStringLiteral("grid");
        return parts;
    }
    // The same, then "fields" when every one of `fields` is enabled.
    QString usableWith(const QWidgetList &fields) {
        QStringList parts = usableControls();
        if (std::all_of(fields.cbegin(), fields.cend(),
                        [](const QWidget *field) { return field->isEnabled(); }))
            parts << QStringLiteral("fields");
        return parts.join(u' ');
    }

  private:
    ButtonIndexes buttons_;
};

} // namespace reten::test
