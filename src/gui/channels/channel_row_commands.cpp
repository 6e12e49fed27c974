// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/channels/channel_row_commands.h"

#include "channels/channel_edit.h"
#include "gui/grid/grid.h"
#include "gui/shell/command_table.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

namespace radio::gui {
namespace {

// "Paste 12 Channels" / "粘贴12个信道".
StepLabel countedLabel(const char* english, const char* chinese, std::size_t count) {
    // Only the English text has a plural: a count of 1 gives "Cut 1 Channel", 12 gives "Cut 12
    // Channels".
    const std::string n = std::to_string(count);
    return {std::string(english) + " " + n + (count == 1 ? " Channel" : " Channels"),
            std::string(chinese) + n + "个信道"};
}

} // namespace

// The clipboard starts as the application's; setClipboard can replace it.
ChannelRowCommands::ChannelRowCommands(AppState& state, Prompter& prompter, Grid& grid,
                                       EditRunner edit)
    : state_(state), prompter_(prompter), grid_(grid), edit_(std::move(edit)),
      clipboard_(QApplication::clipboard()) {}

std::vector<int> ChannelRowCommands::gridRows() const {
    std::vector<int> rows = grid_.selectedRows();
    // The current row is taken only when no rows are selected, and never when it is row 0.
    if (rows.empty() && grid_.row() > 0) {
        rows.push_back(grid_.row());
    }
    return rows;
}

std::vector<int> ChannelRowCommands::channels() const {
    // The grid rows are mapped to channel numbers; firstChannel gives -1 for VFO-only rows, so VFO
    // rows yield no channel here.
    return channelsOfRows(gridRows());
}

int ChannelRowCommands::firstChannel() const {
    const std::vector<int> rows = channels();
    return rows.empty() ? -1 : rows.front();
}

// With no channels the command is refused; the message names it by its tool caption in the current
// language, or by the raw key when the tool table has no entry for it.
bool ChannelRowCommands::onChannels(const std::vector<int>& channels, const char* key) {
    if (!channels.empty()) {
        return true;
    }
    const ToolDef* tool = findTool(key);
    say(PromptIcon::Information,
        vfoRowsRefusedText(tool ? plainCaption(toolCaption(*tool, state_.lang())) : key,
                           state_.lang()));
    return false;
}

void ChannelRowCommands::selectChannels(const std::vector<int>& channels) {
    std::vector<int> rows;
    for (int n : channels) {
        // Channel n is shown on grid row FirstChannelRow + n.
        rows.push_back(FirstChannelRow + n);
    }
    grid_.setSelectedRows(rows);
}

void ChannelRowCommands::say(PromptIcon icon, const std::string& text) {
    // An information-style box with OK only, titled with the program name from the settings.
    prompter_.ask({icon, PromptButtons::Ok, PromptAnswer::Ok, state_.settings.softName, text});
}

// Copy uses the grid rows, VFO rows included. It puts a text table on the clipboard for other
// programs and, when encoding gives any bytes, the exact channel bytes under ChannelsMimeType for
// pasting back here.
void ChannelRowCommands::copy() {
    const std::vector<int> rows = gridRows();
    if (rows.empty()) {
        return;
    }
    auto* data = new QMimeData;
    const std::string table =
        channelsAsTable(state_.image(), rows, state_.band, state_.tones, state_.lang());
    data->setText(QString::fromStdString(table));
    if (const std::vector<std::uint8_t> exact =
            encodeChannels(state_.image(), channelsOfRows(rows));
        !exact.empty()) {
        data->setData(ChannelsMimeType, QByteArray(reinterpret_cast<const char*>(exact.data()),
                                                   static_cast<qsizetype>(exact.size())));
    }
    // The clipboard is handed the new QMimeData object and is not given it again.
    clipboard_->setMimeData(data);
}

void ChannelRowCommands::empty(const std::vector<int>& selected, const StepLabel& label) {
    edit_(label, [&](RadioImage& image) { emptyChannels(image, selected); });
}

void ChannelRowCommands::cut() {
    const std::vector<int> selected = channels();
    // VFO rows are copied all the same, as Copy does.
    copy();
    if (onChannels(selected, "miCut")) {
        empty(selected, countedLabel("Cut", "剪切", selected.size()));
    }
}

void ChannelRowCommands::remove() {
    const std::vector<int> selected = channels();
    if (onChannels(selected, "miDelete")) {
        empty(selected, countedLabel("Delete", "删除", selected.size()));
    }
}

int ChannelRowCommands::rowsToPaste(int k, int rows) {
    // When the rows do not all fit from channel k on, the user is asked whether to paste the ones
    // that fit; answering No gives 0 and nothing is pasted.
    const int fit = rowsThatFit(k, rows);
    if (fit >= rows) {
        return rows;
    }
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes,
                       state_.settings.softName, pasteWhatFitsQuestion(rows, fit, state_.lang())});
    return answer == PromptAnswer::Yes ? fit : 0;
}

