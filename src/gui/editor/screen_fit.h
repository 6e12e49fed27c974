// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;
class QWidget;

namespace radio::gui {

// Keeps a window inside the available area of its screen (the desktop less its panels), at
// any scale, each time it is shown or grows:
// - in a window whose smallest size is larger than that area, a list or table given a smallest
//   size for comfort gives up what the window lacks (it scrolls its own rows);
// - a window whose smallest size is still larger than that area gets its body (everything
//   above its row of buttons and the lines of text just above that row) put into a scroll area,
//   as large as the body asks up to what the area leaves; the buttons and those lines stay in
//   view below it, and the control with the keyboard focus is scrolled into view;
// - a window larger than the area (its size or its frame) is made as large as the area;
// - a window that would open partly off the area is moved onto it.
// A window that fits is left exactly as it was. Done once per window; more calls change nothing.
void keepOnScreen(QWidget& window);

// The scroll area keepOnScreen put the window's body into, or nullptr when it needed none.
QScrollArea* screenFitArea(QWidget& window);

} // namespace radio::gui
