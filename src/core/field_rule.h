// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prompt.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace radio {

// A message a rule wants shown. Rules return these instead of showing them, so that the same
// rule runs in a window (which shows them, in order), on the command line and in tests.
struct Notice {
    PromptIcon icon = PromptIcon::Warning;
    std::string text;
    bool titled = true; // with the software's name as title; false: the application's own
    friend bool operator==(const Notice&, const Notice&) = default;
};

// What a committed text becomes.
struct RuleOutcome {
    std::string text;
    std::vector<Notice> notices;
    bool refused = false; // the edit stays open on the text as typed
};

// The rules of one kind of text field: which typed characters it takes (and as what), and
// what a committed text turns into.
struct FieldRule {
    // The character a typed c becomes, or nothing when the field refuses it. current is the
    // text before the key; a selection is replaced by what is typed.
    std::function<std::optional<char32_t>(const std::string& current, bool hasSelection,
                                          char32_t c)>
        key;
    // The committed text and the messages it brings, in the language lang.
    std::function<RuleOutcome(const std::string& text, int lang)> commit;
    std::size_t maxLength = 0; // 0: no limit of its own
    // The length and the commit are for what the user types: a stored text is shown whole
    // even past maxLength, and stands as it is (unchecked) until the user edits it.
    bool storedTextStands = false;
    // A correction made on every change of the text, as it is typed (a value over a limit
    // becomes the limit), or nothing when the text stands.
    std::function<std::optional<std::string>(const std::string& text)> change;
    // The text the Up (up) or Down arrow makes of the current one; without it the arrows are
    // the field's own.
    using Arrow = std::function<std::string(const std::string& current, bool up)>;
    Arrow arrow;

    std::optional<char32_t> accepts(const std::string& current, bool hasSelection,
                                    char32_t c) const {
        return key ? key(current, hasSelection, c) : std::optional<char32_t>(c);
    }
    RuleOutcome committed(const std::string& text, int lang) const {
        return commit ? commit(text, lang) : RuleOutcome{text, {}, false};
    }
};

// Runs a rule written against a Messenger and returns what it said instead of showing it.
RuleOutcome collectNotices(int lang, const std::function<std::string(const Messenger&)>& rule);

// Shows notices one after the other, titled with the software's name where they ask for it.
void showNotices(Prompter& prompter, const std::string& softName,
                 const std::vector<Notice>& notices);

} // namespace radio
