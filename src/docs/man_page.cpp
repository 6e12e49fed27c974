// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/man_page.h"

#include <cctype>

namespace radio::docs {
namespace {

bool isAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Every "-" a minus sign, as a reader copying an option from the page needs it.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string bold(std::string_view text) {
    return "\\fB" + escaped(text) + "\\fR";
}
std::string italic(std::string_view text) {
    return "\\fI" + escaped(text) + "\\fR";
}

// A line of text must not start a request.
std::string textLine(std::string line) {
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) {
        line.insert(0, "\\&");
    }
    return line + "\n";
}

// FILE, IN.csv, X.Y.Z, P: an upper-case name up to its first dot.
bool isMetavariable(std::string_view word) {
    if (word.empty() || !std::isupper(static_cast<unsigned char>(word.front()))) {
        return false;
    }
    for (const char c : word.substr(0, word.find('.'))) {
        if (!std::isupper(static_cast<unsigned char>(c)) &&
            !std::isdigit(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

bool isOption(std::string_view word) {
    return word.size() >= 2 && word[0] == '-' && (isAlpha(word[1]) || word[1] == '-');
}

// A usage or entry term: options bold, metavariables and paths italic, its first word (a
// program, a command, an exit status) bold, brackets and bars plain.
std::string termMarkup(std::string_view term) {
    std::string out;
    bool first = true;
    std::size_t i = 0;
    while (i < term.size()) {
        const std::size_t end = term.find_first_of(" []|(),", i);
        const std::size_t stop = end == std::string_view::npos ? term.size() : end;
        if (stop == i) {
            out += term[i];
            ++i;
            continue;
        }
        std::string_view word = term.substr(i, stop - i);
        std::string_view trailer;
        if (word.ends_with("...")) {
            trailer = "...";
            word.remove_suffix(3);
        }
        if (isOption(word)) {
            out += bold(word);
        } else if (isMetavariable(word) || word.find('/') != std::string_view::npos) {
            out += italic(word);
        } else if (first) {
            out += bold(word);
        } else {
            out += escaped(word);
        }
        out += trailer;
        first = false;
        i = stop;
    }
    return out;
}

// Running text with its options in bold.
std::string formattedText(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool starts =
            text[i] == '-' &&
            (i == 0 || std::string_view(" ([\"'/").find(text[i - 1]) != std::string_view::npos);
        std::size_t end = i;
        if (starts && i + 2 < text.size() && text[i + 1] == '-' && isAlpha(text[i + 2])) {
            end = i + 2;
        } else if (starts && i + 1 < text.size() && isAlpha(text[i + 1]) &&
                   (i + 2 == text.size() || !isAlnum(text[i + 2]))) {
            end = i + 1;
        }
        if (end == i) {
            out += escaped(text.substr(i, 1));
            ++i;
            continue;
        }
        while (end < text.size() && (isAlnum(text[end]) || text[end] == '-')) {
            ++end;
        }
        out += bold(text.substr(i, end - i));
        i = end;
    }
    return textLine(out);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string sectionHeading(std::string_view title) {
    const std::string name = upper(title);
    return name.find(' ') == std::string::npos ? ".SH " + name + "\n" : ".SH \"" + name + "\"\n";
}

} // namespace

std::string manPage(const HelpDocument& document, const ManPageInfo& info) {
    std::string page = ".\\\" Made from the help of " + info.program + " when it is built.\n";
    page += ".TH \"" + escaped(upper(info.program)) + "\" \"" + info.section + "\" \"" + info.date +
            "\" \"" + escaped(info.version) + "\" \"" + info.manual + "\"\n";
    // Paths and option names are not to be split at a line's end, nor lines spread to the
    // margin around them.
    page += ".nh\n.ad l\n";

    page += ".SH NAME\n";
    std::string name = escaped(info.program);
    if (const HelpSection* s = document.section(NameTitle); s && !s->blocks.empty()) {
        name += " \\- " + escaped(s->blocks.front().text.empty() ? s->blocks.front().term
                                                                 : s->blocks.front().text);
    }
    page += textLine(name);

    page += ".SH SYNOPSIS\n";
    bool firstLine = true;
    auto synopsisLine = [&](const std::string& markup) {
        if (!firstLine) {
            page += ".br\n";
        }
        page += textLine(markup);
        firstLine = false;
    };
    for (const std::string& usage : document.usage) {
        synopsisLine(termMarkup(usage));
    }
    if (const HelpSection* commands = document.section(CommandsTitle)) {
        for (const HelpBlock& command : commands->blocks) {
            if (!command.term.empty()) {
                synopsisLine(bold(info.program) + " " + termMarkup(command.term));
            }
        }
    }

    for (const HelpSection& section : document.sections) {
        if (section.title == NameTitle) {
            continue;
        }
        page += sectionHeading(section.title);
        bool afterHeading = true;
        for (const HelpBlock& block : section.blocks) {
            if (block.term.empty()) {
                if (!afterHeading) {
                    page += ".PP\n";
                }
                page += formattedText(block.text);
            } else {
                page += ".TP\n" + textLine(termMarkup(block.term));
                if (!block.text.empty()) {
                    page += formattedText(block.text);
                }
            }
            afterHeading = false;
        }
    }
    return page;
}

} // namespace radio::docs
