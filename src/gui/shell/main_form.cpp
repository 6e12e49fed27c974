// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/main_form.h"

#include "channels/channel_rows.h"
#include "channels/default_image.h"
#include "core/utf8.h"
#include "fleet/radio_history.h"
#include "gui/channels/channel_row_commands.h"
#include "gui/channels/frm_channel.h"
#include "gui/editor/accessible_names.h"
#include "gui/editor/dialogs.h"
#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/grid/grid.h"
#include "gui/link/frm_check.h"
#include "gui/link/frm_fleet.h"
#include "gui/qt_text.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/command_table.h"
#include "gui/shell/file_commands.h"
#include "gui/shell/frm_about.h"
#include "gui/shell/frm_tree_view.h"
#include "gui/shell/interchange_commands.h"
#include "gui/shell/manual.h"
#include "gui/shell/radio_commands.h"
#include "gui/tools/frm_history.h"
#include "qtlink/clone_link.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <iostream>

namespace radio::gui {
namespace {

// The tree pane: closing it by its own close button clears the view flag that shows it.
class TreeDock : public QDockWidget {
public:
    using QDockWidget::QDockWidget;
    // Set by MainForm to clear the tree-pane view bit and the check mark on the tree view tool.
    std::function<void()> onClose;

protected:
    // The base class decides first; the callback runs only when the close was accepted, so a
    // refused close leaves the flag set.
    void closeEvent(QCloseEvent* event) override {
        QDockWidget::closeEvent(event);
        if (event->isAccepted() && onClose) {
            onClose();
        }
    }
};

} // namespace

// Construction order matters. The channel window exists before the command helpers, because
// ChannelRowCommands takes its grid directly and the helpers' callbacks reach into it. The default
// image is loaded before the first refresh. startHistory comes last, after refreshAll, so the
// starting image is the base of the undo history.
MainForm::MainForm(AppState& state, Prompter& prompter, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), state_(state), prompter_(prompter), dialogs_(dialogs) {
    setObjectName("MainForm");
    makeAccessible(*this);
    setCaption(qs(state_.settings.softName));
    setWindowIcon(QIcon(":/icons/radioprog.svg"));
    setContextMenuPolicy(Qt::NoContextMenu);

    bar_ = new CommandBar(*this);
    connect(bar_, &CommandBar::toolClick, this, &MainForm::toolClick);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MDIClient");
    setCentralWidget(mdi_);

    auto* dock = new TreeDock(this);
    dock->setObjectName("BandTree");
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dock->onClose = [this] {
        // Clears only bit 0 of flagView2, the tree pane; the toolbar and status bar bits stay as
        // they are.
        flagView2 &= static_cast<std::uint8_t>(~1u);
        bar_->setChecked("miTreeView", false);
    };
    bandTree_ = dock;
    tree_ = new FrmTreeView(bandTree_);
    bandTree_->setWidget(tree_);
    addDockWidget(Qt::LeftDockWidgetArea, bandTree_);
    resizeDocks({bandTree_}, {180}, Qt::Horizontal);
    connect(tree_, &FrmTreeView::sectionClicked, this, [this](const QString& node) {
        // Commits a pending grid edit before another editor reads the image.
        saveData();
        if (const QString command = FrmTreeView::commandOf(node); !command.isEmpty()) {
            openEditor(command);
        }
    });

    registerEditors(editors_);

    // Load: the clone engine, the default image in a dual-band configuration, the channel
    // editor, everything refreshed.
    // The engine takes its poll interval and reply budget from the settings.
    frm1_ = std::make_unique<QtCloneLink>(state_, prompter_);
    state_.band.setCode(2);
    // A failed load of the default image is reported, but the window is still built.
    if (const Status loaded = loadDefaultImage(state_); !loaded) {
        say(PromptIcon::Critical, loaded.error());
    }
    channel_ = new FrmChannel(state_, prompter_);
    channelWindow_ =
        mdi_->addSubWindow(channel_, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    channelWindow_->setObjectName("frmChannelWindow");
    // With CustomizeWindowHint and only a title hint, and no system menu, the channel sub-window
    // has no buttons or menu to close it from.
    channelWindow_->setSystemMenu(nullptr);
    channelWindow_->showMaximized();
    connect(channel_, &FrmChannel::dataRefreshRequested, this, &MainForm::refreshData);
    connect(channel_, &FrmChannel::memoryMapRequested, this,
            [this] { openEditor(QStringLiteral("frmMemoryMap")); });

    files_ = std::make_unique<FileCommands>(
        state_, prompter_, dialogs_,
        FileCommands::Window{this, [this] { refreshData(); },
                             [this] { setCaption(modifyCaption()); },
                             [this]() -> Grid& { return channel_->grid(); }});
    radio_ = std::make_unique<RadioCommands>(
        state_, prompter_, dialogs_, frm1_->engine(),
        RadioCommands::Window{
            this, [this] { refreshData(); }, [this] { channel_->setCurrentCH(); },
            [this](const std::string& text) { statusBar()->showMessage(qs(text)); }});
    interchange_ = std::make_unique<InterchangeCommands>(
        state_, prompter_, dialogs_,
        InterchangeCommands::Window{
            this,
            [this](const StepLabel& label, const ImageChange& change) { edit(label, change); },
            [this] {
                // Grid rows above FirstChannelRow are not channels and give -1. Row
                // FirstChannelRow + 5 gives channel 5.
                const int row = channel_->grid().row();
                return row >= FirstChannelRow ? row - FirstChannelRow : -1;
            }});
    rows_ = std::make_unique<ChannelRowCommands>(
        state_, prompter_, channel_->grid(),
        [this](const StepLabel& label, const ImageChange& change) { edit(label, change); });
    buildCommands();
    setUpRowCommands();
    // Keeps the Undo and Redo captions and their enabled state in step with the history. The
    // destructor clears this callback, because it captures this window.
    state_.historyChanged = [this] { updateUndoCommands(); };
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z; any shortcut from the tool table is replaced.
    if (QAction* redo = bar_->tool("miRedo")) {
        redo->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    }
    // Unlike miRedo above, miGoToChannel is not checked for null, so the tool table must hold it.
    bar_->tool("miGoToChannel")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // F6 takes the keyboard from one pane to the other: the grid keeps Tab and the cursor
    // keys to itself.
    auto* nextPane = new QAction(this);
    nextPane->setObjectName("acNextPane");
    // Both F6 and Shift+F6 switch to the other pane, since there are only two.
    nextPane->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    connect(nextPane, &QAction::triggered, this, &MainForm::focusNextPane);
    addAction(nextPane);

    // Bit 0 of flagView marks the channel window as shown; saveData and refreshDisplay test it.
    // All bits of flagView2 are set, so the tree, toolbar and status bar all start visible.
    flagView = 1;
    flagView2 = 255;
    refreshAll();
    state_.startHistory();
    resize(1024, 720);
    // The channels are what the window is for: the keys go to the grid from the start.
    channel_->grid().setFocus();
}

MainForm::~MainForm() {
    // The state outlives the window.
    state_.historyChanged = nullptr;
}

CloneEngine& MainForm::cloneEngine() {
    return frm1_->engine();
}

// With withTitle false, the prompt has an empty title.
void MainForm::say(PromptIcon icon, const std::string& text, bool withTitle) {
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok,
                   withTitle ? state_.settings.softName : std::string(), text});
}

