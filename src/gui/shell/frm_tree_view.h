// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace radio::gui {

// The section tree: the editable sections of the radio's memory under one root named after
// the software. A click on a section, or Enter or Space on the selected one, asks for its
// editor.
class FrmTreeView : public QWidget {
    Q_OBJECT
public:
    explicit FrmTreeView(QWidget* parent = nullptr);

    // Root text and the section texts of the language; nodes, order and selection stay.
    void refreshDisplay(const std::string& softName, int lang);

    QTreeWidget& tree() { return *tree0_; }
    QTreeWidgetItem* node(const QString& key) const;
    // The command key of the editor a node opens ("miChannel" for "Item1"), empty for the root.
    static QString commandOf(const QString& nodeKey);

signals:
    void sectionClicked(const QString& nodeKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* tree0_ = nullptr;
};

} // namespace radio::gui
