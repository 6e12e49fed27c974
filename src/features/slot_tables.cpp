// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slot_tables.h"

#include "core/frequency.h"
#include "core/numbers.h"
#include "core/texts.h"

#include <algorithm>

namespace radio {
namespace {

// Text ids read through radio::text in the caller's language: the out-of-range message, and the
// word that follows a table's name in the frame caption.
constexpr int FrequencyOutOfRange = 1229;
constexpr int ChannelWord = 1205;

// Values are compared and rounded on the decimal digits of the text, to 12 places below the
// kHz, so that 87.6125 is exactly half a kHz and rounds to even as written.
constexpr int FineDecimals = 15;
// One kHz in the fine units of scaledValue with 15 decimals: "87.6125" MHz is 87'612 kHz plus a
// rest of exactly half of this.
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
    .name = Wording::id(1656),
    .vfoLabel = Wording::both("VFO Frequency"),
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
    .name = Wording::both("AM"),
    .vfoLabel = Wording::both("Modulating Frequency", "调幅频率"),
};

// Whole kHz as MHz with three decimals, the fraction padded with leading zeros: 87600 gives
// "87.600", and 5 gives "0.005".
std::string kHzText(std::int64_t kHz) {
    std::string fraction = std::to_string(kHz % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(kHz / 1000) + "." + fraction;
}

// Works out the committed text of a frequency field. Out of range, the text becomes the nearest
// end with one warning; an empty text stays empty and has no notice.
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
    // Checked before scaling: 1000 MHz already scales to 10^18 fine units, close to the int64
    // limit of about 9.2·10^18, so larger texts never reach scaledValue.
    if (numericValue(text) >= FarAbove) {
        return outOfRange(table.highestKHz);
    }
    const std::int64_t fine = scaledValue(text, FineDecimals);
    if (fine >= table.ceilingKHz * FinePerKHz) {
        return outOfRange(table.highestKHz);
    }
    // Below the range, the text becomes its lowest end: 75.99 on FM gives "76.000".
    if (fine < table.lowestKHz * FinePerKHz) {
        return outOfRange(table.lowestKHz);
    }
    std::int64_t kHz = fine / FinePerKHz;
    const std::int64_t rest = fine % FinePerKHz;
    // Rounds half to even: 87.6125 keeps 87612 kHz because it is even, and 87.6135 goes up to
    // 87614.
    if (2 * rest > FinePerKHz || (2 * rest == FinePerKHz && kHz % 2 != 0)) {
        ++kHz;
    }
    // Cuts down, never up, to a multiple of the step: FM 87612 gives 87600, and AM 118003 gives
    // 118000.
    kHz -= kHz % table.stepKHz;
    // Just below the ceiling the rounding reaches it; the table ends at its highest step.
    return {kHzText(std::min(kHz, table.highestKHz)), {}, false};
}

// The first function lets digits and '.' through as typed and drops anything else. The table is
// captured by reference, which holds because the static FmTable and AmTable outlive the rule.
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

// The VFO and the 20 channels share one 4-byte codec. Reading commits the stored frequency in
// language 0, so a shown slot already holds its corrected value. Writing an empty text fills the
// four bytes with 0xFF.
SlotFields makeFields(const SlotTable& table) {
    const FieldRule& rule = slotFieldRule(table.kind);
    const TextCodec codec{4,
                          [&rule](const RadioImage& image, std::size_t address) {
                              return rule.committed(readSlotFrequency(image, address), 0).text;
                          },
                          [](RadioImage& image, std::size_t address, const std::string& text) {
                              if (text.empty()) {
                                  image.fill(address, 4, 0xFF);
                              } else {
                                  writeSlotFrequency(image, address, text);
                              }
                          }};
    return {{{.key = "vfo",
              .caption = table.vfoLabel,
              .address = table.vfoAddress,
              .codec = codec,
              .rule = &rule,
              .value = &SlotSettings::vfo}},
            {.key = "channels",
             .address = table.channelsStart,
             .stride = 4,
             .codec = codec,
             .rule = &rule,
             .values = &SlotSettings::channels}};
}

} // namespace

const SlotTable& slotTable(SlotTableKind kind) {
    return kind == SlotTableKind::Fm ? FmTable : AmTable;
}

// Built once on first use. makeFields takes its rule from slotFieldRule's statics and keeps
// pointing at them for the program's life.
const SlotFields& slotFields(SlotTableKind kind) {
    static const SlotFields fm = makeFields(FmTable);
    static const SlotFields am = makeFields(AmTable);
    return kind == SlotTableKind::Fm ? fm : am;
}

const SlotArea& slotArea(SlotTableKind kind) {
    const auto make = [](SlotTableKind k) {
        return SlotArea{slotTable(k).section, {&slotFields(k).vfo, &slotFields(k).channels}};
    };
    static const SlotArea fm = make(SlotTableKind::Fm);
    static const SlotArea am = make(SlotTableKind::Am);
    return kind == SlotTableKind::Fm ? fm : am;
}

// Slot 0 is the VFO; slot n is channel n-1, so slot 1 is at channelsStart.
std::size_t slotAddress(const SlotTable& table, int slot) {
    const SlotFields& fields = slotFields(table.kind);
    return slot == 0 ? fields.vfo[0].address : fields.channels.entryAddress(slot - 1);
}

std::string slotFrameCaption(const SlotTable& table, int lang) {
    return table.name.in(lang) + " " + text(ChannelWord, lang);
}

const FieldRule& slotFieldRule(SlotTableKind kind) {
    static const FieldRule fm = makeRule(FmTable);
    static const FieldRule am = makeRule(AmTable);
    return kind == SlotTableKind::Fm ? fm : am;
}

// The notices come from committing each raw stored frequency again, in the caller's language. Each
// out-of-range slot therefore adds one warning beside its corrected cell.
SlotTableTexts loadSlotTable(const SlotTable& table, const RadioImage& image, int lang) {
    const SlotSettings settings = loadArea(slotArea(table.kind), image);
    SlotTableTexts texts;
    texts.cells[0] = settings.vfo;
    std::copy(settings.channels.begin(), settings.channels.end(), texts.cells.begin() + 1);
    // Showing a stored value the rule corrects brings its message, slot by slot.
    const FieldRule& rule = slotFieldRule(table.kind);
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto notices =
            rule.committed(readSlotFrequency(image, slotAddress(table, slot)), lang).notices;
        texts.notices.insert(texts.notices.end(), notices.begin(), notices.end());
    }
    return texts;
}

void saveSlotTable(const SlotTable& table, const std::array<std::string, SlotCount>& cells,
                   RadioImage& image) {
    // A slot emptied in the dialog keeps its bytes: only the slots that hold a text are written.
    const SlotFields& fields = slotFields(table.kind);
    // Slot 0 writes with the VFO field's codec, and the other slots with the channel list's codec.
    for (int slot = 0; slot < SlotCount; ++slot) {
        const std::string& text = cells[static_cast<std::size_t>(slot)];
        const TextCodec& codec = slot == 0 ? fields.vfo[0].codec : fields.channels.codec;
        if (!text.empty()) {
            codec.write(image, slotAddress(table, slot), text);
        }
    }
}

} // namespace radio
