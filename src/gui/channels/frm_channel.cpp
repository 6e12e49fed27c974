// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/channels/frm_channel.h"

#include "channels/channel_columns.h"
#include "channels/channel_record.h"
#include "core/texts.h"
#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace radio::gui {
namespace {

// Grid geometry in twips.
constexpr int LabelColumnWidth = 550;
constexpr int ColumnWidth = 1000;

// The hidden memory-map gesture: Alt + right button released over this part of the header row.
constexpr int GestureLeft = 4100;
constexpr int GestureRight = 4900;
constexpr int GestureBottom = 240;

// The in-place editors use a slightly larger font than the window.
QFont editorFont() {
    QFont font("Arial");
    font.setPointSize(9);
    return font;
}

// The text field sits 2 pixels in from the cell's left and top edges and ends where the
// cell's grid lines begin.
const QMargins TextFieldPlacement(-2, -2, -1, -1);

// The character a key of the grid stands for: the digits and the decimal point of the main
// keyboard and of the numeric pad (whose decimal key reads "," in some layouts); 0 for any
// other key.
QChar gridDigit(const QKeyEvent& key) {
    // Holding Ctrl, Alt or Meta means the key is not a digit, so a shortcut such as Ctrl+1 never
    // starts an edit. Shift and the keypad modifier do not block a digit.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return QChar();
    }
    const int k = key.key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        // The key codes Key_0 to Key_9 are consecutive, so the offset from Key_0 is the digit
        // itself. For example, Key_7 gives '7'.
        return QChar('0' + (k - Qt::Key_0));
    }
    // A comma counts only when it comes with the keypad modifier. A comma from the main keyboard
    // gives a null character, and gridKey then swallows that key.
    if (k == Qt::Key_Period || (k == Qt::Key_Comma && (key.modifiers() & Qt::KeypadModifier))) {
        return QChar('.');
    }
    return QChar();
}

} // namespace

