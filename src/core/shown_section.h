#pragma once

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

} // namespace radio
