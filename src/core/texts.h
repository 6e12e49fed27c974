// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace radio {

// The numbered string table: text N in English, and in Chinese when lang is 1. Any other
// language value speaks English. An id the table does not hold gives an empty text.
std::string text(int id, int lang);

// A text that has no number, chosen in place: Chinese when lang is 1, English otherwise.
inline std::string_view pick(int lang, std::string_view english, std::string_view chinese) {
    return lang == 1 ? chinese : english;
}

} // namespace radio
