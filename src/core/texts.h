// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace radio {

// The numbered string table: text N in English, and in Chinese when lang is 1. Any other
// language value speaks English. An id the table does not hold gives an empty text.
std::string text(int id, int lang);

// What the language chooses, as the numbered table reads it: chinese when lang is 1, english
// for any other value. Every choice by language comes down to this one: a text that has no
// number (a literal, or one built with its values in place: the result is of their type), or
// anything else that differs by language.
template <class T> constexpr T pick(int lang, T english, T chinese) {
    return lang == 1 ? chinese : english;
}

// A text that has no number, chosen in place, where its two wordings differ in type.
constexpr std::string_view pick(int lang, std::string_view english, std::string_view chinese) {
    return pick<std::string_view>(lang, english, chinese);
}

} // namespace radio
