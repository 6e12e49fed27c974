// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bit_field.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/wording.h"

#include <optional>
#include <string>
#include <vector>

namespace radio {

// One control of an editor dialog and the image field behind it: a drop-down list whose
// stored value is the position of its entry, or a check box that is one bit. Tables of these
// are what a dialog is built, captioned, loaded and saved from.
struct Binding {
    enum class Kind { List, Check };
    Kind kind = Kind::List;
    std::string key;       // its key in radioprog-cli show (empty: not shown)
    bool gathered = false; // a box shown, when checked, by its caption in the list under key
    std::string control;   // the control's name, as its objectName
    Wording caption;       // the label beside a list, the caption of a box
    BitField field;
    std::vector<Wording> entries; // a list's entries, first at position 0
    unsigned fallback = 0;        // the position shown for a stored value past the last entry
    // The position (a box: 1 when checked) the default image holds; none: the default image
    // leaves the control's bits as erased memory has them.
    std::optional<unsigned> initial;
    unsigned offset = 0; // a list's position p is stored as p + offset
    // The stored value of the first entry where it breaks the offset rule ("Off" as 0xFF).
    std::optional<unsigned> firstStored;
    bool inverted = false;         // a box that is checked while its bit is clear
    std::optional<unsigned> fixed; // a control that is disabled, always shows and stores this
    std::string group;             // the frame the control sits in
    std::string labelControl;      // the name of a list's label, where it has one
};

struct BindingTable {
    std::vector<Binding> rows;
    // Fields set to 0 before the rows are saved (bits that no control keeps).
    std::vector<BitField> clearedOnSave;

    const Binding* find(const std::string& control) const;
};

// The value each control shows: a list's position, a box's 1 (checked) or 0, in table order.
using BoundValues = std::vector<unsigned>;
BoundValues loadBound(const BindingTable& table, const RadioImage& image);
// Stores the values: the cleared fields first, then every row's bits, other bits kept.
void saveBound(const BindingTable& table, const BoundValues& values, RadioImage& image);
// Stores one control's value, as saveBound does.
void saveBoundRow(const Binding& row, unsigned value, RadioImage& image);
// The bits behind each control's value, shown under section by the key of its row.
ShownCoverages boundCoverage(const std::string& section, const BindingTable& table);
// What a list shows for a value (its entry's text), or a box's caption.
std::string shownText(const Binding& binding, unsigned value, int lang);
// Each shown row's value under its key: a list's text, a box's state, or the captions of the
// checked boxes gathered under one key.
void addBoundFields(ShownFields& fields, const BindingTable& table, const BoundValues& values,
                    int lang);

// Entry lists that recur: Off/On, and numbers ("00" ... "19", "30" ... "270").
std::vector<Wording> offOnEntries();
// entries after first: a list whose first entry stands apart from the rest ("0", "Off").
std::vector<Wording> withFirst(Wording first, std::vector<Wording> entries);
// entries after "Off": a list whose first entry turns the thing off.
std::vector<Wording> withOff(std::vector<Wording> entries);
std::vector<Wording> numberEntries(int first, int count, int step = 1, int digits = 1);
// Tenths written with one decimal, first/10 to last/10: "0.5", "0.6" ... "5.0".
std::vector<Wording> tenthsEntries(int first, int last);

} // namespace radio
