// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/frm_fleet.h"

#include "core/file_io.h"
#include "core/settings.h"
#include "core/texts.h"
#include "fleet/per_radio_sheet.h"
#include "fleet/radio_history.h"
#include "gui/editor/dialogs.h"
#include "gui/link/port_finder.h"
#include "gui/link/typed_port.h"
#include "gui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace radio::gui {
namespace {

// A per-radio table loaded from a file is at most a few hundred radios.
constexpr std::size_t MaxPerRadioFileSize = 1 << 20;

// A missing item counts as an empty cell, and the text is trimmed so a cell of spaces is empty
// too.
QString cellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

// Any mode other than CloneRead is treated as a write. The window is built in parts (radio list,
// options, buttons) and then the tab order is set; texts come later from retranslate, which run
// calls.
FrmFleet::FrmFleet(AppState& state, Prompter& prompter, Dialogs& dialogs, int mode,
                   PrepareImage prepare, QWidget* owner, Lister lister)
    : ModalEditor(state, prompter, owner, "frmFleet"), dialogs_(dialogs),
      mode_(mode == CloneRead ? CloneRead : CloneWrite), prepare_(std::move(prepare)),
      lister_(std::move(lister)) {
    setModal(true);
    setSizeGripEnabled(true);
    const bool writing = mode_ == CloneWrite;

    QWidget* radioList = buildRadioList();
    QGroupBox* options = buildOptions(writing);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName("splFleet");
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(radioList);
    splitter->addWidget(options);
    splitter->setStretchFactor(0, 3);
    // The options get room to grow only in a write, where the per-radio table lives; a read's
    // options are one folder row.
    splitter->setStretchFactor(1, writing ? 2 : 0);

    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);
    layout->addLayout(buildButtons());
    setReadingOrder();
    resize(writing ? 1000 : 960, writing ? 720 : 500);
}

QWidget* FrmFleet::buildRadioList() {
    // The radios: one row per port.
    radiosLabel_ = new QLabel(this);
    radiosLabel_->setObjectName("lblRadios");
    // The six columns are addressed by ColumnPort, ColumnEsn, ColumnValues, ColumnProgress,
    // ColumnStage and ColumnResult.
    radios_ = new QTableWidget(0, 6, this);
    radios_->setObjectName("grdRadios");
    radiosLabel_->setBuddy(radios_);
    radios_->setSelectionBehavior(QAbstractItemView::SelectRows);
    radios_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table cannot be edited; ticks change only through the check box or Space (see
    // eventFilter).
    radios_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    radios_->setTabKeyNavigation(false);
    // One line per radio; what does not fit is in the tooltip and under the list.
    radios_->setWordWrap(false);
    radios_->setTextElideMode(Qt::ElideRight);
    radios_->verticalHeader()->hide();
    radios_->horizontalHeader()->setStretchLastSection(true);
    radios_->horizontalHeader()->setHighlightSections(false);
    // The own-values column is shown only in a write.
    radios_->setColumnHidden(ColumnValues, mode_ != CloneWrite);
    radios_->installEventFilter(this);
    // Moving to another row re-evaluates Retry, which depends on the current row, and shows that
    // row's result under the list.
    connect(radios_, &QTableWidget::currentCellChanged, this, [this] {
        updateControls();
        showDetail();
    });
    connect(radios_, &QTableWidget::itemChanged, this, [this] { updateControls(); });

    detail_ = new QLabel(this);
    detail_->setObjectName("lblRadioDetail");
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QLayout* findRow = buildFindRow();
    typed_ = new TypedPortRow(this);
    // A port typed by name goes through addPort, which lists it or ticks it and makes it current.
    typed_->added = [this](const std::string& port) {
        addPort(port);
        updateControls();
    };

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(radiosLabel_);
    topLayout->addWidget(radios_, 1);
    topLayout->addWidget(detail_);
    topLayout->addWidget(typed_);
    topLayout->addLayout(findRow);
    // findStatus_ is created by buildFindRow, called above, so it exists by this point.
    topLayout->addWidget(findStatus_);
    return top;
}

QLayout* FrmFleet::buildFindRow() {
    findHint_ = new QLabel(this);
    findHint_->setObjectName("lblFind");
    findHint_->setWordWrap(true);
    find_ = new QPushButton(this);
    find_->setObjectName("cmdFind");
    connect(find_, &QPushButton::clicked, this, &FrmFleet::startFind);
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName("lblFindStatus");
    findStatus_->setWordWrap(true);
    // The finder uses the same lister as the port list and reports through ended. endFind shows
    // its message and adds any port it found.
    finder_ = new PortFinder(lister_, this);
    finder_->ended = [this](const std::string& found, const std::string& message) {
        endFind(found, message);
    };
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findHint_, 1);
    findRow->addWidget(find_);
    return findRow;
}

