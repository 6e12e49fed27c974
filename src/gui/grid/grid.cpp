// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/grid/grid.h"

#include "gui/grid/in_place_editor.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace radio::gui {

// Converts at the widget's logical horizontal DPI, or 96 without a widget, with 1440 twips to the
// inch. At 96 dpi, 300 twips gives 20 px and 4400 twips gives 293 px (293.33, rounded).
int twipsToPixels(const QWidget* widget, int twips) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// This is the inverse conversion, rounded, so a round trip can drift. At 96 dpi, 293 px gives back
// 4395 twips rather than 4400.
int pixelsToTwips(const QWidget* widget, int pixels) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return static_cast<int>(std::lround(pixels * 1440.0 / dpi));
}

// The texts of a grid: the scrollable cells row by row, the header row and the label column,
// the alignments of the columns and the few cells with a background of their own.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model is flat: any valid parent has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cols_;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // There is no ItemIsEditable flag, so the view itself never opens an editor. Editing goes
        // through editRequested instead.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        switch (role) {
        case Qt::DisplayRole:
            // texts_ is stored row by row, one entry for each model cell.
            return texts_[offset(index.row(), index.column())];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(index.column()));
        case Qt::BackgroundRole:
            // A row selected as a whole takes the selection colour over a cell's own background.
            // Cells with neither return nothing and are painted by the style.
            if (selected_.contains(index.row())) {
                return QBrush(selectionBack_);
            }
            if (const auto c = backColors_.find(offset(index.row(), index.column()));
                c != backColors_.end()) {
                return QBrush(c->second);
            }
            return {};
        case Qt::ForegroundRole:
            if (selected_.contains(index.row())) {
                return QBrush(selectionText_);
            }
            return {};
        case Qt::ToolTipRole:
            if (const auto tip = toolTips_.find(offset(index.row(), index.column()));
                tip != toolTips_.end()) {
                return tip->second;
            }
            return {};
        default:
            return {};
        }
    }
    // top_ supplies the horizontal labels and side_ the vertical ones. Only horizontal headers get
    // the column alignment; the vertical header keeps its default alignment.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const std::vector<QString>& labels = orientation == Qt::Horizontal ? top_ : side_;
        if (role == Qt::DisplayRole && section >= 0 &&
            static_cast<std::size_t>(section) < labels.size()) {
            return labels[static_cast<std::size_t>(section)];
        }
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal) {
            return QVariant::fromValue(alignment(section));
        }
        return {};
    }

    // New sizes keep the texts of the cells that stay, and the view its column widths.
    void setRowCount(int rows) {
        // Growing inserts rows at the end, so the views keep their current rows. Going from 3 to 5
        // rows inserts rows 3 and 4.
        if (rows > rows_) {
            beginInsertRows(QModelIndex(), rows_, rows - 1);
            resizeTo(rows, cols_);
            endInsertRows();
        } else if (rows < rows_) {
            // Shrinking removes the trailing rows together with their texts, colours, tips and
            // selection. Going from 5 to 3 rows removes rows 3 and 4.
            beginRemoveRows(QModelIndex(), rows, rows_ - 1);
            resizeTo(rows, cols_);
            endRemoveRows();
        }
    }
    void setColumnCount(int cols) {
        if (cols > cols_) {
            beginInsertColumns(QModelIndex(), cols_, cols - 1);
            resizeTo(rows_, cols);
            endInsertColumns();
        } else if (cols < cols_) {
            beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
            resizeTo(rows_, cols);
            endRemoveColumns();
        }
    }

    QString text(int r, int c) const { return texts_[offset(r, c)]; }
    void setText(int r, int c, const QString& text) {
        QString& cell = texts_[offset(r, c)];
        // An unchanged text emits no signal, so repeated identical writes cause no repaint.
        if (cell != text) {
            cell = text;
            const QModelIndex at = index(r, c);
            emit dataChanged(at, at, {Qt::DisplayRole});
        }
    }
    QString label(Qt::Orientation orientation, int section) const {
        // The section is not checked here; Grid checks it before calling.
        return (orientation == Qt::Horizontal ? top_ : side_)[static_cast<std::size_t>(section)];
    }
    void setLabel(Qt::Orientation orientation, int section, const QString& text) {
        QString& label =
            (orientation == Qt::Horizontal ? top_ : side_)[static_cast<std::size_t>(section)];
        if (label != text) {
            label = text;
            emit headerDataChanged(orientation, section, section);
        }
    }

    void setBackColor(int r, int c, const QColor& color) {
        // The colour is stored and signalled even when it is unchanged.
        backColors_[offset(r, c)] = color;
        const QModelIndex at = index(r, c);
        emit dataChanged(at, at, {Qt::BackgroundRole});
    }
    QColor backColor(int r, int c) const {
        const auto found = backColors_.find(offset(r, c));
        return found == backColors_.end() ? QColor() : found->second;
    }

    void setToolTip(int r, int c, const QString& text) {
        // An empty text removes the entry, so the map holds only real tips. No signal is sent,
        // because tips are read only when asked for.
        if (text.isEmpty()) {
            toolTips_.erase(offset(r, c));
        } else {
            toolTips_[offset(r, c)] = text;
        }
    }
    QString toolTip(int r, int c) const {
        const auto found = toolTips_.find(offset(r, c));
        return found == toolTips_.end() ? QString() : found->second;
    }

    // Rows selected as a whole, painted in the selection colours.
    const std::set<int>& selectedRows() const { return selected_; }
    void setSelectedRows(std::set<int> rows) {
        // After the swap, rows holds the old selection and selected_ the new one.
        std::swap(selected_, rows);
        // With no columns no index range can be formed, because the last column would be -1.
        if (cols_ == 0) {
            return;
        }
        // Repaint the rows that changed: those in one of the old and new selections only.
        for (const std::set<int>* from : {&rows, &selected_}) {
            const std::set<int>& other = from == &rows ? selected_ : rows;
            for (int r : *from) {
                if (!other.contains(r)) {
                    emit dataChanged(index(r, 0), index(r, cols_ - 1),
                                     {Qt::BackgroundRole, Qt::ForegroundRole});
                }
            }
        }
    }
    void setSelectionColors(const QColor& back, const QColor& text) {
        selectionBack_ = back;
        selectionText_ = text;
    }

    // Alignment of a scrollable column.
    Qt::Alignment alignment(int col) const {
        // A column with no stored alignment is centred.
        return static_cast<std::size_t>(col) < alignments_.size()
                   ? alignments_[static_cast<std::size_t>(col)]
                   : Qt::Alignment(Qt::AlignCenter);
    }
    void setAlignment(int col, Qt::Alignment alignment) {
        if (static_cast<std::size_t>(col) >= alignments_.size()) {
            // Growing fills the gaps with centred entries. Setting column 3 on an empty vector
            // gives four entries, of which the first three are centred.
            alignments_.resize(static_cast<std::size_t>(col) + 1, Qt::AlignCenter);
        }
        alignments_[static_cast<std::size_t>(col)] = alignment;
        // Views are told only when the column exists and has rows. Otherwise the value is simply
        // kept for later.
        if (col < cols_ && rows_ > 0) {
            emit dataChanged(index(0, col), index(rows_ - 1, col), {Qt::TextAlignmentRole});
            emit headerDataChanged(Qt::Horizontal, col, col);
        }
    }

