// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signalling/frm_msk.h"

#include "core/bindings.h"
#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"
#include "signalling/fsk.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// Grid geometry in twips. The ID column leaves room for the vertical scroll bar.
constexpr int GridWidth = 2800;
constexpr int GridHeight = 3600;
constexpr int NumberColumnWidth = 600;
constexpr int ScrollBarRoom = 300;
constexpr int IdColumn = 1;
// The in-place field is this much narrower than its cell.
constexpr int FieldTrim = 20;

} // namespace

// Builds one labelled RuleField per row of the FSK table, then the call grid with its in-place
// field and edit controller, and lays the fields beside the grid above the OK and Cancel buttons.
FrmMSK::FrmMSK(EditorContext& context) : EditorDialog(context, "FrmMSK") {
    auto* fields = new QVBoxLayout;
    for (const TextField<FskSettings>& row : fskTable().fields) {
        RuleField* field = ruleField(*row.rule, qs(row.control));
        field->setRestoresFocusText(true);
        auto* label = new QLabel(this);
        label->setObjectName(qs(row.labelControl));
        fields->addWidget(label);
        fields->addWidget(field);
        fields_.push_back(field);
        labels_.push_back(label);
    }
    fields->addStretch(1);
    // The ID code and local name are taken by position, as the first two rows of
    // fskTable().fields, so they depend on that table's order.
    idCode_ = fields_[0];
    localName_ = fields_[1];

    frame_ = new QGroupBox(this);
    frame_->setObjectName("FraMSK");
    grid_ = new Grid(frame_);
    const auto& calls = fskTable().calls;
    grid_->setObjectName(qs(calls.control));
    // Row 0 is the header, so call entries take rows 1 to calls.count(); column 0 numbers them.
    grid_->setRows(1 + calls.count());
    grid_->setCols(2);
    grid_->setFixedSize(twipsToPixels(grid_, GridWidth), twipsToPixels(grid_, GridHeight));
    grid_->setColWidth(0, NumberColumnWidth);
    // The ID column gets what the number column and the always-on scroll bar leave: 2800 - 600 -
    // 300 = 1900 twips.
    grid_->setColWidth(IdColumn, GridWidth - NumberColumnWidth - ScrollBarRoom);
    grid_->setColAlignment(0, Qt::AlignCenter);
    grid_->setColAlignment(IdColumn, Qt::AlignCenter);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The number column is filled once here; loadFromImage and saveToImage touch only IdColumn.
    for (int entry = 1; entry <= calls.count(); ++entry) {
        grid_->setTextMatrix(entry, 0, QString::number(entry));
    }
    // Starts on the first entry's ID cell, not on the header or the number column.
    grid_->setCurrent(1, IdColumn);

    // Typed to the ID rule's length; a longer stored ID opens whole.
    input_ = grid_->editor().addField("TxtMSK(1)");
    GridEditController::Client client;
    // A digit opens the editor holding it; no other character opens it ("*" is taken first).
    client.target = [](int row, int col, EditCause cause,
                       const QString& typed) -> std::optional<GridCell> {
        // Only a cause of Typed is filtered: it needs exactly one character from '0' to '9', so
        // typing "A" opens nothing. Any other cause, such as the Enter sent by the "*" hook, opens
        // the cell.
        if (cause == EditCause::Typed &&
            !(typed.size() == 1 && typed.at(0) >= QChar('0') && typed.at(0) <= QChar('9'))) {
            return std::nullopt;
        }
        return GridCell{row, col};
    };
    client.describe = [this](int, int col) {
        CellEdit how;
        // Only the ID column gets the text field and the call rule; a number-column cell gets a
        // default-constructed CellEdit.
        if (col == IdColumn) {
            how.kind = CellEdit::Kind::Text;
            how.field = input_;
            how.rule = fskTable().calls.rule;
            // The negative right margin narrows the field by FieldTrim twips, converted to pixels
            // for this grid.
            how.placement = QMargins(0, 0, -twipsToPixels(grid_, FieldTrim), 0);
        }
        return how;
    };
    client.commitText = [this](int row, int col, const QString& text, const QString& former) {
        commitCell(row, col, text, former);
    };
    editing_ = new GridEditController(*grid_, std::move(client));
    // The controller is handed to commitBeforeOk, which ties its open edit to the OK button.
    commitBeforeOk(*editing_);
    grid_->editor().setEscapeRestores(true);
    // "*" opens the editor on the cell's text without typing itself.
    grid_->setKeyHook([this](const QKeyEvent& key) {
        // Returning true consumes the "*" key; every other key returns false and goes on to the
        // grid.
        if (key.text() == "*") {
            editing_->edit(EditCause::Enter);
            return true;
        }
        return false;
    });
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(grid_);

    auto* columns = new QHBoxLayout;
    columns->addLayout(fields);
    columns->addWidget(frame_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

// labels_ is indexed in step with fskTable().fields, so it relies on the constructor having made
// one label per row.
void FrmMSK::retranslate() {
    setWindowTitle("FSK");
    const auto& rows = fskTable().fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        labels_[i]->setText(qs(rows[i].caption.in(lang())));
    }
    frame_->setTitle(qpick(lang(), "Call Group", "呼叫列表"));
    grid_->setTextMatrix(0, IdColumn, qpick(lang(), "Call ID", "呼叫ID"));
}

void FrmMSK::loadFromImage(const RadioImage& image) {
    const FskSettings settings = loadFsk(image);
    const auto& rows = fskTable().fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row's value is a pointer to a string member of FskSettings; the field shows that
        // member.
        fields_[i]->setText(qs(settings.*rows[i].value));
    }
    const auto& calls = fskTable().calls;
    // Grid rows are 1-based and the stored call list is 0-based, so entry 1 reads index 0.
    for (int entry = 1; entry <= calls.count(); ++entry) {
        grid_->setTextMatrix(entry, IdColumn,
                             qs((settings.*calls.values)[static_cast<std::size_t>(entry - 1)]));
    }
}

