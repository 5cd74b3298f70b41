#pragma once

#include <functional>

class QWidget;

namespace reten {

// Moves the focus from `from` to `next` when given, otherwise to the next
// field of the window exactly as the Tab key would.
void advanceFocus(QWidget *from, QWidget *next = nullptr);

// Enter (Return or the keypad's Enter) pressed in `widget` advances the focus
// (to `next` when given) and is consumed. For lists, buttons and any other
// widget; the input fields of this folder have the rule built in.
void enterAdvances(QWidget *widget, QWidget *next = nullptr);

// Runs `action` when `key` (a Qt::Key, no modifiers) is pressed in `widget`;
// the key is consumed.
void onKey(QWidget *widget, int key, std::function<void()> action);

} // namespace reten
