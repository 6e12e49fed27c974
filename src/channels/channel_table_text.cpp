// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_block.h"
#include "channels/channel_columns.h"
#include "channels/channel_edit.h"
#include "channels/say_text.h"
#include "core/delimited_text.h"
#include "core/plain_text.h"
#include "core/rule_typing.h"
#include "core/texts.h"

#include <algorithm>
#include <exception>
#include <optional>

// Channels as table text, to and from a spreadsheet: what a copy puts on the clipboard and how
// a paste of such a text commits its cells.

namespace radio {
namespace {

// --- Table text ----------------------------------------------------------------------------
using Table = std::vector<std::vector<std::string>>;

// Spreadsheets put tabs between cells; a text with no tab in its first line is taken as
// comma-separated. A cell that starts with a quote runs to the matching quote ("" inside is
// one quote) and may hold separators and line breaks; a line with nothing on it is no row, a
// row of empty cells is (an empty channel).
Table splitTable(std::string_view text) {
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    const DelimitedDialect dialect{.separator =
                                       firstLine.find('\t') != std::string_view::npos ? '\t' : ',',
                                   .blanks = " ",
                                   .quotesAtFieldStart = true,
                                   .unclosedQuoteEndsLine = false};
    Table table;
    DelimitedReader reader(text, dialect);
    DelimitedRecord record;
    while (reader.next(record)) {
        if (record.fields.size() > 1 || !record.fields.front().empty()) {
            table.push_back(std::move(record.fields));
        }
    }
    return table;
}

// The column a header title names in either language, or -1.
int columnOfTitle(const std::string& title) {
    const std::string wanted = lowerAscii(title);
    for (int column = 0; column < ChannelColumnCount; ++column) {
        for (int lang = 0; lang <= 1; ++lang) {
            if (lowerAscii(columnHeader(column, lang)) == wanted) {
                return column;
            }
        }
    }
    return -1;
}

// The table's channel rows and the grid column of each of their cells (-1: left out). A first
// row of column titles is a header and places the columns by title; without
// one the cells follow the grid's order, with a leading CH cell when the widest row has a cell
// for every visible column (a CH column is what a copy from the grid makes; a hand-made
// sheet of settings usually starts at RX Freq).
struct ChannelTable {
    Table rows;
    std::vector<int> columns;
};

ChannelTable readChannelTable(std::string_view text) {
    ChannelTable result;
    result.rows = splitTable(text);
    if (result.rows.empty()) {
        return result;
    }
    const std::vector<std::string>& first = result.rows.front();
    // Some option texts equal a column title ("BCL", "Opt Signal"), so a data row may hold
    // a title or two among many other cells; a header is mostly titles.
    int titles = 0;
    int filled = 0;
    for (const std::string& cell : first) {
        titles += columnOfTitle(cell) >= 0 ? 1 : 0;
        filled += cell.empty() ? 0 : 1;
    }
    if (titles >= 2 && titles * 2 > filled) {
        for (const std::string& cell : first) {
            const int column = columnOfTitle(cell);
            const bool used = column > ColumnLabel && columnInfo(column).visible &&
                              std::find(result.columns.begin(), result.columns.end(), column) ==
                                  result.columns.end();
            result.columns.push_back(used ? column : -1);
        }
        result.rows.erase(result.rows.begin());
        return result;
    }
    std::size_t widest = 0;
    for (const auto& row : result.rows) {
        widest = std::max(widest, row.size());
    }
    const std::vector<int> visible = visibleColumns();
    const bool withLabel = widest >= visible.size();
    for (std::size_t i = withLabel ? 0 : 1; i < visible.size(); ++i) {
        result.columns.push_back(visible[i] == ColumnLabel ? -1 : visible[i]);
    }
    return result;
}

// Pastes one table row into channel n as a user would enter it.
class RowPaster {
public:
    RowPaster(RadioImage& image, int n, const BandState& band, const ToneTable& tones, int lang,
              std::vector<RowNotice>& notices)
        : image_(image), n_(n), band_(band), tones_(tones), lang_(lang), notices_(notices) {}

    void paste(const std::vector<std::string>& cells, const std::vector<int>& columns) {
        std::array<std::optional<std::string>, ChannelColumnCount> cell;
        bool anything = false;
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
            if (columns[i] >= 0) {
                cell[static_cast<std::size_t>(columns[i])] = cells[i];
                anything = anything || !cells[i].empty();
            }
        }
        clearChannel(image_, n_);
        row_ = RowTexts{};
        const std::string rx = cell[ColumnRx].value_or("");
        if (rx.empty() || !frequency(ColumnRx, rx)) {
            if (rx.empty() && anything) {
                note(-1, say(lang_, "No receive frequency: the channel was left empty.",
                             "没有接收频率，该信道保持为空。"));
            }
            clearChannel(image_, n_);
            return;
        }
        if (cell[ColumnTx]) {
            if (cell[ColumnTx]->empty()) {
                commit(ColumnTx, "");
            } else {
                frequency(ColumnTx, *cell[ColumnTx]);
            }
        }
        for (int column : {ColumnDecode, ColumnEncode}) {
            if (cell[column] && !cell[column]->empty()) {
                tone(column, *cell[column]);
            }
        }
        for (const ColumnInfo& info : ChannelColumns) {
            const int column = info.column;
            if (info.editor == EditorKind::OptionList && info.visible && cell[column] &&
                !cell[column]->empty()) {
                option(column, *cell[column]);
            }
        }
        if (cell[ColumnName] && !cell[ColumnName]->empty()) {
            const std::string name = typeThroughRule(nameFieldRule(), *cell[ColumnName]).taken;
            if (name != *cell[ColumnName]) {
                note(ColumnName,
                     say(lang_, "\"%s\" was cut to \"%s\" (up to 6 characters).",
                         "“%s”已截为“%s”（最多 6 个字符）。", {*cell[ColumnName], name}));
            }
            commit(ColumnName, name);
        }
    }

private:
    // column: the cell the message is about, -1 for the channel as a whole.
    void note(int column, std::string text) {
        notices_.push_back({n_, Notice{PromptIcon::Warning, std::move(text), true}, column});
    }

