// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/completion.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <utility>

namespace radio::docs {
namespace {

// A dash followed by a letter or a second dash: "-o", "--port" and "--" qualify. "-1" and "-" do
// not, so numbers are never taken for options.
bool isOptionWord(std::string_view word) {
    return word.size() >= 2 && word[0] == '-' &&
           (std::isalpha(static_cast<unsigned char>(word[1])) || word[1] == '-');
}

// Placeholders of a usage line that stand for what the rest of the help lists. A command's
// COMMAND (help COMMAND) is a word to complete.
bool isPlaceholder(std::string_view word, bool programLine) {
    return word == "OPTIONS" || word == "ARGUMENTS" || (programLine && word == "COMMAND");
}

// Empty parts are dropped: "a||b" gives {"a", "b"}, and an empty text gives no parts. Letting
// start reach text.size() takes the last part even though no separator follows it.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            parts.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

struct UsageWord {
    std::string text;
    int group = 0; // the innermost [...] it stands in, 0 outside any
};

// Splits at spaces and brackets, so "[--band B]" yields "--band" and "B", both in one group. Each
// '[' opens a fresh number, so sibling brackets differ: "[-a A] [-b B]" puts them in groups 1 and
// 2. An unmatched ']' never pops group 0.
std::vector<UsageWord> usageWords(std::string_view usage) {
    std::vector<UsageWord> words;
    std::vector<int> groups{0};
    int nextGroup = 1;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) {
            words.push_back({word, groups.back()});
            word.clear();
        }
    };
    for (const char c : usage) {
        if (c == '[') {
            flush();
            groups.push_back(nextGroup++);
        } else if (c == ']') {
            flush();
            if (groups.size() > 1) {
                groups.pop_back();
            }
        } else if (c == ' ') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

// "-o, --output FILE" and "--lang en|zh": the names, then the argument.
OptionSpec optionOfTerm(std::string_view term) {
    // Names are taken until the first word that is not an option; that word becomes the argument
    // and later words are ignored. "-o, --output FILE" gives names {-o, --output} and argument
    // FILE.
    OptionSpec option;
    for (std::string word : split(term, ' ')) {
        if (word.ends_with(',')) {
            word.pop_back();
        }
        if (isOptionWord(word) && option.argument.empty()) {
            option.names.push_back(word);
        } else if (option.argument.empty()) {
            option.argument = word;
        }
    }
    return option;
}

bool names(const OptionSpec& option, std::string_view name) {
    return std::ranges::find(option.names, name) != option.names.end();
}

// "--band 136-174|400-470|dual" anywhere in the help: the words --band takes.
std::map<std::string, std::vector<std::string>> choicesInText(const HelpDocument& help) {
    // Joins usages, terms and texts one per line. The pattern excludes whitespace, so a match
    // never runs across two of them.
    std::string all;
    for (const std::string& usage : help.usage) {
        all += usage + "\n";
    }
    for (const HelpSection& section : help.sections) {
        for (const HelpBlock& block : section.blocks) {
            all += block.term + "\n" + block.text + "\n";
        }
    }
    // An option name, one space, then at least two words joined by '|', none holding spaces,
    // brackets, parentheses, commas or semicolons. "--lang en|zh" gives --lang with {en, zh}.
    static const std::regex pattern(R"((--?[A-Za-z][\w-]*) ([^\s|\[\](),;]+(\|[^\s|\[\](),;]+)+))");
    std::map<std::string, std::vector<std::string>> choices;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        const std::vector<std::string> words = split((*it)[2].str(), '|');
        // A list that holds an option, such as "-a|--all", gives alternative names rather than
        // values, and is skipped.
        if (std::ranges::none_of(words, [](const std::string& w) { return w.starts_with("-"); })) {
            // emplace keeps the first list found for an option; later mentions do not replace it.
            choices.emplace((*it)[1].str(), words);
        }
    }
    return choices;
}

// Reads one help document once: the entries of its Options section and the value lists it
// mentions. readUsage and the add methods then consult these for each usage line.
class SpecReader {
public:
    // The words options take from help, and from more where help does not give them.
    explicit SpecReader(const HelpDocument& help,
                        const std::map<std::string, std::vector<std::string>>& more = {})
        : choices_(choicesInText(help)) {
        // insert never overwrites, so lists found in this help take precedence over those passed
        // in more.
        choices_.insert(more.begin(), more.end());
        if (const HelpSection* options = help.section(OptionsTitle)) {
            for (const HelpBlock& block : options->blocks) {
                // Only blocks whose term starts like an option count; any other block in the
                // section is skipped.
                if (!block.term.empty() && isOptionWord(block.term)) {
                    OptionSpec option = optionOfTerm(block.term);
                    option.description = block.text;
                    entries_.push_back(option);
                }
            }
        }
    }