private:
    // Offsets depend on the column count, so every kept cell is re-indexed into fresh storage.
    // Cell (1,2) moves from offset 5 in three columns to offset 6 in four columns.
    void resizeTo(int rows, int cols) {
        std::vector<QString> texts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        std::map<std::size_t, QColor> colors;
        std::map<std::size_t, QString> tips;
        for (int r = 0; r < std::min(rows, rows_); ++r) {
            for (int c = 0; c < std::min(cols, cols_); ++c) {
                const std::size_t to =
                    static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                    static_cast<std::size_t>(c);
                texts[to] = std::move(texts_[offset(r, c)]);
                if (const auto color = backColors_.find(offset(r, c)); color != backColors_.end()) {
                    colors[to] = color->second;
                }
                if (const auto tip = toolTips_.find(offset(r, c)); tip != toolTips_.end()) {
                    tips[to] = tip->second;
                }
            }
        }
        texts_ = std::move(texts);
        backColors_ = std::move(colors);
        toolTips_ = std::move(tips);
        rows_ = rows;
        cols_ = cols;
        // Selected rows at or beyond the new row count are dropped.
        selected_.erase(selected_.lower_bound(rows), selected_.end());
        // The label vectors always follow the new sizes, so headerData stays in range.
        top_.resize(static_cast<std::size_t>(cols));
        side_.resize(static_cast<std::size_t>(rows));
    }

    std::size_t offset(int r, int c) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(c);
    }

    int rows_ = 0;
    int cols_ = 0;
    std::vector<QString> texts_;
    std::vector<QString> top_;
    std::vector<QString> side_;
    std::map<std::size_t, QColor> backColors_;
    std::map<std::size_t, QString> toolTips_;
    std::vector<Qt::Alignment> alignments_;
    std::set<int> selected_;
    QColor selectionBack_;
    QColor selectionText_;
};

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    // The view never edits by itself. Keys and clicks become editRequested, which the in-place
    // editor follows.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // This gives a first row height of the font height plus 4 pixels until a real minimum is set.
    setRowHeightMin(0);

    // The top-left fixed cell is the table's corner; it carries a header text of its own.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) {
        // The corner is painted by paintCorner through this filter.
        corner_->installEventFilter(this);
    }
    // The header viewports are filtered to catch row label clicks and to report mouse releases.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // cellEntered fires only when the current cell moves to another valid cell, not on
                // a reselect of the same one.
                if (current.isValid() && current != previous) {
                    emit cellEntered();
                }
            });
    // Scrolling either way emits scrolled.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);

    editor_ = new InPlaceEditor(*this);
}

