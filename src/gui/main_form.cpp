/*
 * The program's main window: a command bar, an MDI area that holds the channel editor, and a tree
 * pane docked at the left. Every command key arrives at toolClick, which sends it to file, print,
 * transfer, view or editor actions; keys it does not handle are passed to openEditor, which tries
 * the editor registry first. All windows share one AppState. flagView bit 1 marks the channel
 * editor as shown, which saveData and refreshDisplay test, and flagView2 bits 1, 2 and 4 show the
 * tree, the tool bar and the status bar. A snapshot is taken after each refresh so that repairs
 * the grid makes do not count as edits, and askToSaveChanges guards opening a file and closing the
 * window.
 */
#include "gui/main_form.h"

#include "channels/default_image.h"
#include "gui/channels/channel_print.h"
#include "gui/channels/frm_channel.h"
#include "gui/command_bar.h"
#include "gui/command_table.h"
#include "gui/dialogs.h"
#include "gui/frm_about.h"
#include "gui/frm_clone.h"
#include "gui/frm_tree_view.h"
#include "qtlink/clone_link.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include <functional>
#include <iostream>

namespace radio::gui {
namespace {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The tree pane: closing it by its own close button clears the view flag that shows it.
class TreeDock : public QDockWidget {
public:
    using QDockWidget::QDockWidget;
    std::function<void()> onClose;

protected:
    // The base class decides first; onClose runs only when the close was accepted, so a refused
    // close leaves the view flag set.
    void closeEvent(QCloseEvent* event) override {
        QDockWidget::closeEvent(event);
        if (event->isAccepted() && onClose) {
            onClose();
        }
    }
};

// The file part of a path, after the last separator of either kind.
QString filePart(const std::string& path) {
    // Either separator counts: "C:\data\a.dat" and "/data/a.dat" both give "a.dat", and a path
    // with no separator is returned whole.
    const auto cut = path.find_last_of("/\\");
    return qs(cut == std::string::npos ? path : path.substr(cut + 1));
}

} // namespace

MainForm::MainForm(AppState& state, Prompter& prompter, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), state_(state), prompter_(prompter), dialogs_(dialogs) {
    setObjectName("MainForm");
    setWindowTitle(qs(state_.settings.softName));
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
        // Clears only bit 1, so the tool bar and status bar bits stay as they were.
        flagView2 &= static_cast<std::uint8_t>(~1u);
        bar_->setChecked("miTreeView", false);
    };
    bandTree_ = dock;
    tree_ = new FrmTreeView(bandTree_);
    bandTree_->setWidget(tree_);
    addDockWidget(Qt::LeftDockWidgetArea, bandTree_);
    // The pane starts 180 pixels wide.
    resizeDocks({bandTree_}, {180}, Qt::Horizontal);
    connect(tree_, &FrmTreeView::sectionClicked, this, [this](const QString& node) {
        // saveData runs before the jump, as it does before every command that leaves the channel
        // grid.
        saveData();
        if (const QString command = FrmTreeView::commandOf(node); !command.isEmpty()) {
            openEditor(command);
        }
    });

    // The registry has to be filled before any openEditor call, including the ones the tree and
    // the channel editor make.
    registerEditors(editors_);

    // Load: the clone engine, the default image in a dual-band configuration, the channel
    // editor, everything refreshed.
    // The engine takes its poll interval and reply budget from the settings.
    frm1_ = std::make_unique<QtCloneLink>(state_, prompter_);
    // The destructor removes this listener again; frm1_ is a member, so the engine is still there
    // at that point.
    frm1_->engine().addListener(this);
    state_.band.setCode(2);
    if (const Status loaded = loadDefaultImage(state_); !loaded) {
        say(PromptIcon::Critical, loaded.error());
    }
    channel_ = new FrmChannel(state_, prompter_);
    channelWindow_ =
        mdi_->addSubWindow(channel_, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    channelWindow_->setObjectName("frmChannelWindow");
    // With no system menu and only a title hint, the channel window cannot be closed from its own
    // frame.
    channelWindow_->setSystemMenu(nullptr);
    channelWindow_->showMaximized();
    connect(channel_, &FrmChannel::dataRefreshRequested, this, &MainForm::refreshData);
    connect(channel_, &FrmChannel::memoryMapRequested, this,
            [this] { openEditor(QStringLiteral("frmMemoryMap")); });

    // flagView 1 marks the channel editor as shown; 255 sets every bit of flagView2, so the tree,
    // the tool bar and the status bar all start visible.
    flagView = 1;
    flagView2 = 255;
    // Runs only after channel_ and channelWindow_ exist, because refreshDisplay and refreshData
    // both use them.
    refreshAll();
    resize(1024, 720);
}

MainForm::~MainForm() {
    frm1_->engine().removeListener(this);
}

CloneEngine& MainForm::cloneEngine() {
    return frm1_->engine();
}

QString MainForm::caption(const char* english, const char* chinese) const {
    const std::string_view text = pick(state_.lang(), english, chinese);
    // pick yields a string_view, so the length is passed explicitly rather than relying on a
    // terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void MainForm::say(PromptIcon icon, const std::string& text, bool withTitle) {
    // Ok is the only button and the default; with withTitle false the title is left empty.
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok,
                   withTitle ? state_.settings.softName : std::string(), text});
}

