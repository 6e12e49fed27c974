#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace radio {

// A part of a file's configuration as its editor shows it, for radioprog-cli show: named
// fields in order, each a text, a yes/no or a list of texts, exactly as the window shows them.
// A list with gaps holds nothing (JSON null) where the window shows no value at all.
using ShownValue = std::variant<std::string, bool, std::vector<std::string>,
                                std::vector<std::optional<std::string>>>;

struct ShownSection {
    std::string name; // the JSON key: "options", "fm", "am"
    std::vector<std::pair<std::string, ShownValue>> fields;
};

} // namespace radio
