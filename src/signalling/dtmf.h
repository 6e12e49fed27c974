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
#include <optional>
#include <string>
#include <vector>

namespace radio {

// The radio-wide DTMF data: six lists, the ANI code, four DTMF codes and a call list of 16.
inline constexpr int DtmfCallCount = 16;
inline constexpr std::size_t DtmfCodeCapacity = 24;   // the PTT ID codes and the call entries
inline constexpr std::size_t DtmfRemoteCapacity = 14; // the stun and kill codes
inline constexpr std::size_t DtmfAniLength = 3;

// Call entries 9-12 lie on the current channel byte and the channel in-use and scan maps, which
// the radio keeps there: those entries are never read or written. entry counts from 1.
bool dtmfCallEntryShared(int entry);
std::size_t dtmfCallAddress(int entry);

// The code of a DTMF character ("0"-"9", "A"-"D" in either case, "*", "#"): 0x0-0xF, or nothing
// for a character that has none.
std::optional<unsigned> dtmfCode(char c);
// A DTMF code string: codes in address order up to the first byte above 0x0F.
std::string readDtmfCode(const RadioImage& image, std::size_t address, std::size_t capacity);
// Writes all capacity bytes: the codes of the text's DTMF characters, then 0xFF. A character
// without a code is left out, so only 0x0-0xF and 0xFF ever reach the image.
void writeDtmfCode(RadioImage& image, std::size_t address, std::size_t capacity,
                   const std::string& text);

// Typing a DTMF code: digits, A-D, "*" and "#"; a-d go in as A-D; nothing else.
const FieldRule& dtmfCodeRule(std::size_t capacity);
// Typing the ANI code: digits only.
const FieldRule& dtmfAniRule();

struct DtmfSettings {
    BoundValues lists; // positions, in the order of dtmfLists()
    std::string ani;
    std::string stun;
    std::string kill;
    std::string bot;
    std::string eot;
    // Entry n at n - 1; the shared entries 9-12 hold nothing.
    using Calls = std::array<std::optional<std::string>, DtmfCallCount>;
    Calls calls;
};

// Every field of the DTMF dialog, in the order show prints them and the dialog lays them out:
// the six lists cboDTMF(0)-cboDTMF(5), the code fields (the ANI code first) and the call list.
struct DtmfTable {
    BindingTable lists;
    std::vector<TextField<DtmfSettings>> codes;
    TextList<DtmfSettings, DtmfSettings::Calls> calls;
};
const DtmfTable& dtmfTable();
// The six lists, in the order they are saved.
const BindingTable& dtmfLists();

DtmfSettings loadDtmf(const RadioImage& image);
// Writes every field, changed or not; the shared call entries are skipped whatever they hold.
void saveDtmf(const DtmfSettings& settings, RadioImage& image);

// The dialog's parts in the order above: the "dtmf" section of radioprog-cli show.
using DtmfArea = Area<DtmfSettings, TextList<DtmfSettings, DtmfSettings::Calls>>;
const DtmfArea& dtmfArea();

} // namespace radio
