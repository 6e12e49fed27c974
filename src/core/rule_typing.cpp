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
    const auto leaveOut = [&](std::size_t i, std::size_t bytes, TypingCut why) {
        result.cut.append(text.substr(i, bytes));
        if (result.firstCut == TypingCut::None) {
            result.firstCut = why;
        }
        if (policy.stopAtCut) {
            result.stop = i;
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Utf8Char> c = decodeUtf8(text, i);
        if (!c) {
            leaveOut(i, 1, TypingCut::NotUtf8);
            if (policy.stopAtCut) {
                break;
            }
            ++i;
            continue;
        }
        if (policy.asciiOnly && c->code >= 0x80) {
            leaveOut(i, c->length, TypingCut::NotAscii);
            if (policy.stopAtCut) {
                break;
            }
            i += c->length;
            continue;
        }
        const std::string current = left + (selection ? field.selected : std::string()) + right;
        const std::optional<char32_t> accepted = rule.accepts(current, selection, c->code);
        const TypingCut why = !accepted                                         ? TypingCut::Refused
                              : rule.maxLength != 0 && length >= rule.maxLength ? TypingCut::TooLong
                                                                                : TypingCut::None;
        if (why != TypingCut::None) {
            leaveOut(i, c->length, why);
            if (policy.stopAtCut) {
                break;
            }
            i += c->length;
            continue;
        }
        std::string typed;
        appendUtf8(typed, *accepted);
        result.taken += typed;
        left += typed;
        selection = false;
        ++length;
        i += c->length;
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
