// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/area.h"
#include "core/bindings.h"
#include "core/field_rule.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/text_fields.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace radio {
namespace two_tone {

inline constexpr int EntryCount = 16;

// A tone frequency word: 16 bits, high byte first, in 0.1 Hz. Only 400.0-2550.0 Hz is a tone;
// any other word shows as "" and an empty text is written as 0.
std::string toneText(std::uint16_t word);
std::uint16_t toneWord(const std::string& text);
// Whether text is one a tone cell shows: "" or a tone as toneText() writes it.
bool isToneText(const std::string& text);

// The tone fields: digits and ".", six characters. A committed text outside 400-2550 Hz is
// refused with "Invalid value!"; an accepted one shows with one decimal ("400.0").
const FieldRule& toneRule();

// The two lists of the dialog; each row's cells are columns 1-3 of its grid: tone A, tone B
// and the name (Encode) or the group-call tone (Decode).
enum class ListKind { Encode, Decode };
using Row = std::array<std::string, 3>;
inline constexpr int ToneA = 0;
inline constexpr int ToneB = 1;
inline constexpr int Third = 2; // the name, or the group-call tone

struct Data {
    BoundValues lists;
    using Rows = std::array<Row, EntryCount>;
    Rows encode;
    Rows decode;
};

// Every field of the 2-Tone dialog, in the order show prints them: the six lists
// Cbo2Tone(0)..(5) (tone times, side tone, auto reset time), then the Encode list GridData(0)
// and the Decode list GridData(1), their columns in grid order.
struct Table {
    BindingTable lists;
    RecordList<Data, Data::Rows> encode;
    RecordList<Data, Data::Rows> decode;

    const RecordList<Data, Data::Rows>& list(ListKind kind) const {
        return kind == ListKind::Encode ? encode : decode;
    }
};
const Table& table();
const BindingTable& lists();
// The dialog's parts in the order above: the "two_tone" section of radioprog-cli show.
using DialogArea = Area<Data, RecordList<Data, Data::Rows>>;
const DialogArea& area();

Data load(const RadioImage& image);
// Writes every field, bit 0 of 0x1556 alone of its byte.
void save(const Data& data, RadioImage& image);

// The cell an edit of column opens on: tone B of a row without tone A edits tone A.
int editedColumn(const Row& row, int column);
// A committed cell text and what it does to its row: a refused text leaves the row as it was.
struct RowCommit {
    Row row;
    std::vector<Notice> notices;
    bool refused = false;
};
RowCommit commitCell(ListKind list, const Row& row, int column, const std::string& text, int lang);
// The rule a cell is typed by.
const FieldRule& cellRule(ListKind list, int column);

} // namespace two_tone

} // namespace radio
