// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/area.h"
#include "core/bindings.h"
#include "core/field_rule.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/text_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace radio {

// The FM broadcast and AM receiver tables: a VFO and 20 channel slots each, receive only.
enum class SlotTableKind { Fm, Am };

inline constexpr int SlotChannelCount = 20;
inline constexpr int SlotCount = SlotChannelCount + 1; // slot 0 is the VFO, slot n+1 channel n

// Everything in which the two tables differ; the rest of their editing is one code.
struct SlotTable {
    SlotTableKind kind;
    const char* section;       // the key of radioprog-cli show
    std::size_t vfoAddress;    // four bytes of BCD in 10 Hz units, like a channel frequency
    std::size_t channelsStart; // channel n at channelsStart + 4 n
    std::int64_t lowestKHz;
    std::int64_t highestKHz;
    std::int64_t ceilingKHz; // a value from here up is out of range (the highest is below it)
    std::int64_t stepKHz;
    Wording name;     // the window's caption, and the frame's before "Channel"
    Wording vfoLabel; // the label of the VFO row
};

// The slots of a table as the dialog shows them ("" for an empty slot).
struct SlotSettings {
    std::string vfo;
    using Channels = std::array<std::string, SlotChannelCount>;
    Channels channels; // channel n at n
};

// The slots of a table, in the order show prints them and the grid lists them: the VFO row,
// then the channels. A slot's text is its stored frequency through the table's field rule (out
// of range: its nearest end); an empty text is erased memory.
struct SlotFields {
    std::vector<TextField<SlotSettings>> vfo;
    TextList<SlotSettings, SlotSettings::Channels> channels;
};

const SlotTable& slotTable(SlotTableKind kind);
const SlotFields& slotFields(SlotTableKind kind);
// The slots as one area: the "fm" or "am" section of radioprog-cli show, "vfo" and the 20
// "channels". A slot shows the same in both languages.
using SlotArea = Area<SlotSettings, TextList<SlotSettings, SlotSettings::Channels>>;
const SlotArea& slotArea(SlotTableKind kind);
std::size_t slotAddress(const SlotTable& table, int slot);
// The frame caption: the table's name, a blank, "Channel".
std::string slotFrameCaption(const SlotTable& table, int lang);

// A frequency field of the table: digits and "." only. A committed text is limited to the
// table's range (out of range: its nearest end, with "Frequency is out of range."), rounded to
// the whole kHz (halves to even), cut down to the step and shown with three decimals ("87.600").
// An empty text stays empty.
const FieldRule& slotFieldRule(SlotTableKind kind);

// The texts of the slots as the dialog shows them, VFO first ("" for an empty slot), and the
// messages that showing the stored values brings, in slot order.
struct SlotTableTexts {
    std::array<std::string, SlotCount> cells;
    std::vector<Notice> notices;
};

SlotTableTexts loadSlotTable(const SlotTable& table, const RadioImage& image, int lang);
// Writes every slot that holds a text; an empty slot keeps its bytes.
void saveSlotTable(const SlotTable& table, const std::array<std::string, SlotCount>& cells,
                   RadioImage& image);

} // namespace radio