Grid::~Grid() = default;

int Grid::rowCount() const {
    return model_->rowCount();
}
int Grid::columnCount() const {
    return model_->columnCount();
}
int Grid::currentRow() const {
    // This returns -1 when the grid has no current cell.
    return currentIndex().isValid() ? currentIndex().row() : -1;
}
int Grid::currentColumn() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void Grid::setRows(int rows) {
    // rows counts the fixed row too. With one fixed row, setRows(22) gives the model 21 rows. The
    // first scrollable cell becomes current if none was.
    model_->setRowCount(std::max(0, rows - fixedRows_));
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) {
        setCurrent(fixedRows_, fixedCols_);
    }
}

void Grid::setCols(int cols) {
    model_->setColumnCount(std::max(0, cols - fixedCols_));
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) {
        setCurrent(fixedRows_, fixedCols_);
    }
}

void Grid::setFixedRows(int fixed) {
    const int total = rows();
    // Any positive count means one fixed row. The header is shown only then.
    fixedRows_ = fixed > 0 ? 1 : 0;
    horizontalHeader()->setVisible(fixedRows_ == 1);
    // The total read before the change is set again, so the model gains or loses the fixed row's
    // place.
    setRows(total);
}

void Grid::setFixedCols(int fixed) {
    const int total = cols();
    fixedCols_ = fixed > 0 ? 1 : 0;
    verticalHeader()->setVisible(fixedCols_ == 1);
    setCols(total);
}

