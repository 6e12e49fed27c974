// SPDX-License-Identifier: GPL-3.0-or-later
#include "docs/completion.h"

#include <algorithm>
#include <cctype>
#include <utility>

// The three scripts share one plan: find the command among the words typed so far (skipping
// options and the words they take), count its arguments, then offer what the option before
// the cursor takes, the options of the command, or what its next argument is.
namespace radio::docs {
namespace {

// Written as a comment line near the top of each of the three scripts.
const char* const GeneratedNote = "Made from the help of the program when it is built: change "
                                  "the help, not this file.";

// Keeps letters and digits and turns every other byte into an underscore, so the program name can
// be part of a shell function name: "my-prog" gives "my_prog", and callers add the "_" or "__"
// prefix.
std::string identifier(std::string_view program) {
    std::string id;
    for (const char c : program) {
        id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return id;
}

// The first clause of a description, short enough for a menu.
std::string shortDescription(std::string_view text) {
    // Ends at the earliest of the four separators; find gives npos for one that is absent, so min
    // keeps the whole length when none occurs: "Write the table; see below" gives "Write the
    // table".
    std::size_t end = text.size();
    for (const std::string_view stop : {"; ", " (", ". ", ": "}) {
        end = std::min(end, text.find(stop));
    }
    std::string out(text.substr(0, end));
    // A final period has no space after it, so the ". " stop leaves it; "Print help." becomes
    // "Print help".
    if (out.ends_with('.')) {
        out.pop_back();
    }
    constexpr std::size_t Longest = 70;
    // Past 70 characters, the text is cut at the last space at or before index 70, or at 70 when
    // there is none, and "..." is added, so a result is at most 73 characters.
    if (out.size() > Longest) {
        const auto space = out.rfind(' ', Longest);
        out = out.substr(0, space == std::string::npos ? Longest : space) + "...";
    }
    return out;
}

// Puts the separator only between words, so an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words, std::string_view separator = " ") {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) {
            out += separator;
        }
        out += w;
    }
    return out;
}

// Shell single quoting: each quote inside closes the quoted text, adds an escaped quote and
// reopens it, so "it's" becomes 'it'\''s'.
std::string singleQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// An empty result, for AnyFile and every kind that is not a file, makes the script's file helper
// accept files of any extension.
const char* extensionsOf(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::DataFile:
        return "dat";
    case ArgumentKind::CsvFile:
        return "csv";
    case ArgumentKind::JsonFile:
        return "json";
    case ArgumentKind::IniFile:
        return "ini";
    default:
        return "";
    }
}

bool isFileKind(ArgumentKind kind) {
    return kind == ArgumentKind::AnyFile || kind == ArgumentKind::DataFile ||
           kind == ArgumentKind::CsvFile || kind == ArgumentKind::JsonFile ||
           kind == ArgumentKind::IniFile;
}

// Cases of a shell's case statement, their patterns grouped by the action they share.
class Cases {
public:
    // A pattern whose action is already present joins that action's branch, so two options that do
    // the same thing give one branch ("a" | "b"). Branches keep the order in which their actions
    // first appeared.
    void add(const std::string& pattern, const std::string& action) {
        auto found = std::ranges::find_if(cases_, [&](const auto& c) { return c.first == action; });
        if (found == cases_.end()) {
            cases_.push_back({action, {pattern}});
        } else {
            found->second.push_back(pattern);
        }
    }
    [[nodiscard]] bool empty() const { return cases_.empty(); }
    [[nodiscard]] const auto& all() const { return cases_; }

private:
    // Each entry is an action and the patterns that lead to it.
    std::vector<std::pair<std::string, std::vector<std::string>>> cases_;
};

// All aliases of all options, in the order they are given.
std::vector<std::string> optionNames(const std::vector<OptionSpec>& options) {
    std::vector<std::string> names;
    for (const OptionSpec& option : options) {
        names.insert(names.end(), option.names.begin(), option.names.end());
    }
    return names;
}

// Every (command, option) that takes a word after it; the command is empty before one.
template <typename Visit> void forEachOption(const CommandLineSpec& spec, Visit visit) {
    // Global options are passed with an empty command, so their bash patterns begin with a space
    // (" --port") and match "$command $word" while no command has been seen.
    for (const OptionSpec& option : spec.globalOptions) {
        visit(std::string(), option);
    }
    for (const CommandSpec& command : spec.commands) {
        for (const OptionSpec& option : command.options) {
            visit(command.name, option);
        }
    }
}

