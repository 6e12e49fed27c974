// SPDX-License-Identifier: GPL-3.0-or-later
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

} // namespace

// The pages' list pointers are set before makeEntryGrid and setUpEditing, because both dereference
// them; tab texts and headers stay empty until retranslate fills them.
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
    // Only the control columns 1 and 3 stretch, so labels keep their natural width.
    listGrid->setColumnStretch(1, 1);
    listGrid->setColumnStretch(3, 1);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Tab2T");
    pages_[0].list = &two_tone::table().encode;
    pages_[1].list = &two_tone::table().decode;
    // Encode first, then Decode, fixed column first: the Encode grid is 590 + 1550 + 1550 + 1540 =
    // 5230 twips of columns.
    const std::array<std::array<int, 4>, 2> widths{
        {{590, 1550, 1550, 1540}, {590, 1540, 1540, 1540}}};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* page = new QWidget;
        pages_[i].grid = makeEntryGrid(page, *pages_[i].list, widths[i]);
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

// Encode maps to page 0 and every other kind to page 1.
Grid& Frm2Tone::grid(ListKind list) const {
    return *pages_[list == ListKind::Encode ? 0 : 1].grid;
}

QLineEdit& Frm2Tone::field(ListKind list) const {
    return *pages_[list == ListKind::Encode ? 0 : 1].field;
}

// The lambdas hold page by reference; pages_ is a member array, so that address lasts as long as
// the dialog. The field is added before describe can hand it out.
void Frm2Tone::setUpEditing(Page& page) {
    Grid* grid = page.grid;
    page.field = grid->editor().addField("TxtInput");
    grid->editor().setEscapeRestores(true);
    const auto& list = *page.list;

    GridEditController::Client client;
    client.target = [grid, &list](int row, int col, EditCause cause,
                                  const QString& typed) -> std::optional<GridCell> {
        // Only a typed non-digit is turned away; every other cause of opening goes on.
        if (cause == EditCause::Typed && !opensEntryEditor(typed)) {
            return std::nullopt;
        }
        // The data column (grid column minus 1) is passed with the row's current record, and the
        // column editedColumn picks is shifted back: grid column 2 is data column 1, and an answer
        // of 1 opens grid column 2.
        return GridCell{row, FirstEntryColumn + list.editedColumn(gridRecord(*grid, list, row),
                                                                  col - FirstEntryColumn)};
    };
    client.describe = [grid, &list, &page](int, int col) {
        CellEdit how;
        how.kind = CellEdit::Kind::Text;
        how.field = page.field;
        how.rule = list.columns[static_cast<std::size_t>(col - FirstEntryColumn)].rule;
        how.placement = entryEditorPlacement(grid);
        return how;
    };
    client.commitText = [this, grid, &list](int row, int col, const QString& text,
                                            const QString& former) {
        // The text is judged against the record rebuilt from the row; on refusal the editor stays
        // open with the former text, otherwise the whole row is redrawn from the returned record,
        // not only the edited cell.
        const auto commit = list.committed(gridRecord(*grid, list, row), col - FirstEntryColumn,
                                           text.toStdString(), lang());
        show(commit.notices);
        if (commit.refused) {
            grid->editor().keepOpen(former);
            return;
        }
        showRecord(*grid, list, row, commit.record);
    };
    // commitBeforeOk registers the controller so an open edit is committed before OK proceeds.
    page.editing = new GridEditController(*grid, std::move(client));
    commitBeforeOk(*page.editing);
    // Clearing on close means the next opening never shows the previous cell's text.
    connect(&grid->editor(), &InPlaceEditor::closed, page.field, &QLineEdit::clear);
}

// Both pages are finished, not only the one in front.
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
            // Returning true swallows the event, so the tab bar never switches away from a refused
            // tone.
            if (editing()) {
                return true;
            }
            break;
        default:
            break;
        }
    }
    // All other events, and any on other objects, take the base dialog's path.
    return EditorDialog::eventFilter(watched, event);
}

void Frm2Tone::retranslate() {
    const int l = lang();
    setWindowTitle(qpick(l, "2-Tone", "两音"));
    controls_.retranslate(l);
    tabs_->setTabText(0, qpick(l, "Encode", "编码"));
    tabs_->setTabText(1, qpick(l, "Decode", "解码"));
    for (const Page& page : pages_) {
        showEntryHeaders(*page.grid, *page.list, l);
    }
}

// One load of the two-tone data fills both grids, after the lists.
void Frm2Tone::loadFromImage(const RadioImage& image) {
    controls_.load(image);
    const two_tone::Data data = two_tone::load(image);
    for (const Page& page : pages_) {
        showRecords(*page.grid, *page.list, data);
    }
}

// The data starts default-constructed and gets the lists from the controls and each page's records
// from its grid before it is saved into the image.
void Frm2Tone::saveToImage(RadioImage& image) {
    two_tone::Data data;
    data.lists = controls_.values();
    for (const Page& page : pages_) {
        takeRecords(*page.grid, *page.list, data);
    }
    two_tone::save(data, image);
}

} // namespace radio::gui