QGroupBox* FrmFleet::buildOptions(bool writing) {
    options_ = new QGroupBox(this);
    options_->setObjectName("fraOptions");
    auto* optionsLayout = new QVBoxLayout(options_);
    verify_ = new QCheckBox(options_);
    verify_->setObjectName("chkVerify");
    // Verify starts from the settings' verify-after-write, and Back Up First starts ticked.
    verify_->setChecked(state().settings.verifyAfterWrite);
    backup_ = new QCheckBox(options_);
    backup_->setObjectName("chkBackupFirst");
    backup_->setChecked(true);
    allowMissing_ = new QCheckBox(options_);
    allowMissing_->setObjectName("chkAllowMissing");
    auto* checks = new QHBoxLayout;
    checks->addWidget(verify_);
    checks->addWidget(backup_);
    checks->addStretch(1);
    optionsLayout->addLayout(checks);

    // buildPerRadioTable creates the widgets the loops below hide or show, so it must run first.
    QLayout* perRadio = buildPerRadioTable();
    optionsLayout->addWidget(perRadioLabel_);
    optionsLayout->addLayout(perRadio, 1);
    optionsLayout->addWidget(allowMissing_);
    optionsLayout->addLayout(buildFolderRow());

    // A write shows the options of a write, a read the folder it saves into.
    for (QWidget* w : std::initializer_list<QWidget*>{
             verify_, backup_, allowMissing_, perRadioLabel_, perRadio_, load_, addRow_, removeRow_,
             pathLabel_, path_, addColumn_, removeColumn_}) {
        w->setVisible(writing);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{folderLabel_, folder_, browse_}) {
        w->setVisible(!writing);
    }
    return options_;
}

QLayout* FrmFleet::buildPerRadioTable() {
    perRadioLabel_ = new QLabel(options_);
    perRadioLabel_->setObjectName("lblPerRadio");
    perRadioLabel_->setWordWrap(true);
    // The table starts with one column headed "esn", the key column at index 0 that
    // removePerRadioColumn leaves in place.
    perRadio_ = new QTableWidget(0, 1, options_);
    perRadio_->setObjectName("grdPerRadio");
    perRadioLabel_->setBuddy(perRadio_);
    perRadio_->setHorizontalHeaderLabels({QStringLiteral("esn")});
    perRadio_->setTabKeyNavigation(false);
    perRadio_->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    perRadio_->horizontalHeader()->setStretchLastSection(true);
    perRadio_->setMinimumHeight(80);
    // Any edit of the typed table refreshes the Own values column of every radio row.
    connect(perRadio_, &QTableWidget::itemChanged, this, &FrmFleet::showAllValues);
    load_ = new QPushButton(options_);
    load_->setObjectName("cmdLoad");
    connect(load_, &QPushButton::clicked, this, &FrmFleet::loadPerRadio);
    addRow_ = new QPushButton(options_);
    addRow_->setObjectName("cmdAddRow");
    connect(addRow_, &QPushButton::clicked, this, &FrmFleet::addPerRadioRow);
    removeRow_ = new QPushButton(options_);
    removeRow_->setObjectName("cmdRemoveRow");
    connect(removeRow_, &QPushButton::clicked, this, &FrmFleet::removePerRadioRow);
    pathLabel_ = new QLabel(options_);
    pathLabel_->setObjectName("lblPath");
    path_ = new QComboBox(options_);
    path_->setObjectName("cboPath");
    // The path box is editable with NoInsert, so a typed path is used by Add Column but not added
    // to the list.
    path_->setEditable(true);
    path_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& path : commonPerRadioPaths()) {
        path_->addItem(qs(path));
    }
    path_->setMinimumContentsLength(16);
    pathLabel_->setBuddy(path_);
    addColumn_ = new QPushButton(options_);
    addColumn_->setObjectName("cmdAddColumn");
    connect(addColumn_, &QPushButton::clicked, this, &FrmFleet::addPerRadioColumn);
    removeColumn_ = new QPushButton(options_);
    removeColumn_->setObjectName("cmdRemoveColumn");
    connect(removeColumn_, &QPushButton::clicked, this, &FrmFleet::removePerRadioColumn);
    auto* tableButtons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{load_, addRow_, removeRow_}) {
        tableButtons->addWidget(w);
    }
    tableButtons->addSpacing(8);
    tableButtons->addWidget(pathLabel_);
    for (QWidget* w : std::initializer_list<QWidget*>{path_, addColumn_, removeColumn_}) {
        tableButtons->addWidget(w);
    }
    tableButtons->addStretch(1);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(perRadio_, 1);
    tableRow->addLayout(tableButtons);
    return tableRow;
}

QLayout* FrmFleet::buildFolderRow() {
    folderLabel_ = new QLabel(options_);
    folderLabel_->setObjectName("lblFolder");
    folder_ = new QLineEdit(options_);
    folder_->setObjectName("txtFolder");
    folderLabel_->setBuddy(folder_);
    browse_ = new QPushButton(options_);
    browse_->setObjectName("cmdBrowse");
    connect(browse_, &QPushButton::clicked, this, &FrmFleet::chooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderLabel_);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    return folderRow;
}

