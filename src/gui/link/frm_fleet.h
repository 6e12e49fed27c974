// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fleet/fleet_run.h"
#include "fleet/per_radio_sheet.h"
#include "gui/editor/editor_dialog.h"
#include "qtlink/clone_link.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace radio::gui {

class Dialogs;
class PortFinder;
class TypedPortRow;

// Several radios at once: the computer's ports and the virtual radios running (as the port
// choice shows them, unusable ones greyed with their reason; Find and a port typed by name add
// one, ticked), each with a tick, the radio's ESN once known, its progress, stage
// and result. A write sends the current image to every ticked radio, with the options Verify,
// Back Up First and a table of values each radio gets of its own (loaded from a CSV or typed in
// place, one row per ESN); a read saves each radio's image into a folder as <ESN>.dat. A radio
// that failed can be tried again alone; the report of the run can be saved.
class FrmFleet : public ModalEditor {
    Q_OBJECT
public:
    using Lister = std::function<std::vector<PortEntry>()>;
    // The image as Write to Radio sends it, made ready as it makes it.
    using PrepareImage = std::function<RadioImage()>;

    // Columns of the radio list.
    enum Column { ColumnPort, ColumnEsn, ColumnValues, ColumnProgress, ColumnStage, ColumnResult };

    FrmFleet(AppState& state, Prompter& prompter, Dialogs& dialogs, int mode, PrepareImage prepare,
             QWidget* owner, Lister lister = availablePorts);
    ~FrmFleet() override;

    // Lists the ports and runs modally.
    int run();

    int mode() const { return mode_; }
    // The listed ports, in the order of the list's rows.
    std::vector<std::string> portNames() const;
    // The row of a port; -1 when it is not listed.
    int rowOf(const std::string& port) const;
    bool ticked(int row) const;
    void setTicked(int row, bool on);
    bool running() const;
    // The run of the last Start (nullptr before one).
    const FleetRun* fleetRun() const { return run_.get(); }

    QTableWidget& radioList() const { return *radios_; }
    QProgressBar& progressBar(int row) const;
    QTableWidget& perRadioGrid() const { return *perRadio_; }
    QCheckBox& verifyBox() const { return *verify_; }
    QCheckBox& backupBox() const { return *backup_; }
    QCheckBox& allowMissingBox() const { return *allowMissing_; }
    QLineEdit& folderField() const { return *folder_; }
    QComboBox& pathBox() const { return *path_; }
    QPushButton& startButton() const { return *start_; }
    QPushButton& cancelButton() const { return *cancel_; }
    QPushButton& retryButton() const { return *retry_; }
    QPushButton& reportButton() const { return *report_; }
    QPushButton& closeButton() const { return *close_; }
    QPushButton& findButton() const { return *find_; }
    TypedPortRow& typedPort() const { return *typed_; }
    QPushButton& loadButton() const { return *load_; }
    QLabel& status() const { return *status_; }

    // How long Find waits for a port to appear, and how often it looks.
    int findWaitMs = 20000;
    int findPollMs = 250;

public slots:
    void start();
    void cancelAll();
    // The radio of the current row, alone, from its first stage.
    void retry();
    void saveReport();
    void loadPerRadio();
    // Closing while radios run asks first, then stops them.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PortRow {
        ProbedPort probed;
        int runIndex = -1; // the radio of the last run on this port
    };

    // The window's parts, as they are laid out.
    QWidget* buildRadioList();
    QLayout* buildFindRow();
    QGroupBox* buildOptions(bool writing);
    QLayout* buildPerRadioTable();
    QLayout* buildFolderRow();
    QLayout* buildButtons();
    void setReadingOrder();

    void retranslate();
    void buildPortList();
    void addPortRow(const ProbedPort& port, bool tick);
    void startFind();
    void endFind(const std::string& found, const std::string& message);
    // Lists the port (once) and ticks it; the rows already there keep their ticks.
    void addPort(const std::string& name);
    void radioChanged(std::size_t index);
    void runFinished();
    void showRadio(int row);
    // What the radio of the row gets of its own: what it got, once it got it; before, its row
    // of the table typed here (by ESN once the radio said it, or by port).
    void showValues(int row);
    void showValues(int row, const PerRadioSheet& sheet);
    void showAllValues();
    // The whole result of the current row (the list shows one line of it).
    void showDetail();
    // Buttons and options as the run and the current row allow.
    void updateControls();
    void chooseFolder();
    void addPerRadioRow();
    void removePerRadioRow();
    void addPerRadioColumn();
    void removePerRadioColumn();
    // The per-radio table as typed here, cell by cell.
    PerRadioSheet typedSheet() const;
    // The per-radio table as typed, its empty rows dropped: nothing when it has no row; a
    // failure names the row.
    Status perRadioTable(std::optional<PerRadioTable>& table);
    void showSheet(const PerRadioSheet& sheet);
    void say(PromptIcon icon, const std::string& text);

    Dialogs& dialogs_;
    int mode_;
    PrepareImage prepare_;
    Lister lister_;
    std::vector<PortRow> rows_;
    std::unique_ptr<FleetRun> run_;
    std::set<std::size_t> unkept_; // radios run since the history last kept a report
    int retried_ = -1;             // the radio a Retry is running, until its run ends

    QLabel* radiosLabel_ = nullptr;
    QTableWidget* radios_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* findHint_ = nullptr;
    QPushButton* find_ = nullptr;
    QLabel* findStatus_ = nullptr;
    PortFinder* finder_ = nullptr;
    TypedPortRow* typed_ = nullptr;
    QGroupBox* options_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QCheckBox* backup_ = nullptr;
    QCheckBox* allowMissing_ = nullptr;
    QLabel* perRadioLabel_ = nullptr;
    QTableWidget* perRadio_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* addRow_ = nullptr;
    QPushButton* removeRow_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QComboBox* path_ = nullptr;
    QPushButton* addColumn_ = nullptr;
    QPushButton* removeColumn_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* report_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace radio::gui