// Builds the window in a fixed order: the band frame, then the grid with its fixed row labels and
// grey VFO cells, then the in-place editors, then the edit controller's callbacks, and last the
// signal connections and layout. Row 0 holds the headers and rows 1 and 2 hold the VFOs.
FrmChannel::FrmChannel(AppState& state, Prompter& prompter, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter) {
    setObjectName("frmChannel");
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);

    fraGeneral_ = new QGroupBox(this);
    fraGeneral_->setObjectName("fraGeneral");
    lblGeneral_ = new QLabel(fraGeneral_);
    lblGeneral_->setObjectName("lblGeneral(1)");
    cboGenFreq_ = new QComboBox(fraGeneral_);
    cboGenFreq_->setObjectName("cboGenFreq");
    // The band list gets three entries, so each item's index equals its band code. refreshData
    // selects an entry by state_.band.code, and bandChosen passes the chosen index on as the new
    // code.
    for (int code = 0; code < 3; ++code) {
        cboGenFreq_->addItem(qs(bandListText(code)));
    }
    cboGenFreq_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblGeneral_->setBuddy(cboGenFreq_);
    // This filter routes the band list's key presses through eventFilter below.
    cboGenFreq_->installEventFilter(this);
    auto* frameLayout = new QHBoxLayout(fraGeneral_);
    frameLayout->addWidget(lblGeneral_);
    frameLayout->addWidget(cboGenFreq_);
    frameLayout->addStretch(1);

    grid_ = new Grid(this);
    grid_->setObjectName("ChannelGrid");
    grid_->setRows(GridRowCount); // header, VFO0, VFO1, channels 0-199
    grid_->setCols(ChannelColumnCount);
    grid_->setRowHeightMin(0);
    for (int c = 0; c < ChannelColumnCount; ++c) {
        grid_->setColAlignment(c, Qt::AlignCenter);
        grid_->setColWidth(c, c == ColumnLabel ? LabelColumnWidth : ColumnWidth);
    }
    grid_->setTextMatrix(1, ColumnLabel, "VFO0");
    grid_->setTextMatrix(2, ColumnLabel, "VFO1");
    for (int n = 0; n < ChannelCount; ++n) {
        grid_->setTextMatrix(FirstChannelRow + n, ColumnLabel, QString::number(n));
    }
    // The VFOs have no scan flag and no name: those cells are greyed and never edited.
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.channelOnly) {
            // Rows 1 and 2 are the two VFO rows.
            grid_->setCellBackColor(1, info.column, grey);
            grid_->setCellBackColor(2, info.column, grey);
        }
    }
    grid_->setCurrent(1, ColumnRx);
    for (const ColumnInfo& info : ChannelColumns) {
        // A hidden column stays in the grid at width 0, so it keeps its index and its text.
        // rowTexts still reads that text, and putRow still writes it.
        if (!info.visible) {
            grid_->setColWidth(info.column, 0);
        }
    }

    InPlaceEditor& editor = grid_->editor();
    txtMemChannel_ = editor.addField("txtMemChannel");
    txtMemChannel_->setFont(editorFont());
    // The tone list is filled once, here, from state_.tones. Afterwards refreshDisplay retitles
    // only its first entry. The option list stays empty until cellEdit fills it for the column
    // being edited.
    cboTone_ = new QComboBox;
    cboTone_->setObjectName("cboFeature(0)");
    cboTone_->setFont(editorFont());
    cboTone_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const std::string& tone : state_.tones.entries()) {
        cboTone_->addItem(qs(tone));
    }
    cboOption_ = new QComboBox;
    cboOption_->setObjectName("cboFeature(1)");
    cboOption_->setFont(editorFont());
    cboOption_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    editor.attach(cboTone_);
    editor.attach(cboOption_);
    grid_->setRowSelection(true);
    // Every key the grid hands to this hook goes to gridKey, and gridKey returns true on every
    // path.
    grid_->setKeyHook([this](const QKeyEvent& key) { return gridKey(key); });
    GridEditController::Client client;
    // Maps the cell the user acted on to the cell that is actually edited. A typed digit goes
    // through columnForDigit and any other cause goes through columnForClick; both are given the
    // row's current texts. A negative column or a cell that cannot be edited gives nullopt, so no
    // editor opens.
    client.target = [this](int row, int col, EditCause cause,
                           const QString&) -> std::optional<GridCell> {
        const RowTexts texts = rowTexts(row);
        const int column =
            cause == EditCause::Typed ? columnForDigit(texts, col) : columnForClick(texts, col);
        if (column < 0 || !isCellEditable(row, column)) {
            return std::nullopt;
        }
        return GridCell{row, column};
    };
    client.describe = [this](int row, int col) { return cellEdit(row, col); };
    client.commitText = [this](int row, int col, const QString& text, const QString& former) {
        commitText(row, col, text, former);
    };
    client.choose = [this](int row, int col, int index, const QString& text) {
        chooseEntry(row, col, index, text);
    };
    // Chooses the next cell by the editor kind of the column just left, then lets editableCellFrom
    // move on to a cell that can be edited. A column with no editor gives nullopt.
    client.afterEnter = [this](int row, int col) -> std::optional<GridCell> {
        Cell next{row, col};
        switch (editorOfColumn(col)) {
        case EditorKind::Text:
            next = cellAfterTextEnter(row, col);
            break;
        case EditorKind::ToneList:
            next = cellAfterToneListEnter(row, col, rowTexts(row));
            break;
        case EditorKind::OptionList:
            next = cellAfterOptionListEnter(row, col);
            break;
        case EditorKind::None:
            return std::nullopt;
        }
        next = editableCellFrom(next);
        return GridCell{next.row, next.column};
    };
    editing_ = new GridEditController(*grid_, std::move(client));

    connect(grid_, &Grid::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint twips) {
                // Only Shift, Ctrl and Alt are kept, so Meta or the keypad flag do not matter
                // here. Among those three, Alt must be the only one held: Alt+Shift does not
                // trigger the gesture.
                const auto held =
                    modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
                // All bounds are exclusive. For example, an Alt+right release at (4500, 120) twips
                // emits the signal, while one at (4500, 240) or (4100, 120) does nothing.
                if (button == Qt::RightButton && held == Qt::AltModifier &&
                    twips.x() > GestureLeft && twips.x() < GestureRight && twips.y() > 0 &&
                    twips.y() < GestureBottom) {
                    emit memoryMapRequested();
                }
            });
    // This is connected after the band entries were added, so the first entry becoming current
    // during construction never reaches bandChosen.
    connect(cboGenFreq_, &QComboBox::currentIndexChanged, this, &FrmChannel::bandChosen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fraGeneral_);
    // The stretch factor of 1 gives all spare height to the grid, and the band frame keeps its own
    // height.
    layout->addWidget(grid_, 1);
}

