// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_csv.h"

#include "channels/channel_block.h"
#include "channels/channel_columns.h"
#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "channels/csv_extra_bits.h"
#include "channels/csv_text.h"
#include "channels/say_text.h"
#include "core/delimited_text.h"
#include "core/field_rule.h"
#include "core/numbers.h"
#include "core/plain_text.h"
#include "core/rule_typing.h"
#include "core/texts.h"
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

// Channels in from CSV files of this program and of others: columns found by their header
// names, every value through the grid's commit rules.

namespace radio {
namespace {

using csv::csvOptionColumns;
using csv::decimalValue;
using csv::DefaultCtcss;
using csv::DefaultDcs;

// ---------------------------------------------------------------- messages

std::string notOffered(int lang, const std::string& value) {
    return say(lang, "\"", "“") + excerpt(value) +
           say(lang, "\" is not a value this column takes.", "”不是此列可取的值。");
}

// The family's nominal output of each power level (Low, Mid, High), for lists that give the
// power in watts.
struct PowerRating {
    unsigned level;
    std::int64_t milliwatts;
    const char* watts;
};
// Ascending by milliwatts: levelOfWatts takes the first rating at or above the value.
constexpr PowerRating PowerRatings[] = {{0, 1000, "1"}, {1, 2500, "2.5"}, {2, 5000, "5"}};

// The level a power in watts ("0.5W", "5 W", "2,5w") is taken as: the lowest that gives at
// least as much (the highest beyond it); nothing for a text that is no power in watts.
std::optional<unsigned> levelOfWatts(std::string_view text) {
    // Trailing spaces go, a final W or w is required and dropped, then spaces on both ends; the
    // number is read in milliwatts (three decimals). "0.5W" is 500 and gives level 0, "2,5w" is
    // 2500 and gives level 1, "10 W" exceeds every rating and falls through to the highest.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty() || (text.back() != 'W' && text.back() != 'w')) {
        return std::nullopt;
    }
    text.remove_suffix(1);
    while (!text.empty() && (text.back() == ' ' || text.front() == ' ')) {
        text.back() == ' ' ? text.remove_suffix(1) : text.remove_prefix(1);
    }
    const auto milliwatts = decimalValue(text, 3);
    if (!milliwatts) {
        return std::nullopt;
    }
    for (const PowerRating& rating : PowerRatings) {
        if (*milliwatts <= rating.milliwatts) {
            return rating.level;
        }
    }
    return std::end(PowerRatings)[-1].level;
}

// The one note of a file whose powers are in watts: how each value given was taken.
struct WattsTaken {
    unsigned level = 0;
    int rows = 0;
};
CsvIssue wattsNote(const std::map<std::string, WattsTaken>& taken, int lang) {
    std::string ratings;
    for (const PowerRating& rating : PowerRatings) {
        ratings += (ratings.empty() ? "" : say(lang, ", ", "、")) +
                   optionText(ChannelField::TxPower, rating.level, lang, TextUse::Display) + " " +
                   rating.watts + " W";
    }
    std::string reason =
        say(lang, "Powers in watts are taken as the radio's levels (",
            "以瓦为单位的功率按电台的档位取用（") +
        ratings +
        say(lang, "; each the lowest level that gives at least as much, Low at or below ",
            "；各取不低于该值的最低档位，") +
        PowerRatings[0].watts + say(lang, " W):", " W 及以下为低）：");
    constexpr std::size_t Listed = 8;
    std::size_t listed = 0;
    for (const auto& [value, how] : taken) {
        if (listed++ == Listed) {
            reason += say(lang, " …", "……");
            break;
        }
        reason += (listed > 1 ? say(lang, ",", "；") : std::string()) + say(lang, " ", "") + value +
                  say(lang, " as ", " 取为") +
                  optionText(ChannelField::TxPower, how.level, lang, TextUse::Display) +
                  say(lang, " on ", "，") + std::to_string(how.rows) +
                  say(lang, how.rows == 1 ? " row" : " rows", " 行");
    }
    reason += say(lang, ".", "。");
    return {0, "Power", reason, false};
}

// The columns the import reads besides the options', in lower case: a header that names one
// of them twice is refused.
constexpr const char* ReadColumns[] = {
    "location",  "name",     "frequency",    "duplex",     "offset",    "tone",     "rtonefreq",
    "ctonefreq", "dtcscode", "dtcspolarity", "rxdtcscode", "crossmode", "extrabits"};

// Only these names enter the column map, so a file may repeat a column the import ignores (Comment
// twice) without being refused. Option columns match by their csvName in lower case, ScrambleGroup
// included.
bool readsColumn(const std::string& lowerName) {
    if (std::find(std::begin(ReadColumns), std::end(ReadColumns), lowerName) !=
        std::end(ReadColumns)) {
        return true;
    }
    return std::any_of(ChannelColumns.begin(), ChannelColumns.end(), [&](const ColumnInfo& c) {
        return c.csvName && lowerAscii(c.csvName) == lowerName;
    });
}

std::string unclosedQuote(const DelimitedRecord& record, int lang) {
    return say(lang, "The quote opened on line ", "第 ") + std::to_string(record.quoteLine) +
           say(lang, " is never closed.", " 行开始的引号没有结束。");
}

// ---------------------------------------------------------------- import of one row

// A row that cannot be taken: the column and reason.
struct Refusal {
    std::string column;
    std::string reason;
};

// Builds one channel in a scratch image by replaying the grid's own edits, so range and
// consistency rules are the grid's. It keeps references to the caller's image copy, column map,
// record and issue list, and is made anew for each row.
class RowImport {
public:
    RowImport(RadioImage& scratch, const BandState& band, const ToneTable& tones, int lang,
              const std::map<std::string, std::size_t>& columns, const DelimitedRecord& record,
              std::vector<CsvIssue>& issues)
        : scratch_(scratch), band_(band), tones_(tones), lang_(lang), columns_(columns),
          record_(record), issues_(issues) {}

