// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/texts.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace radio {

// Replaces every "%s" in order by the arguments.
inline std::string formatText(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The text of the language lang with its "%s" replaced.
inline std::string say(int lang, std::string_view english, std::string_view chinese,
                       std::initializer_list<std::string> args = {}) {
    return formatText(pick(lang, english, chinese), args);
}

} // namespace radio
