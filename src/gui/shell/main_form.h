// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/editor/editor_registry.h"
#include "gui/qt_translations.h"
#include "link/clone_engine.h"
#include "qtlink/clone_link.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QDockWidget;
class QMdiArea;
class QMdiSubWindow;

namespace radio {
struct HistoryEntry;
}

namespace radio::gui {

class ChannelRowCommands;
class CommandBar;
class FileCommands;
class InterchangeCommands;
class RadioCommands;
class Dialogs;
class FrmChannel;
class FrmTreeView;

// The application window: an MDI frame holding the channel editor, the command bar (menus,
// toolbar, status bar) and the docked section tree. It runs the file and radio commands,
// opens the editors and decides when the views are refreshed from the image. It holds the one
// clone engine for the whole run and hears every transfer that completes on it.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    MainForm(AppState& state, Prompter& prompter, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainForm() override;

    // The serial ports the windows for several radios list (tests list their own).
    std::function<std::vector<PortEntry>()> listPorts = availablePorts;

    // Bit 0: saveData() and refreshDisplay() include the channel editor.
    std::uint8_t flagView = 1;
    // Bit 0 tree pane, bit 1 toolbar, bit 2 status bar shown.
    std::uint8_t flagView2 = 255;

    void refreshAll();
    void refreshDisplay();
    void refreshData();
    // Commits the channel editor's pending edit.
    void saveData();
    // Changes the image as one step of the history: change, then the channel grid refilled
    // (its repairs belong to the same step).
    void edit(const StepLabel& label, const ImageChange& change);
    // Takes back (does again) the latest step; the grid and the band follow the image.
    void undo();
    void redo();
    QString modifyCaption() const;

    // Opens a data file as File > Open does once the file is chosen (a file named when the
    // program starts: a .dat file opened from the desktop).
    bool openFile(const std::string& path);

    // Runs the command of a tool key, as a click on it does.
    void toolClick(const QString& key);
    // Opens the editor a command key or tree node names (through the registry).
    void openEditor(const QString& key);

    FrmChannel& channelEditor() { return *channel_; }
    FrmTreeView& treeView() { return *tree_; }
    CommandBar& commandBar() { return *bar_; }
    QDockWidget& bandTree() { return *bandTree_; }
    QMdiArea& mdiArea() { return *mdi_; }
    EditorRegistry& editors() { return editors_; }
    CloneEngine& cloneEngine();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildCommands();
    void switchLanguage(int lang);
    // Undo and Redo name the step they act on and are greyed without one.
    void updateUndoCommands();
    // The row commands: keys that work while the channel window has the focus, and the grid's
    // context menu.
    void setUpRowCommands();
    // What a dialog's OK is called in the history: its command's caption.
    StepLabel stepLabelOf(const QString& key) const;
    void applyViewFlags();
    void showChannelEditor();
    // The keyboard focus back on had, or on the grid, when a command left it nowhere.
    void restoreFocus(QWidget* had);
    // F6: from the grid to the section tree and back.
    void focusNextPane();
    // Edit > Go to Channel: asks for a channel number and puts the current cell on its RX Freq.
    void goToChannel();
    // Help > User Manual in the browser, or where it is when no browser starts.
    void openManual();
    // File > Radio History: every backup and report, to open, compare or write again.
    void showHistory();
    // History's Write to Radio: the question naming the file, the radio and its port, then
    // the file loaded; false when nothing is to be written.
    bool confirmHistoryWrite(const HistoryEntry& entry, const std::string& file);
    // Write to Several Radios (CloneWrite) or Read Several Radios (CloneRead).
    void openFleet(int mode);
    void say(PromptIcon icon, const std::string& text, bool withTitle = true);
    // The window's caption. The multiple-document area retitles the frame when its child is
    // maximised or restored; the caption set here wins every time.
    void setCaption(const QString& caption);

    AppState& state_;
    Prompter& prompter_;
    Dialogs& dialogs_;
    CommandBar* bar_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QMdiSubWindow* channelWindow_ = nullptr;
    FrmChannel* channel_ = nullptr;
    QDockWidget* bandTree_ = nullptr;
    FrmTreeView* tree_ = nullptr;
    EditorRegistry editors_;
    QtTranslations translations_;
    std::unique_ptr<QtCloneLink> frm1_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<InterchangeCommands> interchange_;
    std::unique_ptr<RadioCommands> radio_;
    std::unique_ptr<ChannelRowCommands> rows_;
    // Every command of the command bar by its key.
    std::map<std::string, std::function<void()>> commands_;
    QString caption_;
};

} // namespace radio::gui
