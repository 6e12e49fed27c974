// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/man_page.h"

#include <algorithm>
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

// A command line as the synopsis sets it: the program, then its command, in bold.
std::string commandLineMarkup(std::string_view program, std::string_view line) {
    return bold(program) + " " + termMarkup(line);
}

// The entries and paragraphs of a section, each paragraph after the first its own. A term
// that starts with program is a command line.
std::string blocksMarkup(const std::vector<HelpBlock>& blocks, std::string_view program = {}) {
    std::string out;
    bool afterHeading = true;
    for (const HelpBlock& block : blocks) {
        if (block.term.empty()) {
            if (!afterHeading) {
                out += ".PP\n";
            }
            out += formattedText(block.text);
        } else {
            const std::string prefix = std::string(program) + " ";
            const std::string term =
                !program.empty() && block.term.starts_with(prefix)
                    ? commandLineMarkup(program, std::string_view(block.term).substr(prefix.size()))
                    : termMarkup(block.term);
            out += ".TP\n" + textLine(term);
            if (!block.text.empty()) {
                out += formattedText(block.text);
            }
        }
        afterHeading = false;
    }
    return out;
}

bool sameBlock(const HelpBlock& a, const HelpBlock& b) {
    return a.term == b.term && a.text == b.text;
}

// A command's subsection: its usage forms, then each other section of its help under its
// title, without the options the program's OPTIONS already describes in the same words.
std::string commandMarkup(std::string_view program, const CommandHelp& command,
                          const HelpSection* programOptions) {
    std::string out = ".SS " + escaped(command.name) + "\n";
    for (const HelpSection& section : command.help.sections) {
        std::vector<HelpBlock> blocks;
        for (const HelpBlock& block : section.blocks) {
            const bool saidBefore =
                programOptions && section.title == OptionsTitle &&
                std::ranges::any_of(programOptions->blocks,
                                    [&](const HelpBlock& b) { return sameBlock(b, block); });
            if (!saidBefore) {
                blocks.push_back(block);
            }
        }
        if (blocks.empty()) {
            continue;
        }
        if (section.title != UsageTitle) {
            out += ".PP\n" + textLine("\\fI" + escaped(section.title) + ":\\fR");
        }
        out += blocksMarkup(blocks, program);
    }
    return out;
}

} // namespace

std::string manPage(const HelpDocument& document, const ManPageInfo& info,
                    const std::vector<CommandHelp>& commands) {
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
                synopsisLine(commandLineMarkup(info.program, command.term));
            }
        }
    }

    for (const HelpSection& section : document.sections) {
        if (section.title == NameTitle) {
            continue;
        }
        page += sectionHeading(section.title);
        if (section.title != CommandsTitle || commands.empty()) {
            page += blocksMarkup(section.blocks);
            continue;
        }
        // A command with a help of its own once, with everything that help says; the other
        // entries as they are.
        std::vector<HelpBlock> plain;
        std::vector<std::string> done;
        for (const HelpBlock& block : section.blocks) {
            const std::string name = block.term.substr(0, block.term.find(' '));
            const auto own = std::ranges::find_if(
                commands, [&](const CommandHelp& c) { return !name.empty() && c.name == name; });
            if (own == commands.end()) {
                plain.push_back(block);
                continue;
            }
            if (std::ranges::find(done, name) == done.end()) {
                page += blocksMarkup(plain);
                plain.clear();
                page += commandMarkup(info.program, *own, document.section(OptionsTitle));
                done.push_back(name);
            }
        }
        page += blocksMarkup(plain);
    }
    return page;
}

} // namespace radio::docs
