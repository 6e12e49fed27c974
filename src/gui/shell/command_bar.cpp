// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/command_bar.h"

#include "gui/qt_text.h"
#include "gui/shell/command_table.h"

#include <QAction>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace radio::gui {

// The window is the QObject parent, so the bar is deleted along with it. All actions and menus are
// created before any band is filled, because bands look them up by key and by name.
CommandBar::CommandBar(QMainWindow& window) : QObject(&window), window_(window) {
    for (const ToolDef& def : toolTable()) {
        QAction* action = nullptr;
        // A menu tool's action is its menu's own menuAction, so placing it in a band shows a
        // submenu. The menu is stored under def.popup, which is the name that Popup bands look up.
        if (def.kind == ToolKind::Menu) {
            auto* menu = new QMenu(&window_);
            menu->setObjectName(def.popup);
            bands_[def.popup] = menu;
            action = menu->menuAction();
        } else {
            action = new QAction(&window_);
            action->setCheckable(def.kind == ToolKind::Check);
            if (def.icon) {
                action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(def.icon)));
            }
            // A shortcut is set only when the table gives a known key sequence.
            if (def.shortcut != QKeySequence::UnknownKey) {
                action->setShortcut(QKeySequence(def.shortcut));
            }
            const QString key = QString::fromUtf8(def.key);
            // The key is captured by value, so each action emits its own key whenever it is
            // triggered.
            connect(action, &QAction::triggered, this, [this, key] { emit toolClick(key); });
        }
        // Each key gets exactly one action, so a tool listed in several bands is that same action
        // in each of them.
        action->setObjectName(def.key);
        tools_[def.key] = action;
    }

    for (const BandDef& band : bandTable()) {
        QWidget* target = nullptr;
        switch (band.kind) {
        case BandKind::MenuBar:
            target = window_.menuBar();
            window_.menuBar()->setObjectName(band.name);
            break;
        case BandKind::Popup:
            // at() throws std::out_of_range if no menu tool has this band's name as its popup.
            target = bands_.at(band.name);
            break;
        case BandKind::ToolBar:
            toolBar_ = new QToolBar(&window_);
            toolBar_->setObjectName(band.name);
            toolBar_->setMovable(false);
            toolBar_->setIconSize(QSize(24, 24));
            window_.addToolBar(Qt::TopToolBarArea, toolBar_);
            target = toolBar_;
            break;
        }
        // Separators go only into menus and toolbars; on the menu bar, which is neither, they are
        // skipped.
        for (const char* key : band.keys) {
            if (std::string(key) == Separator) {
                if (auto* menu = qobject_cast<QMenu*>(target)) {
                    menu->addSeparator();
                } else if (auto* bar = qobject_cast<QToolBar*>(target)) {
                    bar->addSeparator();
                }
                continue;
            }
            // at() throws if a band lists a key that is missing from the tool table.
            target->addAction(tools_.at(key));
        }
    }

    // Two panels at the right of the status bar: the date and the time.
    QStatusBar* status = window_.statusBar();
    status->setObjectName("StatusBar");
    sta0_ = new QLabel(status);
    sta0_->setObjectName("Sta0");
    sta1_ = new QLabel(status);
    sta1_->setObjectName("Sta1");
    for (QLabel* panel : {sta0_, sta1_}) {
        panel->setAlignment(Qt::AlignCenter);
        // The width of the sample "0000-00-00" plus 16 pixels fits an ISO date, and the same
        // minimum width is used for the time panel.
        panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance("0000-00-00") + 16);
        status->addPermanentWidget(panel);
    }
    // The clock is filled at once so the panels are not empty for the first second. After that, a
    // timer refreshes them every 1000 ms, and the HH:mm text changes at most once a minute.
    updateClock();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &CommandBar::updateClock);
    clock->start(1000);
}

void CommandBar::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    sta0_->setText(now.date().toString(Qt::ISODate));
    sta1_->setText(now.time().toString("HH:mm"));
}

void CommandBar::retranslate(int lang) {
    for (const ToolDef& def : toolTable()) {
        // at() relies on every table key already having an action from the constructor.
        QAction* action = tools_.at(def.key);
        const std::string caption = toolCaption(def, lang);
        action->setText(QString::fromStdString(caption));
        // The tooltip is the caption without its access key group, ampersands or trailing dots,
        // e.g. "Open".
        action->setToolTip(QString::fromStdString(plainCaption(caption)));
        if (def.withdrawn) {
            // Withdrawn tools are disabled here on every call, and this method never enables them
            // again.
            action->setEnabled(false);
        }
    }
    // The toolbar exists only if the band table has a ToolBar band.
    if (toolBar_) {
        toolBar_->setWindowTitle(qpick(lang, "ToolBar", "工具栏"));
    }
}

// Unlike the at() lookups, an unknown key gives null here, and setChecked relies on that to ignore
// such keys.
QAction* CommandBar::tool(const std::string& key) const {
    const auto it = tools_.find(key);
    return it == tools_.end() ? nullptr : it->second;
}

QMenu* CommandBar::band(const std::string& name) const {
    const auto it = bands_.find(name);
    return it == bands_.end() ? nullptr : it->second;
}

void CommandBar::setChecked(const std::string& key, bool checked) {
    if (QAction* action = tool(key)) {
        action->setChecked(checked);
    }
}

} // namespace radio::gui