void MainForm::refreshAll() {
    refreshDisplay();
    // The band limits are read between the two refreshes, so the channel data is redrawn with the
    // limits just read.
    state_.readBandLimits();
    refreshData();
}

void MainForm::refreshDisplay() {
    const int lang = state_.lang();
    state_.tones.setLanguage(lang);
    translations_.apply(lang);
    bar_->retranslate(lang);
    bar_->setChecked("miEnglish", lang == 0);
    bar_->setChecked("miChinese", lang != 0);
    bandTree_->setWindowTitle(caption("TreeView", "树形视图"));
    channelWindow_->setWindowTitle(caption("Channel Information", "信道信息"));
    applyViewFlags();
    tree_->refreshDisplay(state_.settings.softName, lang);
    // The channel editor is retranslated only while flagView bit 1 is set; Close All clears that
    // bit.
    if (flagView & 1) {
        channel_->refreshDisplay();
    }
}

void MainForm::refreshData() {
    channel_->refreshData();
    setWindowTitle(modifyCaption());
}

void MainForm::saveData() {
    if (flagView & 1) {
        channel_->transferFocus();
    }
}

QString MainForm::modifyCaption() const {
    // The untitled name is shown as it is; any other name is cut to its file part. For
    // "/data/a.dat" this gives softName, then "[<band> MHz]", then " [<text 1106>: a.dat]".
    const QString file = state_.currentFileName == UntitledFileName
                             ? QString::fromUtf8(UntitledFileName)
                             : filePart(state_.currentFileName);
    return qs(state_.settings.softName) + "[" + channel_->bandText() + " MHz" + "]" + " [" +
           qs(state_.text(1106)) + ": " + file + "]";
}

void MainForm::applyViewFlags() {
    // Example: flagView2 = 6 hides the tree and shows the tool bar and the status bar.
    bar_->setChecked("miTreeView", flagView2 & 1);
    bar_->setChecked("miToolBar", flagView2 & 2);
    bar_->setChecked("miStatusBar", flagView2 & 4);
    bandTree_->setVisible(flagView2 & 1);
    bar_->toolBar()->setVisible(flagView2 & 2);
    statusBar()->setVisible(flagView2 & 4);
}

// Commands that leave the channel grid (save, print, batch, write, close all) call saveData first;
// any key not matched here does nothing.
void MainForm::toolClick(const QString& key) {
    const std::string k = key.toStdString();
    if (k == "miNew") {
        fileNew();
    } else if (k == "miOpen") {
        fileOpen();
    } else if (k == "miSave") {
        saveData();
        fileSave();
    } else if (k == "miPrint") {
        saveData();
        filePrint();
    } else if (k == "miPrintPreview") {
        saveData();
        filePrintPreview();
    } else if (k == "miExit") {
        close();
    } else if (k == "miChannel") {
        showChannelEditor();
    } else if (k == "miBatch") {
        saveData();
        openEditor(key);
    } else if (k == "miCommonSet" || k == "miDTMF" || k == "miMSK" || k == "mi2Tone" ||
               k == "mi5Tone" || k == "miRadio" || k == "miAM" || k == "miMessage" ||
               k == "miComPort") {
        openEditor(key);
    } else if (k == "miRead") {
        readFromRadio();
    } else if (k == "miWrite") {
        saveData();
        writeToRadio();
    } else if (k == "miTreeView" || k == "miToolBar" || k == "miStatusBar") {
        // Toggles one bit: with flagView2 = 7, miToolBar gives 7 ^ 2 = 5, which hides only the
        // tool bar.
        const int bit = k == "miTreeView" ? 1 : k == "miToolBar" ? 2 : 4;
        flagView2 ^= static_cast<std::uint8_t>(bit);
        applyViewFlags();
    } else if (k == "miCascade") {
        mdi_->cascadeSubWindows();
    } else if (k == "miTileH" || k == "miTileV") {
        // Both tile keys lead to the same tiling.
        mdi_->tileSubWindows();
    } else if (k == "miCloseAll") {
        saveData();
        // Only the flag is cleared: the channel window stays open, but saveData and refreshDisplay
        // skip the channel editor from then on.
        flagView &= static_cast<std::uint8_t>(~1u);
    } else if (k == "miAbout") {
        FrmAbout about(state_, this);
        about.exec();
    } else if (k == "miChinese") {
        switchLanguage(1);
    } else if (k == "miEnglish") {
        switchLanguage(0);
    }
}