QString Grid::textMatrix(int row, int col) const {
    // Grid coordinates include the fixed row and column. The corner returns its own text, fixed
    // rows return horizontal labels, fixed columns return vertical labels, and cells out of range
    // return an empty text.
    if (row < fixedRows_ && col < fixedCols_) {
        return cornerText_;
    }
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r >= rowCount() || c >= columnCount() || (r < 0 && c < 0)) {
        return QString();
    }
    if (r < 0) {
        return model_->label(Qt::Horizontal, c);
    }
    if (c < 0) {
        return model_->label(Qt::Vertical, r);
    }
    return model_->text(r, c);
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
    // This uses the same mapping as textMatrix. Writes out of range are ignored.
    if (row < fixedRows_ && col < fixedCols_) {
        cornerText_ = text;
        if (corner_) {
            corner_->update();
        }
        return;
    }
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r >= rowCount() || c >= columnCount()) {
        return;
    }
    if (r < 0) {
        model_->setLabel(Qt::Horizontal, c, text);
    } else if (c < 0) {
        model_->setLabel(Qt::Vertical, r, text);
    } else {
        model_->setText(r, c, text);
    }
}

int Grid::row() const {
    // When no cell is current, this reports the first scrollable row.
    return (currentRow() < 0 ? 0 : currentRow()) + fixedRows_;
}
int Grid::col() const {
    return (currentColumn() < 0 ? 0 : currentColumn()) + fixedCols_;
}
void Grid::setRow(int row) {
    setCurrent(row, col());
}
void Grid::setCol(int col) {
    setCurrent(row(), col);
}

void Grid::setCurrent(int row, int col) {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    // Fixed and out-of-range cells are ignored, so the current cell is always a scrollable one.
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) {
        return;
    }
    // ClearAndSelect leaves only the current cell selected.
    selectionModel()->setCurrentIndex(model_->index(r, c), QItemSelectionModel::ClearAndSelect);
}

void Grid::setColWidth(int col, int twips) {
    const int pixels = twipsToPixels(this, twips);
    // The fixed column's width is the vertical header's width, in pixels.
    if (col < fixedCols_) {
        verticalHeader()->setFixedWidth(pixels);
        placeCorner();
        return;
    }
    const int c = col - fixedCols_;
    // A width of 0 or less hides the column and keeps its last pixel width.
    setColumnHidden(c, twips <= 0);
    if (twips > 0) {
        setColumnWidth(c, pixels);
    }
}

int Grid::colWidth(int col) const {
    if (col < fixedCols_) {
        // A hidden fixed column, or hidden scrollable column, reads as width 0.
        return verticalHeader()->isHidden() ? 0 : pixelsToTwips(this, verticalHeader()->width());
    }
    const int c = col - fixedCols_;
    return isColumnHidden(c) ? 0 : pixelsToTwips(this, columnWidth(c));
}

void Grid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0) {
        return;
    }
    if (col < fixedCols_) {
        // Vertical centring is always added to the horizontal alignment given.
        verticalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
        cornerAlignment_ = alignment | Qt::AlignVCenter;
        return;
    }
    model_->setAlignment(col - fixedCols_, alignment | Qt::AlignVCenter);
}

