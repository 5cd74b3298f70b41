#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace reten {

class Keyring;

// The database password setting. Default "KOVAL"; a changed value lives in
// the operating system's credential store (service "AgentesRetencion", key
// "ClaveBase"), never in a plain-text file. Without a store, or without the
// entry, the default is used at once. A store that is there but slow is
// given a longer second wait; if it still does not answer, Error 3031 is
// thrown rather than opening the database with the wrong key. The value is
// never logged.
QString databasePassword(Keyring &keyring);
QString databasePassword(); // through the system's store

// How long the store is waited for: first, and once more when it is slow.
inline constexpr int keyringWaitMs = 300;
inline constexpr int slowKeyringWaitMs = 5000;

// Help-line text of the status bar: key "LineaConsultas" of the settings of
// organization "AgentesRetencion", application "reten" (on Linux
// ~/.config/AgentesRetencion/reten.conf).
QString enquiriesLine();

// The agent grid's visible columns (field names), as the user last chose
// them in the grid's header menu; empty when never chosen.
QStringList browserColumns();
void saveBrowserColumns(const QStringList &fields);

// Where the user left the main window: its size and position when not
// maximised, and whether it was maximised. Nothing before the first close.
struct WindowPlacement {
    QRect normal;
    bool maximised = true;
};
std::optional<WindowPlacement> mainWindowPlacement();
void saveMainWindowPlacement(const WindowPlacement &placement);

// The folder the file dialog titled `dialog` was last left in; empty when
// it never was.
QString lastFolder(const QString &dialog);
void saveLastFolder(const QString &dialog, const QString &folder);

} // namespace reten