// ---- bash

std::string bashAction(const std::string& fn, ArgumentKind kind,
                       const std::vector<std::string>& choices) {
    // The result is the shell command run in a case branch. ":" does nothing, so a value to type
    // gets no candidates. AnyFile falls to the default with an empty extension list, which offers
    // every file.
    switch (kind) {
    case ArgumentKind::None:
        return ":";
    case ArgumentKind::Port:
        return fn + "_ports";
    case ArgumentKind::Directory:
        return fn + "_folders";
    case ArgumentKind::Choices:
        return fn + "_words " + singleQuoted(joined(choices));
    default:
        return fn + "_files " + singleQuoted(extensionsOf(kind));
    }
}

void writeBashCase(std::string& out, const std::string& subject, const Cases& cases,
                   std::string_view indent, std::string_view after) {
    // With no cases, nothing is written, so the script never holds an empty case statement.
    if (cases.empty()) {
        return;
    }
    out += std::string(indent) + "case " + subject + " in\n";
    for (const auto& [action, patterns] : cases.all()) {
        // Three patterns a line, so that a long list stays readable.
        out += std::string(indent) + "    ";
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            out += "\"" + patterns[i] + "\"";
            if (i + 1 < patterns.size()) {
                out += i % 3 == 2 ? " | \\\n" + std::string(indent) + "    " : " | ";
            }
        }
        out += ") " + action;
        // The after text, such as "return", is added to every branch so that a matched branch ends
        // the function.
        out += after.empty() ? std::string(" ;;\n") : "; " + std::string(after) + " ;;\n";
    }
    out += std::string(indent) + "esac\n";
}

// ---- zsh

std::string zshAction(const std::string& fn, ArgumentKind kind,
                      const std::vector<std::string>& choices) {
    // The action part of an _arguments spec. A single space shows the message without offering
    // anything. "(a b)" lists the words. The default restricts files to the extension in either
    // case, with (-.) keeping only regular files or links to them: "*.(json|JSON)(-.)".
    switch (kind) {
    case ArgumentKind::None:
        return " ";
    case ArgumentKind::AnyFile:
        return "_files";
    case ArgumentKind::Directory:
        return "_files -/";
    case ArgumentKind::Port:
        return fn + "_ports";
    case ArgumentKind::Choices:
        return "(" + joined(choices) + ")";
    default: {
        std::string lower = extensionsOf(kind);
        std::string upper = lower;
        std::ranges::transform(upper, upper.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return "_files -g \"*.(" + lower + "|" + upper + ")(-.)\"";
    }
    }
}

// Text inside a spec's [...] or message: no brackets or colons of its own.
std::string zshText(std::string text) {
    // A bracket would end the description early and a colon would split the spec's fields:
    // "FILE[:N]" becomes "FILE(,N)".
    for (char& c : text) {
        if (c == '[') {
            c = '(';
        } else if (c == ']') {
            c = ')';
        } else if (c == ':') {
            c = ',';
        }
    }
    return text;
}

std::string zshOptionSpecs(const std::string& fn, const OptionSpec& option,
                           std::string_view indent) {
    std::string out;
    // Help and version take the exclusion "(- *)", so nothing else is offered with them. A
    // repeating option takes "*" so it can be given again. An option with several aliases excludes
    // all of them once one is used. A single alias gets no prefix.
    const bool endsLine = option.names == std::vector<std::string>{"-h", "--help"} ||
                          option.names == std::vector<std::string>{"--help"} ||
                          option.names == std::vector<std::string>{"--version"};
    std::string exclusion;
    if (endsLine) {
        exclusion = "(- *)";
    } else if (option.repeats) {
        exclusion = "*";
    } else if (option.names.size() > 1) {
        exclusion = "(" + joined(option.names) + ")";
    }
    // Each alias gets its own spec with the same exclusion, description and action, one quoted
    // line ending in a backslash.
    for (const std::string& name : option.names) {
        std::string spec = exclusion + name;
        if (!option.description.empty()) {
            spec += "[" + zshText(shortDescription(option.description)) + "]";
        }
        if (!option.argument.empty()) {
            spec +=
                ":" + zshText(option.argument) + ":" + zshAction(fn, option.kind, option.choices);
        }
        out += std::string(indent) + singleQuoted(spec) + " \\\n";
    }
    return out;
}

// ---- fish

std::string fishQuoted(std::string_view text) {
    // Inside fish single quotes only a quote and a backslash need a backslash: "a\b" becomes
    // 'a\\b'.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "'";
}

// The " -a" fragment for a complete line. A candidate list in parentheses inside quotes is run by
// fish when completing. None gives no fragment, so with -x and the script's -f nothing is offered.
std::string fishArguments(const std::string& fn, ArgumentKind kind,
                          const std::vector<std::string>& choices) {
    switch (kind) {
    case ArgumentKind::None:
        return "";
    case ArgumentKind::Port:
        return " -a '(" + fn + "_ports)'";
    case ArgumentKind::Directory:
        return " -a '(" + fn + "_folders)'";
    case ArgumentKind::Choices:
        return " -a " + fishQuoted(joined(choices));
    default:
        return std::string(" -a '(") + fn + "_files " +
               (isFileKind(kind) ? extensionsOf(kind) : "") + ")'";
    }
}

} // namespace

