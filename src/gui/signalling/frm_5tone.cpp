// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signalling/frm_5tone.h"

#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"
#include "gui/signalling/entry_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// All lambdas and helpers go through this one record list.
const auto& entryList() {
    return five_tone::table().entries;
}

// The name column, by its key.
int nameColumn() {
    // Returns a grid column, so a key at index 1 gives column 2; with no "name" key it is -1,
    // which no column passed to describe equals.
    const auto& columns = entryList().columns;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].key == "name") {
            return FirstEntryColumn + static_cast<int>(c);
        }
    }
    return -1;
}

} // namespace

// One in-place editor serves both TxtInput and CboInput; describe decides per column which one
// opens.
Frm5Tone::Frm5Tone(EditorContext& context)
    : EditorDialog(context, "Frm5Tone"), controls_(five_tone::lists(), this) {
    QFont font("Arial");
    font.setPointSizeF(9);
    setFont(font);

    auto* listGrid = new QGridLayout;
    // The lists are laid into listGrid by controls_ with an empty frame name.
    controls_.layOut("", *listGrid);
    // The lists as wide as their entries need, not the whole dialog.
    listGrid->setColumnStretch(2, 1);

    frame_ = new QGroupBox(this);
    frame_->setObjectName("Frame1");
    grid_ = makeEntryGrid(frame_, entryList(), {590, 1550, 1550, 1540});
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(grid_);

    txtInput_ = grid_->editor().addField("TxtInput");
    grid_->editor().setEscapeRestores(true);
    cboInput_ = new QComboBox;
    cboInput_->setObjectName("CboInput");
    // The one column picked from a list.
    for (const auto& column : entryList().columns) {
        for (const std::string& entry : column.entries) {
            cboInput_->addItem(qs(entry));
        }
    }
    grid_->editor().attach(cboInput_);

    GridEditController::Client client;
    client.target = [this](int row, int col, EditCause cause,
                           const QString& typed) -> std::optional<GridCell> {
        // Same digit rule as the other entry grids: a typed non-digit opens nothing.
        if (cause == EditCause::Typed && !opensEntryEditor(typed)) {
            return std::nullopt;
        }
        return GridCell{row, FirstEntryColumn +
                                 entryList().editedColumn(entry(row), col - FirstEntryColumn)};
    };
    client.describe = [this](int, int col) {
        const auto& column = entryList().columns[static_cast<std::size_t>(col - FirstEntryColumn)];
        CellEdit how;
        how.placement = entryEditorPlacement(grid_);
        // A column with no rule is picked from the list; findText gives -1 when the grid's text is
        // not an item, and std::max turns that into the first item.
        if (!column.rule) {
            how.kind = CellEdit::Kind::List;
            how.list = cboInput_;
            how.entry = std::max(0, cboInput_->findText(grid_->text(), Qt::MatchExactly));
            return how;
        }
        how.kind = CellEdit::Kind::Text;
        how.field = txtInput_;
        how.rule = column.rule;
        // A digit opens a name on the name, to be typed over or not.
        how.typedKeepsText = col == nameColumn();
        // The length is set on every opening, since the one field edits columns with different
        // rules.
        txtInput_->setMaxLength(static_cast<int>(how.rule->maxLength));
        return how;
    };
    // As in the other signalling grids: refused text keeps the editor open with the former text,
    // accepted text redraws the whole row from the returned record.
    client.commitText = [this](int row, int col, const QString& text, const QString& former) {
        const auto commit =
            entryList().committed(entry(row), col - FirstEntryColumn, text.toStdString(), lang());
        show(commit.notices);
        if (commit.refused) {
            grid_->editor().keepOpen(former);
            return;
        }
        showEntry(row, commit.record);
    };
    // A pick is committed through the same committed() call, and the row is redrawn from the
    // record it returns.
    client.choose = [this](int row, int col, int, const QString& text) {
        showEntry(row,
                  entryList()
                      .committed(entry(row), col - FirstEntryColumn, text.toStdString(), lang())
                      .record);
    };
    editing_ = new GridEditController(*grid_, std::move(client));
    commitBeforeOk(*editing_);
    connect(&grid_->editor(), &InPlaceEditor::closed, txtInput_, &QLineEdit::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listGrid);
    layout->addWidget(frame_);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

// The entry is rebuilt from the row's current cell texts, not kept apart from the grid.
five_tone::Entry Frm5Tone::entry(int row) const {
    return gridRecord(*grid_, entryList(), row);
}

void Frm5Tone::showEntry(int row, const five_tone::Entry& entry) {
    showRecord(*grid_, entryList(), row, entry);
}

void Frm5Tone::retranslate() {
    const int l = lang();
    setWindowTitle(qpick(l, "5-Tone", "五音"));
    // Its frame has no caption: a screen reader would call the list by the window's title.
    grid_->setAccessibleName(qpick(l, "ID List", "ID 列表"));
    controls_.retranslate(l);
    showEntryHeaders(*grid_, entryList(), l);
}

// The lists first, then every entry into its row.
void Frm5Tone::loadFromImage(const RadioImage& image) {
    controls_.load(image);
    showRecords(*grid_, entryList(), five_tone::load(image));
}

// The data starts default-constructed and gets the lists and every row's entry before it is saved.
void Frm5Tone::saveToImage(RadioImage& image) {
    five_tone::Data data;
    data.lists = controls_.values();
    takeRecords(*grid_, entryList(), data);
    five_tone::save(data, image);
}

} // namespace radio::gui
