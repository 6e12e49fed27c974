// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/features/frm_slot_table.h"

#include "core/texts.h"
#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// Grid geometry in twips. The value column leaves room for the vertical scroll bar.
constexpr int GridWidth = 4400;
constexpr int GridHeight = 4200;
constexpr int LabelColumnWidth = 2000;
constexpr int ScrollBarRoom = 340;
constexpr int RowHeight = 300;
// The in-place field starts this far in from the cell's left edge.
constexpr int FieldIndent = 50;

constexpr int FirstSlotRow = 1; // row 1 the VFO, rows 2-21 the channels
constexpr int ValueColumn = 1;

} // namespace

FrmSlotTable::FrmSlotTable(EditorContext& context, SlotTableKind kind)
    : EditorDialog(context, kind == SlotTableKind::Fm ? "frmRadio" : "frmAM"),
      table_(slotTable(kind)) {
    // The font is set before the grid is created, so the grid takes it on. The row height minimum
    // below then measures text in this font.
    QFont font("Arial");
    font.setPointSizeF(9);
    setFont(font);

    frame_ = new QGroupBox(this);
    frame_->setObjectName("Frame1");
    grid_ = new Grid(frame_);
    grid_->setObjectName("MSRadioGrid(0)");
    // One header row, then one row per slot: the VFO row first, then the channels.
    grid_->setRows(FirstSlotRow + SlotCount);
    grid_->setCols(2);
    grid_->setRowHeightMin(RowHeight);
    // The grid's size is fixed in pixels from twips. At 96 dpi that is 293 by 280 pixels (4400 and
    // 4200 twips divided by 15).
    grid_->setFixedSize(twipsToPixels(grid_, GridWidth), twipsToPixels(grid_, GridHeight));
    grid_->setColWidth(0, LabelColumnWidth);
    // The value column gets 4400 - 2000 - 340 = 2060 twips, so the label column, the value column
    // and the scroll bar together fill the grid's fixed width.
    grid_->setColWidth(ValueColumn, GridWidth - LabelColumnWidth - ScrollBarRoom);
    grid_->setColAlignment(0, Qt::AlignCenter);
    grid_->setColAlignment(ValueColumn, Qt::AlignCenter);
    // Channel n is labelled with two zero-padded digits in the row after the VFO row plus n. For
    // example, n = 7 puts "07" in row 9.
    for (int n = 0; n < SlotChannelCount; ++n) {
        grid_->setTextMatrix(FirstSlotRow + 1 + n, 0, QString("%1").arg(n, 2, 10, QChar('0')));
    }
    // The VFO value cell is current when the dialog opens.
    grid_->setCurrent(FirstSlotRow, ValueColumn);

    txtRadio_ = grid_->editor().addField("txtRadio(0)");

    GridEditController::Client client;
    // A digit opens the field holding it; no other character opens it.
    client.target = [](int row, int col, EditCause cause,
                       const QString& typed) -> std::optional<GridCell> {
        // Enter and a mouse release open the field on any cell. The check below 0x80 lets only
        // ASCII digits through, because isDigit also accepts digits of other scripts.
        if (cause == EditCause::Typed &&
            !(typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 0x80)) {
            return std::nullopt;
        }
        return GridCell{row, col};
    };
    client.describe = [this](int, int col) {
        CellEdit how;
        // Only the value column is edited as text, through the table's field rule. The label
        // column keeps a default CellEdit.
        if (col == ValueColumn) {
            how.kind = CellEdit::Kind::Text;
            how.field = txtRadio_;
            how.rule = &slotFieldRule(table_.kind);
            // FieldIndent becomes 3 pixels at 96 dpi (50 × 96 / 1440 = 3.33, rounded).
            how.placement = QMargins(-twipsToPixels(grid_, FieldIndent), 0, 0, 0);
        }
        return how;
    };
    // The typed text goes through commitText, which stores the rule's resulting text rather than
    // the raw typing.
    client.commitText = [this](int row, int, const QString& text, const QString&) {
        commitText(row, text);
    };
    editing_ = new GridEditController(*grid_, std::move(client));
    commitBeforeOk(*editing_);
    // Escape presses Cancel wherever the focus is, an open field included: the dialog closes
    // and nothing typed is kept.
    grid_->editor().setEscapePassesOn(true);
    // However the in-place edit ends, the field is emptied, so the next opening starts from an
    // empty field.
    connect(&grid_->editor(), &InPlaceEditor::closed, txtRadio_, &QLineEdit::clear);

    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(grid_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addLayout(buttonRow("Command1", "Command2"));
}

// The dialog lives on the stack for one run, so each opening builds it anew and loads again from
// the image.
void FrmSlotTable::open(EditorContext& context, SlotTableKind kind) {
    FrmSlotTable dialog(context, kind);
    dialog.run();
}

void FrmSlotTable::retranslate() {
    setWindowTitle(qs(table_.name.in(lang())));
    frame_->setTitle(qs(slotFrameCaption(table_, lang())));
    // The value column's header is text 1206 followed by "(MHz)".
    grid_->setTextMatrix(0, ValueColumn, qs(text(1206, lang()) + "(MHz)"));
    // The VFO row's label cell comes from the table, so it differs between FM and AM.
    grid_->setTextMatrix(FirstSlotRow, 0, qs(table_.vfoLabel.in(lang())));
}

void FrmSlotTable::loadFromImage(const RadioImage& image) {
    const SlotTableTexts texts = loadSlotTable(table_, image, lang());
    // Slot s is shown in row FirstSlotRow + s, so slot 0 lands in the VFO row and later slots in
    // the channel rows.
    for (int slot = 0; slot < SlotCount; ++slot) {
        grid_->setTextMatrix(FirstSlotRow + slot, ValueColumn,
                             qs(texts.cells[static_cast<std::size_t>(slot)]));
    }
    // Notices from loading are shown after the cells are filled.
    show(texts.notices);
}

void FrmSlotTable::saveToImage(RadioImage& image) {
    // Every slot's cell text is read back, edited or not. saveSlotTable decides what each text
    // means for the image.
    std::array<std::string, SlotCount> cells;
    for (int slot = 0; slot < SlotCount; ++slot) {
        cells[static_cast<std::size_t>(slot)] =
            grid_->textMatrix(FirstSlotRow + slot, ValueColumn).toStdString();
    }
    saveSlotTable(table_, cells, image);
}

void FrmSlotTable::commitText(int row, const QString& text) {
    const RuleOutcome outcome = slotFieldRule(table_.kind).committed(text.toStdString(), lang());
    // The rule's output replaces the cell, so a value the rule reformats or rejects is shown as
    // the rule left it. Its notices follow.
    grid_->setTextMatrix(row, ValueColumn, qs(outcome.text));
    show(outcome.notices);
}

} // namespace radio::gui
