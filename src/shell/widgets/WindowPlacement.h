#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace reten {

// Shows the main window as the user left it (platform/Settings): maximised
// the first time and whenever it was left maximised, otherwise at its last
// size and position, moved onto a screen that is there now.
void showAsLeft(QWidget &window);
// Keeps the window's size, position and maximised state for the next start.
void rememberPlacement(const QWidget &window);

// `saved` kept inside one of the screens' `available` areas: on the screen
// that holds most of it (the first when none does), moved and, when
// larger, shrunk to fit.
QRect keptOnScreens(const QRect &saved, const QList<QRect> &available);

} // namespace reten
