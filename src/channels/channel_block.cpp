#include "channels/channel_block.h"

#include "channels/channel_edit.h"
#include "core/texts.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace radio {
namespace {

std::size_t nameAddressOf(int n) {
    return ChannelNameBase + ChannelNameLength * static_cast<std::size_t>(n);
}

bool isChannel(int n) {
    return n >= 0 && n < ChannelCount;
}

std::vector<int> sortedChannels(const std::vector<int>& selection) {
    std::vector<int> channels;
    for (int n : selection) {
        if (isChannel(n)) {
            channels.push_back(n);
        }
    }
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    return channels;
}

// Replaces every "%s" in order by the arguments.
std::string format(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string say(int lang, std::string_view english, std::string_view chinese,
                std::initializer_list<std::string> args = {}) {
    return format(pick(lang, english, chinese), args);
}

// --- The exact form ------------------------------------------------------------------------
constexpr std::uint8_t Magic[4] = {'R', 'P', 'C', 'H'};
constexpr std::uint8_t FormVersion = 1;
constexpr std::size_t HeaderSize = 8;
constexpr std::size_t ChannelSize = RadioImage::RecordSize + ChannelNameLength + 1;

// --- Table text ----------------------------------------------------------------------------
using Table = std::vector<std::vector<std::string>>;

// The columns the grid shows, in its order (the scramble group column is hidden).
constexpr int VisibleColumns[] = {
    ColumnLabel,      ColumnRx,        ColumnTx,        ColumnDecode,  ColumnEncode,
    ColumnWideNarrow, ColumnBusyLock,  ColumnScan,      ColumnTxPower, ColumnMuteType,
    ColumnPttId,      ColumnOptSignal, ColumnCallGroup, ColumnName};
constexpr int VisibleColumnCount = static_cast<int>(std::size(VisibleColumns));

std::string quoted(const std::string& cell) {
    if (cell.find_first_of("\t\r\n\",") == std::string::npos) {
        return cell;
    }
    std::string out = "\"";
    for (char c : cell) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Spreadsheets put tabs between cells; a text with no tab in its first line is taken as
// comma-separated. A cell that starts with a quote runs to the matching quote ("" inside is
// one quote) and may hold separators and line breaks.
Table splitTable(std::string_view text) {
    char separator = ',';
    for (char c : text) {
        if (c == '\t') {
            separator = '\t';
            break;
        }
        if (c == '\n' || c == '\r') {
            break;
        }
    }
    Table table;
    std::vector<std::string> row;
    std::string cell;
    bool inQuotes = false;
    bool wasQuoted = false;
    auto endCell = [&] {
        if (!wasQuoted) {
            const auto first = cell.find_first_not_of(' ');
            cell = first == std::string::npos
                       ? std::string()
                       : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
        }
        row.push_back(std::move(cell));
        cell.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        // A line with nothing on it is no row; a row of empty cells is (an empty channel).
        if (row.size() > 1 || !row.front().empty()) {
            table.push_back(std::move(row));
        }
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                inQuotes = false;
            }
        } else if (c == '"' && cell.find_first_not_of(' ') == std::string::npos && !wasQuoted) {
            cell.clear();
            inQuotes = true;
            wasQuoted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            endRow();
        } else {
            cell += c;
        }
    }
    if (!cell.empty() || !row.empty() || wasQuoted) {
        endRow();
    }
    return table;
}

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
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
            const bool used = column != ColumnLabel && column != ColumnScramble &&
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
    const bool withLabel = widest >= static_cast<std::size_t>(VisibleColumnCount);
    for (int i = withLabel ? 0 : 1; i < VisibleColumnCount; ++i) {
        result.columns.push_back(VisibleColumns[i] == ColumnLabel ? -1 : VisibleColumns[i]);
    }
    return result;
}

// Decodes UTF-8 leniently (a broken sequence gives U+FFFD) for the key filters.
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80         ? 1
                           : (b >> 5) == 6  ? 2
                           : (b >> 4) == 14 ? 3
                           : (b >> 3) == 30 ? 4
                                            : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// What typing the text key by key into a field with the filter leaves in it.