QLayout* FrmFleet::buildButtons() {
    start_ = new QPushButton(this);
    start_->setObjectName("cmdStart");
    connect(start_, &QPushButton::clicked, this, &FrmFleet::start);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName("cmdCancel");
    connect(cancel_, &QPushButton::clicked, this, &FrmFleet::cancelAll);
    retry_ = new QPushButton(this);
    retry_->setObjectName("cmdRetry");
    connect(retry_, &QPushButton::clicked, this, &FrmFleet::retry);
    report_ = new QPushButton(this);
    report_->setObjectName("cmdSaveReport");
    connect(report_, &QPushButton::clicked, this, &FrmFleet::saveReport);
    close_ = new QPushButton(this);
    close_->setObjectName("cmdClose");
    connect(close_, &QPushButton::clicked, this, &FrmFleet::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    buttons->addWidget(retry_);
    buttons->addStretch(1);
    buttons->addWidget(report_);
    buttons->addWidget(close_);
    // No default button: Enter presses only the button that has the focus.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    return buttons;
}

void FrmFleet::setReadingOrder() {
    QWidget* typedName = &typed_->field();
    QWidget* addTyped = &typed_->addButton();
    // The order follows the layout from top to bottom, and each widget is chained after the one
    // before it, for example radios_, then the typed port field, then its Add button.
    const std::vector<QWidget*> order = {
        radios_, typedName, addTyped,   find_,   verify_,    backup_,       perRadio_,
        load_,   addRow_,   removeRow_, path_,   addColumn_, removeColumn_, allowMissing_,
        folder_, browse_,   start_,     cancel_, retry_,     report_,       close_};
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// The run's callbacks are cleared before it is cancelled, so cancelling reports nothing to a
// window being destroyed.
FrmFleet::~FrmFleet() {
    // The run's callbacks name this window's widgets.
    if (run_) {
        run_->changed = nullptr;
        run_->finished = nullptr;
        run_->cancel();
        run_.reset();
    }
}

void FrmFleet::say(PromptIcon icon, const std::string& text) {
    prompter().ask({icon, PromptButtons::Ok, PromptAnswer::Ok, state().settings.softName, text});
}

int FrmFleet::run() {
    // Texts come first, then the ports (whose labels use the language), then the control states
    // with no run yet.
    retranslate();
    buildPortList();
    updateControls();
    radios_->setFocus();
    return exec();
}

void FrmFleet::retranslate() {
    const bool writing = mode_ == CloneWrite;
    setWindowTitle(writing ? qpick(lang(), "Write to Several Radios", "写入多台对讲机")
                           : qpick(lang(), "Read Several Radios", "读取多台对讲机"));
    radiosLabel_->setText(
        writing ? qpick(lang(), "&Radios: tick the ports of the radios to write (Space ticks)",
                        "对讲机(&R)：勾选要写入的对讲机所在端口（空格键勾选）")
                : qpick(lang(), "&Radios: tick the ports of the radios to read (Space ticks)",
                        "对讲机(&R)：勾选要读取的对讲机所在端口（空格键勾选）"));
    radios_->setHorizontalHeaderLabels(
        {qpick(lang(), "Port", "端口"), QStringLiteral("ESN"),
         qpick(lang(), "Own values", "本机参数"), qpick(lang(), "Progress", "进度"),
         qpick(lang(), "Stage", "阶段"), qpick(lang(), "Result", "结果")});
    findHint_->setText(qpick(lang(), "To add a cable: press Find, then plug it in",
                             "添加写频线：按“查找”，然后插上"));
    find_->setText(qpick(lang(), "&Find", "查找(&F)"));
    typed_->retranslate(lang());
    options_->setTitle(qpick(lang(), "Options", "选项"));
    verify_->setText(qpick(lang(), "&Verify After Writing", "写入后校验(&V)"));
    backup_->setText(qpick(lang(), "&Back Up First", "先备份(&B)"));
    allowMissing_->setText(
        qpick(lang(), "Write radios without a row &unchanged", "没有对应行的对讲机按原样写入(&U)"));
    perRadioLabel_->setText(qpick(lang(),
                                  "Each radio's own values (one row per ESN, columns are paths "
                                  "such as /dtmf/ani; an empty cell keeps the image's value):",
                                  "每台对讲机自己的参数（每个 ESN 一行，列为路径，如 "
                                  "/dtmf/ani；空白单元格保留图像中的值）："));
    load_->setText(qpick(lang(), "&Load...", "载入(&L)..."));
    addRow_->setText(qpick(lang(), "Add Ro&w", "添加行(&W)"));
    removeRow_->setText(qpick(lang(), "Re&move Row", "删除行(&M)"));
    pathLabel_->setText(qpick(lang(), "P&ath:", "路径(&A)："));
    addColumn_->setText(qpick(lang(), "Add C&olumn", "添加列(&O)"));
    removeColumn_->setText(qpick(lang(), "Remove Colum&n", "删除列(&N)"));
    folderLabel_->setText(qpick(lang(), "Save into f&older:", "保存到文件夹(&O)："));
    browse_->setText(qpick(lang(), "Bro&wse...", "浏览(&W)..."));
    start_->setText(qpick(lang(), "&Start", "开始(&S)"));
    cancel_->setText(qpick(lang(), "&Cancel", "取消(&C)"));
    retry_->setText(qpick(lang(), "Re&try", "重试(&T)"));
    report_->setText(qpick(lang(), "Save Re&port...", "保存报告(&P)..."));
    close_->setText(qpick(lang(), "Clos&e", "关闭(&E)"));
}

// rows_ and the table rows are cleared together, because rows_[i] describes table row i.
void FrmFleet::buildPortList() {
    rows_.clear();
    radios_->setRowCount(0);
    // The settings' port is listed even when the system does not list it (a device the system
    // does not know, or a cable unplugged since).
    for (const ProbedPort& port : probePorts(lister_(), {portToOpen(state().settings)}, lang())) {
        addPortRow(port, false);
    }
    if (rows_.empty()) {
        findStatus_->setText(
            qpick(lang(), "This computer has no serial port now.", "本机目前没有串口。"));
    }
    // The Port column fits its contents but is capped at 330 pixels. The other widths are fixed,
    // and Result stretches as the last section.
    radios_->resizeColumnToContents(ColumnPort);
    radios_->setColumnWidth(ColumnPort, std::min(radios_->columnWidth(ColumnPort), 330));
    radios_->setColumnWidth(ColumnEsn, 110);
    radios_->setColumnWidth(ColumnValues, 180);
    radios_->setColumnWidth(ColumnProgress, 90);
    radios_->setColumnWidth(ColumnStage, 150);
    // A current row lets Space tick at once.
    if (radios_->rowCount() > 0) {
        radios_->setCurrentCell(0, ColumnPort);
    }
}

void FrmFleet::addPortRow(const ProbedPort& port, bool tick) {
    // Signals are blocked so building the row fires no itemChanged while rows_ and the table are
    // out of step. The new row's runIndex of -1 marks it as part of no run.
    const QSignalBlocker quiet(radios_);
    const int row = radios_->rowCount();
    radios_->insertRow(row);
    rows_.push_back({port, -1});
    auto* name = new QTableWidgetItem(qs(portLabel(port.port, lang())));
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (port.usable) {
        // Only usable ports get a check box, and tick applies only to them.
        flags |= Qt::ItemIsUserCheckable;
    }
    name->setFlags(flags);
    name->setToolTip(name->text());
    name->setCheckState(tick && port.usable ? Qt::Checked : Qt::Unchecked);
    radios_->setItem(row, ColumnPort, name);
    for (int column : {ColumnEsn, ColumnValues, ColumnStage, ColumnResult}) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        radios_->setItem(row, column, item);
    }
    auto* bar = new QProgressBar;
    // The bar's object name carries the row index, which addPort renumbers when a row is removed.
    bar->setObjectName(QStringLiteral("prgRadio(%1)").arg(row));
    // A range of 0 to 1 at value 0 shows an empty bar until a run sets the block count.
    bar->setRange(0, 1);
    bar->setValue(0);
    // Only the radios of a run show a figure.
    bar->setTextVisible(false);
    bar->setFocusPolicy(Qt::NoFocus);
    radios_->setCellWidget(row, ColumnProgress, bar);
    if (!port.usable) {
        // Greyed, with the reason it cannot be used now.
        const QString reason = qs(port.reason);
        name->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        name->setToolTip(reason);
        QTableWidgetItem* result = radios_->item(row, ColumnResult);
        result->setText(reason);
        result->setToolTip(reason);
        result->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        bar->setEnabled(false);
    }
    // In a write, the Own values column fills from the typed table as soon as the row exists.
    showValues(row);
}

std::vector<std::string> FrmFleet::portNames() const {
    std::vector<std::string> names;
    for (const PortRow& row : rows_) {
        names.push_back(row.probed.port.name);
    }
    return names;
}

// This is a linear search by port name, returning -1 when the port is not listed.
int FrmFleet::rowOf(const std::string& port) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].probed.port.name == port) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool FrmFleet::ticked(int row) const {
    const QTableWidgetItem* item = radios_->item(row, ColumnPort);
    return item && item->checkState() == Qt::Checked;
}

