#include "gui/grid/grid.h"

#include "gui/grid/in_place_editor.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <cmath>

namespace radio::gui {

int twipsToPixels(const QWidget* widget, int twips) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

int pixelsToTwips(const QWidget* widget, int pixels) {
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return static_cast<int>(std::lround(pixels * 1440.0 / dpi));
}

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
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
    setRowHeightMin(0);

    // The top-left fixed cell is the table's corner; it carries a header text of its own.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) {
        corner_->installEventFilter(this);
    }
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int oldRow, int oldCol) {
                if (row >= 0 && col >= 0 && (row != oldRow || col != oldCol)) {
                    emit cellEntered();
                }
            });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);

    editor_ = new InPlaceEditor(*this);
}

Grid::~Grid() = default;

void Grid::setRows(int rows) {
    setRowCount(std::max(0, rows - fixedRows_));
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) {
        setCurrentCell(0, 0);
    }
}

void Grid::setCols(int cols) {
    setColumnCount(std::max(0, cols - fixedCols_));
    alignments_.resize(static_cast<std::size_t>(std::max(0, cols)), Qt::AlignCenter);
    if (currentRow() < 0 && rowCount() > 0 && columnCount() > 0) {
        setCurrentCell(0, 0);
    }
}

void Grid::setFixedRows(int fixed) {
    const int total = rows();
    fixedRows_ = fixed > 0 ? 1 : 0;
    horizontalHeader()->setVisible(fixedRows_ == 1);
    setRows(total);
}

void Grid::setFixedCols(int fixed) {
    const int total = cols();
    fixedCols_ = fixed > 0 ? 1 : 0;
    verticalHeader()->setVisible(fixedCols_ == 1);
    setCols(total);
}

QTableWidgetItem* Grid::cell(int row, int col) const {
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r < 0 && c < 0) {
        return nullptr;
    }
    if (r < 0) {
        return horizontalHeaderItem(c);
    }
    if (c < 0) {
        return verticalHeaderItem(r);
    }
    return item(r, c);
}

QTableWidgetItem* Grid::ensureCell(int row, int col) {
    if (QTableWidgetItem* existing = cell(row, col)) {
        return existing;
    }
    const int r = row - fixedRows_;
    const int c = col - fixedCols_;
    if (r >= rowCount() || c >= columnCount()) {
        return nullptr;
    }
    auto* created = new QTableWidgetItem;
    const std::size_t alignIndex = static_cast<std::size_t>(col);
    created->setTextAlignment(alignIndex < alignments_.size() ? alignments_[alignIndex]
                                                              : Qt::AlignCenter);
    if (r < 0) {
        setHorizontalHeaderItem(c, created);
    } else if (c < 0) {
        setVerticalHeaderItem(r, created);
    } else {
        created->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(r, c, created);
    }
    return created;
}

QString Grid::textMatrix(int row, int col) const {
    if (row < fixedRows_ && col < fixedCols_) {
        return cornerText_;
    }
    const QTableWidgetItem* it = cell(row, col);
    return it ? it->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
    if (row < fixedRows_ && col < fixedCols_) {
        cornerText_ = text;
        if (corner_) {
            corner_->update();
        }
        return;
    }
    if (QTableWidgetItem* existing = cell(row, col)) {
        if (existing->text() != text) {
            existing->setText(text);
        }
        return;
    }
    if (text.isEmpty()) {
        return; // an absent cell already reads as empty
    }
    if (QTableWidgetItem* created = ensureCell(row, col)) {
        created->setText(text);
    }
}

int Grid::row() const {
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
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) {
        return;
    }
    setCurrentCell(r, c);
}

void Grid::setColWidth(int col, int twips) {
    const int pixels = twipsToPixels(this, twips);
    if (col < fixedCols_) {
        verticalHeader()->setFixedWidth(pixels);
        placeCorner();
        return;
    }
    const int c = col - fixedCols_;
    setColumnHidden(c, twips <= 0);
    if (twips > 0) {
        setColumnWidth(c, pixels);
    }
}

