#include "gui/signalling/frm_5tone.h"

#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"
#include "gui/signalling/entry_grid.h"
#include "signalling/ascii_name.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

constexpr int IdColumn = 1;
constexpr int StandardColumn = 2;
constexpr int NameColumn = 3;

} // namespace

Frm5Tone::Frm5Tone(EditorContext& context)
    : EditorDialog(context, "Frm5Tone"), controls_(five_tone::lists(), this) {
    QFont font("Arial");
    font.setPointSizeF(9);
    setFont(font);

    auto* listGrid = new QGridLayout;
    controls_.layOut("", *listGrid);
    // The lists as wide as their entries need, not the whole dialog.
    listGrid->setColumnStretch(2, 1);

    frame_ = new QGroupBox(this);
    frame_->setObjectName("Frame1");
    grid_ = makeEntryGrid(frame_, "GridData(0)", {590, 1550, 1550, 1540}, five_tone::EntryCount);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(grid_);

    txtInput_ = grid_->editor().addField("TxtInput");
    grid_->editor().setEscapeRestores(true);
    cboInput_ = new QComboBox;
    cboInput_->setObjectName("CboInput");
    for (const std::string& standard : five_tone::standards()) {
        cboInput_->addItem(qs(standard));
    }
    grid_->editor().attach(cboInput_);

    GridEditController::Client client;
    client.target = [this](int row, int col, EditCause cause,
                           const QString& typed) -> std::optional<GridCell> {
        if (cause == EditCause::Typed && !opensEntryEditor(typed)) {
            return std::nullopt;
        }
        return GridCell{row, five_tone::editedColumn(entry(row), col)};
    };
    client.describe = [this](int, int col) {
        CellEdit how;
        how.placement = entryEditorPlacement(grid_);
        if (col == StandardColumn) {
            how.kind = CellEdit::Kind::List;
            how.list = cboInput_;
            how.entry = std::max(0, cboInput_->findText(grid_->text(), Qt::MatchExactly));
            return how;
        }
        how.kind = CellEdit::Kind::Text;
        how.field = txtInput_;
        how.rule = col == IdColumn ? &five_tone::idRule() : &asciiNameRule();
        // A digit opens a name on the name, to be typed over or not.
        how.typedKeepsText = col == NameColumn;
        txtInput_->setMaxLength(static_cast<int>(how.rule->maxLength));
        return how;
    };
    client.commitText = [this](int row, int col, const QString& text, const QString& former) {
        five_tone::Entry edited = entry(row);
        if (col == NameColumn) {
            edited.name = text.toStdString();
        } else {
            five_tone::IdCommit commit = five_tone::commitId(edited, text.toStdString(), lang());
            show(commit.notices);
            if (commit.refused) {
                grid_->editor().keepOpen(former);
                return;
            }
            edited = commit.entry;
        }
        showEntry(row, edited);
    };
    client.choose = [this](int row, int, int, const QString& text) {
        grid_->setTextMatrix(row, StandardColumn, text);
    };
    editing_ = new GridEditController(*grid_, std::move(client));
    commitBeforeOk(*editing_);
    connect(&grid_->editor(), &InPlaceEditor::closed, txtInput_, &QLineEdit::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listGrid);
    layout->addWidget(frame_);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

five_tone::Entry Frm5Tone::entry(int row) const {
    return {grid_->textMatrix(row, IdColumn).toStdString(),
            grid_->textMatrix(row, StandardColumn).toStdString(),
            grid_->textMatrix(row, NameColumn).toStdString()};
}

void Frm5Tone::showEntry(int row, const five_tone::Entry& entry) {
    grid_->setTextMatrix(row, IdColumn, qs(entry.id));
    grid_->setTextMatrix(row, StandardColumn, qs(entry.standard));
    grid_->setTextMatrix(row, NameColumn, qs(entry.name));
}

void Frm5Tone::retranslate() {
    const int l = lang();
    setWindowTitle(qs(Caption::both("5-Tone", "五音").in(l)));
    controls_.retranslate(l);
    grid_->setTextMatrix(0, IdColumn, "ID");
    grid_->setTextMatrix(0, StandardColumn, qs(Caption::both("Standard", "标准").in(l)));
    grid_->setTextMatrix(0, NameColumn, qs(Caption::both("Name", "名称").in(l)));
}

void Frm5Tone::loadFromImage(const RadioImage& image) {
    controls_.load(image);
    const five_tone::Data data = five_tone::load(image);
    for (int n = 0; n < five_tone::EntryCount; ++n) {
        showEntry(n + 1, data.entries[static_cast<std::size_t>(n)]);
    }
}

void Frm5Tone::saveToImage(RadioImage& image) {
    five_tone::Data data;
    data.lists = controls_.values();
    for (int n = 0; n < five_tone::EntryCount; ++n) {
        data.entries[static_cast<std::size_t>(n)] = entry(n + 1);
    }
    five_tone::save(data, image);
}

} // namespace radio::gui
