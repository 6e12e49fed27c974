// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bit_field.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace radio {

struct ShownRecord;

// A part of a file's configuration as its editor shows it, for radioprog-cli show: named
// fields in order, each a text, a yes/no, a list of texts, a list with gaps (nothing, JSON null,
// where the window shows no value at all) or a list of records (the rows of a table, each its
// own named fields), exactly as the window shows them.
using ShownValue = std::variant<std::string, bool, std::vector<std::string>,
                                std::vector<std::optional<std::string>>, std::vector<ShownRecord>>;
using ShownFields = std::vector<std::pair<std::string, ShownValue>>;

// One row of a table: its named cells.
struct ShownRecord {
    ShownFields fields;
    friend bool operator==(const ShownRecord&, const ShownRecord&) = default;
};

struct ShownSection {
    std::string name; // the JSON key: "options", "fm", "am"
    ShownFields fields;
};

// The bits of the image a shown value is read from, by its path in radioprog-cli show --json
// ("/dtmf/call_list/2": an element of a list, "/options/menu": the whole list). A change of
// those bits shows as a change of that value, so a comparison need not list them as bytes.
struct ShownCoverage {
    std::string path;
    std::vector<BitField> bits;
};
using ShownCoverages = std::vector<ShownCoverage>;

// The bytes from address on, every bit.
inline std::vector<BitField> wholeBytes(std::size_t address, std::size_t count) {
    std::vector<BitField> bits;
    for (std::size_t i = 0; i < count; ++i) {
        bits.push_back(wholeByte(address + i));
    }
    return bits;
}

} // namespace radio