    // Builds channel n in the scratch image from the row.
    std::optional<Refusal> run(int n) {
        // row_ is handed to every edit and later steps read its texts: transmit reads the receive
        // frequency, tones and extraBits whether a transmit frequency is left.
        gridRow_ = FirstChannelRow + n;
        row_ = {};
        row_[ColumnLabel] = std::to_string(n);
        // Start from an empty channel, so columns the file lacks give a new channel's values.
        if (auto r = edit("Frequency", [&](ChannelEditContext& c) {
                commitTextEdit(c, row_, gridRow_, ColumnRx, "x", "");
            })) {
            return r;
        }
        // The order matters: transmit needs the receive frequency, and tones and extraBits need to
        // know whether the channel transmits. The first refusal stops the row.
        for (auto step : {&RowImport::frequency, &RowImport::transmit, &RowImport::tones,
                          &RowImport::options, &RowImport::name, &RowImport::extraBits}) {
            if (auto r = (this->*step)()) {
                return r;
            }
        }
        return std::nullopt;
    }

private:
    // Column names are looked up in lower case; a column the header lacks or a short row gives an
    // empty text, which each step takes as a value not given.
    std::string field(const std::string& name) const {
        const auto it = columns_.find(lowerAscii(name));
        if (it == columns_.end() || it->second >= record_.fields.size()) {
            return {};
        }
        return record_.fields[it->second];
    }

    // A note with refused false; the caller drops the row's notes again if a later step refuses
    // it.
    void note(const std::string& column, std::string reason) {
        issues_.push_back({record_.line, column, std::move(reason), false});
    }

    // One grid edit on the scratch copy; the first message it would show refuses the row.
    std::optional<Refusal> edit(const std::string& column,
                                const std::function<void(ChannelEditContext&)>& step) {
        // Messages the edit would show are collected instead of shown; the first one's text
        // becomes the refusal's reason, and an edit with no message leaves its change in scratch_.
        const RuleOutcome outcome = collectNotices(lang_, [&](const Messenger& messenger) {
            ChannelEditContext context{scratch_, band_, tones_, messenger};
            step(context);
            return std::string();
        });
        if (outcome.notices.empty()) {
            return std::nullopt;
        }
        return Refusal{column, outcome.notices.front().text};
    }

    std::optional<Refusal> typeText(const std::string& column, int gridColumn,
                                    const std::string& text) {
        return edit(column, [&](ChannelEditContext& c) {
            commitTextEdit(c, row_, gridRow_, gridColumn, row_[gridColumn], text);
        });
    }

