// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fleet/radio_history.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace radio::gui {

// Every radio read or written, newest first: date and time, ESN, band, what happened and the
// file. A backup (or the backup a report names) can be opened, compared with the image or
// written to a radio; Show Folder opens the folder the file is in.
class FrmHistory : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        // Loads a data file as File > Open does (asking about unsaved changes first); true
        // when it was loaded.
        std::function<bool(const std::string&)> open;
        std::function<void(const std::string&)> compare; // Compare With, of that file
        // Asks whether to write the file of the entry to the radio (naming the file, the ESN
        // and the port) and loads it as open does; true when the write is to go ahead.
        std::function<bool(const HistoryEntry&, const std::string&)> confirmWrite;
        std::function<void()> write; // Write to Radio of what was loaded, without asking again
        std::function<void(const QString&)> showFolder; // the file manager, on that folder
    };

    FrmHistory(std::vector<HistoryEntry> entries, QString folder, int lang, Actions actions,
               QWidget* parent = nullptr);

    QTableWidget& table() const { return *table_; }
    QLineEdit& esnFilter() const { return *esnFilter_; }
    QPushButton& openButton() const { return *open_; }
    QPushButton& compareButton() const { return *compare_; }
    QPushButton& writeButton() const { return *write_; }
    QPushButton& folderButton() const { return *folder_; }

    // The data file a row stands for: a backup, or the backup (or image) its report names;
    // empty when it has none.
    std::string fileOfRow(int row) const;

private:
    void selectionChanged();
    void openSelected();
    void compareSelected();
    void writeSelected();
    void showFolder();
    // Shows only the rows whose ESN holds the text typed (any case); every row when empty.
    void filterByEsn(const QString& text);

    std::vector<HistoryEntry> entries_;
    QString folderPath_;
    Actions actions_;
    QTableWidget* table_ = nullptr;
    QLineEdit* esnFilter_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* write_ = nullptr;
    QPushButton* folder_ = nullptr;
};

} // namespace radio::gui