int Grid::colWidth(int col) const {
    if (col < fixedCols_) {
        return verticalHeader()->isHidden() ? 0 : pixelsToTwips(this, verticalHeader()->width());
    }
    const int c = col - fixedCols_;
    return isColumnHidden(c) ? 0 : pixelsToTwips(this, columnWidth(c));
}

void Grid::setColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0) {
        return;
    }
    if (static_cast<std::size_t>(col) >= alignments_.size()) {
        alignments_.resize(static_cast<std::size_t>(col) + 1, Qt::AlignCenter);
    }
    alignments_[static_cast<std::size_t>(col)] = alignment | Qt::AlignVCenter;
    if (col < fixedCols_) {
        verticalHeader()->setDefaultAlignment(alignment | Qt::AlignVCenter);
        cornerAlignment_ = alignment | Qt::AlignVCenter;
        return;
    }
    const int c = col - fixedCols_;
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem* it = item(r, c)) {
            it->setTextAlignment(alignment | Qt::AlignVCenter);
        }
    }
}

void Grid::setRowHeightMin(int twips) {
    // Never lower than the text needs: Chinese glyphs of the fallback font are taller.
    const int pixels = std::max(twipsToPixels(this, twips), fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(pixels);
    verticalHeader()->setDefaultSectionSize(pixels);
}

int Grid::rowHeightTwips(int row) const {
    if (row < fixedRows_) {
        return pixelsToTwips(this, horizontalHeader()->height());
    }
    return pixelsToTwips(this, rowHeight(row - fixedRows_));
}

QRect Grid::cellRect(int row, int col) const {
    const QPoint origin = viewport()->geometry().topLeft();
    int x = 0;
    int width = 0;
    if (col < fixedCols_) {
        x = verticalHeader()->geometry().left();
        width = verticalHeader()->width();
    } else {
        const int c = col - fixedCols_;
        x = origin.x() + columnViewportPosition(c);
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
    if (QTableWidgetItem* it = ensureCell(row, col)) {
        it->setBackground(color);
    }
}

QColor Grid::cellBackColor(int row, int col) const {
    const QTableWidgetItem* it = cell(row, col);
    if (!it || it->background().style() == Qt::NoBrush) {
        return QColor();
    }
    return it->background().color();
}

void Grid::setTopRow(int row) {
    const int r = row - fixedRows_;
    if (r >= 0 && r < rowCount()) {
        verticalScrollBar()->setValue(r);
        scrollTo(model()->index(r, std::max(0, currentColumn())), QAbstractItemView::PositionAtTop);
    }
}

int Grid::topRow() const {
    return rowAt(0) + fixedRows_;
}

void Grid::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key(), event->modifiers());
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
    if (!command && typed.size() == 1 && typed.at(0).isPrint()) {
        event->accept();
        emit editRequested(EditCause::Typed, typed);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool Grid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return QTableWidget::viewportEvent(event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    const bool overCell = indexAt(pos).isValid();
    // The view handles the release first, so the cell under the pointer is current.
    const bool handled = QTableWidget::viewportEvent(event);
    reportRelease(viewport(), *mouse);
    if (overCell && mouse->button() == Qt::LeftButton) {
        emit clicked();
        emit editRequested(EditCause::MouseRelease, QString());
    }
    return handled;
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        paintCorner(corner_);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched != viewport()) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            reportRelease(widget, *static_cast<QMouseEvent*>(event));
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void Grid::reportRelease(QWidget* source, const QMouseEvent& mouse) {
    const QPoint local = source->mapTo(this, mouse.position().toPoint());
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
    option.state &= ~QStyle::State_MouseOver;
    style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

void Grid::placeCorner() {
    if (corner_) {
        corner_->update();
    }
}

} // namespace radio::gui
