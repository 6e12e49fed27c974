// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rule_typing.h"

#include "core/utf8.h"

namespace radio {
namespace {

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto c = decodeUtf8(text, i);
        i += c ? c->length : 1;
    }
    return count;
}

} // namespace

TypedText typeThroughRule(const FieldRule& rule, std::string_view text, const TypingPolicy& policy,
                          const TypingField& field) {
    TypedText result;
    std::string left = field.before; // up to the caret, the characters taken included
    std::string right = field.after;
    bool selection = !field.selected.empty();
    std::size_t length = characterCount(left) + characterCount(right);
    std::string joined;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Char> c = decodeUtf8(text, i);
        const std::size_t bytes = c ? c->length : 1;
        TypingCut why = !c                                    ? TypingCut::NotUtf8
                        : policy.asciiOnly && c->code >= 0x80 ? TypingCut::NotAscii
                                                              : TypingCut::None;
        std::optional<char32_t> accepted;
        if (why == TypingCut::None) {
            // The field's whole text, put together only where there is more than the left
            // part: a long text typed at the end must not copy the field on every character.
            const bool whole = !selection && right.empty();
            if (!whole) {
                joined = left + (selection ? field.selected : std::string()) + right;
            }
            accepted = rule.accepts(whole ? left : joined, selection, c->code);
            why = !accepted                                         ? TypingCut::Refused
                  : rule.maxLength != 0 && length >= rule.maxLength ? TypingCut::TooLong
                                                                    : TypingCut::None;
        }
        if (why != TypingCut::None) {
            result.cut.append(text.substr(i, bytes));
            if (result.firstCut == TypingCut::None) {
                result.firstCut = why;
            }
            if (policy.stopAtCut) {
                result.stop = i;
                break;
            }
            i += bytes;
            continue;
        }
        std::string typed;
        appendUtf8(typed, *accepted);
        result.taken += typed;
        left += typed;
        selection = false;
        ++length;
        i += bytes;
        if (policy.corrects && rule.change) {
            if (auto corrected = rule.change(left + right)) {
                // A field corrected on a change shows the new text with the caret at its end.
                left = std::move(*corrected);
                right.clear();
                length = characterCount(left);
                result.corrected = true;
            }
        }
    }
    result.caret = left.size();
    result.text = left + (selection ? field.selected : std::string()) + right;
    return result;
}

} // namespace radio