void Grid::setRowHeightMin(int twips) {
    // Never lower than the text needs: Chinese glyphs of the fallback font are taller.
    const int pixels = std::max(twipsToPixels(this, twips), fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(pixels);
    verticalHeader()->setDefaultSectionSize(pixels);
}

int Grid::rowHeightTwips(int row) const {
    if (row < fixedRows_) {
        // The fixed row's height is the horizontal header's height.
        return pixelsToTwips(this, horizontalHeader()->height());
    }
    return pixelsToTwips(this, rowHeight(row - fixedRows_));
}

QRect Grid::cellRect(int row, int col) const {
    // Rectangles are in the grid's own coordinates. Scrollable cells are offset by the viewport,
    // so a cell scrolled out of view gets a position outside it.
    const QPoint origin = viewport()->geometry().topLeft();
    int x = 0;
    int width = 0;
    if (col < fixedCols_) {
        x = verticalHeader()->geometry().left();
        width = verticalHeader()->width();
    } else {
        const int c = col - fixedCols_;
        x = origin.x() + columnViewportPosition(c);
        // A hidden column has zero width but still a position.
        width = isColumnHidden(c) ? 0 : columnWidth(c);
    }
    int y = 0;
    int height = 0;
    if (row < fixedRows_) {
        y = horizontalHeader()->geometry().top();
        height = horizontalHeader()->height();
    } else {
        const int r = row - fixedRows_;
        y = origin.y() + rowViewportPosition(r);
        height = rowHeight(r);
    }
    return QRect(x, y, width, height);
}

// This returns the current cell's rectangle, or the first scrollable row's when no cell is
// current.
QRect Grid::cellRect() const {
    return cellRect(row(), col());
}
int Grid::cellLeft() const {
    return pixelsToTwips(this, cellRect().left());
}
int Grid::cellTop() const {
    return pixelsToTwips(this, cellRect().top());
}
int Grid::cellWidth() const {
    return pixelsToTwips(this, cellRect().width());
}
int Grid::cellHeight() const {
    return pixelsToTwips(this, cellRect().height());
}

void Grid::setCellBackColor(const QColor& color) {
    setCellBackColor(row(), col(), color);
}

void Grid::setCellBackColor(int row, int col, const QColor& color) {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r >= 0 && c >= 0 && r < rowCount() && c < columnCount()) {
        model_->setBackColor(r, c, color);
    }
}

QColor Grid::cellBackColor(int row, int col) const {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) {
        return QColor();
    }
    return model_->backColor(r, c);
}

void Grid::setCellToolTip(int row, int col, const QString& text) {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r >= 0 && c >= 0 && r < rowCount() && c < columnCount()) {
        model_->setToolTip(r, c, text);
    }
}

QString Grid::cellToolTip(int row, int col) const {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) {
        return QString();
    }
    // A tip set on the cell wins. Otherwise the cell's own text is shown as its tip only when it
    // does not fit.
    if (QString own = model_->toolTip(r, c); !own.isEmpty()) {
        return own;
    }
    // The cells paint their text inside a margin on either side, as the item delegate does.
    const QString text = model_->text(r, c);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // For example, with a margin of 2 and a 100 px column, text 97 px wide is cut (97 > 96) and
    // becomes the tip.
    const bool cut = fontMetrics().horizontalAdvance(text) > columnWidth(c) - 2 * margin;
    return cut ? text : QString();
}

void Grid::setTopRow(int row) {
    const int r = row - fixedRows_;
    if (r >= 0 && r < rowCount()) {
        // The scroll bar value is set in rows, and scrollTo then puts that row at the top.
        verticalScrollBar()->setValue(r);
        scrollTo(model()->index(r, std::max(0, currentColumn())), QAbstractItemView::PositionAtTop);
    }
}