    // Read with five decimals and typed back as formatFrequency writes it, so "145.5" and
    // "145,50000" type the same text and the grid's range check decides.
    std::optional<Refusal> frequency() {
        const std::string text = field("Frequency");
        if (text.empty()) {
            return Refusal{"Frequency", say(lang_, "No frequency given.", "未给出频率。")};
        }
        const auto units = decimalValue(text, 5);
        if (!units) {
            return Refusal{"Frequency", say(lang_, "Not a number.", "不是数字。")};
        }
        return typeText("Frequency", ColumnRx, formatFrequency(*units));
    }

    // An empty Duplex leaves what the grid derived; off types an empty transmit frequency. A
    // missing Offset counts as 0; for split it is the transmit frequency itself: receive 145.600,
    // - and 0.6 give 145.000 typed into the transmit cell.
    std::optional<Refusal> transmit() {
        const std::string duplex = lowerAscii(field("Duplex"));
        if (duplex.empty()) {
            return std::nullopt; // the transmit side a new channel derives from its receive side
        }
        if (duplex == "off") {
            return typeText("Duplex", ColumnTx, "");
        }
        if (duplex != "+" && duplex != "-" && duplex != "split") {
            return Refusal{"Duplex", notOffered(lang_, field("Duplex"))};
        }
        const std::string offsetText = field("Offset");
        const auto offset = decimalValue(offsetText.empty() ? "0" : offsetText, 5);
        if (!offset) {
            return Refusal{"Offset", say(lang_, "Not a number.", "不是数字。")};
        }
        const std::int64_t rx = frequencyUnits(row_[ColumnRx]);
        const std::int64_t tx = duplex == "split" ? *offset
                                : duplex == "+"   ? rx + *offset
                                                  : rx - *offset;
        return typeText("Offset", ColumnTx, formatFrequency(tx));
    }

    // A tone of the list, or a refusal naming the column it came from.
    std::optional<std::string> ctcss(const std::string& column, std::optional<Refusal>& refusal) {
        std::string text = field(column);
        if (text.empty()) {
            text = DefaultCtcss;
        }
        const auto tenths = decimalValue(text, 1);
        const std::string tone =
            tenths ? std::to_string(*tenths / 10) + "." + std::to_string(*tenths % 10) : text;
        const int index = tones_.indexOf(tone);
        if (index < ToneTable::FirstCtcss || index >= ToneTable::FirstDcsNormal) {
            refusal = Refusal{column, excerpt(text) + say(lang_, " is not in the tone list.",
                                                          " 不在亚音列表中。")};
            return std::nullopt;
        }
        return tone;
    }

    std::optional<std::string> dcs(const std::string& column, char polarity,
                                   std::optional<Refusal>& refusal) {
        std::string code = field(column);
        if (code.empty()) {
            code = DefaultDcs;
        }
        std::string tone = "D" + std::string(code.size() < 3 ? 3 - code.size() : 0, '0') + code +
                           (polarity == 'R' || polarity == 'I' ? "I" : "N");
        const int index = tones_.indexOf(tone);
        if (index < ToneTable::FirstDcsNormal) {
            refusal = Refusal{column, excerpt(code) + say(lang_, " is not in the tone list.",
                                                          " 不在亚音列表中。")};
            return std::nullopt;
        }
        return tone;
    }

