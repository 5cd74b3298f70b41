#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace reten {

// Moves the focus from `from` to `next` when given, otherwise to the next
// field of the window exactly as the Tab key would.
void advanceFocus(QWidget *from, QWidget *next = nullptr);

// Whether a key press is Enter: Return or the keypad's Enter, with no
// modifier but the keypad's.
bool isEnterPress(const QKeyEvent *event);

// The Enter and Esc rule of the input fields, for a key press in `field`.
// Enter runs `onEnter` when given, then moves the focus on from `field` (to
// `next` when given) as advanceFocus() does; Esc, whatever the modifiers, runs
// `onEscape`. Either key is accepted and the field receives nothing. Any
// other key is left untouched and the result is false.
bool handleEnterEscape(QWidget *field, QKeyEvent *event, QWidget *next,
                       const std::function<void()> &onEscape,
                       const std::function<void()> &onEnter = {});

// Enter pressed in `widget` advances the focus (to `next` when given) and is
// consumed. For lists, buttons and any other widget; the input fields of this
// folder have the rule built in.
void enterAdvances(QWidget *widget, QWidget *next = nullptr);

// Runs `action` when `key` (a Qt::Key, no modifiers) is pressed in `widget`;
// the key is consumed. Return and the keypad's Enter both count as Enter.
void onKey(QWidget *widget, int key, std::function<void()> action);

} // namespace reten
