// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/bound_controls.h"
#include "gui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace radio::gui {
// Builds one control per table row, in table order, so that controls_[i] and labels_[i] always
// belong to table_.rows[i]. Every other method finds a row's widgets by this shared index. The
// widgets are children of parent, and Qt deletes them with it.
BoundControls::BoundControls(BindingTable table, QWidget* parent) : table_(std::move(table)) {
    for (const Binding& row : table_.rows) {
        QWidget* control = nullptr;
        QLabel* label = nullptr;
        if (row.kind == Binding::Kind::List) {
            auto* list = new QComboBox(parent);
            // The list widens to its longest entry, and retranslate refills the entries in each
            // language.
            list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            label = new QLabel(parent);
            // The label gets its own object name from the row's labelControl, separate from the
            // list's name.
            label->setObjectName(qs(row.labelControl));
            // As the list's buddy, the label's access letter with Alt moves the focus to the list.
            label->setBuddy(list);
            control = list;
        } else {
            // A check box shows its caption in its own text, so its labels_ entry stays null.
            control = new QCheckBox(parent);
        }
        control->setObjectName(qs(row.control));
        // A fixed row's control is shown disabled, but it still loads from the image and still
        // counts in values().
        control->setEnabled(!row.fixed);
        controls_.push_back(control);
        labels_.push_back(label);
    }
}

// Linear search by control name, where the first matching row wins. A name with no row gives null,
// and so does a check-box row, through qobject_cast.
QComboBox* BoundControls::list(const std::string& control) const {
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
        if (table_.rows[i].control == control) {
            return qobject_cast<QComboBox*>(controls_[i]);
        }
    }
    return nullptr;
}

QCheckBox* BoundControls::box(const std::string& control) const {
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
        if (table_.rows[i].control == control) {
            return qobject_cast<QCheckBox*>(controls_[i]);
        }
    }
    return nullptr;
}

// For example, rows 0, 1 and 2 in groups A, B and A give group("A") = {0, 2}.
std::vector<std::size_t> BoundControls::group(const std::string& name) const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
        if (table_.rows[i].group == name) {
            rows.push_back(i);
        }
    }
    return rows;
}

void BoundControls::layOut(const std::string& name, QGridLayout& grid, int columns,
                           int firstRow) const {
    // boxes counts the check boxes placed so far. Lists do not change it.
    int boxes = 0;
    int row = firstRow;
    for (const std::size_t i : group(name)) {
        if (labels_[i]) {
            // The label goes in column 0 and its list in column 1, and the next control starts on
            // a new row.
            grid.addWidget(labels_[i], row, 0);
            grid.addWidget(controls_[i], row, 1);
            ++row;
            continue;
        }
        // For example, with columns 2, firstRow 3 and only boxes, the boxes go to (3,0), (3,1) and
        // (4,0).
        grid.addWidget(controls_[i], row + boxes / columns, boxes % columns);
        ++boxes;
    }
}

void BoundControls::retranslate(int lang) {
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
        const Binding& row = table_.rows[i];
        if (auto* list = qobject_cast<QComboBox*>(controls_[i])) {
            // While signals are blocked, the clear and refill do not report selection changes, so
            // linked controls never see the empty list.
            const QSignalBlocker blocker(list);
            // The selection is kept by index, since every language fills the same row.entries in
            // the same order.
            const int shown = list->currentIndex();
            list->clear();
            for (const Wording& entry : row.entries) {
                list->addItem(qs(entry.in(lang)));
            }
            list->setCurrentIndex(shown);
            // labels_[i] is not null here, because only list rows got a label.
            labels_[i]->setText(qs(row.caption.in(lang)));
        } else if (auto* box = qobject_cast<QCheckBox*>(controls_[i])) {
            box->setText(qs(row.caption.in(lang)));
        }
    }
}

void BoundControls::load(const RadioImage& image) {
    // loadBound gives one value per row, indexed like controls_. A list gets its entry index; for
    // a box, any nonzero value checks it.
    const BoundValues values = loadBound(table_, image);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Loading a list is a change of its selection: linked controls follow it.
        if (auto* list = qobject_cast<QComboBox*>(controls_[i])) {
            list->setCurrentIndex(static_cast<int>(values[i]));
        } else if (auto* box = qobject_cast<QCheckBox*>(controls_[i])) {
            box->setChecked(values[i] != 0);
        }
    }
}

BoundValues BoundControls::values() const {
    BoundValues values;
    for (QWidget* control : controls_) {
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            // currentIndex is -1 for an empty or unselected list. It is clamped to 0 so that the
            // unsigned value cannot wrap.
            values.push_back(static_cast<unsigned>(std::max(0, list->currentIndex())));
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            values.push_back(box->isChecked() ? 1 : 0);
        }
    }
    return values;
}

void BoundControls::save(RadioImage& image) const {
    // Writes the controls' values back through the same table that load read them with.
    saveBound(table_, values(), image);
}

} // namespace radio::gui
