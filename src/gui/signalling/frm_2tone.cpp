#include "gui/signalling/frm_2tone.h"

#include "gui/grid/grid.h"
#include "gui/grid/grid_edit_controller.h"
#include "gui/grid/in_place_editor.h"
#include "gui/qt_text.h"
#include "gui/signalling/entry_grid.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

using two_tone::ListKind;

// Column 1 of a grid is cell 0 of its row.
constexpr int FirstDataColumn = 1;

} // namespace

Frm2Tone::Frm2Tone(EditorContext& context)
    : EditorDialog(context, "Frm2Tone"), controls_(two_tone::lists(), this) {
    QFont font("Arial");
    font.setPointSizeF(9);
    setFont(font);

    auto* listGrid = new QGridLayout;
    // Two columns of three lists, each with its label.
    for (std::size_t i = 0; i < controls_.table().rows.size(); ++i) {
        const int line = static_cast<int>(i % 3);
        const int column = static_cast<int>(i / 3) * 2;
        listGrid->addWidget(controls_.label(i), line, column);
        listGrid->addWidget(controls_.control(i), line, column + 1);
    }
    listGrid->setColumnStretch(1, 1);
    listGrid->setColumnStretch(3, 1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Tab2T");
    pages_[0].kind = ListKind::Encode;
    pages_[1].kind = ListKind::Decode;
    const std::array<std::array<int, 4>, 2> widths{
        {{590, 1550, 1550, 1540}, {590, 1540, 1540, 1540}}};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* page = new QWidget;
        pages_[i].grid =
            makeEntryGrid(page, QString("GridData(%1)").arg(i), widths[i], two_tone::EntryCount);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(pages_[i].grid);
        tabs_->addTab(page, QString());
        setUpEditing(pages_[i]);
    }
    // A click on the tabs commits the open edit before the other list shows (eventFilter);
    // a change of tab by any other way commits it too.
    tabs_->tabBar()->installEventFilter(this);
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { finishEdits(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listGrid);
    layout->addWidget(tabs_);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

Grid& Frm2Tone::grid(ListKind list) const {
    return *pages_[list == ListKind::Encode ? 0 : 1].grid;
}

QLineEdit& Frm2Tone::field(ListKind list) const {
    return *pages_[list == ListKind::Encode ? 0 : 1].field;
}

void Frm2Tone::setUpEditing(Page& page) {
    Grid* grid = page.grid;
    page.field = grid->editor().addField("TxtInput");
    grid->editor().setEscapeRestores(true);
    const ListKind kind = page.kind;

    GridEditController::Client client;
    client.target = [this, &page](int row, int col, EditCause cause,
                                  const QString& typed) -> std::optional<GridCell> {
        if (cause == EditCause::Typed && !opensEntryEditor(typed)) {
            return std::nullopt;
        }
        return GridCell{row, FirstDataColumn + two_tone::editedColumn(this->row(page, row),
                                                                      col - FirstDataColumn)};
    };
    client.describe = [kind, grid, &page](int, int col) {
        CellEdit how;
        how.kind = CellEdit::Kind::Text;
        how.field = page.field;
        how.rule = &two_tone::cellRule(kind, col - FirstDataColumn);
        how.placement = entryEditorPlacement(grid);
        return how;
    };
    client.commitText = [this, &page](int row, int col, const QString& text,
                                      const QString& former) {
        const two_tone::RowCommit commit = two_tone::commitCell(
            page.kind, this->row(page, row), col - FirstDataColumn, text.toStdString(), lang());
        show(commit.notices);
        if (commit.refused) {
            page.grid->editor().keepOpen(former);
            return;
        }
        for (int cell = 0; cell < 3; ++cell) {
            page.grid->setTextMatrix(row, FirstDataColumn + cell,
                                     qs(commit.row[static_cast<std::size_t>(cell)]));
        }
    };
    page.editing = new GridEditController(*grid, std::move(client));
    commitBeforeOk(*page.editing);
    connect(&grid->editor(), &InPlaceEditor::closed, page.field, &QLineEdit::clear);
}

two_tone::Row Frm2Tone::row(const Page& page, int gridRow) const {
    two_tone::Row cells;
    for (int cell = 0; cell < 3; ++cell) {
        cells[static_cast<std::size_t>(cell)] =
            page.grid->textMatrix(gridRow, FirstDataColumn + cell).toStdString();
    }
    return cells;
}

void Frm2Tone::finishEdits() {
    for (Page& page : pages_) {
        page.editing->finish();
    }
}

bool Frm2Tone::editing() const {
    return pages_[0].grid->editor().isOpen() || pages_[1].grid->editor().isOpen();
}

bool Frm2Tone::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs_->tabBar()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // The click commits the open edit; a refused tone keeps its editor open, and so
            // the tab it lies on stays in front.
            finishEdits();
            if (editing()) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    return EditorDialog::eventFilter(watched, event);
}

void Frm2Tone::retranslate() {
    const int l = lang();
    setWindowTitle(qs(Caption::both("2-Tone", "两音").in(l)));
    controls_.retranslate(l);
    tabs_->setTabText(0, qs(Caption::both("Encode", "编码").in(l)));
    tabs_->setTabText(1, qs(Caption::both("Decode", "解码").in(l)));
    const std::string tone = Caption::both("Tone-", "提示音").in(l);
    for (const Page& page : pages_) {
        page.grid->setTextMatrix(0, 1, qs(tone + "A[Hz]"));
        page.grid->setTextMatrix(0, 2, qs(tone + "B[Hz]"));
    }
    pages_[0].grid->setTextMatrix(0, 3, qs(Caption::both("Name", "名称").in(l)));
    pages_[1].grid->setTextMatrix(0, 3, qs(Caption::both("Group Call", "组呼").in(l)));
}

void Frm2Tone::loadFromImage(const RadioImage& image) {
    controls_.load(image);
    const two_tone::Data data = two_tone::load(image);
    for (int n = 0; n < two_tone::EntryCount; ++n) {
        for (int cell = 0; cell < 3; ++cell) {
            const auto i = static_cast<std::size_t>(n);
            const auto c = static_cast<std::size_t>(cell);
            pages_[0].grid->setTextMatrix(n + 1, FirstDataColumn + cell, qs(data.encode[i][c]));
            pages_[1].grid->setTextMatrix(n + 1, FirstDataColumn + cell, qs(data.decode[i][c]));
        }
    }
}

void Frm2Tone::saveToImage(RadioImage& image) {
    two_tone::Data data;
    data.lists = controls_.values();
    for (int n = 0; n < two_tone::EntryCount; ++n) {
        data.encode[static_cast<std::size_t>(n)] = row(pages_[0], n + 1);
        data.decode[static_cast<std::size_t>(n)] = row(pages_[1], n + 1);
    }
    two_tone::save(data, image);
}

} // namespace radio::gui
