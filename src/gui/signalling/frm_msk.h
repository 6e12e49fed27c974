// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/editor_dialog.h"

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace radio::gui {

class Grid;
class GridEditController;
class RuleField;

// The FSK data (captioned "FSK"): the ID code TxtMSK(0), the local name TxtMSK(2) and the call
// list GridMSK, edited in place in TxtMSK(1). An ID typed as one or two characters is refused
// with "Invalid format!" and the text it had before comes back; a stored ID is shown whole
// and, left untouched, written back as it is.
class FrmMSK : public EditorDialog {
    Q_OBJECT
public:
    explicit FrmMSK(EditorContext& context);

    Grid& grid() const { return *grid_; }
    RuleField& idCode() const { return *idCode_; }
    RuleField& localName() const { return *localName_; }
    QLineEdit& input() const { return *input_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;
    bool okToSave() override;

private:
    void commitCell(int row, int col, const QString& text, const QString& former);

    std::vector<RuleField*> fields_; // the fields of the FSK table, in its order
    std::vector<QLabel*> labels_;
    RuleField* idCode_ = nullptr;
    RuleField* localName_ = nullptr;
    QGroupBox* frame_ = nullptr;
    Grid* grid_ = nullptr;
    QLineEdit* input_ = nullptr;
    GridEditController* editing_ = nullptr;
};

} // namespace radio::gui