void FrmFleet::setTicked(int row, bool on) {
    QTableWidgetItem* item = radios_->item(row, ColumnPort);
    // Ports without a check box (unusable ones, and every port during a run) are left unchanged.
    if (item && (item->flags() & Qt::ItemIsUserCheckable)) {
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

bool FrmFleet::running() const {
    return run_ && run_->running();
}

QProgressBar& FrmFleet::progressBar(int row) const {
    return *qobject_cast<QProgressBar*>(radios_->cellWidget(row, ColumnProgress));
}

bool FrmFleet::eventFilter(QObject* watched, QEvent* event) {
    // Space ticks the current row whichever of its cells is current.
    if (watched == radios_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            const int row = radios_->currentRow();
            // During a run the ticks stay fixed, but Space is still consumed so the table does not
            // act on it.
            if (row >= 0 && !running()) {
                setTicked(row, !ticked(row));
            }
            return true;
        }
    }
    return ModalEditor::eventFilter(watched, event);
}

void FrmFleet::startFind() {
    // Find stays disabled after endFind until updateControls sees the finder is no longer active.
    find_->setEnabled(false);
    findStatus_->setText(qs(PortFinder::plugInText(lang())));
    finder_->start(findWaitMs, findPollMs, lang());
}

void FrmFleet::endFind(const std::string& found, const std::string& message) {
    findStatus_->setText(qs(message));
    if (!found.empty()) {
        addPort(found);
    }
    updateControls();
}

void FrmFleet::addPort(const std::string& name) {
    // What the system (or a virtual radio) says of the port, where it lists it.
    std::vector<PortEntry> entry;
    // Only the first listed entry that names the port is kept. A port the lister does not know
    // gets an entry with just its name, so it can still be probed.
    for (const PortEntry& port : lister_()) {
        if (entry.empty() && namesPort(port, name)) {
            entry.push_back(port);
        }
    }
    if (entry.empty()) {
        entry.push_back({name, {}, {}, {}});
    }
    const ProbedPort probed = probePorts(entry, {}, lang()).front();
    int row = rowOf(probed.port.name);
    // A new port, or a listed port outside the current run, is probed again and added at the end,
    // ticked. A port in the run keeps its row, whose runIndex points into the run, and is only
    // ticked.
    if (row < 0 || rows_[static_cast<std::size_t>(row)].runIndex < 0) {
        // Probed afresh: a row without a run is listed again as the port is now.
        if (row >= 0) {
            rows_.erase(rows_.begin() + row);
            radios_->removeRow(row);
            // Rows below the removed one move up, so their progress bars are renamed to their new
            // indices; for example, removing row 1 of 4 renames the bars now at rows 1 and 2.
            for (int i = row; i < radios_->rowCount(); ++i) {
                progressBar(i).setObjectName(QStringLiteral("prgRadio(%1)").arg(i));
            }
        }
        addPortRow(probed, true);
        row = radios_->rowCount() - 1;
    } else {
        setTicked(row, true);
    }
    radios_->setCurrentCell(row, ColumnPort);
}

// The sheet mirrors the typed table: header texts (empty where there is no header item) and
// trimmed cell texts, with one vector per row as wide as the column count.
PerRadioSheet FrmFleet::typedSheet() const {
    PerRadioSheet sheet;
    // Whatever headers a new sheet starts with are replaced by the table's own.
    sheet.headers.clear();
    for (int c = 0; c < perRadio_->columnCount(); ++c) {
        const QTableWidgetItem* header = perRadio_->horizontalHeaderItem(c);
        sheet.headers.push_back(header ? header->text().toStdString() : std::string());
    }
    for (int row = 0; row < perRadio_->rowCount(); ++row) {
        std::vector<std::string>& cells = sheet.rows.emplace_back();
        for (int c = 0; c < perRadio_->columnCount(); ++c) {
            cells.push_back(cellText(*perRadio_, row, c).toStdString());
        }
    }
    return sheet;
}

void FrmFleet::showAllValues() {
    // The sheet is read once for all rows, instead of once per row as showValues(row) would.
    const PerRadioSheet sheet = typedSheet();
    for (int row = 0; row < radios_->rowCount(); ++row) {
        showValues(row, sheet);
    }
}

void FrmFleet::showValues(int row) {
    // A read has no own values, and in a write the sheet is read afresh for this one row.
    if (mode_ == CloneWrite) {
        showValues(row, typedSheet());
    }
}

void FrmFleet::showValues(int row, const PerRadioSheet& sheet) {
    if (mode_ != CloneWrite) {
        return;
    }
    QTableWidgetItem* item = radios_->item(row, ColumnValues);
    if (!item) {
        return;
    }
    const PortRow& port = rows_[static_cast<std::size_t>(row)];
    std::string esn;
    // For a radio in the run, the values it was given take over once there are any; until then,
    // the ESN it reported selects the sheet row.
    if (run_ && port.runIndex >= 0) {
        const RadioOutcome& outcome = run_->radio(static_cast<std::size_t>(port.runIndex)).outcome;
        // What the radio got, once it got it.
        if (!outcome.applied.empty()) {
            QStringList values;
            for (const auto& [path, text] : outcome.applied) {
                values << qs(path + "=" + text);
            }
            item->setText(values.join(QStringLiteral("  ")));
            item->setToolTip(item->text());
            return;
        }
        esn = outcome.esn;
    }
    // The row of the table typed here: by ESN once the radio said it, or by port.
    const QString text = qs(sheet.valuesText(sheet.byPort() ? port.probed.port.name : esn, lang()));
    item->setText(text);
    item->setToolTip(text);
}

void FrmFleet::showRadio(int row) {
    const PortRow& port = rows_[static_cast<std::size_t>(row)];
    // Rows outside the current run are left as they are.
    if (!run_ || port.runIndex < 0) {
        return;
    }
    const FleetRadio& radio = run_->radio(static_cast<std::size_t>(port.runIndex));
    radios_->item(row, ColumnEsn)->setText(qs(radio.outcome.esn));
    std::string stage = stageText(radio.stage, lang());
    // An English stage starts its cell with a capital letter; Chinese has no letter case.
    if (pick(lang(), true, false) && !stage.empty()) {
        stage[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(stage[0])));
    }
    // A radio at Done with a nonzero block count shows its blocks as a fraction; for example,
    // block 120 of 120 shows "120/120" instead of a percentage.
    const bool written = radio.stage == FleetStage::Done && radio.blocks > 0;
    if (written) {
        // Once a write has ended, what the radio now holds, with the blocks it took.
        stage = heldText(radio.outcome, run_->job().verify, lang());
    }
    radios_->item(row, ColumnStage)->setText(qs(stage));
    radios_->item(row, ColumnStage)->setToolTip(qs(stage));
    QProgressBar& bar = progressBar(row);
    bar.setTextVisible(true);
    if (written) {
        bar.setRange(0, radio.blocks);
        bar.setValue(radio.block);
        bar.setFormat(qs(std::to_string(radio.block) + "/" + std::to_string(radio.blocks)));
    } else if (radio.stage == FleetStage::Done) {
        bar.setFormat(QStringLiteral("%p%"));
        bar.setRange(0, 1);
        bar.setValue(radio.outcome.result == RadioResult::Ok ? 1 : 0);
    } else {
        bar.setFormat(QStringLiteral("%p%"));
        // While running, a block count of 0 still gives a range of 1, and the value is clamped to
        // it. For example, block 30 of 120 shows 25%, and any block of 0 blocks shows a full bar.
        bar.setRange(0, std::max(radio.blocks, 1));
        bar.setValue(std::min(radio.block, std::max(radio.blocks, 1)));
    }
    QTableWidgetItem* result = radios_->item(row, ColumnResult);
    if (radio.stage == FleetStage::Done) {
        // The result text names a saved file by its file name only, then adds any message, each
        // joined with the language's colon.
        std::string text = resultText(radio.outcome.result, lang());
        if (!radio.outcome.file.empty()) {
            text += std::string(pick(lang(), ": ", "：")) +
                    QFileInfo(qs(radio.outcome.file)).fileName().toStdString();
        }
        if (!radio.outcome.message.empty()) {
            text += std::string(pick(lang(), ": ", "：")) + radio.outcome.message;
        }
        result->setText(qs(text));
        result->setToolTip(qs(text));
        result->setForeground(radio.outcome.result == RadioResult::Ok
                                  ? palette().color(QPalette::Text)
                                  : QColor(Qt::darkRed));
    } else {
        result->setText({});
        result->setToolTip({});
        result->setForeground(palette().color(QPalette::Text));
    }
    showValues(row);
}

