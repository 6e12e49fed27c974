// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/two_tone.h"

#include "core/numbers.h"
#include "core/texts.h"
#include "signalling/ascii_name.h"

#include <cmath>
#include <cstdio>

namespace radio {
namespace two_tone {
namespace {

// Bytes 0x1550, 0x1551 and 0x1552 hold the first, second and long tone times; timeList adds its
// index to this address.
constexpr std::size_t TimesStart = 0x1550; // first, second, long tone time
constexpr std::size_t IntervalTime = 0x1553;
constexpr std::size_t AutoResetTime = 0x1555;
constexpr std::size_t SideTone = 0x1556;
constexpr std::size_t EncodeStart = 0x1560; // 4 bytes an entry: tone A, tone B
// Tone B sits at +2 and the group-call tone at +4 of each entry.
constexpr std::size_t DecodeStart = 0x15A0; // 6 bytes an entry: tone A, tone B, group call
constexpr std::size_t NamesStart = 0x1600;  // 6 bytes an entry

// Tone words count 0.1 Hz, so both bounds are inclusive: 4000 shows as "400.0", 25500 as "2550.0",
// and 3999 as "".
constexpr std::uint16_t LowestTone = 4000;   // 400.0 Hz
constexpr std::uint16_t HighestTone = 25500; // 2550.0 Hz
// Six characters fit the widest accepted tone, "2550.0".
constexpr std::size_t ToneFieldLength = 6;

// The last decimal digit becomes the fraction: 4235 gives "423.5" and 7 gives "0.7".
std::string tenths(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u.%u", value / 10, value % 10);
    return buffer;
}

Wording seconds(const char* english, const char* chinese) {
    Wording caption = Wording::both(english, chinese);
    caption.suffix = "[s]";
    return caption;
}

// Index 0-2 selects byte 0x1550-0x1552 and the matching Cbo2Tone and Lbl2T controls; the entries,
// fallback and offset are the same for all three.
Binding timeList(int index, const char* key, Wording caption) {
    return {.key = key,
            .control = "Cbo2Tone(" + std::to_string(index) + ")",
            .caption = caption,
            .field = wholeByte(TimesStart + static_cast<std::size_t>(index)),
            .entries = tenthsEntries(5, 50),
            .fallback = 0,
            .offset = 5,
            .labelControl = "Lbl2T(" + std::to_string(index) + ")"};
}

// An empty text yields a default outcome. A refused text is handed back unchanged so the cell
// keeps what was typed. An accepted one is rewritten through the tone word, so "400" becomes
// "400.0".
RuleOutcome commitTone(const std::string& text, int lang) {
    if (text.empty()) {
        return {};
    }
    const double hz = numericValue(text);
    if (hz < 400 || hz > 2550) {
        return {text,
                {Notice{PromptIcon::None, pick(lang, "Invalid value!", "值无效!"), false}},
                true};
    }
    return {toneText(toneWord(text)), {}, false};
}

// A tone frequency word, high byte first.
TextCodec toneCodec() {
    // The codec spans 2 bytes. Bytes 0x0F 0xA0 read as 4000, shown as "400.0". A text toneWord
    // cannot parse into range is stored as 0x00 0x00.
    return {2,
            [](const RadioImage& image, std::size_t address) {
                return toneText(
                    static_cast<std::uint16_t>(image.at(address) << 8 | image.at(address + 1)));
            },
            [](RadioImage& image, std::size_t address, const std::string& text) {
                const std::uint16_t word = toneWord(text);
                image.set(address, static_cast<std::uint8_t>(word >> 8));
                image.set(address + 1, static_cast<std::uint8_t>(word & 0xFF));
            }};
}

// Every tone column shares one codec and one rule; only the key, header and byte position differ.
RecordColumn<Row> toneColumn(const char* key, Wording header, std::size_t address,
                             std::size_t stride) {
    return {.key = key,
            .header = header,
            .address = address,
            .stride = stride,
            .codec = toneCodec(),
            .rule = &toneRule()};
}

// Encode uses 4-byte entries at 0x1560 with names in their own block at 0x1600, while Decode uses
// 6-byte entries at 0x15A0 with a group-call tone at +4. The commit lambda captures kind so that
// commitCell applies that list's rules.
RecordList<Data, Data::Rows> rowList(ListKind kind) {
    const bool encode = kind == ListKind::Encode;
    const std::size_t start = encode ? EncodeStart : DecodeStart;
    const std::size_t stride = encode ? 4 : 6;
    RecordColumn<Row> third =
        encode ? RecordColumn<Row>{.key = "name",
                                   .header = Wording::both("Name", "名称"),
                                   .address = NamesStart,
                                   .stride = AsciiNameLength,
                                   .codec = asciiNameCodec(),
                                   .rule = &asciiNameRule()}
               : toneColumn("group_call", Wording::both("Group Call", "组呼"), start + 4, stride);
    return {
        .key = encode ? "encode" : "decode",
        .control = encode ? "GridData(0)" : "GridData(1)",
        .columns = {toneColumn("tone_a", Wording::both("Tone-A[Hz]", "提示音A[Hz]"), start, stride),
                    toneColumn("tone_b", Wording::both("Tone-B[Hz]", "提示音B[Hz]"), start + 2,
                               stride),
                    std::move(third)},
        .values = encode ? &Data::encode : &Data::decode,
        .edited = editedColumn,
        .commit = [kind](const Row& row, int column, const std::string& text, int lang) {
            // The commit result is repacked field by field into the record list's own result type.
            RowCommit commit = commitCell(kind, row, column, text, lang);
            return RecordCommit<Row>{std::move(commit.row), std::move(commit.notices),
                                     commit.refused};
        }};
}

} // namespace

// Built once on first use and shared by lists() and area(). The interval list gets a leading "0"
// entry before 0.1-2.0 s, and auto reset gets an Off entry before its tenths.
const Table& table() {
    static const Table fields{
        {{timeList(0, "first_tone_time", seconds("First Tone Time", "首音时长")),
          timeList(1, "second_tone_time", seconds("Second Tone TIme", "次音时长")),
          timeList(2, "long_tone_time", seconds("Long Tone Time", "长音时长")),
          {.key = "interval_tone_time",
           .control = "Cbo2Tone(3)",
           .caption = seconds("Interval Tone Time", "间隔时长"),
           .field = wholeByte(IntervalTime),
           .entries = withFirst(Wording::both("0"), tenthsEntries(1, 20)),
           .fallback = 1,
           .labelControl = "Lbl2T(3)"},
          {.key = "side_tone",
           .control = "Cbo2Tone(4)",
           .caption = Wording::both("Side Tone", "侧音"),
           .field = singleBit(SideTone, 0),
           .entries = offOnEntries(),
           .labelControl = "Lbl2T(4)"},
          {.key = "auto_reset_time",
           .control = "Cbo2Tone(5)",
           .caption = seconds("Auto Reset Time", "自动复位时间"),
           .field = wholeByte(AutoResetTime),
           .entries = withOff(tenthsEntries(1, 255)),
           .labelControl = "Lbl2T(5)"}},
         {}},
        rowList(ListKind::Encode),
        rowList(ListKind::Decode)};
    return fields;
}

const BindingTable& lists() {
    return table().lists;
}

std::string toneText(std::uint16_t word) {
    return word >= LowestTone && word <= HighestTone ? tenths(word) : std::string();
}

// Values at or below 0, or above 0xFFFF, become 0, which toneText shows as "".
std::uint16_t toneWord(const std::string& text) {
    const std::int64_t word = scaledValue(text, 1);
    return word > 0 && word <= 0xFFFF ? static_cast<std::uint16_t>(word) : 0;
}

// This holds only for texts that survive the round trip unchanged: "400" fails because it comes
// back as "400.0", and "300.0" fails because 3000 is below the lowest tone.
bool isToneText(const std::string& text) {
    return toneText(toneWord(text)) == text;
}

const FieldRule& toneRule() {
    static const FieldRule rule{
        [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            // Any other character is dropped as it is typed; only the six-character length and
            // commitTone limit the value.
            if ((c >= U'0' && c <= U'9') || c == U'.') {
                return c;
            }
            return std::nullopt;
        },
        commitTone, ToneFieldLength};
    return rule;
}

const DialogArea& area() {
    // Parts are listed in the order lists, encode, decode; load and save go through this area, so
    // they read and write the fields in that order.
    static const DialogArea all = [] {
        const Table& t = table();
        return DialogArea{"two_tone", {BoundPart<Data>{&t.lists, &Data::lists}, &t.encode, &t.decode}};
    }();
    return all;
}

Data load(const RadioImage& image) {
    return loadArea(area(), image);
}

void save(const Data& data, RadioImage& image) {
    saveArea(area(), data, image);
}

// For example, a row {"", "", "x"} edited in column 1 opens column 0.
int editedColumn(const Row& row, int column) {
    return column == ToneB && row[ToneA].empty() ? ToneA : column;
}

const FieldRule& cellRule(ListKind list, int column) {
    return list == ListKind::Encode && column == Third ? asciiNameRule() : toneRule();
}

RowCommit commitCell(ListKind list, const Row& row, int column, const std::string& text, int lang) {
    RowCommit result{row, {}, false};
    const auto at = static_cast<std::size_t>(column);
    // The Encode name is stored as given; only tone cells are checked here.
    if (list == ListKind::Encode && column == Third) {
        result.row[at] = text;
        return result;
    }
    if (text.empty()) {
        result.row[at].clear();
        // A tone B without its tone A is never sent; Decode treats the pair as one.
        if (column == ToneA || (list == ListKind::Decode && column == ToneB)) {
            result.row[ToneA].clear();
            result.row[ToneB].clear();
        }
        return result;
    }
    RuleOutcome outcome = toneRule().committed(text, lang);
    result.notices = std::move(outcome.notices);
    // Because result.row began as a copy of row, a refused text leaves every cell unchanged and
    // only returns the notices.
    if (outcome.refused) {
        result.refused = true;
        return result;
    }
    result.row[at] = outcome.text;
    // This checks the original row, so a Decode row given tone "1000" with no tone B gets both
    // cells set to "1000.0".
    if (list == ListKind::Decode && column == ToneA && row[ToneB].empty()) {
        result.row[ToneB] = outcome.text;
    }
    return result;
}

} // namespace two_tone

} // namespace radio
