#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace reten {

// Pictures of the main window, read from the resources under :/icons.
QIcon iconoBoton(int numero); // tool bar buttons 1 to 10
QIcon iconoAplicacion();
QPixmap fondoMDI(const QSize &tamano); // dark-blue background with the emblem

} // namespace reten