    // The two polarity letters are transmit then receive, each N, R or I, and default to NN.
    std::optional<Refusal> tones() {
        const std::string mode = lowerAscii(field("Tone"));
        std::string polarity = upperAscii(field("DtcsPolarity"));
        if (polarity.empty()) {
            polarity = "NN";
        }
        if (polarity.size() != 2 || polarity.find_first_not_of("NRI") != std::string::npos) {
            return Refusal{"DtcsPolarity", notOffered(lang_, field("DtcsPolarity"))};
        }
        std::string txKind, rxKind; // "", "tone" or "dtcs"
        std::string txColumn = "rToneFreq", rxColumn = "cToneFreq";
        // TSQL reads both tones from cToneFreq and DTCS both codes from DtcsCode; Cross reads
        // transmit from rToneFreq or DtcsCode and receive from cToneFreq or RxDtcsCode; any other
        // non-empty Tone is refused.
        if (mode == "tone") {
            txKind = "tone";
        } else if (mode == "tsql") {
            txKind = rxKind = "tone";
            txColumn = "cToneFreq";
        } else if (mode == "dtcs") {
            txKind = rxKind = "dtcs";
            rxColumn = "DtcsCode";
        } else if (mode == "cross") {
            std::string cross = lowerAscii(field("CrossMode"));
            if (cross.empty()) {
                cross = "tone->tone";
            }
            const auto arrow = cross.find("->");
            // Without an arrow the receive kind becomes x, which the check below refuses; either
            // side may be empty, but not both: "->Tone" is receive only.
            txKind = cross.substr(0, arrow == std::string::npos ? 0 : arrow);
            rxKind = arrow == std::string::npos ? "x" : cross.substr(arrow + 2);
            for (const std::string& kind : {txKind, rxKind}) {
                if (kind != "" && kind != "tone" && kind != "dtcs") {
                    return Refusal{"CrossMode", notOffered(lang_, field("CrossMode"))};
                }
            }
            if (txKind.empty() && rxKind.empty()) {
                return Refusal{"CrossMode", notOffered(lang_, field("CrossMode"))};
            }
            rxColumn = rxKind == "dtcs" ? "RxDtcsCode" : "cToneFreq";
        } else if (!mode.empty()) {
            return Refusal{"Tone", notOffered(lang_, field("Tone"))};
        }
        if (txKind == "dtcs") {
            txColumn = "DtcsCode";
        }

        std::optional<Refusal> refusal;
        // Both sides start at the table's first entry and keep it where a side has no kind, so an
        // empty Tone puts that entry on each side.
        std::string tx = tones_[0], rx = tones_[0];
        auto toneOf = [&](const std::string& kind, const std::string& column, char polarity,
                          std::string& tone) {
            if (kind.empty()) {
                return true;
            }
            // ctcss and dcs record their refusal in refusal, which is returned when either side
            // fails.
            const auto t = kind == "tone" ? ctcss(column, refusal) : dcs(column, polarity, refusal);
            tone = t.value_or(tone);
            return t.has_value();
        };
        if (!toneOf(txKind, txColumn, polarity[0], tx) ||
            !toneOf(rxKind, rxColumn, polarity[1], rx)) {
            return refusal;
        }
        // The receive tone is set first, and is set even when the row gives none.
        if (auto r = edit("Tone", [&](ChannelEditContext& c) {
                chooseListEntry(c, row_, gridRow_, ColumnDecode, rx, 0);
            })) {
            return r;
        }
        // A channel without a transmit frequency takes no encode tone; one given is noted as left
        // out rather than refusing the row.
        if (row_[ColumnTx].empty()) {
            if (tx != tones_[0]) {
                note("Tone", say(lang_,
                                 "The channel does not transmit: its transmit tone is "
                                 "left out.",
                                 "该信道不发射：发射亚音被忽略。"));
            }
            return std::nullopt;
        }
        return edit("Tone", [&](ChannelEditContext& c) {
            chooseListEntry(c, row_, gridRow_, ColumnEncode, tx, 0);
        });
    }

    // Chooses the entry of the grid's option list whose text (in either language) or alias
    // is value; a value no entry has refuses the row, or with keepDefault is only noted.
    std::optional<Refusal> choose(const std::string& column, int gridColumn,
                                  const std::string& value,
                                  const std::map<std::string, unsigned>& aliases,
                                  bool keepDefault) {
        // An empty value leaves the column as the emptied channel has it.
        if (value.empty()) {
            return std::nullopt;
        }
        std::optional<unsigned> chosen;
        const std::string lowerValue = lowerAscii(value);
        // An alias wins; otherwise the first list entry whose text matches in language 0, then
        // language 1, ignoring ASCII case.
        if (const auto it = aliases.find(lowerValue); it != aliases.end()) {
            chosen = it->second;
        }
        for (int lang : {0, 1}) {
            for (const ListEntry& e : optionListEntries(gridColumn, lang)) {
                if (!chosen && lowerAscii(e.text) == lowerValue) {
                    chosen = e.value;
                }
            }
        }
        // Only the power column passes keepDefault; its note names the text the channel keeps from
        // row_.
        if (!chosen) {
            if (!keepDefault) {
                return Refusal{column, notOffered(lang_, value)};
            }
            note(column, notOffered(lang_, value) + " " +
                             say(lang_, "The channel keeps ", "信道保留") + row_[gridColumn] +
                             say(lang_, ".", "。"));
            return std::nullopt;
        }
        // The chosen value is committed through the entry's text in the import's language; a value
        // that list lacks changes nothing.
        for (const ListEntry& e : optionListEntries(gridColumn, lang_)) {
            if (e.value == *chosen) {
                return edit(column, [&](ChannelEditContext& c) {
                    chooseListEntry(c, row_, gridRow_, gridColumn, e.text, e.value);
                });
            }
        }
        return std::nullopt;
    }

