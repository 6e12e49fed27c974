// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signalling/frm_dtmf.h"

#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"
#include "signalling/dtmf.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace radio::gui {
namespace {

// Grid geometry in twips: the number column, and room for the grid's border.
constexpr int GridWidth = 3400;
// Twips; the code column gets what is left of GridWidth after these two, unless a whole code needs
// more.
constexpr int NumberColumnWidth = 500;
constexpr int BorderRoom = 90; // the grid's frame
constexpr int RowHeight = 300;
// The in-place field starts this far in from the cell's left edge.
constexpr int FieldIndent = 50;
// This grid has no header row (setFixedRows(0)), so call entry n from 0 is row n, unlike the entry
// grids where it is row n + 1.
constexpr int CodeColumn = 1;

// Why call entries 9-12 cannot be edited.
constexpr Wording SharedEntryReason = Wording::both(
    "Not available: the radio keeps the current channel and the channels' in-use and scan "
    "lists here.",
    "不可用：电台在此保存当前信道及信道的使用和扫描列表。");

// Pixels a call entry's cell needs to show a whole code, in its cell and in the field that
// edits it (laid in by FieldIndent, with a line edit's own margins and caret).
int wholeCodeWidth(const QWidget& grid) {
    // The widest of the sixteen DTMF characters, times the code capacity, plus the field's indent
    // and margins: a 7 px widest glyph, a capacity of 8 and a 3 px indent give 56 + 3 + 6 = 65 px.
    const QFontMetrics metrics = grid.fontMetrics();
    int widest = 0;
    for (const QChar c : QStringLiteral("0123456789ABCD*#")) {
        widest = std::max(widest, metrics.horizontalAdvance(c));
    }
    constexpr int FieldMargins = 2 * 2 + 2; // a line edit's margins and its caret
    return static_cast<int>(dtmfTable().calls.codec.capacity) * widest +
           twipsToPixels(&grid, FieldIndent) + FieldMargins;
}

bool isDigit(const QString& typed) {
    return typed.size() == 1 && typed.at(0) >= QChar('0') && typed.at(0) <= QChar('9');
}

} // namespace

