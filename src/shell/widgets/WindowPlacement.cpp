/*
 * Restores the main window's geometry from the saved placement and stores it again, fitting a
 * saved rectangle to the screens present now.
 */
#include "WindowPlacement.h"

#include "platform/Settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace reten {

QRect keptOnScreens(const QRect &saved, const QList<QRect> &available) {
    if (available.isEmpty())
        return saved;
    QRect screen = available.first();
    // Only a strictly larger shown area replaces the choice, so a tie keeps the earlier screen and
    // no overlap at all keeps the first.
    qint64 mostShown = 0;
    for (const QRect &area : available) {
        const QRect shown = area.intersected(saved);
        const qint64 size = qint64(shown.width()) * shown.height();
        if (!shown.isEmpty() && size > mostShown) {
            mostShown = size;
            screen = area;
        }
    }
    QRect kept(saved.topLeft(), saved.size().boundedTo(screen.size()));
    // The size was cut to the screen's first, so the upper bound is not below the lower one, which
    // std::clamp requires. QRect's right() is left + width - 1, hence the + 1: on a screen from 0
    // to 1919, a width of 800 allows a left edge up to 1120.
    kept.moveLeft(std::clamp(kept.left(), screen.left(), screen.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), screen.top(), screen.bottom() - kept.height() + 1));
    return kept;
}

void showAsLeft(QWidget &window) {
    const std::optional<WindowPlacement> left = mainWindowPlacement();
    if (left) {
        QList<QRect> available;
        for (const QScreen *screen : QGuiApplication::screens())
            available.append(screen->availableGeometry());
        // Also under a maximised window: where it goes back to.
        window.setGeometry(keptOnScreens(left->normal, available));
        if (!left->maximised) {
            window.showNormal();
            return;
        }
    } else if (const QScreen *screen = window.screen()) {
        // The first time the whole screen, also where no window manager
        // maximises the window.
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
}

void rememberPlacement(const QWidget &window) {
    // normalGeometry() gives the unmaximised rectangle even while the window is maximised.
    saveMainWindowPlacement({window.normalGeometry(), window.isMaximized()});
}

} // namespace reten