QString FrmChannel::bandText() const {
    return cboGenFreq_->currentText();
}

void FrmChannel::refreshDisplay() {
    const int lang = state_.lang();
    fraGeneral_->setTitle(qs(state_.text(1250)));
    lblGeneral_->setText(qs(state_.text(1252)));
    for (int c = 0; c < ChannelColumnCount; ++c) {
        // Every column gets a header, hidden columns included.
        grid_->setTextMatrix(0, c, qs(columnHeader(c, lang)));
    }
    // Only the first tone entry is retitled. The other entries keep the text they got from
    // state_.tones.
    cboTone_->setItemText(0, qs(state_.text(1104)));
}

void FrmChannel::putRow(int row, const RowTexts& texts, bool withLabel) {
    // With withLabel false the loop starts at column 1, so the labels set by the constructor
    // (VFO0, VFO1, channel numbers) stay as they are. Every call in this window passes false.
    for (int c = withLabel ? 0 : 1; c < ChannelColumnCount; ++c) {
        grid_->setTextMatrix(row, c, qs(texts[static_cast<std::size_t>(c)]));
    }
}

RowTexts FrmChannel::rowTexts(int row) const {
    RowTexts texts;
    for (int c = 0; c < ChannelColumnCount; ++c) {
        // Reads every column, including the label column and hidden ones. A round trip through
        // putRow(row, texts, false) therefore writes back all of it except the label.
        texts[static_cast<std::size_t>(c)] = grid_->textMatrix(row, c).toStdString();
    }
    return texts;
}

// Returns an English and a Chinese label built from the row's label cell. For example, the row
// labelled "5" gives "Edit Channel 5", and row 1 gives "Edit VFO0".
StepLabel FrmChannel::cellStepLabel(int row) const {
    // Rows are named as their label cell shows them: VFO0, VFO1, channels from 0.
    const std::string name = grid_->textMatrix(row, ColumnLabel).toStdString();
    if (row < FirstChannelRow) {
        return {"Edit " + name, "编辑" + name};
    }
    return {"Edit Channel " + name, "编辑信道" + name};
}

Messenger FrmChannel::messenger() const {
    // A fresh messenger is built on each call, so it carries the language in force at that moment.
    return Messenger{prompter_, state_.settings.softName, state_.lang()};
}

void FrmChannel::refreshData() {
    {
        // Showing the band in force is not a band change.
        const QSignalBlocker blocker(cboGenFreq_);
        cboGenFreq_->setCurrentIndex(state_.band.code);
    }
    // The image is repaired before its rows are read, so the grid shows the repaired data.
    repairChannels(state_);
    const ChannelRows rows = channelRows(state_);
    // Rows 1 and 2 take the two VFOs, and channel n goes to row FirstChannelRow + n.
    putRow(1, rows.vfos[0], false);
    putRow(2, rows.vfos[1], false);
    for (int n = 0; n < ChannelCount; ++n) {
        putRow(FirstChannelRow + n, rows.channels[static_cast<std::size_t>(n)], false);
    }
}