void MainForm::openEditor(const QString& key) {
    if (key == QLatin1String("miChannel")) {
        showChannelEditor();
        return;
    }
    // The context passes refreshData as the callback, so an editor can redraw the grid and the
    // caption after it changes the image.
    EditorContext context{state_, prompter_, this, frm1_->engine(), [this] { refreshData(); }};
    if (editors_.open(key, context)) {
        return;
    }
    // The memory map is a hidden service tool: no word about it while it is missing.
    if (key == QLatin1String("frmMemoryMap")) {
        return;
    }
    const ToolDef* tool = findTool(key.toStdString());
    // When the key names no known tool, the raw key is shown; the message stays on the status bar
    // for ten seconds.
    const QString name = tool ? qs(plainCaption(toolCaption(*tool, state_.lang()))) : key;
    statusBar()->showMessage(state_.lang() == 1 ? QStringLiteral("%1：此编辑器尚未提供。").arg(name)
                                                : QStringLiteral("%1: this editor is not "
                                                                 "available yet.")
                                                      .arg(name),
                             10000);
}

void MainForm::showChannelEditor() {
    channelWindow_->showMaximized();
    mdi_->setActiveSubWindow(channelWindow_);
    channelWindow_->raise();
}

void MainForm::switchLanguage(int lang) {
    saveData();
    if (state_.lang() != lang) {
        state_.setLanguage(lang);
        refreshAll();
    }
    // A click on a checked item unchecks it; the marks always follow the language.
    bar_->setChecked("miEnglish", state_.lang() == 0);
    bar_->setChecked("miChinese", state_.lang() != 0);
}

bool MainForm::askToSaveChanges() {
    if (!state_.isImageModified()) {
        return true;
    }
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::YesNoCancel, PromptAnswer::Yes,
                       state_.settings.softName, state_.text(1111)});
    // Any answer other than Yes or No, Cancel included, keeps the window and the image.
    switch (answer) {
    case PromptAnswer::Yes:
        // Changes are only given up when the user says No: a save that was cancelled or
        // failed keeps the window and the image as they are.
        return fileSave();
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

void MainForm::fileNew() {
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Cancel,
                       state_.settings.softName,
                       std::string(pick(state_.lang(), "Clear All Data!", "清空所有数据!"))});
    // Cancel is the default button, so a plain Enter leaves the data as it is.
    if (answer != PromptAnswer::Ok) {
        return;
    }
    // A failed load is reported, and the band limits and the grid are still refreshed afterwards.
    if (const Status loaded = loadDefaultImage(state_); !loaded) {
        say(PromptIcon::Critical, loaded.error());
    }
    state_.readBandLimits();
    refreshData();
}

void MainForm::fileOpen() {
    if (!askToSaveChanges()) {
        return;
    }
    const std::optional<QString> chosen =
        dialogs_.openFileName(this, qs(state_.currentFileName), QStringLiteral("Data File(*.dat)"));
    if (!chosen) {
        return;
    }
    const std::string path = chosen->toStdString();
    // On failure currentFileName and the grid are left as they were.
    if (const Status loaded = state_.loadImageFile(path); !loaded) {
        say(PromptIcon::Critical, loaded.error());
        return;
    }
    state_.currentFileName = path;
    state_.readBandLimits();
    refreshData();
    // The repairs the grid made while filling do not count as changes.
    state_.takeSnapshot();
    setWindowTitle(modifyCaption());
    // An image opened from a file is no longer the one read from the radio.
    state_.radioReadActive = false;
}