    std::optional<Refusal> options() {
        // What other programs call the values: the common layout's modes and skip flag, and a
        // PTT ID of 0 as a displayed row reads it.
        static const std::map<int, std::map<std::string, unsigned>> aliases = {
            {ColumnWideNarrow, {{"fm", 1}, {"nfm", 0}}},
            {ColumnScan, {{"s", 0}, {"p", 1}}},
            {ColumnTxPower, {{"med", 1}, {"medium", 1}}},
            {ColumnPttId, {{"无", 0}}},
        };
        static const std::map<std::string, unsigned> none;
        for (const ColumnInfo* info : csvOptionColumns()) {
            const auto it = aliases.find(info->column);
            std::string value = field(info->csvName);
            // Other programs give the power in watts; another text the list lacks leaves the
            // channel its own level.
            const bool power = info->column == ColumnTxPower;
            // A power in watts becomes the language-0 editing text of its level, which choose then
            // matches like any typed value; the given text and level are kept for the file's watts
            // note.
            if (const auto level = power ? levelOfWatts(value) : std::nullopt) {
                watts_ = excerpt(value);
                wattsLevel_ = *level;
                value = optionText(ChannelField::TxPower, *level, 0, TextUse::Editing);
            }
            // Power passes keepDefault, so an unknown power text only notes; every other unknown
            // option text refuses the row.
            if (auto r = choose(info->csvName, info->column, value,
                                it == aliases.end() ? none : it->second, power)) {
                return r;
            }
        }
        return std::nullopt;
    }

public:
    // The power in watts the row gave, and the level it was taken as.
    const std::string& watts() const { return watts_; }
    unsigned wattsLevel() const { return wattsLevel_; }

private:
    std::optional<Refusal> name() {
        const std::string text = field("Name");
        // What typing the text gives: the field takes codes 32-122, six of them.
        const TypedText typing = typeThroughRule(nameFieldRule(), text);
        const std::string& typed = typing.taken;
        const bool cut = !typing.cut.empty();
        // Anything the rule dropped is reported as a note with the text kept, and the row is still
        // taken.
        if (cut) {
            note("Name", say(lang_, "Name cut to \"", "名称截为“") + typed +
                             say(lang_, "\" (six characters of codes 32-122).",
                                 "”（六个代码 32-122 的字符）。"));
        }
        // An empty name types nothing, leaving the name the emptied channel has.
        return typed.empty() ? std::nullopt : typeText("Name", ColumnName, typed);
    }

    std::optional<Refusal> extraBits() {
        const std::string text = field("ExtraBits");
        if (text.empty()) {
            return std::nullopt;
        }
        // The digits are written straight into the scratch record after the grid edits, with
        // whether the channel transmits as the export passed it.
        if (!takeExtraBits(scratch_, recordOfRow(gridRow_), text, tones_,
                           !row_[ColumnTx].empty())) {
            return Refusal{"ExtraBits", say(lang_, "Not 8 or 30 hex digits.",
                                            "不是 8 个或 30 个十六进制数字。")};
        }
        return std::nullopt;
    }

    RadioImage& scratch_;
    const BandState& band_;
    const ToneTable& tones_;
    int lang_;
    const std::map<std::string, std::size_t>& columns_;
    const DelimitedRecord& record_;
    std::vector<CsvIssue>& issues_;
    RowTexts row_;
    int gridRow_ = FirstChannelRow;
    std::string watts_;
    unsigned wattsLevel_ = 0;
};

} // namespace

