// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bindings.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace radio::gui {

// The controls of a binding table, built once from it: a list with its label, or a check box,
// each named by its row. They take their captions and entries in a language, load from the
// image and save to it, all in loops over the table; the dialog only lays them out.
class BoundControls {
public:
    BoundControls(BindingTable table, QWidget* parent);

    const BindingTable& table() const { return table_; }
    QWidget* control(std::size_t row) const { return controls_[row]; }
    QLabel* label(std::size_t row) const { return labels_[row]; } // null for a box
    QComboBox* list(const std::string& control) const;
    QCheckBox* box(const std::string& control) const;
    // The rows of a group, in table order.
    std::vector<std::size_t> group(const std::string& name) const;
    // Puts a group's controls into a grid: a list with its label in one row, boxes in
    // columns of the given count, starting at row firstRow.
    void layOut(const std::string& name, QGridLayout& grid, int columns = 1,
                int firstRow = 0) const;

    void retranslate(int lang);
    void load(const RadioImage& image);
    BoundValues values() const;
    void save(RadioImage& image) const;

private:
    BindingTable table_;
    std::vector<QWidget*> controls_;
    std::vector<QLabel*> labels_;
};

} // namespace radio::gui