bool MainForm::fileSave() {
    // The dialog always asks for a name, starting from the current one, so the user can save under
    // another path.
    const std::optional<QString> chosen = dialogs_.saveFileName(
        this, qs(state_.currentFileName), QStringLiteral("KMX Data Files (*.dat)"));
    if (!chosen) {
        return false;
    }
    const std::string path = chosen->toStdString();
    if (const Status saved = state_.saveImageFile(path); !saved) {
        say(PromptIcon::Critical, saved.error());
        return false;
    }
    // The snapshot and the new name are taken only after a successful save; a failure leaves the
    // image counted as modified.
    state_.takeSnapshot();
    state_.currentFileName = path;
    return true;
}

void MainForm::filePrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCollateCopies(true);
    printer.setDocName(modifyCaption());
    // false means the user cancelled the printer setup, and nothing is printed.
    if (!dialogs_.setUpPrinter(this, printer)) {
        return;
    }
    const PrintHeading heading{qs(state_.settings.softName), filePart(state_.currentFileName),
                               QDate::currentDate(), state_.lang()};
    if (const Status printed = printChannelList(printer, channel_->grid(), heading); !printed) {
        say(PromptIcon::Critical, printed.error());
    }
}

void MainForm::filePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCollateCopies(true);
    printer.setDocName(modifyCaption());
    const PrintHeading heading{qs(state_.settings.softName), filePart(state_.currentFileName),
                               QDate::currentDate(), state_.lang()};
    // heading is captured by reference, so the lambda is only valid while preview runs; the
    // heading is a local of this method.
    dialogs_.preview(this, printer, [this, &heading](QPrinter& target) {
        if (const Status printed = printChannelList(target, channel_->grid(), heading); !printed) {
            say(PromptIcon::Critical, printed.error());
        }
    });
}

void MainForm::readFromRadio() {
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1601) + "\n" + state_.text(1602)});
    if (answer != PromptAnswer::Ok) {
        return;
    }
    // The flag is set only while the transfer runs and is cleared again whatever the outcome.
    state_.radioReadActive = true;
    runTransfer(0);
    state_.radioReadActive = false;
}

void MainForm::writeToRadio() {
    // The radio starts on the lowest channel in use; stored before the question.
    channel_->setCurrentCH();
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1603) + "\n" + state_.text(1602)});
    if (answer != PromptAnswer::Ok) {
        return;
    }
    runTransfer(1);
}

void MainForm::runTransfer(int cloneMode) {
    CloneEngine& engine = frm1_->engine();
    // The engine's fields are set before the window is built; the window then runs the transfer on
    // the port the settings name.
    engine.cloneMode = cloneMode;
    engine.stepData = 0;
    engine.stepExit = 383;
    FrmClone window(engine, state_.lang(), this);
    window.run(portToOpen(state_.settings));
    // However the write ended (a failure, Cancel, the close box), a radio that took some of
    // its blocks is not fit to use until written again.
    if (engine.radioPartlyWritten()) {
        // false leaves the prompt without a title.
        say(PromptIcon::Critical, partlyWrittenText(state_.lang(), engine.blocksWritten()), false);
    }
}

void MainForm::cloneExit(int mode) {
    // Mode 0 ends a read, mode 1 a write; any other mode says nothing.
    if (mode == 0) {
        state_.readBandLimits();
        refreshData();
        // After the refresh, so that its repairs do not count as changes.
        state_.takeSnapshot();
        say(PromptIcon::Information,
            std::string(pick(state_.lang(), "Reading Complete!", "读取完成!")), false);
    } else if (mode == 1) {
        say(PromptIcon::Information,
            std::string(pick(state_.lang(), "Write Successful!", "写入成功！")), false);
    }
}

void MainForm::closeEvent(QCloseEvent* event) {
    // The grid is saved before the question, as before a file save.
    saveData();
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    // Settings are stored only once the close is agreed; a failure goes to stderr only when a
    // write path is set, and the window closes either way.
    if (const Status stored = storeSettings(state_.settingsLocation, state_.settings);
        !stored && !state_.settingsLocation.writePath.empty()) {
        std::cerr << "radioprog: " << stored.error() << "\n";
    }
    event->accept();
}

} // namespace radio::gui