// The language comes first, then the image is brought in line with the display, then the data is
// shown.
void MainForm::refreshAll() {
    refreshDisplay();
    makeImageAsShown(state_);
    refreshData();
}

// Sets the tones' language before anything that may show them. It then retranslates the bars, sets
// the check marks from the state, names the controls and reapplies the view flags. The channel
// window is refreshed only while it is shown.
void MainForm::refreshDisplay() {
    const int lang = state_.lang();
    state_.tones.setLanguage(lang);
    translations_.apply(lang);
    bar_->retranslate(lang);
    bar_->setChecked("miEnglish", pick(lang, true, false));
    bar_->setChecked("miChinese", pick(lang, false, true));
    bar_->setChecked("miVerify", state_.settings.verifyAfterWrite);
    bandTree_->setWindowTitle(qpick(lang, "TreeView", "树形视图"));
    channelWindow_->setWindowTitle(qpick(lang, "Channel Information", "信道信息"));
    nameControlsOf(*this);
    applyViewFlags();
    tree_->refreshDisplay(state_.settings.softName, lang);
    if (flagView & 1) {
        channel_->refreshDisplay();
    }
    updateUndoCommands();
}

void MainForm::refreshData() {
    channel_->refreshData();
    setCaption(modifyCaption());
}

// The change and the grid refresh both run inside state_.edit as one step. The caption is
// recomputed afterwards because a change can alter the band text it shows.
void MainForm::edit(const StepLabel& label, const ImageChange& change) {
    state_.edit(label, [&](RadioImage& image) {
        change(image);
        channel_->refreshData();
    });
    setCaption(modifyCaption());
}