CsvImportResult importChannelsCsv(RadioImage& image, const BandState& band, std::string_view csv,
                                  int lang, int startChannel, int unlocatedStart,
                                  bool replaceChannels) {
    CsvImportResult result;
    // Every whole-file failure returns before any channel is cleared or written, so the image is
    // untouched when failed is set.
    const auto fail = [&](int line, const std::string& column, std::string reason) {
        result.failed = true;
        result.issues.push_back({line, column, std::move(reason), true, true});
        return result;
    };
    std::string decoded;
    if (Status text = delimitedFileText(csv, decoded, lang); !text) {
        return fail(0, "", text.error());
    }
    const char separator = detectSeparator(csv);
    DelimitedReader reader(csv, separator);
    DelimitedRecord header;
    bool found = false;
    // Blank lines before the header are skipped; a line with a quote that never closes ends the
    // search and fails the file.
    while (!found && reader.next(header)) {
        found = !isBlank(header) || header.unclosedQuote;
    }
    if (found && header.unclosedQuote) {
        return fail(header.line, "", unclosedQuote(header, lang));
    }
    std::map<std::string, std::size_t> columns;
    if (found) {
        // Names are compared in lower case and only those readsColumn knows are mapped to their
        // index; a known name twice fails with both 1-based positions, so "name,Frequency,Name"
        // reports columns 1 and 3.
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const std::string name = lowerAscii(header.fields[i]);
            if (!readsColumn(name)) {
                continue;
            }
            if (const auto [at, added] = columns.emplace(name, i); !added) {
                // Which of the two holds the values is anybody's guess.
                return fail(header.line, excerpt(header.fields[i]),
                            say(lang, "The header has this column twice (columns ",
                                "标题中此列出现两次（第 ") +
                                std::to_string(at->second + 1) + say(lang, " and ", " 列和第 ") +
                                std::to_string(i + 1) + say(lang, ").", " 列）。"));
            }
        }
    }
    if (!columns.contains("frequency")) {
        return fail(found ? header.line : 0, "Frequency",
                    say(lang, "The file has no header row with a Frequency column.",
                        "文件没有含 Frequency 列的标题行。"));
    }

    const ToneTable tones(lang);
    // Location is used only without a startChannel; otherwise rows fill channels in turn from
    // startChannel, or from unlocatedStart clamped to the channel range, so 250 starts at the last
    // channel.
    const bool byLocation = startChannel < 0 && columns.contains("location");
    int next = startChannel >= 0 ? startChannel : std::clamp(unlocatedStart, 0, ChannelCount - 1);
    // Kept to compare against at the end for changedChannels.
    const RadioImage original = image;
    // Only channels in use are cleared; a refused row then leaves its channel empty, which its
    // issue reports.
    if (replaceChannels) {
        for (int n = 0; n < ChannelCount; ++n) {
            if (isChannelInUse(image, n)) {
                clearChannel(image, n);
            }
        }
    }
    std::map<std::string, WattsTaken> wattsTaken;
    // Zero means not given yet; lines count from 1.
    std::array<int, ChannelCount> namedOn{}; // the line of the row that gave each Location
    DelimitedRecord record;
    while (reader.next(record)) {
        // A blank row is skipped, but one whose quote never closes is reported.
        if (isBlank(record) && !record.unclosedQuote) {
            continue;
        }
        std::optional<Refusal> refusal;
        int n = -1;
        if (record.unclosedQuote) {
            refusal = Refusal{record.quoteField < header.fields.size()
                                  ? excerpt(header.fields[record.quoteField])
                                  : std::string(),
                              unclosedQuote(record, lang)};
        } else if (extraCells(record, header.fields.size())) {
            refusal = Refusal{
                "", say(lang, "The row has ", "该行有 ") + std::to_string(record.fields.size()) +
                        say(lang, " cells, the header only ", " 个单元格，标题只有 ") +
                        std::to_string(header.fields.size()) + say(lang, " columns.", " 列。") +
                        (separator == ',' ? say(lang, " A decimal comma needs the value in quotes.",
                                                "小数逗号须将值放在引号内。")
                                          : std::string())};
        } else if (byLocation) {
            const std::size_t column = columns.at("location");
            const std::string location =
                column < record.fields.size() ? record.fields[column] : std::string();
            // Zero decimals, and any point or comma refused, so "12.0" is no Location; a second
            // row naming the same channel is refused with the first one's line.
            const auto value = decimalValue(location, 0);
            if (!value || location.find_first_of(".,") != std::string::npos ||
                *value >= ChannelCount) {
                refusal = Refusal{"Location",
                                  say(lang, "No such channel (0-199).", "没有此信道（0-199）。")};
            } else if (const int earlier = namedOn[static_cast<std::size_t>(*value)]) {
                refusal =
                    Refusal{"Location", say(lang, "Channel ", "信道 ") + std::to_string(*value) +
                                            say(lang, " is already given on line ", " 已在第 ") +
                                            std::to_string(earlier) + say(lang, ".", " 行给出。")};
            } else {
                n = static_cast<int>(*value);
                namedOn[static_cast<std::size_t>(n)] = record.line;
            }
        } else if (next < ChannelCount) {
            // Rows without a Location fill channels in turn; after the last channel each further
            // row is refused.
            n = next++;
        } else {
            refusal = Refusal{"Location",
                              say(lang, "No channel is left after 199.", "199 之后没有信道了。")};
        }
        if (!refusal) {
            // Each row is built on a fresh copy of the image, so a refusal at any step leaves the
            // image as it was; only channel n's bytes are copied back.
            RadioImage scratch = image;
            const std::size_t notes = result.issues.size();
            RowImport row(scratch, band, tones, lang, columns, record, result.issues);
            refusal = row.run(n);
            if (refusal) {
                // Notes about values of a row that is not taken would only mislead.
                result.issues.resize(notes);
            }
            if (!refusal) {
                writeChannelBytes(image, n, readChannelBytes(scratch, n));
                ++result.rowsTaken;
                if (!row.watts().empty()) {
                    // Keyed by the value's text, so rows giving the same text are counted
                    // together.
                    WattsTaken& taken = wattsTaken[row.watts()];
                    taken.level = row.wattsLevel();
                    ++taken.rows;
                }
            }
        }
        if (refusal) {
            ++result.rowsRefused;
            // In use is judged after any replaceChannels clearing and earlier rows, which is what
            // describeCsvIssue then reports.
            result.issues.push_back({record.line, refusal->column, refusal->reason, true, false, n,
                                     n >= 0 && isChannelInUse(image, n)});
        }
        // A file of a million refused rows is told about in its first issues and a count.
        if (result.issues.size() > MaxCsvIssues) {
            // Trimmed after each row so the list never grows far past the cap: 1003 issues leave
            // 1000 and add 3 to unlistedIssues.
            result.unlistedIssues += static_cast<int>(result.issues.size() - MaxCsvIssues);
            result.issues.resize(MaxCsvIssues);
        }
    }
    if (!wattsTaken.empty()) {
        // The watts note goes first; if that pushes the list past the cap, the last listed issue
        // is dropped and counted instead.
        result.issues.insert(result.issues.begin(), wattsNote(wattsTaken, lang));
        if (result.issues.size() > MaxCsvIssues) {
            ++result.unlistedIssues;
            result.issues.pop_back();
        }
    }
    // Decided by comparing bytes, so a cleared channel left empty counts as changed and a row that
    // rewrote the same bytes does not.
    for (int n = 0; n < ChannelCount; ++n) {
        if (readChannelBytes(image, n) != readChannelBytes(original, n)) {
            result.changedChannels.push_back(n);
        }
    }
    return result;
}

