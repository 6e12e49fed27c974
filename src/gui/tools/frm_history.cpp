// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tools/frm_history.h"

#include "core/utf8.h"
#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/qt_text.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// Enter on a row opens it, as a double click does, rather than moving to the next row.
class HistoryTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Set by FrmHistory to openSelected; while it is empty, Enter falls through to the base table.
    std::function<void()> activated;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Both Return and keypad Enter open the row, and the event is consumed so the current row
        // does not move.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && activated) {
            activated();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }
};

} // namespace

// Table row r is built from entries_[r], and filtering only hides rows, so every handler maps the
// current row straight back to entries_.
FrmHistory::FrmHistory(std::vector<HistoryEntry> entries, QString folder, int lang, Actions actions,
                       QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), folderPath_(std::move(folder)),
      actions_(std::move(actions)) {
    setObjectName("frmHistory");
    makeAccessible(*this);
    setModalTitleBar(*this);
    setWindowIcon(QIcon(":/icons/radioprog.svg"));
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(qpick(lang, "Radio History", "对讲机历史"));

    auto* summary = new QLabel(this);
    summary->setObjectName("lblSummary");
    summary->setText(
        entries_.empty()
            ? qpick(lang, "No radio has been read or written yet.", "尚未读取或写入任何对讲机。")
            : qpick(lang, "Every radio read (its backups) and written, newest first:",
                    "读取（备份）和写入过的每台对讲机，最新的在前："));

    // Five columns: time, ESN, band, what happened and file.
    auto* table = new HistoryTable(static_cast<int>(entries_.size()), 5, this);
    table_ = table;
    table_->setObjectName("lstHistory");
    table_->setHorizontalHeaderLabels(
        {qpick(lang, "Date and time", "日期时间"), "ESN", qpick(lang, "Band", "频段"),
         qpick(lang, "What happened", "操作"), qpick(lang, "File", "文件")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is read-only.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const HistoryEntry& e = entries_[static_cast<std::size_t>(r)];
        std::string happened = historyActionText(e.action, lang);
        // When an entry has a port, the port is appended in parentheses to the action text.
        if (!e.port.empty()) {
            happened += " (" + e.port + ")";
        }
        // The ESN cell holds excerpt(e.esn, 64). The file cell shows only the file name, and its
        // tooltip carries the full path.
        const QString cells[] = {qs(historyTimeText(e.time)), qs(excerpt(e.esn, 64)),
                                 qs(historyBandText(e.bandCode)), qs(happened),
                                 QFileInfo(qs(e.file)).fileName()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(c == 4 ? qs(e.file) : cells[c]);
            table_->setItem(r, c, item);
        }
    }
    table_->resizeColumnsToContents();
    table_->setMinimumSize(680, 320);

    // The summary names the list, though the filter stands between them.
    summary->setBuddy(table_);

    // One radio's entries, found by its ESN (or a part of it).
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel =
        new QLabel(qpick(lang, "Show the radio with &ESN:", "只显示 ESN 为(&E)："), this);
    filterLabel->setObjectName("lblEsnFilter");
    esnFilter_ = new QLineEdit(this);
    esnFilter_->setObjectName("txtEsnFilter");
    esnFilter_->setClearButtonEnabled(true);
    filterLabel->setBuddy(esnFilter_);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(esnFilter_, 1);
    connect(esnFilter_, &QLineEdit::textChanged, this, &FrmHistory::filterByEsn);

    auto* buttons = new QDialogButtonBox(this);
    const auto button = [&](const char* name, const QString& caption) {
        QPushButton* b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        b->setObjectName(name);
        // With auto-default off, a focused button does not become the dialog's default, so it does
        // not take the Return key.
        b->setAutoDefault(false);
        return b;
    };
    open_ = button("cmdOpen", qpick(lang, "&Open", "打开(&O)"));
    compare_ = button("cmdCompare", qpick(lang, "&Compare With Current", "与当前数据比较(&C)"));
    write_ = button("cmdWrite", qpick(lang, "&Write to Radio", "写入对讲机(&W)"));
    folder_ = button("cmdFolder", qpick(lang, "Show &Folder", "打开文件夹(&F)"));
    QPushButton* close =
        buttons->addButton(qpick(lang, "Close", "关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName("cmdClose");
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(open_, &QPushButton::clicked, this, &FrmHistory::openSelected);
    connect(compare_, &QPushButton::clicked, this, &FrmHistory::compareSelected);
    connect(write_, &QPushButton::clicked, this, &FrmHistory::writeSelected);
    connect(folder_, &QPushButton::clicked, this, &FrmHistory::showFolder);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &FrmHistory::selectionChanged);
    // A double click runs the same path as Open, including its enabled check.
    connect(table_, &QTableWidget::cellDoubleClicked, this, &FrmHistory::openSelected);
    table->activated = [this] { openSelected(); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addLayout(filterRow);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(820, 440);

    // Selects the first row when there is one. selectionChanged then sets the buttons, which
    // leaves them disabled for an empty history.
    if (table_->rowCount() > 0) {
        table_->selectRow(0);
    }
    selectionChanged();
    table_->setFocus();
}

// An out-of-range row gives an empty string. An entry without a port is a backup and gives its own
// file. An entry with a port gives its backup when set, else its image, and an empty string when
// both are empty.
std::string FrmHistory::fileOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) {
        return {};
    }
    const HistoryEntry& e = entries_[static_cast<std::size_t>(row)];
    if (e.port.empty()) {
        return e.file; // a backup
    }
    return !e.backup.empty() ? e.backup : e.image;
}

void FrmHistory::selectionChanged() {
    // The current row can outlive clearSelection, so the buttons also need a row that is actually
    // selected.
    const bool file = !fileOfRow(table_->currentRow()).empty() &&
                      !table_->selectionModel()->selectedRows().isEmpty();
    open_->setEnabled(file);
    compare_->setEnabled(file);
    write_->setEnabled(file);
}

void FrmHistory::openSelected() {
    const std::string file = fileOfRow(table_->currentRow());
    // The enabled check also covers a double click and Enter, which reach here without the button.
    if (file.empty() || !open_->isEnabled()) {
        return;
    }
    // The dialog closes only when the open callback exists and reports the file loaded; otherwise
    // it stays open.
    if (actions_.open && actions_.open(file)) {
        accept();
    }
}

void FrmHistory::compareSelected() {
    const std::string file = fileOfRow(table_->currentRow());
    // Comparing leaves this dialog open.
    if (!file.empty() && actions_.compare) {
        actions_.compare(file);
    }
}

void FrmHistory::writeSelected() {
    const int row = table_->currentRow();
    const std::string file = fileOfRow(row);
    // A non-empty file means the row is in range, so the entries_ index is valid. A missing or
    // declined confirmation keeps the dialog open.
    if (file.empty() || !actions_.confirmWrite ||
        !actions_.confirmWrite(entries_[static_cast<std::size_t>(row)], file)) {
        table_->setFocus(); // where it was before the question
        return;
    }
    // The transfer window belongs to the main window, not to this one.
    accept();
    // Runs after accept() has closed this dialog. It writes what confirmWrite loaded, without
    // asking again.
    if (actions_.write) {
        actions_.write();
    }
}

void FrmHistory::filterByEsn(const QString& text) {
    // The trimmed text is matched as a substring, in any case, against the ESN column's text,
    // which is the 64-character excerpt.
    const QString wanted = text.trimmed();
    int first = -1;
    for (int r = 0; r < table_->rowCount(); ++r) {
        const bool shown =
            wanted.isEmpty() || table_->item(r, 1)->text().contains(wanted, Qt::CaseInsensitive);
        table_->setRowHidden(r, !shown);
        if (shown && first < 0) {
            first = r;
        }
    }
    // The buttons act on a row the user can see.
    const int current = table_->currentRow();
    // When there is no current row, or it was hidden, the selection moves to the first shown row.
    // When no row is shown, the selection stays cleared and selectionChanged disables the buttons.
    if (current < 0 || table_->isRowHidden(current)) {
        table_->clearSelection();
        if (first >= 0) {
            table_->selectRow(first);
        }
    }
    selectionChanged();
}

void FrmHistory::showFolder() {
    const int row = table_->currentRow();
    // Uses the folder of the current row's file. With no current row, it uses the folder given to
    // the constructor.
    const QString folder = row >= 0 && row < static_cast<int>(entries_.size())
                               ? QFileInfo(qs(entries_[static_cast<std::size_t>(row)].file)).path()
                               : folderPath_;
    if (actions_.showFolder) {
        actions_.showFolder(folder);
    }
}

} // namespace radio::gui