void FrmMSK::commitCell(int row, int col, const QString& text, const QString& former) {
    // Comparing with the cell's former text means an untouched stored ID never goes through the
    // rule. Such an ID is written back as it was, even one the rule would refuse.
    if (text == former) {
        return; // the cell's stored ID, untouched
    }
    // The rule's notices are shown whether the text is refused or accepted.
    const RuleOutcome outcome = fskIdRule().committed(text.toStdString(), lang());
    show(outcome.notices);
    if (outcome.refused) {
        // A refused text leaves the cell's matrix text unchanged; the editor's refuse() handles
        // the field.
        grid_->editor().refuse();
        return;
    }
    // The cell takes the rule's output text, which may differ from what was typed.
    grid_->setTextMatrix(row, col, qs(outcome.text));
}

// Returns false, stopping OK, when the ID field's commit fails.
bool FrmMSK::okToSave() {
    // OK by its shortcut leaves the ID field without taking the focus: check it first.
    return idCode_->commit();
}

void FrmMSK::saveToImage(RadioImage& image) {
    // Starts from a default FskSettings and fills every table field and every call entry from the
    // widgets, so the image gets what the dialog shows.
    FskSettings settings;
    const auto& rows = fskTable().fields;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        settings.*rows[i].value = fields_[i]->text().toStdString();
    }
    const auto& calls = fskTable().calls;
    // Uses the same row-to-index mapping as loadFromImage: grid row entry goes to index entry - 1.
    for (int entry = 1; entry <= calls.count(); ++entry) {
        (settings.*calls.values)[static_cast<std::size_t>(entry - 1)] =
            grid_->textMatrix(entry, IdColumn).toStdString();
    }
    saveFsk(settings, image);
}

} // namespace radio::gui
