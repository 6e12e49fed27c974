#include "features/slot_tables.h"

#include "core/frequency.h"
#include "core/numbers.h"
#include "core/texts.h"

#include <algorithm>

namespace radio {
namespace {

constexpr int FrequencyOutOfRange = 1229;
constexpr int ChannelWord = 1205;

// Values are compared and rounded on the decimal digits of the text, to 12 places below the
// kHz, so that 87.6125 is exactly half a kHz and rounds to even as written.
constexpr int FineDecimals = 15;
constexpr std::int64_t FinePerKHz = 1'000'000'000'000;
// Texts of this value or more are beyond every table without a closer look.
constexpr double FarAbove = 1000;

const SlotTable FmTable{
    .kind = SlotTableKind::Fm,
    .section = "fm",
    .vfoAddress = 0x0FF0,
    .channelsStart = 0x0C80,
    .lowestKHz = 76'000,
    .highestKHz = 107'950,
    .ceilingKHz = 108'000,
    .stepKHz = 50,
    .name = Caption::id(1656),
    .vfoLabel = Caption::both("VFO Frequency"),
};

const SlotTable AmTable{
    .kind = SlotTableKind::Am,
    .section = "am",
    .vfoAddress = 0x0FF4,
    .channelsStart = 0x0CD0,
    .lowestKHz = 118'000,
    .highestKHz = 135'995,
    .ceilingKHz = 136'000,
    .stepKHz = 5,
    .name = Caption::both("AM"),
    .vfoLabel = Caption::both("Modulating Frequency", "调幅频率"),
};

std::string kHzText(std::int64_t kHz) {
    std::string fraction = std::to_string(kHz % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(kHz / 1000) + "." + fraction;
}

RuleOutcome limitToTable(const SlotTable& table, const std::string& text, int lang) {
    if (text.empty()) {
        return {};
    }
    const auto outOfRange = [&](std::int64_t kHz) {
        return RuleOutcome{
            kHzText(kHz),
            {Notice{PromptIcon::Warning, radio::text(FrequencyOutOfRange, lang), false}},
            false};
    };
    if (numericValue(text) >= FarAbove) {
        return outOfRange(table.highestKHz);
    }
    const std::int64_t fine = scaledValue(text, FineDecimals);
    if (fine >= table.ceilingKHz * FinePerKHz) {
        return outOfRange(table.highestKHz);
    }
    if (fine < table.lowestKHz * FinePerKHz) {
        return outOfRange(table.lowestKHz);
    }
    std::int64_t kHz = fine / FinePerKHz;
    const std::int64_t rest = fine % FinePerKHz;
    if (2 * rest > FinePerKHz || (2 * rest == FinePerKHz && kHz % 2 != 0)) {
        ++kHz;
    }
    kHz -= kHz % table.stepKHz;
    // Just below the ceiling the rounding reaches it; the table ends at its highest step.
    return {kHzText(std::min(kHz, table.highestKHz)), {}, false};
}

FieldRule makeRule(const SlotTable& table) {
    return FieldRule{
        [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            if ((c >= U'0' && c <= U'9') || c == U'.') {
                return c;
            }
            return std::nullopt;
        },
        [&table](const std::string& text, int lang) { return limitToTable(table, text, lang); }, 0};
}

} // namespace

const SlotTable& slotTable(SlotTableKind kind) {
    return kind == SlotTableKind::Fm ? FmTable : AmTable;
}

std::size_t slotAddress(const SlotTable& table, int slot) {
    return slot == 0 ? table.vfoAddress
                     : table.channelsStart + 4 * static_cast<std::size_t>(slot - 1);
}

std::string slotFrameCaption(const SlotTable& table, int lang) {
    return table.name.in(lang) + " " + text(ChannelWord, lang);
}

const FieldRule& slotFieldRule(SlotTableKind kind) {
    static const FieldRule fm = makeRule(FmTable);
    static const FieldRule am = makeRule(AmTable);
    return kind == SlotTableKind::Fm ? fm : am;
}

SlotTableTexts loadSlotTable(const SlotTable& table, const RadioImage& image, int lang) {
    const FieldRule& rule = slotFieldRule(table.kind);
    SlotTableTexts texts;
    for (int slot = 0; slot < SlotCount; ++slot) {
        RuleOutcome shown =
            rule.committed(readSlotFrequency(image, slotAddress(table, slot)), lang);
        texts.cells[static_cast<std::size_t>(slot)] = std::move(shown.text);
        texts.notices.insert(texts.notices.end(), shown.notices.begin(), shown.notices.end());
    }
    return texts;
}

void saveSlotTable(const SlotTable& table, const std::array<std::string, SlotCount>& cells,
                   RadioImage& image) {
    for (int slot = 0; slot < SlotCount; ++slot) {
        const std::string& text = cells[static_cast<std::size_t>(slot)];
        if (!text.empty()) {
            writeSlotFrequency(image, slotAddress(table, slot), text);
        }
    }
}

ShownSection slotTableSection(SlotTableKind kind, const RadioImage& image, int lang) {
    const SlotTable& table = slotTable(kind);
    const SlotTableTexts texts = loadSlotTable(table, image, lang);
    std::vector<std::string> channels(texts.cells.begin() + 1, texts.cells.end());
    return {table.section, {{"vfo", texts.cells[0]}, {"channels", std::move(channels)}}};
}

ShownCoverages slotTableCoverage(SlotTableKind kind) {
    const SlotTable& table = slotTable(kind);
    const std::string section = std::string("/") + table.section;
    ShownCoverages coverage{{section + "/vfo", wholeBytes(slotAddress(table, 0), 4)}};
    for (int slot = 1; slot < SlotCount; ++slot) {
        coverage.push_back({section + "/channels/" + std::to_string(slot - 1),
                            wholeBytes(slotAddress(table, slot), 4)});
    }
    return coverage;
}

} // namespace radio