std::string bashCompletion(const CommandLineSpec& spec) {
    const std::string fn = "_" + identifier(spec.program);
    // The generated function walks the words before the cursor. An option that takes a word sets
    // skip, so that word is not taken for the command or counted. The first other word is the
    // command, and each later one raises count.
    std::string out = "# bash completion for " + spec.program + "\n# " + GeneratedNote + "\n\n";
    out += fn + R"(_files() {
    # $1: the extensions a file may have (dat, csv|json), empty for any file
    local IFS=$'\n' f extension
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
    for f in $(compgen -f -- "$cur"); do
        [[ -d $f ]] && continue
        extension=${f##*.}
        if [[ -z $1 || ($f == *.* && "|$1|" == *"|${extension,,}|"*) ]]; then
            COMPREPLY+=("$f")
        fi
    done
}

)" + fn + R"(_folders() {
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
}

)" + fn + R"(_ports() {
    local p
    for p in /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*; do
        [[ -e $p && $p == "$cur"* ]] && COMPREPLY+=("$p")
    done
    # A virtual radio's terminal, or a link to one, is named by its path.
    if [[ $cur == */* && $cur != /dev/* ]]; then
        )" +
           fn + R"(_files ''
    fi
}

)" + fn + R"(_words() {
    local IFS=$'\n'
    COMPREPLY+=($(IFS=' ' compgen -W "$1" -- "$cur"))
}

)" + fn + R"(() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command= skip= count=0 i word
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $skip ]]; then
            skip=
        elif [[ $word == -?* ]]; then
)";
    // Both use the same "command option" patterns. Every takesWord entry has the action "skip=1",
    // so they all fall into one branch, while argumentOf splits them by what each option's
    // argument is.
    Cases takesWord;
    Cases argumentOf;
    forEachOption(spec, [&](const std::string& command, const OptionSpec& option) {
        if (option.argument.empty()) {
            return;
        }
        for (const std::string& name : option.names) {
            takesWord.add(command + " " + name, "skip=1");
            argumentOf.add(command + " " + name, bashAction(fn, option.kind, option.choices));
        }
    });
    // The indent matches the elif inside the generated loop, where $word is an option.
    writeBashCase(out, "\"$command $word\"", takesWord, "            ", "");
    out += R"(        elif [[ -z $command ]]; then
            command=$word
        else
            ((count++))
        fi
    done
    # The word at the cursor is what the option before it takes.
    if [[ -n $skip ]]; then
)";
    // skip still set after the loop means the previous word is an option that takes the word at
    // the cursor. The branch returns so that options and arguments are not offered after it.
    writeBashCase(out, "\"$command $prev\"", argumentOf, "        ", "return");
    // Before any command, a word starting with "-" gets the global options and any other word gets
    // the command names.
    out += "    fi\n    if [[ -z $command ]]; then\n";
    out += "        if [[ $cur == -* ]]; then\n            " + fn + "_words " +
           singleQuoted(joined(optionNames(spec.globalOptions))) + "\n        else\n";
    std::vector<std::string> commandNames;
    for (const CommandSpec& command : spec.commands) {
        commandNames.push_back(command.name);
    }
    out += "            " + fn + "_words " + singleQuoted(joined(commandNames)) +
           "\n        fi\n        return\n    fi\n";
    Cases optionsOf;
    Cases positional;
    for (const CommandSpec& command : spec.commands) {
        if (!command.options.empty()) {
            optionsOf.add(command.name,
                          fn + "_words " + singleQuoted(joined(optionNames(command.options))));
        }
        // The key "command i" matches "$command $count", and count is the number of non-option
        // words after the command, so the i-th positional (from 0) is offered where i of them are
        // already typed.
        for (std::size_t i = 0; i < command.positionals.size(); ++i) {
            const PositionalSpec& p = command.positionals[i];
            positional.add(command.name + " " + std::to_string(i),
                           bashAction(fn, p.kind, p.choices));
        }
    }
    out += "    if [[ $cur == -* ]]; then\n";
    writeBashCase(out, "$command", optionsOf, "        ", "");
    out += "        return\n    fi\n";
    writeBashCase(out, "\"$command $count\"", positional, "    ", "");
    // complete -F makes bash call the generated function for every completion of the program.
    out += "}\n\ncomplete -F " + fn + " " + spec.program + "\n";
    return out;
}

std::string zshCompletion(const CommandLineSpec& spec) {
    const std::string fn = "_" + identifier(spec.program);
    std::string out = "#compdef " + spec.program + "\n# " + GeneratedNote + "\n\n";
    // The ports helper offers existing serial devices and, as an alternative, any file, so that a
    // terminal elsewhere can be named.
    out += fn + R"(_ports() {
    local -a ports
    ports=(/dev/ttyUSB*(N) /dev/ttyACM*(N) /dev/serial/by-id/*(N))
    _alternative 'ports:serial port:compadd -a ports' 'files:terminal or link:_files'
}

)" + fn + R"(() {
    local curcontext=$curcontext state state_descr line ret=1
    typeset -A opt_args
    _arguments -C \
)";
    // Global options go into the top _arguments call. '1:...' sends the first word to the command
    // state, and '*::' narrows $words so that $words[1] is the command in the argument state.
    for (const OptionSpec& option : spec.globalOptions) {
        out += zshOptionSpecs(fn, option, "        ");
    }
    out += R"(        '1:command:->command' \
        '*::argument:->argument' && ret=0
    case $state in
    command)
        local -a commands
        commands=(
)";
    for (const CommandSpec& command : spec.commands) {
        out += "            " +
               singleQuoted(command.name + ":" + shortDescription(command.summary)) + "\n";
    }
    out += R"(        )
        _describe -t commands command commands && ret=0
        ;;
    argument)
        curcontext=${curcontext%:*:*}:)" +
           spec.program + R"(-$words[1]:
        case $words[1] in
)";
    for (const CommandSpec& command : spec.commands) {
        out += "        " + command.name + ")\n";
        // A command without options or positionals gets a message instead of an empty _arguments
        // call.
        if (command.options.empty() && command.positionals.empty()) {
            out += "            _message 'no arguments'\n            ;;\n";
            continue;
        }
        out += "            _arguments \\\n";
        for (const OptionSpec& option : command.options) {
            out += zshOptionSpecs(fn, option, "                ");
        }
        for (std::size_t i = 0; i < command.positionals.size(); ++i) {
            const PositionalSpec& p = command.positionals[i];
            // zsh numbers positionals from 1 while i counts from 0.
            out += "                " +
                   singleQuoted(std::to_string(i + 1) + ":" + zshText(p.argument) + ":" +
                                zshAction(fn, p.kind, p.choices)) +
                   " \\\n";
        }
        out += "                && ret=0\n            ;;\n";
    }
    out += "        esac\n        ;;\n    esac\n    return ret\n}\n\n" + fn + " \"$@\"\n";
    return out;
}

std::string fishCompletion(const CommandLineSpec& spec) {
    // Fish lists each option that takes a word as one quoted "command option" string. The
    // generated state function tests a word with contains against that list, so it skips the word
    // that follows. The global options have an empty command, so theirs begin with a space.
    const std::string fn = "__" + identifier(spec.program);
    const std::string c = "complete -c " + spec.program;
    std::vector<std::string> takesWord;
    forEachOption(spec, [&](const std::string& command, const OptionSpec& option) {
        if (!option.argument.empty()) {
            for (const std::string& name : option.names) {
                takesWord.push_back(fishQuoted(command + " " + name));
            }
        }
    });
    std::string out = "# fish completion for " + spec.program + "\n# " + GeneratedNote + "\n\n";
    out +=
        "# The command typed so far and how many of its arguments: the count, then the command.\n";
    // The state function prints the count and then the command on separate lines. The _is function
    // reads them as $state[1] and $state[2], so the order printed matters.
    out += "function " + fn + R"(_state
    set -l count 0
    set -l command
    set -l skip 0
    for word in (commandline -opc)[2..-1]
        if test $skip = 1
            set skip 0
        else if string match -q -- '-?*' $word
            if contains -- "$command $word" )" +
           joined(takesWord, " \\\n                    ") + R"(
                set skip 1
            end
        else if test -z "$command"
            set command $word
        else
            set count (math $count + 1)
        end
    end
    echo $count
    echo $command
end

# True when the line's command is COMMAND ("": none yet) and, given INDEX, the word at the
# cursor is its argument INDEX (from 0).
function )" +
           fn + R"(_is --argument-names command index
    set -l state ()" +
           fn + R"(_state)
    test "$state[2]" = "$command"; or return 1
    test -z "$index"; or test "$state[1]" = "$index"
end

function )" +
           fn + R"(_files --argument-names extensions
    set -l token (commandline -ct)
    for f in $token*
        if test -d "$f"
            echo $f/
        else if test -z "$extensions"; or string match -qri -- "\.($extensions)\$" $f
            echo $f
        end
    end
end

function )" +
           fn + R"(_folders
    set -l token (commandline -ct)
    for f in $token*/
        echo $f
    end
end

function )" +
           fn + R"(_ports
    for p in /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/*
        echo $p
    end
    # A virtual radio's terminal, or a link to one, is named by its path.
    set -l token (commandline -ct)
    if string match -q -- '*/*' $token; and not string match -q -- '/dev/*' $token
        )" +
           fn + R"(_files ''
    end
end

)" + c + " -f\n";
    // Names starting with "--" become -l NAME without the dashes, and the others become -s with
    // the first character dropped. -x marks an option that takes a word and, together with -f,
    // offers only what fishArguments lists.
    auto optionLine = [&](const std::string& condition, const OptionSpec& option) {
        std::string line = c + " -n " + fishQuoted(condition);
        for (const std::string& name : option.names) {
            line += name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1);
        }
        if (!option.argument.empty()) {
            line += " -x" + fishArguments(fn, option.kind, option.choices);
        }
        if (!option.description.empty()) {
            line += " -d " + fishQuoted(shortDescription(option.description));
        }
        return line + "\n";
    };
    // Without an index, _is "" holds at any position as long as no command has been typed yet.
    const std::string noCommand = fn + "_is \"\"";
    for (const OptionSpec& option : spec.globalOptions) {
        out += optionLine(noCommand, option);
    }
    // Command names are offered only while no command is on the line, each with the first clause
    // of its summary.
    for (const CommandSpec& command : spec.commands) {
        out += c + " -n " + fishQuoted(noCommand) + " -a " + command.name + " -d " +
               fishQuoted(shortDescription(command.summary)) + "\n";
    }
    for (const CommandSpec& command : spec.commands) {
        out += "\n";
        for (const OptionSpec& option : command.options) {
            out += optionLine(fn + "_is " + command.name, option);
        }
        for (std::size_t i = 0; i < command.positionals.size(); ++i) {
            const PositionalSpec& p = command.positionals[i];
            // A positional that is a value to type gets no line, so nothing is offered there.
            if (p.kind != ArgumentKind::None) {
                out += c + " -n " +
                       fishQuoted(fn + "_is " + command.name + " " + std::to_string(i)) +
                       fishArguments(fn, p.kind, p.choices) + "\n";
            }
        }
    }
    return out;
}

} // namespace radio::docs