void FrmChannel::setCurrentCH() {
    for (int n = 0; n < ChannelCount; ++n) {
        // Reads the grid's RX Freq text, not the image, so the result depends on the last refresh
        // or edit. If no channel has a receive frequency, nothing is written and no history step
        // is made.
        if (!grid_->textMatrix(FirstChannelRow + n, ColumnRx).isEmpty()) {
            state_.edit({"Set Current Channel", "设置当前信道"}, [&](RadioImage& image) {
                image.set(CurrentChannelAddress, static_cast<std::uint8_t>(n));
            });
            return;
        }
    }
}

void FrmChannel::transferFocus() {
    grid_->editor().finish();
}

void FrmChannel::goToChannel(int channel) {
    if (channel < 0 || channel >= ChannelCount) {
        return;
    }
    // Any open editor is committed or closed before the current cell moves away from it.
    transferFocus();
    grid_->clearRowSelection();
    grid_->setCurrent(FirstChannelRow + channel, ColumnRx);
    grid_->scrollTo(grid_->currentIndex());
    grid_->setFocus(Qt::ShortcutFocusReason);
}

bool FrmChannel::gridKey(const QKeyEvent& key) {
    // The current cell moves only by the mouse and by Enter in an editor: every key but Enter,
    // the digits and the decimal point is swallowed, the cursor keys included.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // On a cell that cannot be edited (a grey cell clicked) Enter moves on to one that can.
        if (!isCellEditable(grid_->row(), grid_->col())) {
            // Enter on a grey cell only moves the current cell to the one editableCellFrom picks;
            // no editor opens.
            const Cell next = editableCellFrom({grid_->row(), grid_->col()});
            grid_->setCurrent(next.row, next.column);
            grid_->scrollTo(grid_->currentIndex());
            return true;
        }
        editing_->edit(EditCause::Enter);
        return true;
    }
    // Shift+Up/Down select whole rows; the current cell stays.
    if (key.modifiers() == Qt::ShiftModifier &&
        (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)) {
        grid_->extendRowSelection(key.key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    // A digit or decimal point opens a typed edit that starts with that character. Every other key
    // still reaches the final return true and is swallowed.
    if (const QChar digit = gridDigit(key); !digit.isNull()) {
        editing_->edit(EditCause::Typed, QString(digit));
    }
    return true;
}

CellEdit FrmChannel::cellEdit(int row, int col) {
    // For a column with no editor, the default CellEdit is returned unchanged.
    CellEdit how;
    const QString cellText = grid_->textMatrix(row, col);
    switch (editorOfColumn(col)) {
    case EditorKind::Text:
        how.kind = CellEdit::Kind::Text;
        how.field = txtMemChannel_;
        // Name fields get the name rule; every other text column gets the frequency rule.
        how.rule = columnInfo(col).field.kind == RecordField::Kind::Name ? &nameFieldRule()
                                                                         : &frequencyFieldRule();
        how.placement = TextFieldPlacement;
        break;
    case EditorKind::ToneList:
        how.kind = CellEdit::Kind::List;
        how.list = cboTone_;
        // This gives -1 when the cell's text is not in the tone list, whereas the option list
        // below falls back to entry 0.
        how.entry = cboTone_->findText(cellText, Qt::MatchExactly);
        break;
    case EditorKind::OptionList: {
        how.kind = CellEdit::Kind::List;
        how.list = cboOption_;
        // The blocker keeps the clearing and refilling of the list from emitting signals as though
        // the user had picked an entry.
        const QSignalBlocker blocker(cboOption_);
        cboOption_->clear();
        for (const ListEntry& entry : optionListEntries(col, state_.lang())) {
            // Each entry's value is stored as item data, and chooseEntry reads it back with
            // itemData(index).toUInt().
            cboOption_->addItem(qs(entry.text), entry.value);
        }
        // For example, a cell whose text matches no entry makes findText return -1, so entry 0 is
        // shown.
        how.entry = std::max(0, cboOption_->findText(cellText, Qt::MatchExactly));
        break;
    }
    case EditorKind::None:
        break;
    }
    return how;
}

template <typename Edit> void FrmChannel::guarded(Edit&& edit) {
    // Only exceptions derived from std::exception are caught; their message is shown in an OK
    // prompt. Because the catch sits inside the callback given to state_.edit, such a failure
    // never leaves that callback.
    try {
        edit();
    } catch (const std::exception& failure) {
        prompter_.ask({PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, {}, failure.what()});
    }
}

void FrmChannel::commitText(int row, int col, const QString& text, const QString& formerText) {
    // The row's texts are taken from the grid before the step, passed to commitTextEdit, and then
    // written back to the row.
    RowTexts texts = rowTexts(row);
    state_.edit(cellStepLabel(row), [&](RadioImage& image) {
        guarded([&] {
            const Messenger shown = messenger();
            ChannelEditContext context{image, state_.band, state_.tones, shown};
            commitTextEdit(context, texts, row, col, formerText.toStdString(), text.toStdString());
        });
        // After a failure too: what was written before it stays written, and the row shows
        // it.
        putRow(row, texts, false);
    });
}

void FrmChannel::chooseEntry(int row, int col, int index, const QString& text) {
    // The list is picked by the column's editor kind. Tone entries were added without item data,
    // so their value reads as 0.
    QComboBox* list = editorOfColumn(col) == EditorKind::ToneList ? cboTone_ : cboOption_;
    const unsigned value = list->itemData(index).toUInt();
    RowTexts texts = rowTexts(row);
    state_.edit(cellStepLabel(row), [&](RadioImage& image) {
        guarded([&] {
            const Messenger shown = messenger();
            ChannelEditContext context{image, state_.band, state_.tones, shown};
            chooseListEntry(context, texts, row, col, text.toStdString(), value);
        });
    });
    // Only the chosen cell is written back, and only after the step ends. The rest of the row is
    // not rewritten, unlike in commitText.
    grid_->setTextMatrix(row, col, qs(texts[static_cast<std::size_t>(col)]));
}

void FrmChannel::bandChosen(int index) {
    const int old = state_.band.code;
    // A negative index (an emptied list) or the band already in force is ignored.
    if (index < 0 || index == old) {
        return;
    }
    // The code is set directly: there is no prompt, no history step, and the image is not
    // rewritten.
    if (state_.radioReadActive) {
        // During a read the band comes from the radio's data.
        state_.band.setCode(index);
        return;
    }
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1329)});
    // Any answer other than Ok puts the previous band back. The blocker stops that change from
    // calling bandChosen again.
    if (answer != PromptAnswer::Ok) {
        const QSignalBlocker blocker(cboGenFreq_);
        cboGenFreq_->setCurrentIndex(old);
        return;
    }
    // The band's channels and the grid refilled with them are one step.
    state_.edit({"Change Band", "更改频段"}, [&](RadioImage& image) {
        state_.band.setCode(index);
        // The limits are read after setCode, so they are the ones held once the new code is in
        // force.
        writeBandLimits(image, state_.band.limits);
        writeBandDefaultChannels(image, index);
        emit dataRefreshRequested();
    });
}

void FrmChannel::closeEvent(QCloseEvent* event) {
    event->ignore();
}

bool FrmChannel::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the band list are filtered; everything else goes to the base class.
    if (watched == cboGenFreq_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves the focus to the next control instead of acting inside the list.
            focusNextChild();
            return true;
        }
        // Typed characters would pick entries by their first letters; only the cursor keys
        // change the band from the keyboard.
        const QString typed = key->text();
        // A key whose text starts with a printable character is swallowed. Keys with no text, such
        // as the cursor keys, pass through and can still change the band.
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace radio::gui