void FrmFleet::radioChanged(std::size_t index) {
    // Every row mapped to this run index is refreshed, then the buttons and the detail line are
    // updated.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].runIndex == static_cast<int>(index)) {
            showRadio(static_cast<int>(row));
        }
    }
    updateControls();
    showDetail();
}

void FrmFleet::showDetail() {
    const int row = radios_->currentRow();
    QString text;
    if (row >= 0 && row < static_cast<int>(rows_.size())) {
        // The detail line is the current row's result prefixed by its port name; an empty result
        // leaves the line empty.
        const QString result = radios_->item(row, ColumnResult)->text();
        if (!result.isEmpty()) {
            text = qs(rows_[static_cast<std::size_t>(row)].probed.port.name) + ": " + result;
        }
    }
    detail_->setText(text);
}

void FrmFleet::runFinished() {
    // unkept_ holds the run indices not yet saved to the history: all of them after a start, and
    // just the retried one after a retry. Each end therefore saves only what that start or retry
    // did.
    const FleetReport report = run_->report();
    // The history keeps what this start or retry did: a radio retried is kept again, alone.
    FleetReport kept = report;
    kept.radios.clear();
    for (std::size_t i = 0; i < report.radios.size(); ++i) {
        if (unkept_.count(i)) {
            kept.radios.push_back(report.radios[i]);
        }
    }
    unkept_.clear();
    std::string historyNote;
    // The history is saved only when a report folder is set, and a failure is added to the status
    // line instead of shown in a message box.
    if (!kept.radios.empty() && !defaultReportFolder().empty()) {
        if (Status saved = saveReportToHistory(kept); !saved) {
            historyNote = "\n" + saved.error();
        }
    }
    // The counts cover every radio of the run, including results from before a retry; for example,
    // 5 radios with 3 Ok read "5 radio(s): 3 OK, 2 not."
    int ok = 0;
    for (const RadioOutcome& radio : report.radios) {
        ok += radio.result == RadioResult::Ok ? 1 : 0;
    }
    const int all = static_cast<int>(report.radios.size());
    const int failed = all - ok;
    status_->setText(
        qpick(lang(), "%1 radio(s): %2 OK, %3 not.", "共 %1 台：成功 %2 台，未成功 %3 台。")
            .arg(all)
            .arg(ok)
            .arg(failed));
    // retried_ is the run index of the last retry, or -1. It is reset after use, so a later end
    // does not mention it again.
    if (retried_ >= 0 && static_cast<std::size_t>(retried_) < report.radios.size()) {
        // A retry that fails at once leaves the row as it was: the line says that it ran.
        const RadioOutcome& radio = report.radios[static_cast<std::size_t>(retried_)];
        status_->setText(status_->text() + " " +
                         qpick(lang(), "Retried %2 at %1: %3.", "已于 %1 重试 %2：%3。")
                             .arg(QTime::currentTime().toString("HH:mm:ss"), qs(radio.port),
                                  qs(resultText(radio.result, lang()))));
    }
    retried_ = -1;
    status_->setText(status_->text() + qs(historyNote));
    updateControls();
}

