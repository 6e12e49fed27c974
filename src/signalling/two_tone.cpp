#include "signalling/two_tone.h"

#include "core/numbers.h"
#include "core/texts.h"
#include "signalling/ascii_name.h"

#include <cmath>
#include <cstdio>

namespace radio {
namespace two_tone {
namespace {

constexpr std::size_t TimesStart = 0x1550; // first, second, long tone time
constexpr std::size_t IntervalTime = 0x1553;
constexpr std::size_t AutoResetTime = 0x1555;
constexpr std::size_t SideTone = 0x1556;
constexpr std::size_t EncodeStart = 0x1560; // 4 bytes an entry: tone A, tone B
constexpr std::size_t DecodeStart = 0x15A0; // 6 bytes an entry: tone A, tone B, group call
constexpr std::size_t NamesStart = 0x1600;  // 6 bytes an entry

constexpr std::uint16_t LowestTone = 4000;   // 400.0 Hz
constexpr std::uint16_t HighestTone = 25500; // 2550.0 Hz
constexpr std::size_t ToneFieldLength = 6;

std::string tenths(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u.%u", value / 10, value % 10);
    return buffer;
}

std::vector<Caption> withFirst(Caption first, std::vector<Caption> rest) {
    rest.insert(rest.begin(), std::move(first));
    return rest;
}

Caption seconds(const char* english, const char* chinese) {
    Caption caption = Caption::both(english, chinese);
    caption.suffix = "[s]";
    return caption;
}

Binding timeList(int index, const char* key, Caption caption) {
    return {.key = key,
            .control = "Cbo2Tone(" + std::to_string(index) + ")",
            .caption = std::move(caption),
            .field = wholeByte(TimesStart + static_cast<std::size_t>(index)),
            .entries = tenthsEntries(5, 50),
            .fallback = 0,
            .offset = 5,
            .labelControl = "Lbl2T(" + std::to_string(index) + ")"};
}

std::uint16_t readWord(const RadioImage& image, std::size_t address) {
    return static_cast<std::uint16_t>(image.at(address) << 8 | image.at(address + 1));
}

void writeWord(RadioImage& image, std::size_t address, std::uint16_t word) {
    image.set(address, static_cast<std::uint8_t>(word >> 8));
    image.set(address + 1, static_cast<std::uint8_t>(word & 0xFF));
}

RuleOutcome commitTone(const std::string& text, int lang) {
    if (text.empty()) {
        return {};
    }
    const double hz = numericValue(text);
    if (hz < 400 || hz > 2550) {
        return {text,
                {Notice{PromptIcon::None, pick(lang, "Invalid value!", "值无效!").data(), false}},
                true};
    }
    return {toneText(toneWord(text)), {}, false};
}

std::size_t encodeAddress(int entry) {
    return EncodeStart + 4 * static_cast<std::size_t>(entry);
}
std::size_t decodeAddress(int entry) {
    return DecodeStart + 6 * static_cast<std::size_t>(entry);
}
std::size_t nameAddress(int entry) {
    return NamesStart + AsciiNameLength * static_cast<std::size_t>(entry);
}

} // namespace

const BindingTable& lists() {
    static const BindingTable table{
        {timeList(0, "first_tone_time", seconds("First Tone Time", "首音时长")),
         timeList(1, "second_tone_time", seconds("Second Tone TIme", "次音时长")),
         timeList(2, "long_tone_time", seconds("Long Tone Time", "长音时长")),
         {.key = "interval_tone_time",
          .control = "Cbo2Tone(3)",
          .caption = seconds("Interval Tone Time", "间隔时长"),
          .field = wholeByte(IntervalTime),
          .entries = withFirst(Caption::both("0"), tenthsEntries(1, 20)),
          .fallback = 1,
          .labelControl = "Lbl2T(3)"},
         {.key = "side_tone",
          .control = "Cbo2Tone(4)",
          .caption = Caption::both("Side Tone", "侧音"),
          .field = singleBit(SideTone, 0),
          .entries = offOnEntries(),
          .labelControl = "Lbl2T(4)"},
         {.key = "auto_reset_time",
          .control = "Cbo2Tone(5)",
          .caption = seconds("Auto Reset Time", "自动复位时间"),
          .field = wholeByte(AutoResetTime),
          .entries = withFirst(Caption::id(1101), tenthsEntries(1, 255)),
          .labelControl = "Lbl2T(5)"}},
        {}};
    return table;
}

std::string toneText(std::uint16_t word) {
    return word >= LowestTone && word <= HighestTone ? tenths(word) : std::string();
}

std::uint16_t toneWord(const std::string& text) {
    const std::int64_t word = scaledValue(text, 1);
    return word > 0 && word <= 0xFFFF ? static_cast<std::uint16_t>(word) : 0;
}

bool isToneText(const std::string& text) {
    return toneText(toneWord(text)) == text;
}

const FieldRule& toneRule() {
    static const FieldRule rule{
        [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            if ((c >= U'0' && c <= U'9') || c == U'.') {
                return c;
            }
            return std::nullopt;
        },
        commitTone, ToneFieldLength};
    return rule;
}

Data load(const RadioImage& image) {
    Data data;
    data.lists = loadBound(lists(), image);
    for (int n = 0; n < EntryCount; ++n) {
        Row& encode = data.encode[static_cast<std::size_t>(n)];
        encode[ToneA] = toneText(readWord(image, encodeAddress(n)));
        encode[ToneB] = toneText(readWord(image, encodeAddress(n) + 2));
        encode[Third] = readAsciiName(image, nameAddress(n));
        Row& decode = data.decode[static_cast<std::size_t>(n)];
        for (int column = 0; column < 3; ++column) {
            decode[static_cast<std::size_t>(column)] =
                toneText(readWord(image, decodeAddress(n) + 2 * static_cast<std::size_t>(column)));
        }
    }
    return data;
}

void save(const Data& data, RadioImage& image) {
    saveBound(lists(), data.lists, image);
    for (int n = 0; n < EntryCount; ++n) {
        const Row& encode = data.encode[static_cast<std::size_t>(n)];
        writeWord(image, encodeAddress(n), toneWord(encode[ToneA]));
        writeWord(image, encodeAddress(n) + 2, toneWord(encode[ToneB]));
        writeAsciiName(image, nameAddress(n), encode[Third]);
    }
    for (int n = 0; n < EntryCount; ++n) {
        const Row& decode = data.decode[static_cast<std::size_t>(n)];
        for (int column = 0; column < 3; ++column) {
            writeWord(image, decodeAddress(n) + 2 * static_cast<std::size_t>(column),
                      toneWord(decode[static_cast<std::size_t>(column)]));
        }
    }
}

int editedColumn(const Row& row, int column) {
    return column == ToneB && row[ToneA].empty() ? ToneA : column;
}

const FieldRule& cellRule(ListKind list, int column) {
    return list == ListKind::Encode && column == Third ? asciiNameRule() : toneRule();
}

RowCommit commitCell(ListKind list, const Row& row, int column, const std::string& text, int lang) {
    RowCommit result{row, {}, false};
    const auto at = static_cast<std::size_t>(column);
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
    if (outcome.refused) {
        result.refused = true;
        return result;
    }
    result.row[at] = outcome.text;
    if (list == ListKind::Decode && column == ToneA && row[ToneB].empty()) {
        result.row[ToneB] = outcome.text;
    }
    return result;
}

} // namespace two_tone

ShownSection twoToneSection(const RadioImage& image, int lang) {
    using namespace two_tone;
    const Data data = load(image);
    ShownSection section{"two_tone", {}};
    addBoundFields(section.fields, lists(), data.lists, lang);
    const auto records = [](const std::array<Row, EntryCount>& rows, const char* third) {
        std::vector<ShownRecord> shown;
        for (const Row& row : rows) {
            shown.push_back(
                {{{"tone_a", row[ToneA]}, {"tone_b", row[ToneB]}, {third, row[Third]}}});
        }
        return shown;
    };
    section.fields.emplace_back("encode", records(data.encode, "name"));
    section.fields.emplace_back("decode", records(data.decode, "group_call"));
    return section;
}

ShownCoverages twoToneCoverage() {
    using namespace two_tone;
    ShownCoverages coverage = boundCoverage("two_tone", lists());
    for (int n = 0; n < EntryCount; ++n) {
        const std::string encode = "/two_tone/encode/" + std::to_string(n) + "/";
        coverage.push_back({encode + "tone_a", wholeBytes(encodeAddress(n), 2)});
        coverage.push_back({encode + "tone_b", wholeBytes(encodeAddress(n) + 2, 2)});
        coverage.push_back({encode + "name", wholeBytes(nameAddress(n), AsciiNameLength)});
        const std::string decode = "/two_tone/decode/" + std::to_string(n) + "/";
        coverage.push_back({decode + "tone_a", wholeBytes(decodeAddress(n), 2)});
        coverage.push_back({decode + "tone_b", wholeBytes(decodeAddress(n) + 2, 2)});
        coverage.push_back({decode + "group_call", wholeBytes(decodeAddress(n) + 4, 2)});
    }
    return coverage;
}

} // namespace radio