// The code fields are laid below the lists in Frame1; fields_ and fieldLabels_ are filled in the
// order of dtmfTable().codes, so index i matches codes[i] in retranslate, load and save.
FrmDTMF::FrmDTMF(EditorContext& context)
    : EditorDialog(context, "FrmDTMF"), controls_(dtmfLists(), this) {
    fieldFrame_ = new QGroupBox(this);
    fieldFrame_->setObjectName("Frame1");
    auto* fieldGrid = new QGridLayout(fieldFrame_);
    controls_.layOut("Frame1", *fieldGrid);
    // Field rows start right after the rows the lists take.
    int gridRow = static_cast<int>(controls_.table().rows.size());
    for (const TextField<DtmfSettings>& code : dtmfTable().codes) {
        RuleField* field = ruleField(*code.rule, qs(code.control), fieldFrame_);
        field->setRestoresFocusText(true);
        auto* label = new QLabel(fieldFrame_);
        label->setObjectName(qs(code.labelControl));
        fieldGrid->addWidget(label, gridRow, 0);
        fieldGrid->addWidget(field, gridRow, 1);
        ++gridRow;
        fields_.push_back(field);
        fieldLabels_.push_back(label);
    }
    fieldGrid->setColumnStretch(1, 1);
    // The stretch on the empty row after the last field keeps all fields at the top.
    fieldGrid->setRowStretch(gridRow, 1);

    listFrame_ = new QGroupBox(this);
    listFrame_->setObjectName("Frame2");
    grid_ = new Grid(listFrame_);
    const auto& calls = dtmfTable().calls;
    grid_->setObjectName(qs(calls.control));
    grid_->setFixedRows(0);
    grid_->setRows(calls.count());
    grid_->setCols(2);
    grid_->setRowHeightMin(RowHeight);
    grid_->setColWidth(0, NumberColumnWidth);
    // The room left is 3400 − 500 − 90 = 2810 twips; a font whose whole code needs more widens the
    // column instead.
    grid_->setColWidth(CodeColumn, std::max(GridWidth - NumberColumnWidth - BorderRoom,
                                            pixelsToTwips(grid_, wholeCodeWidth(*grid_))));
    grid_->setColAlignment(0, Qt::AlignCenter);
    grid_->setColAlignment(CodeColumn, Qt::AlignCenter);
    // Entries the radio uses itself are shown in the disabled window colour.
    const QColor greyed = palette().color(QPalette::Disabled, QPalette::Window);
    for (int row = 0; row < calls.count(); ++row) {
        grid_->setTextMatrix(row, 0, QString::number(row + 1));
        if (!calls.keeps(row)) {
            grid_->setCellBackColor(row, CodeColumn, greyed);
        }
    }
    // Exactly as large as its cells: the list never scrolls.
    grid_->setFixedSize(grid_->verticalHeader()->width() + grid_->columnWidth(0) +
                            2 * grid_->frameWidth(),
                        grid_->rowHeight(0) * calls.count() + 2 * grid_->frameWidth());
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no header row the cursor starts on row 0, the first entry's code.
    grid_->setCurrent(0, CodeColumn);

    txtInput_ = grid_->editor().addField("TxtInput");
    // The field takes no more characters than a code can hold.
    txtInput_->setMaxLength(static_cast<int>(calls.codec.capacity));
    GridEditController::Client client;
    // A digit opens the editor holding it; no other character opens it. The shared entries
    // open nothing.
    client.target = [&calls](int row, int col, EditCause cause,
                             const QString& typed) -> std::optional<GridCell> {
        // A shared entry opens nothing whatever the cause; on a kept entry only a typed non-digit
        // is turned away.
        if ((cause == EditCause::Typed && !isDigit(typed)) || !calls.keeps(row)) {
            return std::nullopt;
        }
        return GridCell{row, col};
    };
    client.describe = [this, &calls](int row, int col) {
        CellEdit how;
        // Only a kept entry's code cell gets a text editor; other cells get the CellEdit as
        // default-constructed.
        if (col == CodeColumn && calls.keeps(row)) {
            how.kind = CellEdit::Kind::Text;
            how.field = txtInput_;
            how.rule = calls.rule;
            how.placement = QMargins(-twipsToPixels(grid_, FieldIndent), 0, 0, 0);
        }
        return how;
    };
    // The text goes into the cell as it stands; the former text is not used.
    client.commitText = [this](int row, int col, const QString& text, const QString&) {
        grid_->setTextMatrix(row, col, text);
    };
    editing_ = new GridEditController(*grid_, std::move(client));
    commitBeforeOk(*editing_);
    grid_->editor().setEscapeRestores(true);
    auto* listLayout = new QVBoxLayout(listFrame_);
    listLayout->addWidget(grid_);

    auto* columns = new QHBoxLayout;
    columns->addWidget(fieldFrame_);
    columns->addWidget(listFrame_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

void FrmDTMF::retranslate() {
    // The title is the same in both languages.
    setWindowTitle("DTMF");
    okButton().setText(qpick(lang(), "&Ok", "确定(&O)"));
    listFrame_->setTitle(qpick(lang(), "Call List", "呼叫列表"));
    const auto& calls = dtmfTable().calls;
    for (int row = 0; row < calls.count(); ++row) {
        if (!calls.keeps(row)) {
            // The reason is set anew on each retranslate, so it follows the language.
            grid_->setCellToolTip(row, CodeColumn, qs(SharedEntryReason.in(lang())));
        }
    }
    controls_.retranslate(lang());
    const auto& codes = dtmfTable().codes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        fieldLabels_[i]->setText(qs(codes[i].caption.in(lang())));
    }
}

void FrmDTMF::loadFromImage(const RadioImage& image) {
    // A code the image holds no value for shows as an empty cell.
    const DtmfSettings settings = loadDtmf(image);
    controls_.load(image);
    const auto& codes = dtmfTable().codes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        fields_[i]->setText(qs(settings.*codes[i].value));
    }
    const auto& calls = dtmfTable().calls;
    for (int row = 0; row < calls.count(); ++row) {
        grid_->setTextMatrix(
            row, CodeColumn,
            qs((settings.*calls.values)[static_cast<std::size_t>(row)].value_or("")));
    }
}

// Settings start default-constructed; only the kept rows are read from the grid, so a shared
// entry's cell text never goes into what saveDtmf is given.
void FrmDTMF::saveToImage(RadioImage& image) {
    DtmfSettings settings;
    settings.lists = controls_.values();
    const auto& codes = dtmfTable().codes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        settings.*codes[i].value = fields_[i]->text().toStdString();
    }
    const auto& calls = dtmfTable().calls;
    for (int row = 0; row < calls.count(); ++row) {
        if (calls.keeps(row)) {
            (settings.*calls.values)[static_cast<std::size_t>(row)] =
                grid_->textMatrix(row, CodeColumn).toStdString();
        }
    }
    saveDtmf(settings, image);
}

} // namespace radio::gui