void FrmFleet::updateControls() {
    // Start is enabled when idle and Cancel while running; Find also waits for the finder, and the
    // report needs a run that is not running.
    const bool busy = running();
    start_->setEnabled(!busy);
    cancel_->setEnabled(busy);
    find_->setEnabled(!busy && !finder_->active());
    typed_->setEnabled(!busy);
    options_->setEnabled(!busy);
    report_->setEnabled(run_ && !busy);
    bool retryable = false;
    const int row = radios_->currentRow();
    if (run_ && row >= 0 && row < static_cast<int>(rows_.size())) {
        const int index = rows_[static_cast<std::size_t>(row)].runIndex;
        if (index >= 0) {
            const FleetRadio& radio = run_->radio(static_cast<std::size_t>(index));
            // Retry is enabled only when the current row's radio has finished with a result other
            // than Ok.
            retryable = radio.stage == FleetStage::Done && radio.outcome.result != RadioResult::Ok;
        }
    }
    retry_->setEnabled(retryable);
    // The ticks say what runs; they stay as they are while it does.
    const QSignalBlocker quiet(radios_);
    // Check boxes are taken away during a run and restored after it, for usable ports only, with
    // signals blocked so these flag changes fire no itemChanged.
    for (int r = 0; r < radios_->rowCount(); ++r) {
        QTableWidgetItem* item = radios_->item(r, ColumnPort);
        if (rows_[static_cast<std::size_t>(r)].probed.usable) {
            item->setFlags(busy ? item->flags() & ~Qt::ItemIsUserCheckable
                                : item->flags() | Qt::ItemIsUserCheckable);
        }
    }
}