// A pending grid edit is committed first, so it becomes its own step before the undo. The display
// is refreshed only when a step was actually undone.
void MainForm::undo() {
    saveData();
    if (state_.undo()) {
        makeImageAsShown(state_);
        refreshData();
    }
}

// Mirrors undo: commit first, then refresh only when a step was redone.
void MainForm::redo() {
    saveData();
    if (state_.redo()) {
        makeImageAsShown(state_);
        refreshData();
    }
}

// Appends the step's label to the plain word: a step labelled "Paste" makes "Undo Paste" in
// English, and in Chinese the label follows with no space. With no step, the plain word stays and
// the action is disabled. Tools missing from the bar are skipped.
void MainForm::updateUndoCommands() {
    const int lang = state_.lang();
    const auto show = [&](const char* key, const StepLabel* step, const char* english,
                          const char* chinese) {
        QAction* action = bar_->tool(key);
        if (!action) {
            return;
        }
        std::string text(pick(lang, english, chinese));
        if (step) {
            text += pick(lang, " ", "") + step->in(lang);
        }
        action->setText(qs(text));
        action->setEnabled(step != nullptr);
    };
    show("miUndo", state_.history.undoLabel(), "Undo", "撤销");
    show("miRedo", state_.history.redoLabel(), "Redo", "重做");
}

// Gives the step label in both languages, without access keys, from the tool's captions. A key not
// in the tool table, such as "frmMemoryMap" from the channel window, gets "Memory Map".
StepLabel MainForm::stepLabelOf(const QString& key) const {
    if (const ToolDef* tool = findTool(key.toStdString())) {
        return {plainCaption(toolCaption(*tool, 0)), plainCaption(toolCaption(*tool, 1))};
    }
    return {"Memory Map", "内存映射"};
}

// caption_ keeps the title this window chose, so changeEvent can put it back.
void MainForm::setCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption);
}

// Any other title set from outside is replaced by caption_ straight away. An example is the one
// the MDI area composes for a maximized sub-window.
void MainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != caption_) {
        setWindowTitle(caption_);
    }
}

// Only while the channel window is shown does the grid give up the focus, which commits an edit in
// progress.
void MainForm::saveData() {
    if (flagView & 1) {
        channel_->transferFocus();
    }
}

QString MainForm::modifyCaption() const {
    const QString file = state_.currentFileName == UntitledFileName
                             ? QString::fromUtf8(UntitledFileName)
                             : fileNamePart(state_.currentFileName);
    return qs(state_.settings.softName) + "[" + channel_->bandText() + " MHz" + "]" + " [" +
           qs(state_.text(1106)) + ": " + file + "]";
}

