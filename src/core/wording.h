// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace radio {

// A text in both languages that a constant table can hold: an entry of the numbered table, or
// its own two wordings (one wording for both when there is no Chinese one).
struct Wording {
    int textId = 0;
    const char* english = "";
    const char* chinese = "";

    static constexpr Wording id(int textId) { return {textId, "", ""}; }
    static constexpr Wording both(const char* english, const char* chinese = "") {
        return {0, english, chinese};
    }
    constexpr bool empty() const { return textId == 0 && *english == '\0'; }
    std::string in(int lang) const;
};

} // namespace radio
