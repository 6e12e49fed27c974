// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/help_text.h"

#include <algorithm>
#include <cctype>

namespace radio::docs {
namespace {

// Strips spaces, tabs and carriage returns at both ends. A line with nothing else gives an empty
// view.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool sameTitle(std::string_view a, std::string_view b) {
    // Compares regardless of case; ranges::equal is false when the lengths differ.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// "Exit status:" is a heading; "Radio commands: --port names the port" and "apply:" are not.
bool isHeading(std::string_view line) {
    if (line.size() < 2 || line.size() > 40 || line.back() != ':' ||
        !std::isupper(static_cast<unsigned char>(line.front()))) {
        return false;
    }
    // The colon is dropped before the check, so only the title's own characters must be letters,
    // spaces or hyphens.
    line.remove_suffix(1);
    return std::ranges::all_of(line, [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == ' ' || c == '-';
    });
}

void appendText(std::string& text, std::string_view more) {
    if (!text.empty() && !more.empty()) {
        text += ' ';
    }
    text += more;
}

// Reads the help one line at a time. block_ points at the last block of the last section and is
// set again by startBlock whenever a block is added.
class Reader {
public:
    HelpDocument document;

    void line(std::string_view raw) {
        const std::string_view content = trimmed(raw);
        // A blank line ends the current block and any usage form, so the next indented line starts
        // a new entry.
        if (content.empty()) {
            endBlock();
            inUsage_ = false;
            return;
        }
        const std::size_t indent = raw.find_first_not_of(' ');
        // A bare "Usage:" goes on as a heading, so forms listed under it become blocks of a usage
        // section that parseHelp reads afterwards.
        if (indent == 0 && content.starts_with("Usage:") && content != "Usage:") {
            endBlock();
            document.usage.emplace_back(trimmed(content.substr(6)));
            inUsage_ = true;
            return;
        }
        if (inUsage_ && indent > 0) {
            appendText(document.usage.back(), content);
            return;
        }
        inUsage_ = false;
        if (indent == 0 && isHeading(content)) {
            endBlock();
            document.sections.push_back({std::string(content.substr(0, content.size() - 1)), {}});
            implicitDescription_ = false;
            return;
        }
        if (indent == 0) {
            // A block with an empty term is a paragraph, so a following line at column 0 continues
            // it.
            if (block_ && block_->term.empty()) {
                appendText(block_->text, content);
                return;
            }
            // Text before any heading opens a Description section. The flag lets the first
            // indented entry after it open an Options section instead of joining the description.
            if (document.sections.empty()) {
                document.sections.push_back({std::string(DescriptionTitle), {}});
                implicitDescription_ = true;
            }
            startBlock({}, content, 0);
            return;
        }
        // A line indented deeper than the entry's term continues that entry.
        if (block_ && !block_->term.empty() && indent > blockIndent_) {
            // A usage too long for one line goes on at its next option in brackets.
            if (block_->text.empty() && content.starts_with('[')) {
                appendText(block_->term, content);
                return;
            }
            appendText(block_->text, content);
            return;
        }
        if (document.sections.empty() || implicitDescription_) {
            document.sections.push_back({std::string(OptionsTitle), {}});
            implicitDescription_ = false;
        }
        // Two spaces split the term from its text: "-o, --output FILE  Write here" gives the term
        // "-o, --output FILE" and the text "Write here".
        const auto gap = content.find("  ");
        if (gap == std::string_view::npos) {
            startBlock(content, {}, indent);
        } else {
            startBlock(content.substr(0, gap), trimmed(content.substr(gap)), indent);
        }
    }

private:
    HelpBlock* block_ = nullptr;
    std::size_t blockIndent_ = 0;
    bool inUsage_ = false;
    bool implicitDescription_ = false;

    void startBlock(std::string_view term, std::string_view text, std::size_t indent) {
        auto& blocks = document.sections.back().blocks;
        blocks.push_back({std::string(term), std::string(text)});
        block_ = &blocks.back();
        blockIndent_ = indent;
    }
    void endBlock() { block_ = nullptr; }
};

} // namespace

// The first section whose title matches regardless of case, or nullptr.
const HelpSection* HelpDocument::section(std::string_view title) const {
    const auto found = std::ranges::find_if(
        sections, [&](const HelpSection& s) { return sameTitle(s.title, title); });
    return found == sections.end() ? nullptr : &*found;
}

HelpDocument parseHelp(std::string_view help) {
    Reader reader;
    while (!help.empty()) {
        const auto end = help.find('\n');
        reader.line(help.substr(0, end));
        // A final line without a newline is still read, and a trailing newline adds no empty line;
        // empty input gives an empty document.
        help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
    HelpDocument& document = reader.document;
    // Forms listed under a Usage heading are used only when no "Usage:" line gave any.
    if (const HelpSection* forms = document.section(UsageTitle); forms && document.usage.empty()) {
        for (const HelpBlock& block : forms->blocks) {
            if (!block.term.empty()) {
                document.usage.push_back(block.term);
            }
        }
    }
    return document;
}

// The extra document's usage is used only when help has none. Its Description blocks go before
// help's own, and the blocks of other matching sections go after; sections help lacks are added,
// with a Description section placed first.
HelpDocument mergeHelp(HelpDocument help, const HelpDocument& extra) {
    if (help.usage.empty()) {
        help.usage = extra.usage;
    }
    for (const HelpSection& more : extra.sections) {
        auto own = std::ranges::find_if(
            help.sections, [&](const HelpSection& s) { return sameTitle(s.title, more.title); });
        if (sameTitle(more.title, DescriptionTitle)) {
            if (own == help.sections.end()) {
                help.sections.insert(help.sections.begin(), more);
            } else {
                own->blocks.insert(own->blocks.begin(), more.blocks.begin(), more.blocks.end());
            }
        } else if (own == help.sections.end()) {
            help.sections.push_back(more);
        } else {
            own->blocks.insert(own->blocks.end(), more.blocks.begin(), more.blocks.end());
        }
    }
    return help;
}

} // namespace radio::docs