// Bit 1 is the tree pane, bit 2 the toolbar, bit 4 the status bar. The check marks and the
// visibility are set from the same bits, so they never disagree.
void MainForm::applyViewFlags() {
    bar_->setChecked("miTreeView", flagView2 & 1);
    bar_->setChecked("miToolBar", flagView2 & 2);
    bar_->setChecked("miStatusBar", flagView2 & 4);
    bandTree_->setVisible(flagView2 & 1);
    bar_->toolBar()->setVisible(flagView2 & 2);
    statusBar()->setVisible(flagView2 & 4);
}

// commands_ maps tool keys to actions. toolClick sends any key missing here to the editor
// registry.
void MainForm::buildCommands() {
    // Commands that commit a pending grid edit first, as every command that reads the grid.
    const auto committed = [this](std::function<void()> run) {
        return [this, run = std::move(run)] {
            saveData();
            run();
        };
    };
    // Each view toggle flips one bit and reapplies all view flags.
    const auto toggle = [this](std::uint8_t bit) {
        return [this, bit] {
            flagView2 ^= bit;
            applyViewFlags();
        };
    };
    commands_ = {
        {"miNew", [this] { files_->newImage(); }},
        {"miOpen", [this] { files_->open(); }},
        {"miSave", committed([this] { files_->save(); })},
        {"miPrint", committed([this] { files_->print(); })},
        {"miImportChannels", committed([this] { interchange_->importChannels(); })},
        {"miExportChannels", committed([this] { interchange_->exportChannels(); })},
        {"miCompare", committed([this] { interchange_->compareWith(); })},
        {"miHistory", committed([this] { showHistory(); })},
        {"miPrintPreview", committed([this] { files_->printPreview(); })},
        {"miExit", [this] { close(); }},
        {"miUndo", [this] { undo(); }},
        {"miRedo", [this] { redo(); }},
        {"miCopy", committed([this] { rows_->copy(); })},
        {"miCut", committed([this] { rows_->cut(); })},
        {"miPaste", committed([this] { rows_->paste(); })},
        {"miDelete", committed([this] { rows_->remove(); })},
        {"miInsertChannel", committed([this] { rows_->insert(); })},
        {"miMoveUp", committed([this] { rows_->move(-1); })},
        {"miMoveDown", committed([this] { rows_->move(1); })},
        {"miSortRx", committed([this] { rows_->sort(SortKey::RxFrequency); })},
        {"miSortName", committed([this] { rows_->sort(SortKey::Name); })},
        {"miSortNumber", committed([this] { rows_->sort(SortKey::ChannelNumber); })},
        {"miGoToChannel", committed([this] { goToChannel(); })},
        {"miChannel", [this] { showChannelEditor(); }},
        {"miRead", [this] { radio_->read(); }},
        {"miWrite", committed([this] { radio_->write(); })},
        {"miWriteFleet", committed([this] { openFleet(CloneWrite); })},
        {"miReadFleet", [this] { openFleet(CloneRead); }},
        {"miCheckConnection",
         [this] {
             // The check window is local: run returns only when the check is over, and the window
             // is destroyed right after.
             FrmCheck window(state_, prompter_, dialogs_, this);
             window.run();
         }},
        {"miVerify",
         [this] {
             // Only the in-memory setting flips here; closeEvent stores it with the other
             // settings.
             state_.settings.verifyAfterWrite = !state_.settings.verifyAfterWrite;
             bar_->setChecked("miVerify", state_.settings.verifyAfterWrite);
         }},
        {"miTreeView", toggle(1)},
        {"miToolBar", toggle(2)},
        {"miStatusBar", toggle(4)},
        {"miCascade", [this] { mdi_->cascadeSubWindows(); }},
        {"miTileH", [this] { mdi_->tileSubWindows(); }},
        {"miTileV", [this] { mdi_->tileSubWindows(); }},
        {"miCloseAll", committed([this] { flagView &= static_cast<std::uint8_t>(~1u); })},
        {"miManual", [this] { openManual(); }},
        {"miAbout",
         [this] {
             FrmAbout about(state_, this);
             about.exec();
         }},
        {"miChinese", [this] { switchLanguage(1); }},
        {"miEnglish", [this] { switchLanguage(0); }},
    };
}