int Grid::topRow() const {
    // rowAt(0) is the model row at the top of the viewport, shifted to a grid row.
    return rowAt(0) + fixedRows_;
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // keyDown is emitted for every key, even ones consumed below.
    emit keyDown(event->key(), event->modifiers());
    // A key hook that returns true takes the key entirely.
    if (keyHook_ && keyHook_(*event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit editRequested(EditCause::Enter, QString());
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Shift is allowed, so capitals and symbols open an edit. Ctrl and Alt combinations go on to
    // the view as commands.
    if (!command && typed.size() == 1 && typed.at(0).isPrint()) {
        event->accept();
        emit editRequested(EditCause::Typed, typed);
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The current cell is shown selected whether the grid has the focus or not, and the style's
    // focus rectangle hardly shows on the selection colour: a frame of the text colour inside
    // the cell says where the keys go.
    if (!hasFocus() || !currentIndex().isValid()) {
        return;
    }
    const QRect cell = visualRect(currentIndex());
    if (!cell.intersects(event->rect())) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.setBrush(Qt::NoBrush);
    // These are two nested one-pixel rectangles, giving a two-pixel frame. The -1 and -2 keep the
    // pen inside the cell's right and bottom edges.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.drawRect(cell.adjusted(1, 1, -2, -2));
}

bool Grid::viewportEvent(QEvent* event) {
    // Tips come only from cellToolTip. An empty tip hides any tip already shown. True is returned
    // in both cases, so the view's own tip handling never runs.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = indexAt(help->pos());
        const QString tip =
            at.isValid() ? cellToolTip(at.row() + fixedRows_, at.column() + fixedCols_) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(at));
        }
        return true;
    }
    // In row selection mode, a left press on the cells ends the row selection and then goes on to
    // the view.
    if (rowSelection_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        clearRowSelection();
    }
    if (event->type() != QEvent::MouseButtonRelease) {
        return QTableView::viewportEvent(event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    // This is measured before the view handles the release.
    const bool overCell = indexAt(pos).isValid();
    // The view handles the release first, so the cell under the pointer is current.
    const bool handled = QTableView::viewportEvent(event);
    reportRelease(viewport(), *mouse);
    // Only a left release over a cell emits clicked and asks for an edit. Releases anywhere are
    // still reported through mouseReleased.
    if (overCell && mouse->button() == Qt::LeftButton) {
        emit clicked();
        emit editRequested(EditCause::MouseRelease, QString());
    }
    return handled;
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        paintCorner(corner_);
        // Returning true stops the disabled button from painting itself over the header look.
        return true;
    }
    if (rowSelection_ && watched == verticalHeader()->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A left press on a row label is handled here entirely, not by the header's own
            // selection.
            clickRowLabel(*mouse);
            return true;
        }
        // The rows' context menu follows: it is about the row clicked, or about the selection
        // when that row is part of it.
        if (mouse->button() == Qt::RightButton) {
            const int section = verticalHeader()->logicalIndexAt(mouse->position().toPoint().y());
            // A right press on an unselected row selects it alone, while a right press on a
            // selected row leaves the selection. The press is consumed either way.
            if (section >= 0 && !model_->selectedRows().contains(section)) {
                clickRowLabel(*mouse);
            }
            return true;
        }
    }
    // Releases on the headers and the corner are reported here. The viewport is skipped because
    // viewportEvent reports its releases, so none is reported twice.
    if (event->type() == QEvent::MouseButtonRelease && watched != viewport()) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            reportRelease(widget, *static_cast<QMouseEvent*>(event));
        }
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::reportRelease(QWidget* source, const QMouseEvent& mouse) {
    const QPoint local = source->mapTo(this, mouse.position().toPoint());
    // The position is sent in twips relative to the grid, whichever child was clicked.
    emit mouseReleased(mouse.button(), mouse.modifiers(),
                       QPoint(pixelsToTwips(this, local.x()), pixelsToTwips(this, local.y())));
}

void Grid::paintCorner(QWidget* corner) {
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = cornerText_;
    option.textAlignment = cornerAlignment_;
    // The corner is a disabled button (it must not select the whole grid) but reads as a header.
    option.state |= QStyle::State_Raised | QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Active);
    // With mouse-over cleared and the active colour group, the corner looks the same whether it is
    // hovered or the window is inactive.
    option.state &= ~QStyle::State_MouseOver;
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

void Grid::setRowSelection(bool on) {
    rowSelection_ = on;
    // The selection colours are taken from the palette at this call. A later palette change does
    // not reach them until this is called again.
    model_->setSelectionColors(palette().color(QPalette::Active, QPalette::Highlight),
                               palette().color(QPalette::Active, QPalette::HighlightedText));
    if (!on) {
        clearRowSelection();
    }
}

std::vector<int> Grid::selectedRows() const {
    std::vector<int> rows;
    for (int r : model_->selectedRows()) {
        // Model rows are returned as grid rows in ascending order.
        rows.push_back(r + fixedRows_);
    }
    return rows;
}

