// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/field_rule.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace radio {

// A text field as typing finds it: the text before the caret, a selection the first character
// typed replaces, and the text after it.
struct TypingField {
    std::string before;
    std::string selected;
    std::string after;
};

// How a caller types: whether typing ends at the first character left out (a value that must be
// taken whole) or goes on past it (a paste, an imported cell), whether the field takes only
// ASCII whatever its rule says, and whether the rule's correction runs after every character
// taken, as a field runs it on every change of its text.
struct TypingPolicy {
    bool stopAtCut = false;
    bool asciiOnly = false;
    bool corrects = false;
};

// Why a character was left out.
enum class TypingCut {
    None,
    NotUtf8,  // a byte that starts no UTF-8 character
    NotAscii, // a character the policy keeps out
    Refused,  // the rule's key filter refused it
    TooLong,  // the rule took it, but the field already holds maxLength characters
};

struct TypedText {
    std::string taken;     // the characters the field took, as the rule turned them
    std::string cut;       // the characters left out, in order (a byte that is no character as is)
    std::string text;      // the field's whole text after typing
    std::size_t caret = 0; // the caret's byte offset in text
    std::size_t stop = std::string_view::npos; // with stopAtCut: the byte of the input where
                                               // typing stopped, npos when it reached the end
    TypingCut firstCut = TypingCut::None;      // why the first character left out was
    bool corrected = false;                    // the rule's correction changed the text
};

// Types text into field through rule character by character, as a user keys it in: each
// character goes through the key filter (which sees the field's whole text, with the selection
// while nothing has replaced it yet) and the length limit, in characters without the selection.
// The caller decides what a cut means (a message, a refusal, nothing).
TypedText typeThroughRule(const FieldRule& rule, std::string_view text,
                          const TypingPolicy& policy = {}, const TypingField& field = {});

} // namespace radio