    // The options and positional arguments of a usage: an option's argument is the word after
    // it in the same brackets ("[--band B]", "--port P"); "..." repeats what it follows.
    void readUsage(std::string_view usage, std::vector<OptionSpec>& options,
                   std::vector<PositionalSpec>& positionals, bool programLine = false) const {
        const std::vector<UsageWord> words = usageWords(usage);
        OptionSpec* last = nullptr;
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::string word = words[i].text;
            const bool repeats = word.ends_with("...");
            if (repeats) {
                word.resize(word.size() - 3);
            }
            // A bare "..." after a bracket, as in "[--port P]...", arrives as its own word. It
            // marks the option just read as repeatable.
            if (word.empty()) {
                if (repeats && last) {
                    last->repeats = true;
                }
                continue;
            }
            if (!isOptionWord(word)) {
                // Non-option words are positionals, classified by their own spelling since there
                // is no option name to go by.
                if (!isPlaceholder(word, programLine)) {
                    positionals.push_back({word, argumentKind({}, word)});
                }
                // Cleared so that "..." after a positional marks no option.
                last = nullptr;
                continue;
            }
            // When Options lists the word, the full entry is used, with all names and the
            // description. Otherwise the names come from the word itself split at '|', as in
            // "-v|--verbose".
            OptionSpec option = entryNaming(word);
            if (option.names.empty()) {
                option.names = split(word, '|');
            }
            // The next word is the argument only when it shares the bracket group and is not an
            // option. In "[-v] [FILE]", FILE is in another group, so -v takes none; in "--port P"
            // both are in group 0.
            if (i + 1 < words.size() && words[i + 1].group == words[i].group &&
                !isOptionWord(words[i + 1].text)) {
                option.argument = words[++i].text;
                if (option.argument.ends_with("...")) {
                    option.argument.resize(option.argument.size() - 3);
                    option.repeats = true;
                }
            }
            // last lets a following bare "..." reach the option just added, including an earlier
            // one that add merged into.
            last = add(options, std::move(option), repeats);
        }
    }

    // Entries of "Options" that no command's usage names.
    void addUnusedEntries(std::vector<OptionSpec>& globals,
                          const std::vector<CommandSpec>& commands) const {
        for (const OptionSpec& entry : entries_) {
            // Options count as the same only when their whole name lists are equal.
            const bool used = std::ranges::any_of(commands, [&](const CommandSpec& c) {
                return std::ranges::any_of(
                    c.options, [&](const OptionSpec& o) { return o.names == entry.names; });
            });
            const bool given = std::ranges::any_of(
                globals, [&](const OptionSpec& o) { return o.names == entry.names; });
            if (!used && !given) {
                add(globals, entry, false);
            }
        }
    }

    // Entries of "Options" that options does not hold yet.
    void addEntries(std::vector<OptionSpec>& options) const {
        for (const OptionSpec& entry : entries_) {
            // Adds every listed option not yet present, so a command gains even options its usage
            // lines do not mention.
            if (std::ranges::none_of(options,
                                     [&](const OptionSpec& o) { return o.names == entry.names; })) {
                add(options, entry, false);
            }
        }
    }

    const std::map<std::string, std::vector<std::string>>& choices() const { return choices_; }

private:
    std::map<std::string, std::vector<std::string>> choices_;
    std::vector<OptionSpec> entries_;

    OptionSpec entryNaming(std::string_view name) const {
        const auto found = std::ranges::find_if(
            entries_, [&](const OptionSpec& entry) { return names(entry, name); });
        return found == entries_.end() ? OptionSpec{} : *found;
    }

