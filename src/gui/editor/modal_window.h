// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QMessageBox;
class QWidget;

namespace radio::gui {

// The title bar of every modal window: its title and a close box, never a minimise or
// maximise button (a window manager offers those for any window that does not say so).
// kind is Qt::Dialog, or Qt::Tool for the transfer window's narrow bar.
void setModalTitleBar(QWidget& window, Qt::WindowType kind = Qt::Dialog);

// The window shows no icon in its title bar. Without an icon of its own a window shows the
// program's, so it gets a blank one.
void setNoWindowIcon(QWidget& window);

// A message box wide enough for the window frame to show its whole title beside the frame's
// own icon and close box ("RadioProg", never "ra…og").
void fitTitle(QMessageBox& box);

} // namespace radio::gui
