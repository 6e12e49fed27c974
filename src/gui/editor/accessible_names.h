// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

class QColor;
class QWidget;

namespace radio::gui {

// Gives every control of a window a name a screen reader can say, in the window's language:
// a label that stands just before a control in its layout row becomes the control's buddy
// (Alt+its letter moves to the control). Each control's accessible name is set, since Qt
// would otherwise say a list's value for its name or a caption's access key ("New(N)"): a
// button is called by its caption without the access key, a control by its label, a field by
// the option or check box before it that switches it on; one with none of these by its
// tooltip, the box or tab page around it, or the window's title. A name the window gave a
// control itself stays. Done again whenever the window is shown or its title changes (a change
// of language retitles every window), so the names follow the captions.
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
