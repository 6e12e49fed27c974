// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/slot_tables.h"
#include "gui/editor/editor_dialog.h"

class QGroupBox;
class QLineEdit;

namespace radio::gui {

class Grid;
class GridEditController;

// The FM broadcast table (frmRadio) and the AM table (frmAM): one dialog configured by the
// table of their differences. MSRadioGrid(0) shows the VFO and the 20 channels, edited in
// place in txtRadio(0) through the table's range rule; OK writes the cells that hold a text.
class FrmSlotTable : public EditorDialog {
    Q_OBJECT
public:
    FrmSlotTable(EditorContext& context, SlotTableKind kind);

    static void open(EditorContext& context, SlotTableKind kind);

    Grid& grid() const { return *grid_; }
    QLineEdit& field() const { return *txtRadio_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;

private:
    void commitText(int row, const QString& text);

    const SlotTable& table_;
    QGroupBox* frame_ = nullptr;
    Grid* grid_ = nullptr;
    QLineEdit* txtRadio_ = nullptr;
    GridEditController* editing_ = nullptr;
};

} // namespace radio::gui
