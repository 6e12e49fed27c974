// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/bound_controls.h"
#include "gui/editor/editor_dialog.h"

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace radio::gui {

class Grid;
class GridEditController;
class RuleField;

// The DTMF settings: the six lists of the DTMF table, the ANI, stun, kill and PTT ID codes typed
// by their rules, and the call list GridDTMF(0) edited in place in TxtInput. Call entries 9-12
// share their bytes with the channel maps: they are shown greyed and cannot be edited.
class FrmDTMF : public EditorDialog {
    Q_OBJECT
public:
    explicit FrmDTMF(EditorContext& context);

    const BoundControls& controls() const { return controls_; }
    Grid& grid() const { return *grid_; }
    QLineEdit& input() const { return *txtInput_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;

private:
    BoundControls controls_;
    QGroupBox* fieldFrame_ = nullptr;
    QGroupBox* listFrame_ = nullptr;
    std::vector<RuleField*> fields_; // the code fields of the DTMF table, in its order
    std::vector<QLabel*> fieldLabels_;
    Grid* grid_ = nullptr;
    QLineEdit* txtInput_ = nullptr;
    GridEditController* editing_ = nullptr;
};

} // namespace radio::gui
