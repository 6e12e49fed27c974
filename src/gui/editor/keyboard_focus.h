// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace radio::gui {

// Makes the keyboard focus of a window visible from the moment the window opens, for a user who
// works with the keyboard alone:
// - the window opens with the focus on a control a user operates: the control its own code gave
//   the focus, else the first in Tab order (the checked option of a group rather than its first
//   one; the default button when the window has nothing but buttons);
// - every control draws its focus cue at once (styles otherwise hide it until the first Tab),
//   and a ring in the selection colour goes round the control with the focus (round a grid
//   while one of its cells is edited in place);
// - when the window becomes active again (a dialog or message box it opened has closed) with
//   its focus on nothing a user operates, the focus goes back to the control that had it last.
// Done on every showing of the window.
void showFocusFromOpening(QWidget& window);

// What every window of the program does once when it is made: names its controls for a screen
// reader (nameControlsOf), shows its keyboard focus from opening (showFocusFromOpening) and
// keeps it on a small or magnified screen (keepOnScreen).
void makeAccessible(QWidget& window);

// The control a user operates that holds the window's focus (a combo box rather than its
// field), or nullptr when the focus is on nothing, a label or a part of the window that is not
// a control.
QWidget* focusedControl(QWidget& window);

// The control the window gives its first focus to when its own code chose none (see above), or
// nullptr when it has no enabled control.
QWidget* firstFocusOf(QWidget& window);

} // namespace radio::gui