std::string describeCsvIssue(const CsvIssue& issue, int lang) {
    std::string out;
    if (issue.line > 0) {
        out = say(lang, "line ", "第 ") + std::to_string(issue.line) + say(lang, "", " 行");
        out += issue.column.empty() ? say(lang, ": ", "：") : say(lang, ", ", "，");
    }
    if (!issue.column.empty()) {
        out += issue.column + say(lang, ": ", "：");
    }
    out += issue.reason;
    if (issue.wholeFile) {
        out += say(lang, " Nothing is imported.", "未导入任何内容。");
    } else if (issue.refused && issue.line > 0) {
        out += say(lang, " The row is not imported", "该行未导入");
        if (issue.channel >= 0) {
            // Whatever the list meant for the channel, it is not there.
            out += say(lang, ": channel ", "：信道 ") + std::to_string(issue.channel) +
                   (issue.channelInUse ? say(lang, " keeps its old contents", " 保留原有内容")
                                       : say(lang, " stays empty", " 仍为空"));
        }
        out += say(lang, ".", "。");
    }
    return out;
}

std::string unlistedCsvIssues(int count, int lang) {
    return say(lang, "…and ", "……另有 ") + std::to_string(count) +
           say(lang, " more issues.", " 个问题。");
}

} // namespace radio
