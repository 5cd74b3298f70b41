#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace reten {

// Pictures of the main window, read from the resources under :/icons.
QIcon toolBarIcon(const QString &name); // a tool bar button's picture ("barra01")
QIcon applicationIcon();
QPixmap mdiBackground(const QSize &size); // dark-blue background with the emblem

} // namespace reten
