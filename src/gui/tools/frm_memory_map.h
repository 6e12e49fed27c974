// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/editor_dialog.h"

class QLabel;
class QLineEdit;

namespace radio::gui {

class Grid;
class GridEditController;
class RuleField;

// The hexadecimal memory map (frmMemoryMap), a service tool: msgMemory shows the whole image
// as 512 rows of 16 bytes, a working copy edited in place in txtMemory and written back, every
// byte of it, only by OK. TxtAddr shows the current cell's address and jumps to one typed in;
// LblValue shows the current byte in decimal (in hexadecimal right after a jump). Its texts
// are the same in both languages. Escape in the cell editor drops the edit (the cell keeps its
// text), as in every grid; anywhere else, the address field included, it is Cancel. A scroll
// drops an open edit too.
class FrmMemoryMap : public EditorDialog {
    Q_OBJECT
public:
    explicit FrmMemoryMap(EditorContext& context);

    Grid& grid() const { return *grid_; }
    QLineEdit& cellField() const { return *txtMemory_; }
    RuleField& addressField() const { return *txtAddr_; }
    QLabel& valueLabel() const { return *lblValue_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentCell();
    void jumpTo(const QString& address);
    bool gridKey(const QKeyEvent& key);

    Grid* grid_ = nullptr;
    QLineEdit* txtMemory_ = nullptr;
    RuleField* txtAddr_ = nullptr;
    QLabel* lblValue_ = nullptr;
    GridEditController* editing_ = nullptr;
    QString rememberedAddress_;
};

} // namespace radio::gui
