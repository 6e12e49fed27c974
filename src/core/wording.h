// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace radio {

// A text in both languages that a table holds, constant or built: an entry of the numbered
// table, or its own two wordings (one wording for both when there is no Chinese one), and what
// follows it in both languages (":", "(MHz)", "[s]").
struct Wording {
    const char* english = "";
    const char* chinese = "";
    int textId = 0;
    const char* suffix = "";

    static constexpr Wording id(int textId, const char* suffix = "") {
        return {"", "", textId, suffix};
    }
    static constexpr Wording both(const char* english, const char* chinese = "") {
        return {english, chinese, 0, ""};
    }
    // A number written at run time ("05", "2.5"), the same in both languages. Its text is
    // kept for the life of the program, as a literal's is, so lists of numbers built at run
    // time hold the same entries as constant tables.
    static Wording number(std::string_view digits);

    constexpr bool empty() const { return textId == 0 && *english == '\0'; }
    std::string in(int lang) const;
};

} // namespace radio