void MainForm::setUpRowCommands() {
    // In menu order; "-" separates groups in the context menu.
    static const char* const keys[] = {"miCopy",  "miCut",           "miPaste",    "miDelete",
                                       Separator, "miInsertChannel", "miMoveUp",   "miMoveDown",
                                       Separator, "miSortRx",        "miSortName", "miSortNumber"};
    // The context menu starts with Undo, Redo and a separator; nullptr stands for a separator
    // throughout this list.
    std::vector<QAction*> menuItems{bar_->tool("miUndo"), bar_->tool("miRedo"), nullptr};
    for (const char* key : keys) {
        // Compares the text, not the pointer, so any "-" marks a separator.
        QAction* action = key == std::string_view(Separator) ? nullptr : bar_->tool(key);
        if (action) {
            // Only while the channel window has the focus: Delete in the tree pane is not
            // about channels.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // Added to the channel window so that the widget-with-children context takes effect
            // there.
            channel_->addAction(action);
        }
        menuItems.push_back(action);
    }
    // These tools are set up without a null check, so all three must exist in the tool table.
    bar_->tool("miInsertChannel")->setShortcut(QKeySequence(Qt::Key_Insert));
    bar_->tool("miMoveUp")->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    bar_->tool("miMoveDown")->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));

    // menuItems is captured by value, so the menu can still be built after this function returns.
    const auto showMenu = [this, menuItems](QPoint global) {
        // Alt with the right button is the memory map's gesture, not a menu.
        if (QApplication::keyboardModifiers() & Qt::AltModifier) {
            return;
        }
        // Commits a pending edit before a row command runs from the menu.
        saveData();
        QMenu menu(this);
        menu.setObjectName("ChannelRowMenu");
        for (QAction* action : menuItems) {
            if (action) {
                menu.addAction(action);
            } else {
                menu.addSeparator();
            }
        }
        // exec blocks until an item is chosen or the menu is dismissed.
        menu.exec(global);
    };
    // Over the cells and over the row labels, where rows are selected.
    Grid& grid = channel_->grid();
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &QWidget::customContextMenuRequested, this,
            [&grid, showMenu](QPoint at) { showMenu(grid.viewport()->mapToGlobal(at)); });
    // The row labels have their own widget and policy, so they need their own connection to open
    // the same menu.
    QHeaderView* labels = grid.verticalHeader();
    labels->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(labels, &QWidget::customContextMenuRequested, this,
            [labels, showMenu](QPoint at) { showMenu(labels->viewport()->mapToGlobal(at)); });
}

bool MainForm::openFile(const std::string& path) {
    return files_->openFile(path);
}

void MainForm::toolClick(const QString& key) {
    // A command's windows (a file dialog, a question, an editor) take the keyboard focus with
    // them when they close; it comes back where it was, or to the grid.
    const QPointer<QWidget> had = focusWidget();
    if (const auto command = commands_.find(key.toStdString()); command != commands_.end()) {
        command->second();
    } else if (editors_.has(key)) {
        // Every editor the registry holds opens from its command key, with no list to keep.
        openEditor(key);
    }
    restoreFocus(had);
}

// Does nothing while a modal window is open or some control of this window already has the focus.
// Otherwise the focus falls back to the grid when the old widget is gone, hidden, disabled or in
// another window.
void MainForm::restoreFocus(QWidget* had) {
    if (QApplication::activeModalWidget() || focusedControl(*this)) {
        return;
    }
    QWidget* back = had;
    if (!back || !back->isVisible() || !back->isEnabled() || back->window() != this) {
        back = &channel_->grid();
    }
    back->setFocus(Qt::OtherFocusReason);
}