    template <typename Edit> void guarded(int column, Edit&& edit) {
        try {
            const RuleOutcome outcome = collectNotices(lang_, [&](const Messenger& messenger) {
                ChannelEditContext context{image_, band_, tones_, messenger};
                edit(context);
                return std::string();
            });
            for (const Notice& notice : outcome.notices) {
                notices_.push_back({n_, notice, column});
            }
        } catch (const std::exception& failure) {
            note(column, failure.what());
        }
    }

    void commit(int column, const std::string& text) {
        guarded(column, [&](ChannelEditContext& context) {
            commitTextEdit(context, row_, n_ + FirstChannelRow, column, row_[column], text);
        });
    }

    bool frequency(int column, const std::string& text) {
        if (typeThroughRule(frequencyFieldRule(), text).taken != text) {
            note(column, say(lang_, "\"%s\" is not a frequency; the cell was left out.",
                             "“%s”不是频率，该单元格未粘贴。", {text}));
            return false;
        }
        commit(column, text);
        return true;
    }

    void choose(int column, const std::string& entry, unsigned value) {
        guarded(column, [&](ChannelEditContext& context) {
            chooseListEntry(context, row_, n_ + FirstChannelRow, column, entry, value);
        });
    }

    void notListed(int column, const std::string& text) {
        note(column, say(lang_, "\"%s\" is not in the list; the cell was left out.",
                         "“%s”不在列表中，该单元格未粘贴。", {text}));
    }

    void tone(int column, const std::string& text) {
        if (column == ColumnEncode && row_[ColumnTx].empty()) {
            note(column, say(lang_, "No transmit frequency: the tone \"%s\" was left out.",
                             "没有发射频率，发射亚音“%s”未粘贴。", {text}));
            return;
        }
        int index = tones_.indexOf(text);
        if (index < 0 && (text == ToneTable(0)[0] || text == ToneTable(1)[0])) {
            index = 0;
        }
        if (index < 0) {
            notListed(column, text);
            return;
        }
        choose(column, tones_[index], static_cast<unsigned>(index));
    }

    // The entry whose text the cell holds in either language, as the list shows it or as a
    // row shows it (PTT ID "Off" reads differently in the two).
    void option(int column, const std::string& text) {
        const std::vector<ListEntry> entries = optionListEntries(column, lang_);
        for (int lang : {lang_, 1 - lang_}) {
            for (const ListEntry& entry : optionListEntries(column, lang)) {
                const std::string shown = optionText(fieldOfColumn(column), entry.value, lang);
                if (lowerAscii(entry.text) == lowerAscii(text) ||
                    lowerAscii(shown) == lowerAscii(text)) {
                    for (const ListEntry& own : entries) {
                        if (own.value == entry.value) {
                            choose(column, own.text, own.value);
                            return;
                        }
                    }
                }
            }
        }
        notListed(column, text);
    }

    RadioImage& image_;
    int n_;
    const BandState& band_;
    const ToneTable& tones_;
    int lang_;
    std::vector<RowNotice>& notices_;
    RowTexts row_;
};

} // namespace

std::string channelsAsTable(const RadioImage& image, const std::vector<int>& gridRows,
                            const BandState& band, const ToneTable& tones, int lang) {
    RadioImage scratch = image; // the rows are made as the grid makes them, repairs and all
    std::string out;
    const std::vector<int> visible = visibleColumns();
    auto line = [&out, &visible](const RowTexts& row) {
        std::vector<std::string> cells;
        for (const int column : visible) {
            cells.push_back(row[static_cast<std::size_t>(column)]);
        }
        appendRecord(out, cells, '\t', "\n", ",");
    };
    RowTexts header;
    for (int column = 0; column < ChannelColumnCount; ++column) {
        header[static_cast<std::size_t>(column)] = columnHeader(column, lang);
    }
    line(header);
    std::vector<int> rows = gridRows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row >= 1 && row < FirstChannelRow) {
            line(vfoRow(scratch, recordOfRow(row), tones, lang));
        } else if (row >= FirstChannelRow && row < GridRowCount) {
            const int n = row - FirstChannelRow;
            repairChannel(scratch, n, band);
            line(channelRow(scratch, n, band, tones, lang));
        }
    }
    return out;
}

int tableRowCount(std::string_view text) {
    return static_cast<int>(readChannelTable(text).rows.size());
}

PasteReport pasteTable(RadioImage& image, int k, std::string_view text, const BandState& band,
                       const ToneTable& tones, int lang) {
    const ChannelTable table = readChannelTable(text);
    PasteReport report;
    report.pasted = rowsThatFit(k, static_cast<int>(table.rows.size()));
    for (int i = 0; i < report.pasted; ++i) {
        RowPaster(image, k + i, band, tones, lang, report.notices)
            .paste(table.rows[static_cast<std::size_t>(i)], table.columns);
    }
    return report;
}

std::string pasteNoticeLine(const RowNotice& notice, int lang) {
    if (notice.column < 0) {
        return say(lang, "Channel %s: %s", "信道 %s：%s",
                   {std::to_string(notice.channel), notice.notice.text});
    }
    return say(
        lang, "Channel %s, %s: %s", "信道 %s，%s：%s",
        {std::to_string(notice.channel), columnHeader(notice.column, lang), notice.notice.text});
}

} // namespace radio
