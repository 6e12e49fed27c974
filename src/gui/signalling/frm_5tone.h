// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/bound_controls.h"
#include "gui/editor/editor_dialog.h"
#include "signalling/five_tone.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace radio::gui {

class Grid;
class GridEditController;

// The 5-Tone dialog (Frm5Tone): the three lists Cbo5T(0)..(2) and, in Frame1, the ID list
// GridData(0), whose IDs and names are edited in place in TxtInput and whose standards in
// CboInput. An ID of fewer than five characters is refused and its field stays open.
class Frm5Tone : public EditorDialog {
    Q_OBJECT
public:
    explicit Frm5Tone(EditorContext& context);

    Grid& grid() const { return *grid_; }
    QLineEdit& field() const { return *txtInput_; }
    QComboBox& standardList() const { return *cboInput_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;

private:
    five_tone::Entry entry(int row) const;
    void showEntry(int row, const five_tone::Entry& entry);

    BoundControls controls_;
    QGroupBox* frame_ = nullptr;
    Grid* grid_ = nullptr;
    QLineEdit* txtInput_ = nullptr;
    QComboBox* cboInput_ = nullptr;
    GridEditController* editing_ = nullptr;
};

} // namespace radio::gui
