#include "gui/channels/frm_channel.h"

#include "channels/channel_record.h"
#include "core/texts.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"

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

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The in-place editors use a slightly larger font than the window.
QFont editorFont() {
    QFont font("Arial");
    font.setPointSize(9);
    return font;
}

// The text field sits 2 pixels in from the cell's left and top edges and ends where the
// cell's grid lines begin.
const QMargins TextFieldPlacement(-2, -2, -1, -1);

// A typed key of the text field: characters go through the column's filter; keys that type
// nothing (cursor keys, Home, End, Delete) edit as usual, except a paste, which would bring
// in text the filter never saw.
bool textFieldAccepts(const QKeyEvent& key, const QString& current, bool hasSelection, bool name) {
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) {
        return true;
    }
    if (key.matches(QKeySequence::Paste)) {
        return false;
    }
    const QString typed = key.text();
    if (typed.isEmpty()) {
        return true;
    }
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false; // control characters: copy, paste, undo and the like
    }
    const QList<uint> codes = typed.toUcs4();
    if (codes.size() != 1) {
        return false;
    }
    const char32_t c = codes.front();
    const std::string text = current.toStdString();
    return name ? acceptsNameChar(text, hasSelection, c)
                : acceptsFrequencyChar(text, hasSelection, c);
}

// Ctrl+D (character 4) would otherwise reach the list.
bool listAccepts(const QKeyEvent& key, const QString&, bool) {
    const bool ctrlD = key.key() == Qt::Key_D && (key.modifiers() & Qt::ControlModifier);
    return !ctrlD && key.text() != QString(QChar(4));
}

// The character a key of the grid stands for: the digits and the decimal point of the main
// keyboard and of the numeric pad (whose decimal key reads "," in some layouts); 0 for any
// other key.
QChar gridDigit(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return QChar();
    }
    const int k = key.key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        return QChar('0' + (k - Qt::Key_0));
    }
    if (k == Qt::Key_Period || (k == Qt::Key_Comma && (key.modifiers() & Qt::KeypadModifier))) {
        return QChar('.');
    }
    return QChar();
}

} // namespace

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
    for (int code = 0; code < 3; ++code) {
        cboGenFreq_->addItem(qs(bandListText(code)));
    }
    cboGenFreq_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblGeneral_->setBuddy(cboGenFreq_);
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
    for (int r : {1, 2}) {
        grid_->setCellBackColor(r, ColumnScan, grey);
        grid_->setCellBackColor(r, ColumnName, grey);
    }
    grid_->setCurrent(1, ColumnRx);
    grid_->setColWidth(ColumnScramble, 0);

    txtMemChannel_ = new QLineEdit;
    txtMemChannel_->setObjectName("txtMemChannel");
    txtMemChannel_->setFrame(false);
    txtMemChannel_->setFont(editorFont());
    txtMemChannel_->setAlignment(Qt::AlignCenter); // where the cell shows its text
    // Every character must pass the key filter: no pasting by menu or drop, no input method.
    txtMemChannel_->setContextMenuPolicy(Qt::NoContextMenu);
    txtMemChannel_->setAcceptDrops(false);
    txtMemChannel_->setAttribute(Qt::WA_InputMethodEnabled, false);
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
    InPlaceEditor& editor = grid_->editor();
    editor.attach(txtMemChannel_);
    editor.attach(cboTone_);
    editor.attach(cboOption_);
    grid_->setKeyHook([this](const QKeyEvent& key) { return gridKey(key); });
    connect(grid_, &Grid::editRequested, this, [this](EditCause cause, const QString&) {
        if (cause == EditCause::MouseRelease) {
            editCurrentCell();
        }
    });
    connect(&editor, &InPlaceEditor::textCommitted, this, &FrmChannel::commitText);
    connect(&editor, &InPlaceEditor::entryChosen, this, &FrmChannel::chooseEntry);
    connect(&editor, &InPlaceEditor::closed, this, &FrmChannel::editorClosed);

    connect(grid_, &Grid::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint twips) {
                const auto held =
                    modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
                if (button == Qt::RightButton && held == Qt::AltModifier &&
                    twips.x() > GestureLeft && twips.x() < GestureRight && twips.y() > 0 &&
                    twips.y() < GestureBottom) {
                    emit memoryMapRequested();
                }
            });
    connect(cboGenFreq_, &QComboBox::currentIndexChanged, this, &FrmChannel::bandChosen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fraGeneral_);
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
        grid_->setTextMatrix(0, c, qs(columnHeader(c, lang)));
    }
    cboTone_->setItemText(0, qs(state_.text(1104)));
}

void FrmChannel::putRow(int row, const RowTexts& texts, bool withLabel) {
    for (int c = withLabel ? 0 : 1; c < ChannelColumnCount; ++c) {
        grid_->setTextMatrix(row, c, qs(texts[static_cast<std::size_t>(c)]));
    }
}

RowTexts FrmChannel::rowTexts(int row) const {
    RowTexts texts;
    for (int c = 0; c < ChannelColumnCount; ++c) {
        texts[static_cast<std::size_t>(c)] = grid_->textMatrix(row, c).toStdString();
    }
    return texts;
}

Messenger FrmChannel::messenger() const {
    return Messenger{prompter_, state_.settings.softName, state_.lang()};
}