void Grid::setSelectedRows(const std::vector<int>& rows) {
    std::set<int> chosen(rows.begin(), rows.end());
    // The anchor becomes the lowest row and the end the highest. For {5,3,8}, that is anchor 3 and
    // end 8.
    rowAnchor_ = chosen.empty() ? -1 : *chosen.begin();
    rowEnd_ = chosen.empty() ? -1 : *chosen.rbegin();
    selectRows(std::move(chosen));
}

void Grid::clearRowSelection() {
    rowAnchor_ = -1;
    rowEnd_ = -1;
    selectRows({});
}

void Grid::selectRows(std::set<int> rows) {
    std::set<int> modelRows;
    for (int r : rows) {
        // Rows in the fixed area or past the end are dropped. rowSelectionChanged fires only when
        // the set actually changes.
        if (r >= fixedRows_ && r - fixedRows_ < rowCount()) {
            modelRows.insert(r - fixedRows_);
        }
    }
    if (modelRows != model_->selectedRows()) {
        model_->setSelectedRows(std::move(modelRows));
        emit rowSelectionChanged();
    }
}

namespace {
// The range is inclusive in either direction, so rowRange(7,4) is {4,5,6,7}.
std::set<int> rowRange(int from, int to) {
    std::set<int> rows;
    for (int r = std::min(from, to); r <= std::max(from, to); ++r) {
        rows.insert(r);
    }
    return rows;
}
} // namespace

int Grid::extendRowSelection(int step) {
    // This returns -1 when the grid has no rows.
    if (rowCount() == 0) {
        return -1;
    }
    // Without a selection or an anchor, extending starts from the current row.
    if (model_->selectedRows().empty() || rowAnchor_ < 0) {
        rowAnchor_ = row();
        rowEnd_ = row();
    }
    // The end moves by step but stays between the first scrollable row and rows() - 1. From anchor
    // 5 and end 5, step -2 selects rows 3 to 5 and returns 3.
    rowEnd_ = std::clamp(rowEnd_ + step, fixedRows_, rows() - 1);
    selectRows(rowRange(rowAnchor_, rowEnd_));
    scrollTo(model_->index(rowEnd_ - fixedRows_, std::max(0, currentColumn())));
    return rowEnd_;
}

void Grid::clickRowLabel(const QMouseEvent& mouse) {
    const int section = verticalHeader()->logicalIndexAt(mouse.position().toPoint().y());
    if (section < 0) {
        return;
    }
    const int r = section + fixedRows_;
    // The clicked row becomes current (in the same column, without scrolling sideways), so
    // that every command means the row the user pointed at; an open edit ends first.
    editor_->finish();
    const bool scrolls = hasAutoScroll();
    // Auto-scroll is off while the row changes, so the view does not jump sideways to the current
    // column.
    setAutoScroll(false);
    setRow(r);
    setAutoScroll(scrolls);
    // Any button other than the left one selects the clicked row alone.
    if (mouse.button() != Qt::LeftButton) {
        rowAnchor_ = r;
        rowEnd_ = r;
        selectRows({r});
        return;
    }
    // Shift with an anchor selects from the anchor to the clicked row and keeps the anchor for the
    // next Shift click.
    if (mouse.modifiers() & Qt::ShiftModifier && rowAnchor_ >= 0) {
        rowEnd_ = r;
        selectRows(rowRange(rowAnchor_, r));
        return;
    }
    rowAnchor_ = r;
    rowEnd_ = r;
    if (mouse.modifiers() & Qt::ControlModifier) {
        std::set<int> chosen;
        for (int m : model_->selectedRows()) {
            chosen.insert(m + fixedRows_);
        }
        // erase returns 0 when the row was not selected, so Ctrl toggles the clicked row in or
        // out. The anchor still moves to it.
        if (!chosen.erase(r)) {
            chosen.insert(r);
        }
        selectRows(std::move(chosen));
        return;
    }
    selectRows({r});
}

void Grid::placeCorner() {
    if (corner_) {
        // Only a repaint is needed, since the corner takes its size from the headers.
        corner_->update();
    }
}

} // namespace radio::gui