// From the tree, or when the tree pane is hidden, the focus goes to the channel grid, and its
// window is brought forward. From anywhere else it goes to the tree.
void MainForm::focusNextPane() {
    QWidget* focus = QApplication::focusWidget();
    const bool inTree = focus && (focus == tree_ || tree_->isAncestorOf(focus));
    if (inTree || !bandTree_->isVisible()) {
        showChannelEditor();
        channel_->grid().setFocus(Qt::ShortcutFocusReason);
        return;
    }
    tree_->tree().setFocus(Qt::ShortcutFocusReason);
}

void MainForm::goToChannel() {
    showChannelEditor();
    QInputDialog ask(this);
    ask.setObjectName("dlgGoToChannel");
    setModalTitleBar(ask);
    ask.setWindowTitle(qpick(state_.lang(), "Go to Channel", "转到信道"));
    ask.setInputMode(QInputDialog::IntInput);
    ask.setLabelText(qpick(state_.lang(), "Channel number (0-199):", "信道号（0-199）："));
    ask.setIntRange(0, ChannelCount - 1);
    const int row = channel_->grid().row();
    // The dialog starts at the current row's channel, or at 0 on a row above the channels.
    ask.setIntValue(row >= FirstChannelRow ? row - FirstChannelRow : 0);
    makeAccessible(ask);
    if (ask.exec() == QDialog::Accepted) {
        // The entered value is limited to 0 to ChannelCount - 1 by the range above.
        channel_->goToChannel(ask.intValue());
    }
}

void MainForm::openManual() {
    const QUrl manual = manualUrl(QCoreApplication::applicationDirPath());
    // When the URL opens, nothing more is said.
    if (dialogs_.openUrl(manual)) {
        return;
    }
    // Without a browser the desktop can start, the user can still open the file by hand.
    say(PromptIcon::Information, manualNotOpenedText(manual, state_.lang()).toStdString());
}

void MainForm::openEditor(const QString& key) {
    if (key == QLatin1String("miChannel")) {
        showChannelEditor();
        return;
    }
    // Every editor gets the state, the prompter, this window as parent and the clone engine. It
    // also gets this window's edit runner and a step label taken from its command key, so its
    // changes go to the shared undo history.
    EditorContext context{
        state_,
        prompter_,
        this,
        frm1_->engine(),
        [this](const StepLabel& label, const ImageChange& change) { edit(label, change); },
        stepLabelOf(key)};
    // Only editors that read the grid get a pending edit committed first.
    if (editors_.readsGrid(key)) {
        saveData();
    }
    if (editors_.open(key, context)) {
        return;
    }
    // The memory map is a hidden service tool: no word about it while it is missing.
    if (key == QLatin1String("frmMemoryMap")) {
        return;
    }
    // Names the missing editor by its plain caption in the current language, or by its raw key
    // when it is not in the tool table. The message stays on the status bar for 10 seconds.
    const ToolDef* tool = findTool(key.toStdString());
    const QString name = tool ? qs(plainCaption(toolCaption(*tool, state_.lang()))) : key;
    statusBar()->showMessage(
        qpick(state_.lang(), "%1: this editor is not available yet.", "%1：此编辑器尚未提供。")
            .arg(name),
        10000);
}

void MainForm::openFleet(int mode) {
    // The image callback calls prepareWrite before it returns the state's image, so the fleet
    // window gets the image as prepareWrite leaves it.
    FrmFleet window(
        state_, prompter_, dialogs_, mode,
        [this] {
            radio_->prepareWrite();
            return state_.image();
        },
        this, listPorts);
    window.run();
}

void MainForm::showChannelEditor() {
    // The channel window is shown maximized, made the active sub-window and raised, so it comes to
    // the front even after other sub-windows.
    channelWindow_->showMaximized();
    mdi_->setActiveSubWindow(channelWindow_);
    channelWindow_->raise();
}

void MainForm::switchLanguage(int lang) {
    saveData();
    if (state_.lang() != lang) {
        // The full refresh runs only when the language really changes.
        state_.setLanguage(lang);
        refreshAll();
    }
    // A click on a checked item unchecks it; the marks always follow the language.
    bar_->setChecked("miEnglish", pick(state_.lang(), true, false));
    bar_->setChecked("miChinese", pick(state_.lang(), false, true));
}