std::string typed(std::string_view text, bool (*accepts)(const std::string&, bool, char32_t)) {
    std::string field;
    for (char32_t c : codePoints(text)) {
        if (accepts(field, false, c)) {
            field += static_cast<char>(c); // both filters take ASCII only
        }
    }
    return field;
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
        for (int column = ColumnWideNarrow; column <= ColumnCallGroup; ++column) {
            if (cell[column] && !cell[column]->empty()) {
                option(column, *cell[column]);
            }
        }
        if (cell[ColumnName] && !cell[ColumnName]->empty()) {
            const std::string name = typed(*cell[ColumnName], acceptsNameChar);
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
        if (typed(text, acceptsFrequencyChar) != text) {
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

struct Keyed {
    ChannelBytes channel;
    std::int64_t frequency = 0;
    std::string name;
};

} // namespace

void clearChannel(RadioImage& image, int n) {
    eraseChannel(image, n);
    setMapBit(image, ChannelMap::Used, n, false);
    setMapBit(image, ChannelMap::Scan, n, false);
}

ChannelBytes readChannelBytes(const RadioImage& image, int n) {
    ChannelBytes channel;
    const auto record = image.record(n);
    std::copy(record.begin(), record.end(), channel.record.begin());
    for (std::size_t i = 0; i < ChannelNameLength; ++i) {
        channel.name[i] = image.at(nameAddressOf(n) + i);
    }
    channel.used = mapBit(image, ChannelMap::Used, n);
    channel.scan = mapBit(image, ChannelMap::Scan, n);
    return channel;
}

void writeChannelBytes(RadioImage& image, int n, const ChannelBytes& channel) {
    image.setRecord(n, channel.record);
    for (std::size_t i = 0; i < ChannelNameLength; ++i) {
        image.set(nameAddressOf(n) + i, channel.name[i]);
    }
    setMapBit(image, ChannelMap::Used, n, channel.used);
    setMapBit(image, ChannelMap::Scan, n, channel.scan);
}

std::vector<int> channelsOfRows(const std::vector<int>& gridRows) {
    std::vector<int> channels;
    for (int row : gridRows) {
        channels.push_back(row >= FirstChannelRow ? row - FirstChannelRow : -1);
    }
    return sortedChannels(channels);
}

std::vector<std::uint8_t> encodeChannels(const RadioImage& image,
                                         const std::vector<int>& channels) {
    const std::vector<int> list = sortedChannels(channels);
    if (list.empty()) {
        return {};
    }
    std::vector<std::uint8_t> bytes(std::begin(Magic), std::end(Magic));
    bytes.push_back(FormVersion);
    bytes.push_back(0);
    bytes.push_back(static_cast<std::uint8_t>(list.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(list.size() >> 8));
    for (int n : list) {
        const ChannelBytes channel = readChannelBytes(image, n);
        bytes.insert(bytes.end(), channel.record.begin(), channel.record.end());
        bytes.insert(bytes.end(), channel.name.begin(), channel.name.end());
        bytes.push_back(static_cast<std::uint8_t>((channel.used ? 1 : 0) | (channel.scan ? 2 : 0)));
    }
    return bytes;
}

DecodedChannels decodeChannels(std::span<const std::uint8_t> bytes, int lang) {
    DecodedChannels result;
    auto fail = [&](std::string_view english, std::string_view chinese) {
        result.channels.clear();
        result.error = say(lang, "The copied channels cannot be pasted: %s.",
                           "无法粘贴复制的信道：%s。", {std::string(pick(lang, english, chinese))});
        return result;
    };
    if (bytes.size() < HeaderSize ||
        !std::equal(std::begin(Magic), std::end(Magic), bytes.begin())) {
        return fail("they are not channel data", "不是信道数据");
    }
    if (bytes[4] != FormVersion || bytes[5] != 0) {
        return fail("they come from another version of the software", "数据来自其他版本的软件");
    }
    const std::size_t count = bytes[6] | (std::size_t(bytes[7]) << 8);
    if (count == 0 || count > static_cast<std::size_t>(ChannelCount)) {
        return fail("the number of channels is out of range", "信道数量超出范围");
    }
    if (bytes.size() != HeaderSize + count * ChannelSize) {
        return fail("the data is incomplete or too long", "数据不完整或过长");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto at = bytes.subspan(HeaderSize + i * ChannelSize, ChannelSize);
        const std::uint8_t flags = at[ChannelSize - 1];
        if (flags > 3) {
            return fail("a channel's flags are damaged", "信道标志已损坏");
        }
        ChannelBytes channel;
        std::copy_n(at.begin(), channel.record.size(), channel.record.begin());
        std::copy_n(at.begin() + channel.record.size(), channel.name.size(), channel.name.begin());
        channel.used = (flags & 1) != 0;
        channel.scan = (flags & 2) != 0;
        result.channels.push_back(channel);
    }
    return result;
}

int pasteChannels(RadioImage& image, int k, const std::vector<ChannelBytes>& channels) {
    const int count = rowsThatFit(k, static_cast<int>(channels.size()));
    for (int i = 0; i < count; ++i) {
        writeChannelBytes(image, k + i, channels[static_cast<std::size_t>(i)]);
    }
    return count;
}

std::string channelsAsTable(const RadioImage& image, const std::vector<int>& gridRows,
                            const BandState& band, const ToneTable& tones, int lang) {
    RadioImage scratch = image; // the rows are made as the grid makes them, repairs and all
    std::string out;
    auto line = [&out](const RowTexts& row) {
        for (int i = 0; i < VisibleColumnCount; ++i) {
            if (i > 0) {
                out += '\t';
            }
            out += quoted(row[static_cast<std::size_t>(VisibleColumns[i])]);
        }
        out += '\n';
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
            line(refreshChannelRow(scratch, row - FirstChannelRow, band, tones, lang));
        }
    }
    return out;
}

int tableRowCount(std::string_view text) {
    return static_cast<int>(readChannelTable(text).rows.size());
}

int rowsThatFit(int k, int rows) {
    return isChannel(k) ? std::clamp(ChannelCount - k, 0, rows) : 0;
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

RowResult insertChannel(RadioImage& image, int n, int lang) {
    if (!isChannel(n)) {
        return {false, {}};
    }
    if (isChannelInUse(image, ChannelCount - 1)) {
        return {false, insertRefusedText(lang)};
    }
    for (int m = ChannelCount - 1; m > n; --m) {
        writeChannelBytes(image, m, readChannelBytes(image, m - 1));
    }
    clearChannel(image, n);
    return {true, {}};
}

std::vector<int> moveChannels(RadioImage& image, const std::vector<int>& selection, int step) {
    std::vector<int> channels = sortedChannels(selection);
    if (channels.empty() || (step != -1 && step != 1) || (step < 0 && channels.front() == 0) ||
        (step > 0 && channels.back() == ChannelCount - 1)) {
        return channels;
    }
    // Swapping each selected channel with the one beyond it, nearest the edge first, carries
    // a block as a whole and puts its neighbour on the block's other side.
    if (step > 0) {
        std::reverse(channels.begin(), channels.end());
    }
    for (int& n : channels) {
        const ChannelBytes moving = readChannelBytes(image, n);
        writeChannelBytes(image, n, readChannelBytes(image, n + step));
        writeChannelBytes(image, n + step, moving);
        n += step;
    }
    std::sort(channels.begin(), channels.end());
    return channels;
}

void sortChannels(RadioImage& image, const std::vector<int>& selection, SortKey key) {
    std::vector<int> range = sortedChannels(selection);
    if (range.size() < 2) {
        range.clear();
        for (int n = 0; n < ChannelCount; ++n) {
            range.push_back(n);
        }
    }
    std::vector<Keyed> inUse;
    std::vector<ChannelBytes> empty;
    for (int n : range) {
        if (isChannelInUse(image, n)) {
            inUse.push_back({readChannelBytes(image, n),
                             frequencyUnits(readFrequency(image, n, Side::Rx)),
                             readChName(image, n)});
        } else {
            empty.push_back(readChannelBytes(image, n));
        }
    }
    if (key == SortKey::RxFrequency) {
        std::stable_sort(inUse.begin(), inUse.end(),
                         [](const Keyed& a, const Keyed& b) { return a.frequency < b.frequency; });
    } else if (key == SortKey::Name) {
        std::stable_sort(inUse.begin(), inUse.end(), [](const Keyed& a, const Keyed& b) {
            if (a.name.empty() != b.name.empty()) {
                return b.name.empty();
            }
            return a.name < b.name;
        });
    }
    std::size_t i = 0;
    for (const Keyed& keyed : inUse) {
        writeChannelBytes(image, range[i++], keyed.channel);
    }
    for (const ChannelBytes& channel : empty) {
        writeChannelBytes(image, range[i++], channel);
    }
}

void emptyChannels(RadioImage& image, const std::vector<int>& selection) {
    for (int n : sortedChannels(selection)) {
        clearChannel(image, n);
    }
}

std::string insertRefusedText(int lang) {
    return say(lang,
               "Channel 199 is in use, so no empty channel can be inserted. Delete or move "
               "channel 199 first.",
               "信道 199 已被使用，无法插入空信道。请先删除或移动信道 199。");
}

std::string pasteWhatFitsQuestion(int rows, int fit, int lang) {
    return say(lang,
               "The clipboard holds %s channels, but only %s fit from here to channel 199. "
               "Paste the %s that fit?",
               "剪贴板中有 %s 个信道，从此处到信道 199 只能容纳 %s 个。是否粘贴这 %s 个？",
               {std::to_string(rows), std::to_string(fit), std::to_string(fit)});
}

std::string pasteReportHeading(int pasted, int lang) {
    return say(lang, "%s channels pasted. Some cells were changed or left out:",
               "已粘贴 %s 个信道。部分单元格被修改或未粘贴：", {std::to_string(pasted)});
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

std::string vfoRowsRefusedText(std::string_view command, int lang) {
    return say(lang,
               "%s works on channel rows: click the label of a channel row first. The VFO rows "
               "are changed in their cells only.",
               "“%s”只能用于信道行：请先点击信道行的行号。VFO 行只能在单元格中修改。",
               {std::string(command)});
}

std::string nothingToPasteText(int lang) {
    return say(lang,
               "The clipboard holds no channels to paste. Copy channel rows here or in a "
               "spreadsheet first.",
               "剪贴板中没有可粘贴的信道。请先在此处或电子表格中复制信道行。");
}

std::string moveAtEndText(int step, int lang) {
    return step < 0 ? say(lang, "Channel 0 is selected: the selection cannot move further up.",
                          "已选中信道 0：所选信道无法再上移。")
                    : say(lang, "Channel 199 is selected: the selection cannot move further down.",
                          "已选中信道 199：所选信道无法再下移。");
}

} // namespace radio
