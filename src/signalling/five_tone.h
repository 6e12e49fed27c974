// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/area.h"
#include "core/bindings.h"
#include "core/field_rule.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/text_fields.h"

#include <array>
#include <string>
#include <vector>

namespace radio {
namespace five_tone {

inline constexpr int EntryCount = 16;

// The tone standards by their stored number: "CCIR1" ... "ZVEI2".
const std::vector<std::string>& standards();

// An entry as the grid shows it: the 5-Tone ID ("" when absent), its standard ("" without an
// ID) and the name.
struct Entry {
    std::string id;
    std::string standard;
    std::string name;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Data {
    BoundValues lists;
    using Entries = std::array<Entry, EntryCount>;
    Entries entries;
};

// Every field of the 5-Tone dialog, in the order show prints them: the three lists
// Cbo5T(0)..(2) (fixed ID digits, side tone, auto reset time), then the ID list GridData(0),
// its columns in grid order (ID, standard, name).
struct Table {
    BindingTable lists;
    RecordList<Data, Data::Entries> entries;
};
const Table& table();
const BindingTable& lists();
// The dialog's parts in the order above, and that an entry without an ID has no standard: the
// "five_tone" section of radioprog-cli show.
using DialogArea = Area<Data, RecordList<Data, Data::Entries>>;
const DialogArea& area();

Data load(const RadioImage& image);
// Writes every field; an entry without an ID is six 0xFF.
void save(const Data& data, RadioImage& image);

// The ID field: "0"-"9" and "A"-"D" ("a"-"d" typed become upper case), five characters; a
// committed text of one to four characters is refused with "Please input 5 characters!".
const FieldRule& idRule();

// The cell an edit of column (1 ID, 2 standard, 3 name) opens on: the standard of an entry
// without an ID edits the ID.
int editedColumn(const Entry& entry, int column);
// A committed ID: emptying it empties the standard, a new one without a standard gets CCIR1.
struct IdCommit {
    Entry entry;
    std::vector<Notice> notices;
    bool refused = false;
};
IdCommit commitId(const Entry& entry, const std::string& text, int lang);

} // namespace five_tone

} // namespace radio
