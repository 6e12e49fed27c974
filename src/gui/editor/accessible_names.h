// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

class QColor;
class QWidget;

namespace radio::gui {

// Gives every control of a window a name a screen reader can say, in the window's language:
// a label that stands just before a control in its layout row becomes the control's buddy
// (the reader then says the label's text, and Alt+its letter moves to the control); a control
// no label names is called by its tooltip, the box or tab page around it, or the window's
// title. Done again whenever the window is shown or its title changes (a change of language
// retitles every window), so the names follow the captions.
void nameControlsOf(QWidget& window);

// Whether a widget is a control a user operates (buttons, fields, lists, grids, tab bars)
// rather than a part of one (a combo box's field, a scroll bar, a header).
bool isInteractiveControl(const QWidget& widget);

// The name a screen reader says for a widget ("" when it has none).
QString spokenName(QWidget& widget);

// The WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// The palette with its disabled texts darkened (or lightened) towards the enabled ones until
// they stand at least 3:1 against their disabled backgrounds: a greyed VOX gain is still a
// value that is saved and must be readable.
QPalette withReadableDisabledText(QPalette palette);

} // namespace radio::gui