Status FrmFleet::perRadioTable(std::optional<PerRadioTable>& table) {
    const PerRadioSheet sheet = typedSheet();
    // Rows left empty are dropped, so the table's rows are the rows as shown.
    for (int row = perRadio_->rowCount() - 1; row >= 0; --row) {
        if (sheet.rowEmpty(static_cast<std::size_t>(row))) {
            perRadio_->removeRow(row);
        }
    }
    return readPerRadioSheet(sheet, table, lang());
}

void FrmFleet::showSheet(const PerRadioSheet& sheet) {
    {
        // Signals are blocked while the table is rebuilt, so itemChanged does not refresh the
        // values once per cell; showAllValues runs once afterwards.
        const QSignalBlocker quiet(perRadio_);
        perRadio_->clear();
        perRadio_->setColumnCount(static_cast<int>(sheet.headers.size()));
        perRadio_->setRowCount(static_cast<int>(sheet.rows.size()));
        QStringList headers;
        for (const std::string& header : sheet.headers) {
            headers << qs(header);
        }
        perRadio_->setHorizontalHeaderLabels(headers);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                perRadio_->setItem(static_cast<int>(r), static_cast<int>(c),
                                   new QTableWidgetItem(qs(sheet.rows[r][c])));
            }
        }
        perRadio_->resizeColumnsToContents();
    }
    showAllValues();
}

void FrmFleet::loadPerRadio() {
    const std::optional<QString> chosen =
        dialogs_.openFileName(this, {}, csvFileFilter(lang(), true),
                              {qpick(lang(), "Load Each Radio's Values", "载入每台对讲机的参数")});
    if (!chosen) {
        return;
    }
    std::string csv;
    bool missing = false;
    // The file is read with a cap of MaxPerRadioFileSize, 1 MiB. A read or parse error shows in
    // the status line and in a critical message, and the table keeps what it had.
    Status status = readRegularFile(chosen->toStdString(), MaxPerRadioFileSize, csv, missing);
    PerRadioTable table;
    if (status) {
        status = readPerRadioTable(csv, table, lang());
    }
    if (!status) {
        const std::string text = chosen->toStdString() + ": " + status.error();
        status_->setText(qs(text));
        say(PromptIcon::Critical, text);
        return;
    }
    showSheet(PerRadioSheet::of(table));
    status_->setText(qpick(lang(), "Loaded ", "已载入 ") + *chosen);
}

void FrmFleet::addPerRadioRow() {
    const int row = perRadio_->rowCount();
    perRadio_->insertRow(row);
    perRadio_->setCurrentCell(row, 0);
    perRadio_->setFocus();
}

void FrmFleet::removePerRadioRow() {
    if (const int row = perRadio_->currentRow(); row >= 0) {
        perRadio_->removeRow(row);
        showAllValues();
    }
}

void FrmFleet::addPerRadioColumn() {
    const QString path = path_->currentText().trimmed();
    if (path.isEmpty()) {
        return;
    }
    // An existing column for the same path is made current instead of being added twice.
    if (const int c = typedSheet().columnOf(path.toStdString()); c >= 0) {
        perRadio_->setCurrentCell(std::max(perRadio_->currentRow(), 0), c);
        return;
    }
    const int column = perRadio_->columnCount();
    perRadio_->insertColumn(column);
    perRadio_->setHorizontalHeaderItem(column, new QTableWidgetItem(path));
    // A new column gets a row if the table had none, so a value can be typed at once.
    if (perRadio_->rowCount() == 0) {
        perRadio_->insertRow(0);
    }
    perRadio_->setCurrentCell(std::max(perRadio_->currentRow(), 0), column);
}

void FrmFleet::removePerRadioColumn() {
    // The key column stays.
    if (const int column = perRadio_->currentColumn(); column > 0) {
        perRadio_->removeColumn(column);
        showAllValues();
    }
}

void FrmFleet::chooseFolder() {
    const std::optional<QString> chosen = dialogs_.folderName(
        this, folder_->text(), {qpick(lang(), "Save into Folder", "保存到文件夹")});
    if (chosen) {
        // The folder is shown with the platform's native separators.
        folder_->setText(QDir::toNativeSeparators(*chosen));
    }
}

