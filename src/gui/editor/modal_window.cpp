// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/modal_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSpacerItem>

namespace radio::gui {

namespace {

int titleRoom(const QWidget& window) {
    // Window managers draw titles larger and bolder than the text of the window, and put an
    // icon and a close box beside them.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    constexpr int FrameControls = 120;
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + FrameControls;
}

} // namespace

void setModalTitleBar(QWidget& window, Qt::WindowType kind) {
    window.setWindowFlags(kind | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
}

void setNoWindowIcon(QWidget& window) {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    window.setWindowIcon(QIcon(blank));
}

void fitTitle(QMessageBox& box) {
    setModalTitleBar(box);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(titleRoom(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace radio::gui