void FrmChannel::refreshData() {
    {
        // Showing the band in force is not a band change.
        const QSignalBlocker blocker(cboGenFreq_);
        cboGenFreq_->setCurrentIndex(state_.band.code);
    }
    const ChannelRows rows =
        refreshChannelRows(state_.image, state_.band, state_.tones, state_.lang());
    putRow(1, rows.vfos[0], false);
    putRow(2, rows.vfos[1], false);
    for (int n = 0; n < ChannelCount; ++n) {
        putRow(FirstChannelRow + n, rows.channels[static_cast<std::size_t>(n)], false);
    }
}

void FrmChannel::setCurrentCH() {
    for (int n = 0; n < ChannelCount; ++n) {
        if (!grid_->textMatrix(FirstChannelRow + n, ColumnRx).isEmpty()) {
            state_.image.set(CurrentChannelAddress, static_cast<std::uint8_t>(n));
            return;
        }
    }
}

void FrmChannel::transferFocus() {
    grid_->editor().finish();
}

bool FrmChannel::gridKey(const QKeyEvent& key) {
    // The current cell moves only by the mouse and by Enter in an editor: every key but Enter,
    // the digits and the decimal point is swallowed, the cursor keys included.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        editCurrentCell();
        return true;
    }
    const QChar digit = gridDigit(key);
    if (digit.isNull()) {
        return true;
    }
    const int column = columnForDigit(rowTexts(grid_->row()), grid_->col());
    if (column >= 0) {
        grid_->setCol(column);
        startEdit(QString(digit));
    }
    return true;
}

void FrmChannel::editCurrentCell() {
    grid_->setCol(columnForClick(rowTexts(grid_->row()), grid_->col()));
    startEdit(QString());
}

void FrmChannel::startEdit(const QString& typed) {
    const int row = grid_->row();
    const int col = grid_->col();
    if (!isCellEditable(row, col) || grid_->colWidth(col) == 0) {
        return;
    }
    InPlaceEditor& editor = grid_->editor();
    editor.finish();
    // The editor is laid over the cell, so the cell must be in view first.
    grid_->scrollTo(grid_->currentIndex());
    const QString cellText = grid_->text();
    switch (editorOfColumn(col)) {
    case EditorKind::Text: {
        const bool name = col == ColumnName;
        auto filter = [name](const QKeyEvent& key, const QString& text, bool selected) {
            return textFieldAccepts(key, text, selected, name);
        };
        if (typed.isEmpty()) {
            editor.openText(txtMemChannel_, cellText, filter, TextFieldPlacement);
        } else {
            editor.openTyped(txtMemChannel_, typed, filter, TextFieldPlacement);
        }
        return;
    }
    case EditorKind::ToneList:
        editor.openList(cboTone_, cboTone_->findText(cellText, Qt::MatchExactly), listAccepts);
        return;
    case EditorKind::OptionList: {
        int index = 0;
        {
            const QSignalBlocker blocker(cboOption_);
            cboOption_->clear();
            for (const ListEntry& entry : optionListEntries(col, state_.lang())) {
                cboOption_->addItem(qs(entry.text), entry.value);
            }
            const int match = cboOption_->findText(cellText, Qt::MatchExactly);
            if (match >= 0) {
                index = match;
            }
        }
        editor.openList(cboOption_, index, listAccepts);
        return;
    }
    case EditorKind::None:
        return;
    }
}

template <typename Edit> void FrmChannel::guarded(Edit&& edit) {
    try {
        edit();
    } catch (const std::exception& failure) {
        prompter_.ask({PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, {}, failure.what()});
    }
}

void FrmChannel::commitText(int row, int col, const QString& text, const QString& formerText) {
    RowTexts texts = rowTexts(row);
    guarded([&] {
        const Messenger shown = messenger();
        ChannelEditContext context{state_.image, state_.band, state_.tones, shown};
        commitTextEdit(context, texts, row, col, formerText.toStdString(), text.toStdString());
    });
    // After a failure too: what was written before it stays written, and the row shows it.
    putRow(row, texts, false);
}

void FrmChannel::chooseEntry(int row, int col, int index, const QString& text) {
    QComboBox* list = col == ColumnDecode || col == ColumnEncode ? cboTone_ : cboOption_;
    const unsigned value = list->itemData(index).toUInt();
    RowTexts texts = rowTexts(row);
    guarded([&] {
        const Messenger shown = messenger();
        ChannelEditContext context{state_.image, state_.band, state_.tones, shown};
        chooseListEntry(context, texts, row, col, text.toStdString(), value);
    });
    grid_->setTextMatrix(row, col, qs(texts[static_cast<std::size_t>(col)]));
}

void FrmChannel::editorClosed(int row, int col, EditEnd end) {
    if (end != EditEnd::Enter) {
        return;
    }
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
        return;
    }
    grid_->setCurrent(next.row, next.column);
}

void FrmChannel::bandChosen(int index) {
    const int old = state_.band.code;
    if (index < 0 || index == old) {
        return;
    }
    if (state_.radioReadActive) {
        // During a read the band comes from the radio's data.
        state_.band.setCode(index);
        return;
    }
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1329)});
    if (answer != PromptAnswer::Ok) {
        const QSignalBlocker blocker(cboGenFreq_);
        cboGenFreq_->setCurrentIndex(old);
        return;
    }
    state_.band.setCode(index);
    writeBandLimits(state_.image, state_.band.limits);
    writeBandDefaultChannels(state_.image, index);
    emit dataRefreshRequested();
}

void FrmChannel::closeEvent(QCloseEvent* event) {
    event->ignore();
}

bool FrmChannel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboGenFreq_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Typed characters would pick entries by their first letters; only the cursor keys
        // change the band from the keyboard.
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace radio::gui
