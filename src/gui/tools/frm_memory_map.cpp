// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tools/frm_memory_map.h"

#include "core/memory_map.h"
#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

namespace mm = memory_map;

// Grid geometry: the label column takes two shares of the width, each byte column one.
constexpr int ByteColumnWidth = 420; // twips
// Minimum row height in twips.
constexpr int RowHeight = 270;       // twips
constexpr int RowsInView = 16;       // below the header row

// The text field sits inside the cell's grid lines.
const QMargins CellFieldPlacement(-2, -2, -1, -1);

// The hexadecimal digit a key of the grid types (upper case), or nothing.
QChar typedHexDigit(const QKeyEvent& key) {
    // A key held with Control, Alt or Meta types no digit, so shortcuts are never read as
    // hexadecimal input.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return QChar();
    }
    const QString text = key.text();
    if (text.size() != 1) {
        return QChar();
    }
    // The rule is asked about this one character against empty text, and the character it gives
    // back is used instead of the key's own text.
    if (const auto digit = mm::cellRule().accepts("", false, text.at(0).unicode())) {
        return QChar(static_cast<char16_t>(*digit));
    }
    return QChar();
}

} // namespace

// Builds a grid of mm::Rows + 1 rows by mm::Columns + 1 columns, with the headers in row 0 and
// column 0. Then it sets up the in-place field, the edit controller, and the address field and
// value label placed before OK and Cancel.
FrmMemoryMap::FrmMemoryMap(EditorContext& context) : EditorDialog(context, "frmMemoryMap") {
    QFont font("Arial");
    font.setPointSizeF(9);
    setFont(font);

    grid_ = new Grid(this);
    grid_->setObjectName("msgMemory");
    grid_->setRows(mm::Rows + 1);
    grid_->setCols(mm::Columns + 1);
    grid_->setRowHeightMin(RowHeight);
    // The label column is 2 × 420 = 840 twips.
    grid_->setColWidth(0, 2 * ByteColumnWidth);
    grid_->setColAlignment(0, Qt::AlignCenter);
    for (int c = 1; c <= mm::Columns; ++c) {
        grid_->setColWidth(c, ByteColumnWidth);
        grid_->setColAlignment(c, Qt::AlignCenter);
        grid_->setTextMatrix(0, c, qs(mm::columnHeader(c)));
    }
    for (int r = 1; r <= mm::Rows; ++r) {
        grid_->setTextMatrix(r, 0, qs(mm::rowHeader(r)));
    }
    // Exactly the header and 16 rows in view, every byte column without a horizontal scroll.
    const int rowPixels = grid_->verticalHeader()->defaultSectionSize();
    // The header is as tall as a data row, so (RowsInView + 1) rows fill the fixed height exactly.
    grid_->horizontalHeader()->setFixedHeight(rowPixels);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int frame = 2 * grid_->frameWidth();
    // The width is (mm::Columns + 2) × 420 twips, covering the byte columns plus the double-width
    // label column, then the scroll bar and frame. With 16 byte columns that is 18 × 420 = 7560
    // twips.
    grid_->setFixedSize(twipsToPixels(grid_, (mm::Columns + 2) * ByteColumnWidth) +
                            grid_->verticalScrollBar()->sizeHint().width() + frame,
                        (RowsInView + 1) * rowPixels + frame);

    InPlaceEditor& editor = grid_->editor();
    txtMemory_ = editor.addField("txtMemory");
    // A scroll moves the cell away from under the editor: the edit is dropped, as by Escape.
    editor.setCancelOnScroll(true);
    // Grid keys go to gridKey before the grid's own handling.
    grid_->setKeyHook([this](const QKeyEvent& key) { return gridKey(key); });

    GridEditController::Client client;
    client.target = [](int row, int col, EditCause cause,
                       const QString& typed) -> std::optional<GridCell> {
        // Only a hexadecimal digit opens the editor by typing.
        if (cause == EditCause::Typed &&
            !(typed.size() == 1 && mm::cellRule().accepts("", false, typed.at(0).unicode()))) {
            return std::nullopt;
        }
        return GridCell{row, col};
    };
    client.describe = [this](int, int) {
        CellEdit how;
        how.kind = CellEdit::Kind::Text;
        how.field = txtMemory_;
        how.rule = &mm::cellRule();
        how.placement = CellFieldPlacement;
        return how;
    };
    // Stores the rule's committed text, with language 0. The former text is ignored, so every
    // commit rewrites the cell.
    client.commitText = [this](int row, int col, const QString& text, const QString&) {
        grid_->setTextMatrix(row, col, qs(mm::cellRule().committed(text.toStdString(), 0).text));
    };
    // After Enter, the next cell is the one mm::cellAfterEnter picks.
    client.afterEnter = [](int row, int col) -> std::optional<GridCell> {
        const mm::Cell next = mm::cellAfterEnter({row, col});
        return GridCell{next.row, next.col};
    };
    editing_ = new GridEditController(*grid_, std::move(client));
    commitBeforeOk(*editing_);
    // Moving to a cell refreshes the address field and the value label.
    connect(grid_, &Grid::cellEntered, this, &FrmMemoryMap::showCurrentCell);

    txtAddr_ = ruleField(mm::addressRule(), "TxtAddr");
    txtAddr_->setAlignment(Qt::AlignCenter);
    // Wide enough for four digits plus 16 pixels.
    txtAddr_->setFixedWidth(txtAddr_->fontMetrics().horizontalAdvance("0000") + 16);
    txtAddr_->installEventFilter(this);
    // A committed address leads to jumpTo.
    connect(txtAddr_, &RuleField::committed, this, &FrmMemoryMap::jumpTo);
    auto* equals = new QLabel("=", this);
    equals->setObjectName("Label1");
    lblValue_ = new QLabel(this);
    lblValue_->setObjectName("LblValue");
    lblValue_->setMinimumWidth(lblValue_->fontMetrics().horizontalAdvance("0000"));

    QBoxLayout* bottom = buttonRow("cmdOK", "cmdCancel");
    bottom->insertWidget(0, txtAddr_);
    bottom->insertWidget(1, equals);
    bottom->insertWidget(2, lblValue_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(bottom);
}

void FrmMemoryMap::retranslate() {
    // A service tool: the same words in both languages.
    setWindowTitle("Memory Map");
    // Neither has a caption on the screen; a screen reader would call both "Memory Map".
    grid_->setAccessibleName("Bytes");
    txtAddr_->setToolTip("Address");
    okButton().setText("&OK");
    cancelButton().setText("&Cancel");
}

void FrmMemoryMap::loadFromImage(const RadioImage& image) {
    // Every image address maps through cellOf to one cell, so the grid shows each byte once.
    for (std::size_t address = 0; address < RadioImage::Size; ++address) {
        const mm::Cell cell = mm::cellOf(address);
        grid_->setTextMatrix(cell.row, cell.col, qs(mm::byteText(image.at(address))));
    }
    // Starts on the first byte scrolled to the top. showCurrentCell is called directly because no
    // cellEntered has fired yet.
    grid_->setCurrent(1, 1);
    grid_->setTopRow(1);
    showCurrentCell();
}

void FrmMemoryMap::saveToImage(RadioImage& image) {
    for (std::size_t address = 0; address < RadioImage::Size; ++address) {
        const mm::Cell cell = mm::cellOf(address);
        // Every byte is rewritten from its cell's text, not only the edited ones.
        image.set(address, mm::byteOfText(grid_->textMatrix(cell.row, cell.col).toStdString()));
    }
}

void FrmMemoryMap::showCurrentCell() {
    const mm::Cell cell{grid_->row(), grid_->col()};
    txtAddr_->setText(qs(mm::addressText(mm::addressOf(cell))));
    // The current cell's byte in decimal.
    lblValue_->setText(QString::number(mm::byteOfText(grid_->text().toStdString())));
}

void FrmMemoryMap::jumpTo(const QString& address) {
    // rememberedAddress_ holds the text from focus-in, so committing the address unchanged neither
    // moves nor opens anything.
    if (address == rememberedAddress_) {
        return;
    }
    rememberedAddress_ = address;
    // The address is read as hexadecimal, so "1A0" is byte 416, then mapped to its cell.
    const mm::Cell cell = mm::cellOf(std::stoul(address.toStdString(), nullptr, 16));
    grid_->setCurrent(cell.row, cell.col);
    // Shows the cell's text as it stands, in hexadecimal, unlike showCurrentCell's decimal.
    lblValue_->setText(grid_->text());
    grid_->setTopRow(cell.row);
    // Opens the editor on the cell just jumped to.
    editing_->edit(EditCause::Enter);
}

bool FrmMemoryMap::gridKey(const QKeyEvent& key) {
    // A keypad "." or "," counts as Enter.
    const bool keypadSeparator = (key.modifiers() & Qt::KeypadModifier) &&
                                 (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
    // Returning true keeps the grid from handling the key as well.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || keypadSeparator) {
        editing_->edit(EditCause::Enter);
        return true;
    }
    // A hexadecimal digit opens the editor with that digit already typed.
    if (const QChar digit = typedHexDigit(key); !digit.isNull()) {
        editing_->edit(EditCause::Typed, QString(digit));
        return true;
    }
    // All other keys go on to the grid.
    return false;
}

bool FrmMemoryMap::eventFilter(QObject* watched, QEvent* event) {
    // Records the address on focus-in for jumpTo's unchanged-text check.
    if (watched == txtAddr_ && event->type() == QEvent::FocusIn) {
        rememberedAddress_ = txtAddr_->text();
    }
    // Every event is still passed on to the base filter.
    return EditorDialog::eventFilter(watched, event);
}

} // namespace radio::gui