    // An argument written "a|b" supplies the choices itself. Otherwise the first name with a list
    // found in the help text supplies them. The kind is None without an argument, Choices with a
    // list, and otherwise argumentKind of the last name (usually the long one) and the argument:
    // "--port P" gives Port.
    OptionSpec* add(std::vector<OptionSpec>& options, OptionSpec option, bool repeats) const {
        if (option.argument.find('|') != std::string::npos) {
            option.choices = split(option.argument, '|');
        }
        for (const std::string& name : option.names) {
            if (option.choices.empty() && choices_.contains(name)) {
                option.choices = choices_.at(name);
            }
        }
        option.kind = option.argument.empty() ? ArgumentKind::None
                      : !option.choices.empty()
                          ? ArgumentKind::Choices
                          : argumentKind(option.names.back(), option.argument);
        const auto same = std::ranges::find_if(
            options, [&](const OptionSpec& o) { return o.names == option.names; });
        // A second mention keeps the first one's argument and kind and only marks it repeated.
        if (same != options.end()) {
            same->repeats = true; // "--port P [--port P]"
            return &*same;
        }
        option.repeats = option.repeats || repeats;
        options.push_back(std::move(option));
        return &options.back();
    }
};

} // namespace

// Tried in order: the option name, then the argument's extension, then the argument word itself.
// "--config X" is IniFile whatever X is. "X.Y.Z" has extension ".Z", which is not listed, so it
// falls through to byArgument and comes out None.
ArgumentKind argumentKind(std::string_view option, std::string_view argument) {
    static const std::map<std::string_view, ArgumentKind> byOption = {
        {"--config", ArgumentKind::IniFile},    {"--port", ArgumentKind::Port},
        {"--link", ArgumentKind::AnyFile},      {"--report", ArgumentKind::JsonFile},
        {"--per-radio", ArgumentKind::CsvFile}, {"--trace", ArgumentKind::AnyFile},
    };
    static const std::map<std::string_view, ArgumentKind> byExtension = {
        {".dat", ArgumentKind::DataFile},
        {".csv", ArgumentKind::CsvFile},
        {".json", ArgumentKind::JsonFile},
        {".ini", ArgumentKind::IniFile},
    };
    static const std::map<std::string_view, ArgumentKind> byArgument = {
        {"FILE", ArgumentKind::DataFile},
        {"A", ArgumentKind::DataFile},
        {"B", ArgumentKind::DataFile},
        {"OUT", ArgumentKind::DataFile},
        {"SETTINGS", ArgumentKind::JsonFile},
        {"P", ArgumentKind::Port},
        {"PORT", ArgumentKind::Port},
        {"DIR", ArgumentKind::Directory},
        {"FOLDER", ArgumentKind::Directory},
        {"PATH", ArgumentKind::AnyFile},
        {"N", ArgumentKind::None},
        {"MS", ArgumentKind::None},
        {"K", ArgumentKind::None},
        {"KIND", ArgumentKind::None},
        {"X.Y.Z", ArgumentKind::None},
        {"COMMAND", ArgumentKind::Command},
    };
    if (const auto found = byOption.find(option); found != byOption.end()) {
        return found->second;
    }
    if (const auto dot = argument.rfind('.'); dot != std::string_view::npos) {
        std::string extension(argument.substr(dot));
        // Extensions compare in lower case, so "REPORT.JSON" is a JsonFile.
        std::ranges::transform(extension, extension.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (const auto found = byExtension.find(extension); found != byExtension.end()) {
            return found->second;
        }
    }
    if (const auto found = byArgument.find(argument); found != byArgument.end()) {
        return found->second;
    }
    // An ESN, a name, a text: offering files there would only be in the way.
    return ArgumentKind::None;
}

namespace {

// A usage form of a command joins its other forms: an option of two forms ("-o FILE",
// "-o DIR") is one option, as its first form gives it, repeated if either repeats it; the
// arguments are those of the form that takes the most.
void addForm(CommandSpec& command, std::vector<OptionSpec> options,
             std::vector<PositionalSpec> positionals) {
    // An option already present keeps its argument and kind; only repeats is combined.
    for (OptionSpec& option : options) {
        const auto same = std::ranges::find_if(
            command.options, [&](const OptionSpec& o) { return o.names == option.names; });
        if (same == command.options.end()) {
            command.options.push_back(std::move(option));
        } else {
            same->repeats = same->repeats || option.repeats;
        }
    }
    // Positionals are matched by position. A form with two positionals after one with a single
    // positional adds only the second; a shorter form adds nothing.
    for (std::size_t i = command.positionals.size(); i < positionals.size(); ++i) {
        command.positionals.push_back(std::move(positionals[i]));
    }
}

// "tool read --port P" without "tool read".
std::string_view afterCommandName(std::string_view usage, std::string_view name) {
    // Drops the program name, then the command name when it comes next. "tool read" gives "", and
    // "tool read --port P" gives "--port P".
    const auto first = usage.find(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    usage.remove_prefix(first + 1);
    if (usage == name) {
        return {};
    }
    if (usage.starts_with(std::string(name) + " ")) {
        usage.remove_prefix(name.size() + 1);
    }
    return usage;
}

} // namespace

CommandLineSpec commandLineSpec(const HelpDocument& help, const std::vector<CommandHelp>& details) {
    CommandLineSpec spec;
    // Reads the program help once; its value lists also serve each command's own help below.
    const SpecReader reader(help);
    if (!help.usage.empty()) {
        const std::string& usage = help.usage.front();
        const auto space = usage.find(' ');
        // The first word of the first usage line is the program name; the rest of that line gives
        // the global options and positionals.
        spec.program = usage.substr(0, space);
        if (space != std::string::npos) {
            reader.readUsage(std::string_view(usage).substr(space + 1), spec.globalOptions,
                             spec.positionals, true);
        }
    }
    std::vector<std::pair<std::size_t, const CommandHelp*>> detailed;
    if (const HelpSection* commands = help.section(CommandsTitle)) {
        for (const HelpBlock& block : commands->blocks) {
            if (block.term.empty()) {
                continue;
            }
            const auto space = block.term.find(' ');
            // Several terms may start with the same name, one per usage form. They merge into one
            // command, whose description comes from the first of them.
            const std::string name = block.term.substr(0, space);
            auto command = std::ranges::find_if(
                spec.commands, [&](const CommandSpec& c) { return c.name == name; });
            const bool first = command == spec.commands.end();
            if (first) {
                spec.commands.push_back({name, block.text, {}, {}});
                command = spec.commands.end() - 1;
            }
            const auto detail =
                std::ranges::find_if(details, [&](const CommandHelp& d) { return d.name == name; });
            // A command with its own help is read from that help in the second pass, not from this
            // term. Its index is recorded only at the first mention, so it is read once. Indexes
            // stay valid while spec.commands grows, where pointers into it would not.
            if (detail != details.end()) {
                if (first) {
                    detailed.emplace_back(spec.commands.size() - 1, &*detail);
                }
                continue;
            }
            std::vector<OptionSpec> options;
            std::vector<PositionalSpec> positionals;
            if (space != std::string::npos) {
                reader.readUsage(std::string_view(block.term).substr(space + 1), options,
                                 positionals);
            }
            addForm(*command, std::move(options), std::move(positionals));
        }
    }
    for (const auto& [index, detail] : detailed) {
        CommandSpec& command = spec.commands[index];
        // Choices from the program help fill in only what the command's help does not list itself.
        const SpecReader own(detail->help, reader.choices());
        for (const std::string& usage : detail->help.usage) {
            std::vector<OptionSpec> options;
            std::vector<PositionalSpec> positionals;
            // Each usage of the command's help is one form, with the program and command names
            // stripped off.
            own.readUsage(afterCommandName(usage, command.name), options, positionals);
            addForm(command, std::move(options), std::move(positionals));
        }
    }
    // What no command's usage names is the program's own (-h before a command)...
    reader.addUnusedEntries(spec.globalOptions, spec.commands);
    // ... while a command's help lists its options whole.
    for (const auto& [index, detail] : detailed) {
        // Every Options entry of the command's help is added, including those no usage line names.
        SpecReader(detail->help, reader.choices()).addEntries(spec.commands[index].options);
    }
    // Collected only once every command is known, so a COMMAND placeholder can offer all of them.
    std::vector<std::string> names;
    for (const CommandSpec& command : spec.commands) {
        names.push_back(command.name);
    }
    for (CommandSpec& command : spec.commands) {
        for (PositionalSpec& positional : command.positionals) {
            // A COMMAND positional, as in "help COMMAND", becomes a choice among the command
            // names, its own command included.
            if (positional.kind == ArgumentKind::Command) {
                positional.kind = ArgumentKind::Choices;
                positional.choices = names;
            }
        }
    }
    return spec;
}

} // namespace radio::docs
