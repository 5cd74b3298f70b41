#pragma once

#include <QIcon>

namespace reten {

// The browser's image list: pictures numbered 1 to 19 (2 is the tick that
// marks a section holding data), read from the resources under :/icons.
QIcon listImage(int number);

// The pictures of the browser's buttons, by button index (0 to 6).
QIcon buttonImage(int index);

} // namespace reten
