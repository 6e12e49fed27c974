// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/frm_tree_view.h"

#include "core/wording.h"
#include "gui/qt_text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// Each item carries its section key under this role, apart from its shown text. Lookups by key
// therefore still work after refreshDisplay changes the captions to another language.
constexpr int KeyRole = Qt::UserRole;

// One section of the tree. key is stored on the item and searched by node() and commandOf().
// caption gives both languages. command is the key MainForm hands to openEditor when the section
// is chosen.
struct Node {
    const char* key;
    Wording caption;
    const char* command;
};

// AM stands before Embedded Message, as the radio's menu orders them.
constexpr Node Sections[] = {
    {"Item1", {"Channel Information", "信道信息"}, "miChannel"},
    {"Item2", {"Optional Features", "可选功能"}, "miCommonSet"},
    {"Item3", {"DTMF", "DTMF"}, "miDTMF"},
    {"Item4", {"FSK", "FSK"}, "miMSK"},
    {"Item5", {"2-Tone", "两音"}, "mi2Tone"},
    {"Item6", {"5-Tone", "五音"}, "mi5Tone"},
    {"Item7", {"Radio", "收音机"}, "miRadio"},
    {"Item9", {"AM", "AM"}, "miAM"},
    {"Item8", {"Embedded Message", "嵌入信息"}, "miMessage"},
};

} // namespace

// Builds a single root keyed "Root" with one child for each Sections entry, in array order. The
// captions start out in English until refreshDisplay sets the language. The first section is
// selected, so Enter or Space opens it before any click.
FrmTreeView::FrmTreeView(QWidget* parent) : QWidget(parent) {
    setObjectName("frmTreeView");
    tree0_ = new QTreeWidget(this);
    tree0_->setObjectName("Tree0");
    tree0_->setHeaderHidden(true);
    tree0_->setColumnCount(1);
    tree0_->setRootIsDecorated(true);
    auto* root = new QTreeWidgetItem(tree0_);
    root->setData(0, KeyRole, QStringLiteral("Root"));
    for (const Node& node : Sections) {
        auto* item = new QTreeWidgetItem(root);
        item->setData(0, KeyRole, QString::fromUtf8(node.key));
        item->setText(0, QString::fromUtf8(node.caption.english));
    }
    root->setExpanded(true);
    // Sections is not empty, so child 0 always exists here.
    tree0_->setCurrentItem(root->child(0));

    connect(tree0_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        emit sectionClicked(item->data(0, KeyRole).toString());
    });
    // Enter and Space open the selected section as a click does; the arrows only move.
    tree0_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree0_);
}

// topLevelItem(0) is the root the constructor made; the tree never gets another top-level item.
// Each section is found by its key through node(), so array order and tree order need not match
// for the lookup.
void FrmTreeView::refreshDisplay(const std::string& softName, int lang) {
    QTreeWidgetItem* root = tree0_->topLevelItem(0);
    root->setText(0, QString::fromStdString(softName));
    for (const Node& section : Sections) {
        node(QString::fromUtf8(section.key))->setText(0, qs(section.caption.in(lang)));
    }
}

// Return, keypad Enter and Space open the current section, but only with no modifier other than
// the keypad flag. Keypad Enter carries KeypadModifier, which is masked off here. Returning true
// eats the key even when no item is current, so the tree never also toggles or expands on it.
// Every other key, arrows included, goes on to the base filter.
bool FrmTreeView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree0_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                           key->key() == Qt::Key_Space;
        if (opens && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (QTreeWidgetItem* item = tree0_->currentItem()) {
                emit sectionClicked(item->data(0, KeyRole).toString());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// "Root" returns the root itself. Any other key is searched linearly among the root's direct
// children only. An unknown key gives nullptr.
QTreeWidgetItem* FrmTreeView::node(const QString& key) const {
    QTreeWidgetItem* root = tree0_->topLevelItem(0);
    if (key == QLatin1String("Root")) {
        return root;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->data(0, KeyRole).toString() == key) {
            return root->child(i);
        }
    }
    return nullptr;
}

// Searches Sections, not the tree. "Root" or any unknown key is therefore not found and yields an
// empty string; MainForm reads that as nothing to open.
QString FrmTreeView::commandOf(const QString& nodeKey) {
    for (const Node& node : Sections) {
        if (nodeKey == QLatin1String(node.key)) {
            return QString::fromUtf8(node.command);
        }
    }
    return {};
}

} // namespace radio::gui
