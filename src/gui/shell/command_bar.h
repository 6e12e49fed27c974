// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <map>
#include <string>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

namespace radio::gui {

// Menus, toolbar and status bar of the main window, built from the command table. Every tool
// is one QAction named by its key (a tool in two bands is the same action); menus are named
// by their band. A click on any tool arrives as toolClick(key).
class CommandBar : public QObject {
    Q_OBJECT
public:
    explicit CommandBar(QMainWindow& window);

    // Captions of the language, and the withdrawn tools made unavailable.
    void retranslate(int lang);

    QAction* tool(const std::string& key) const;
    QMenu* band(const std::string& name) const;
    QToolBar* toolBar() const { return toolBar_; }
    void setChecked(const std::string& key, bool checked);

    // The status bar's date and time panels.
    QLabel* datePanel() const { return sta0_; }
    QLabel* timePanel() const { return sta1_; }
    void updateClock();

signals:
    void toolClick(const QString& key);

private:
    QMainWindow& window_;
    std::map<std::string, QAction*> tools_;
    std::map<std::string, QMenu*> bands_;
    QToolBar* toolBar_ = nullptr;
    QLabel* sta0_ = nullptr;
    QLabel* sta1_ = nullptr;
};

} // namespace radio::gui