void ChannelRowCommands::paste() {
    // At the first selected channel row (the current row when none is selected); the VFOs
    // are set by hand only.
    const int k = firstChannel();
    if (!onChannels(channels(), "miPaste")) {
        return;
    }
    const QMimeData* data = clipboard_->mimeData();
    // There is something to paste only with the exact format, or with text that parses to at least
    // one table row.
    if (!data || (!data->hasFormat(ChannelsMimeType) &&
                  (!data->hasText() || tableRowCount(data->text().toStdString()) == 0))) {
        say(PromptIcon::Information, nothingToPasteText(state_.lang()));
        return;
    }
    // The exact format wins when both are present; bytes that fail to decode are shown as a
    // warning and nothing changes.
    if (data->hasFormat(ChannelsMimeType)) {
        const QByteArray raw = data->data(ChannelsMimeType);
        const DecodedChannels decoded =
            decodeChannels(std::span(reinterpret_cast<const std::uint8_t*>(raw.constData()),
                                     static_cast<std::size_t>(raw.size())),
                           state_.lang());
        if (!decoded.ok()) {
            say(PromptIcon::Warning, decoded.error);
            return;
        }
        pasteExact(k, decoded.channels);
        return;
    }
    pasteText(k, data->text().toStdString());
}

bool ChannelRowCommands::pasteExact(int k, const std::vector<ChannelBytes>& pasted) {
    const int count = rowsToPaste(k, static_cast<int>(pasted.size()));
    if (count == 0) {
        return false;
    }
    // Only the first count channels are pasted; the pasted rows k to k+count-1 are then selected.
    const std::vector<ChannelBytes> fitting(pasted.begin(), pasted.begin() + count);
    edit_(countedLabel("Paste", "粘贴", fitting.size()),
          [&](RadioImage& image) { pasteChannels(image, k, fitting); });
    std::vector<int> rows(fitting.size());
    for (int i = 0; i < count; ++i) {
        rows[static_cast<std::size_t>(i)] = k + i;
    }
    selectChannels(rows);
    return true;
}

void ChannelRowCommands::pasteText(int k, const std::string& text) {
    const int count = rowsToPaste(k, tableRowCount(text));
    if (count == 0) {
        return;
    }
    PasteReport report;
    edit_(countedLabel("Paste", "粘贴", static_cast<std::size_t>(count)), [&](RadioImage& image) {
        // The report is filled from inside the edit; report.pasted may be smaller than count, and
        // the selection follows report.pasted.
        report = pasteTable(image, k, text, state_.band, state_.tones, state_.lang());
    });
    std::vector<int> rows;
    for (int i = 0; i < report.pasted; ++i) {
        rows.push_back(k + i);
    }
    selectChannels(rows);
    if (!report.notices.empty()) {
        // Every message of the paste at once, not one box per cell.
        std::string list = pasteReportHeading(report.pasted, state_.lang());
        for (const RowNotice& notice : report.notices) {
            list += "\n" + pasteNoticeLine(notice, state_.lang());
        }
        say(PromptIcon::Information, list);
    }
}

void ChannelRowCommands::insert() {
    const int k = firstChannel();
    if (!onChannels(channels(), "miInsertChannel")) {
        return;
    }
    RowResult result;
    // The insertion runs as an edit step even when insertChannel declines; result.message is shown
    // after the step ends.
    edit_({"Insert Channel", "插入信道"},
          [&](RadioImage& image) { result = insertChannel(image, k, state_.lang()); });
    if (!result.done) {
        say(PromptIcon::Warning, result.message);
    }
}

void ChannelRowCommands::move(int step) {
    const std::vector<int> selected = channels();
    if (!onChannels(selected, step < 0 ? "miMoveUp" : "miMoveDown")) {
        return;
    }
    std::vector<int> moved;
    edit_(step < 0 ? StepLabel{"Move Up", "上移"} : StepLabel{"Move Down", "下移"},
          [&](RadioImage& image) { moved = moveChannels(image, selected, step); });
    // moveChannels returns the channels' new numbers; a list equal to the old one means the block
    // could not move, and the user is told instead.
    if (moved == selected) {
        say(PromptIcon::Information, moveAtEndText(step, state_.lang()));
    } else {
        // The rows and the current cell go with the channels.
        selectChannels(moved);
        if (grid_.row() >= FirstChannelRow) {
            // The current row moves with the block only when it is a channel row, and it is held
            // between FirstChannelRow and the last grid row.
            grid_.setRow(std::clamp(grid_.row() + step, FirstChannelRow, GridRowCount - 1));
        }
    }
}

void ChannelRowCommands::sort(SortKey key) {
    // Sorting takes only the selected rows, never the current row alone; the selection is passed
    // on as it stands, even when empty.
    const std::vector<int> selected = channelsOfRows(grid_.selectedRows());
    StepLabel label;
    switch (key) {
    case SortKey::RxFrequency:
        label = {"Sort by RX Freq", "按接收频率排序"};
        break;
    case SortKey::Name:
        label = {"Sort by Name", "按名称排序"};
        break;
    case SortKey::ChannelNumber:
        label = {"Sort by Channel Number", "按信道号排序"};
        break;
    }
    edit_(label, [&](RadioImage& image) { sortChannels(image, selected, key); });
}

} // namespace radio::gui
