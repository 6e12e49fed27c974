// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/shell/main_form.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace radio::gui::test {

// Opens a dialog by its command key from the main window and runs drive on it once it is
// shown; whatever drive leaves open is cancelled, so a failing check never leaves a modal
// dialog waiting. False when no dialog of that class came up.
template <class Dialog>
bool driveDialog(MainForm& form, const char* key, const std::function<void(Dialog&)>& drive) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
            return;
        }
        ran = true;
        if (QTest::qWaitForWindowActive(dialog)) {
            drive(*dialog);
        }
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    form.toolClick(key);
    return ran;
}

// Clicks a cell of a grid (scrolled into view first), which opens its in-place editor.
template <class GridT> void clickCell(GridT& grid, int row, int col) {
    grid.setTopRow(row);
    const QPoint centre = grid.viewport()->mapFrom(&grid, grid.cellRect(row, col).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
}

} // namespace radio::gui::test