void FrmFleet::start() {
    // The checks run in order: some port ticked, the ports accepted by FleetRun::checkPorts, then
    // in a write the typed table against the image, or in a read the folder. Any failure returns
    // before a run is made.
    if (running()) {
        return;
    }
    std::vector<std::string> ports;
    std::vector<int> portRows;
    for (int row = 0; row < radios_->rowCount(); ++row) {
        if (ticked(row)) {
            ports.push_back(rows_[static_cast<std::size_t>(row)].probed.port.name);
            portRows.push_back(row);
        }
    }
    if (ports.empty()) {
        say(PromptIcon::Information, std::string(pick(lang(), "Tick the ports of the radios first.",
                                                      "请先勾选对讲机所在的端口。")));
        return;
    }
    if (Status s = FleetRun::checkPorts(ports); !s) {
        say(PromptIcon::Critical, s.error());
        return;
    }
    FleetJob job;
    job.mode = mode_;
    if (mode_ == CloneWrite) {
        // prepare_, when set, supplies the image to write; otherwise the state's image is used.
        job.image = prepare_ ? prepare_() : state().image();
        job.file = state().currentFileName;
        job.verify = verify_->isChecked();
        job.backupFirst = backup_->isChecked();
        job.allowMissing = allowMissing_->isChecked();
        std::optional<PerRadioTable> table;
        Status checked = perRadioTable(table);
        // The table's values are checked against the image only when the sheet read well and
        // produced a table.
        if (checked && table) {
            checked = checkPerRadioTable(*table, job.image, lang());
        }
        // A refused value stops everything before a byte is sent.
        if (!checked) {
            status_->setText(qs(checked.error()));
            say(PromptIcon::Critical, checked.error());
            return;
        }
        job.perRadio = std::move(table);
    } else {
        const QString folder = folder_->text().trimmed();
        if (folder.isEmpty()) {
            say(PromptIcon::Information,
                std::string(pick(lang(), "Choose a folder to save into.", "请选择保存的文件夹。")));
            folder_->setFocus();
            return;
        }
        // mkpath also makes missing parent folders and succeeds when the folder already exists.
        if (!QDir().mkpath(folder)) {
            say(PromptIcon::Critical,
                std::string(pick(lang(), "The folder cannot be made: ", "无法创建文件夹：")) +
                    folder.toStdString());
            return;
        }
        job.folder = QDir::cleanPath(folder).toStdString();
        job.file = job.folder;
    }

    // A new run: the rows not in it lose what an earlier one showed of them.
    if (run_) {
        run_->changed = nullptr;
        run_->finished = nullptr;
    }
    run_ = std::make_unique<FleetRun>(state(), std::move(job), ports);
    // Every row loses its run index, and usable rows lose the texts and bar of an earlier run.
    // Ticked rows then get their position in ports; for example, ticked rows 0, 2 and 5 get
    // indices 0, 1 and 2.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        rows_[row].runIndex = -1;
        if (rows_[row].probed.usable) {
            for (int column : {ColumnEsn, ColumnStage, ColumnResult}) {
                radios_->item(static_cast<int>(row), column)->setText({});
            }
            progressBar(static_cast<int>(row)).setRange(0, 1);
            progressBar(static_cast<int>(row)).setValue(0);
            progressBar(static_cast<int>(row)).setTextVisible(false);
        }
    }
    for (std::size_t i = 0; i < portRows.size(); ++i) {
        rows_[static_cast<std::size_t>(portRows[i])].runIndex = static_cast<int>(i);
    }
    unkept_.clear();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        unkept_.insert(i);
    }
    // The callbacks are set before start so no change is missed, and each ticked row is shown once
    // after start.
    run_->changed = [this](std::size_t index) { radioChanged(index); };
    run_->finished = [this] { runFinished(); };
    status_->setText(mode_ == CloneWrite ? qpick(lang(), "Writing...", "正在写入...")
                                         : qpick(lang(), "Reading...", "正在读取..."));
    run_->start();
    for (int row : portRows) {
        showRadio(row);
    }
    updateControls();
}

void FrmFleet::cancelAll() {
    if (running()) {
        run_->cancel();
    }
    updateControls();
}

void FrmFleet::retry() {
    const int row = radios_->currentRow();
    // Retry works on the current row's radio and only while the button is enabled, which means a
    // finished radio that was not Ok.
    if (!run_ || row < 0 || row >= static_cast<int>(rows_.size()) || !retry_->isEnabled()) {
        return;
    }
    const int index = rows_[static_cast<std::size_t>(row)].runIndex;
    if (index < 0) {
        return;
    }
    status_->setText(mode_ == CloneWrite ? qpick(lang(), "Writing...", "正在写入...")
                                         : qpick(lang(), "Reading...", "正在读取..."));
    // The index joins unkept_ so its new result is saved to the history when the run finishes.
    unkept_.insert(static_cast<std::size_t>(index));
    retried_ = index;
    run_->retry(static_cast<std::size_t>(index));
    showRadio(row);
    updateControls();
}

void FrmFleet::saveReport() {
    // A report is saved only for a run that is not running, as the run's report in JSON.
    if (!run_ || running()) {
        return;
    }
    const std::optional<QString> chosen =
        dialogs_.saveFileName(this, QStringLiteral("fleet-report.json"), jsonFileFilter(lang()),
                              {qpick(lang(), "Save Report", "保存报告"), QStringLiteral("json")});
    if (!chosen) {
        return;
    }
    if (Status saved = saveFile(chosen->toStdString(), reportJson(run_->report())); !saved) {
        say(PromptIcon::Critical, saved.error());
        return;
    }
    status_->setText(qpick(lang(), "Report saved as ", "报告已保存为 ") + *chosen);
}

void FrmFleet::reject() {
    // While running, closing asks first, with No as the default. A Yes cancels every radio before
    // the window closes.
    if (running()) {
        const PromptAnswer answer = prompter().ask(
            {PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No,
             state().settings.softName,
             std::string(mode_ == CloneWrite
                             ? pick(lang(),
                                    "Radios are still being written. Stop them all and close?",
                                    "对讲机仍在写入中。全部停止并关闭吗？")
                             : pick(lang(), "Radios are still being read. Stop them all and close?",
                                    "对讲机仍在读取中。全部停止并关闭吗？"))});
        if (answer != PromptAnswer::Yes) {
            return;
        }
        run_->cancel();
    }
    ModalEditor::reject();
}

} // namespace radio::gui