// A pending edit is committed before the unsaved-changes question, so it counts as a change.
// Cancel, or a failed or cancelled save, ignores the event and keeps the window open. A failed
// settings store is printed to stderr. It is shown to the user only when there is a write path.
void MainForm::closeEvent(QCloseEvent* event) {
    saveData();
    if (!files_->askToSaveChanges()) {
        event->ignore();
        return;
    }
    if (const Status stored = storeSettings(state_.settingsLocation, state_.settings);
        !stored && !state_.settingsLocation.writePath.empty()) {
        std::cerr << "radioprog: " << stored.error() << "\n";
        // The language and port chosen would be lost without a word.
        prompter_.ask(
            {PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok, state_.settings.softName,
             std::string(pick(state_.lang(), "The settings were not saved.", "设置未保存。")) +
                 "\n" + stored.error()});
    }
    event->accept();
}

bool MainForm::confirmHistoryWrite(const HistoryEntry& entry, const std::string& file) {
    const int lang = state_.lang();
    const std::string current = state_.settings.portName;
    // Without an ESN, the text says so in the language instead of showing an empty value.
    const std::string esn =
        entry.esn.empty() ? pick(lang, "no ESN", "无 ESN") : "ESN " + excerpt(entry.esn, 64);
    const std::string name = QFileInfo(qs(file)).fileName().toStdString();
    // The radio's own port is offered where it is known and is not the one chosen now.
    const bool ownPort = !entry.port.empty() && entry.port != current;
    const std::string currentText =
        current.empty() ? pick(lang, "no port chosen", "未选择串口") : current;
    std::string text = pick(lang, "Write ", "将 ") + name + pick(lang, " (", "（") + esn +
                       pick(lang, ") to the radio", "）写入");
    PromptButtons buttons = PromptButtons::OkCancel;
    PromptAnswer proposed = PromptAnswer::Ok;
    if (ownPort) {
        text += pick(lang, "?\n\nYes: on ", "对讲机吗？\n\n是：通过 ") + entry.port +
                pick(lang, ", the port this radio was on.\nNo: on ",
                     "，这台对讲机所用的端口。\n否：通过 ") +
                currentText + pick(lang, ", the port chosen now.", "，当前选择的端口。");
        buttons = PromptButtons::YesNoCancel;
        proposed = PromptAnswer::Yes;
    } else {
        text += pick(lang, " on ", "端口 ") + currentText + pick(lang, "?", " 上的对讲机吗？");
    }
    text += pick(lang, "\n\nThe main window then holds this file in place of what it holds now.",
                 "\n\n主窗口随后显示此文件，替换当前内容。");
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Question, buttons, proposed, state_.settings.softName, text});
    // The file is opened, after its own unsaved-changes question, before the port is changed. A
    // cancelled or failed open therefore leaves the port setting alone and returns false.
    if (answer == PromptAnswer::Cancel || !files_->openFile(file)) {
        return false;
    }
    if (answer == PromptAnswer::Yes) {
        // Only Yes switches the port. No and OK keep the one chosen now.
        state_.settings.portName = entry.port;
    }
    return true;
}

void MainForm::showHistory() {
    // The history window acts through this window's own paths: opening a file, comparing,
    // confirming and running a write, and showing a folder. It is modal and returns when closed.
    FrmHistory window(radioHistory(), qs(defaultBackupFolder()), state_.lang(),
                      {[this](const std::string& path) { return files_->openFile(path); },
                       [this](const std::string& path) { interchange_->compareWithFile(qs(path)); },
                       [this](const HistoryEntry& entry, const std::string& file) {
                           return confirmHistoryWrite(entry, file);
                       },
                       [this] { radio_->write(false); },
                       [this](const QString& folder) { dialogs_.showFolder(folder); }},
                      this);
    window.exec();
}

} // namespace radio::gui
