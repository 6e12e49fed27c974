// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_edit.h"
#include "channels/channel_rows.h"
#include "core/app_state.h"
#include "core/prompt.h"

#include <QMargins>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace radio::gui {

class Grid;
class GridEditController;
struct CellEdit;

// The channel editor: both VFOs and the 200 memory channels, one per row of ChannelGrid,
// with the band selector above them. It is the main window's only child window and lives
// for the whole run.
class FrmChannel : public QWidget {
    Q_OBJECT
public:
    FrmChannel(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Texts of the current language: band frame, label, column headers.
    void refreshDisplay();
    // Fills every row from the image, repairing it where a channel cannot be shown.
    void refreshData();
    // Stores the lowest channel that has a receive frequency as the radio's current channel.
    void setCurrentCH();
    // Commits or closes an open in-place editor.
    void transferFocus();
    // Makes RX Freq of a channel (0-199) the current cell, in view, with the keyboard focus
    // on the grid: the way to a channel for a user without a mouse.
    void goToChannel(int channel);

    Grid& grid() { return *grid_; }
    QComboBox& bandSelector() { return *cboGenFreq_; }
    // The in-place editors: the text field, the tone list and the option list.
    QLineEdit& textField() { return *txtMemChannel_; }
    QComboBox& toneList() { return *cboTone_; }
    QComboBox& optionList() { return *cboOption_; }
    QString bandText() const;

signals:
    // A band change rewrote the image: the main window refreshes its data and caption.
    void dataRefreshRequested();
    // The hidden service gesture over the header row.
    void memoryMapRequested();

protected:
    // The window stays open for the whole run.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bandChosen(int index);
    void putRow(int row, const RowTexts& texts, bool withLabel);
    RowTexts rowTexts(int row) const;
    Messenger messenger() const;
    // What a committed cell of the row is called in the history.
    StepLabel cellStepLabel(int row) const;

    // Editing in the grid, through its edit controller.
    bool gridKey(const QKeyEvent& key);
    CellEdit cellEdit(int row, int col);
    void commitText(int row, int col, const QString& text, const QString& formerText);
    void chooseEntry(int row, int col, int index, const QString& text);
    template <typename Edit> void guarded(Edit&& edit);

    AppState& state_;
    Prompter& prompter_;
    QGroupBox* fraGeneral_ = nullptr;
    QLabel* lblGeneral_ = nullptr;
    QComboBox* cboGenFreq_ = nullptr;
    Grid* grid_ = nullptr;
    GridEditController* editing_ = nullptr;
    QLineEdit* txtMemChannel_ = nullptr;
    QComboBox* cboTone_ = nullptr;   // cboFeature(0)
    QComboBox* cboOption_ = nullptr; // cboFeature(1)
};

} // namespace radio::gui
