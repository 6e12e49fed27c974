// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_session.h"

#include "gui/shell/frm_tree_view.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace radio::gui::test {

// Opens an editor dialog by its command key from the main window and runs drive on it; what
// drive leaves open is cancelled, so a failing check never leaves a modal dialog waiting.
// Returns whether the dialog of type T opened.
template <class T>
bool driveDialog(MainSession& session, const char* key, const std::function<void(T&)>& drive) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
            return;
        }
        opened = true;
        if (QTest::qWaitForWindowActive(dialog)) {
            drive(*dialog);
        }
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    session.form->toolClick(key);
    return opened;
}

// Clicks a node of the section tree and returns the name of the modal window it opened
// (closed again at once), or "" when none opened.
inline QString openFromTree(MainSession& session, const char* node) {
    QString opened;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = modal->objectName();
            modal->close();
        }
    });
    QTreeWidget& tree = session.form->treeView().tree();
    QTreeWidgetItem* item = session.form->treeView().node(node);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    return opened;
}

} // namespace radio::gui::test
