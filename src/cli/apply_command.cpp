// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_help.h"
#include "cli/commands.h"
#include "config/config_apply.h"
#include "core/file_io.h"

#include <iostream>
#include <optional>

namespace radio::cli {
namespace {

// Far beyond any document show prints (about 60 kB).
constexpr std::size_t LargestDocument = 16 * 1024 * 1024;

// A path of "-" reads standard input; any other path is read by readRegularFile under the same
// size limit.
Status readDocument(const std::string& path, std::istream& in, std::string& text) {
    if (path != "-") {
        bool missing = false;
        return readRegularFile(path, LargestDocument, text, missing);
    }
    // Reading stops one chunk past the limit: standard input may never end (< /dev/zero).
    text.clear();
    char chunk[64 * 1024];
    // The limit is checked before each read, so the loop ends at end of input or once the text
    // passes the limit, holding at most one 64 KiB chunk beyond it.
    while (text.size() <= LargestDocument && in.read(chunk, sizeof chunk).gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() counts as a failure: the short last read at end of input sets eof and fail, which
    // are normal here.
    if (in.bad()) {
        return Status::failure("Standard input could not be read.");
    }
    // Text past the limit is dropped and its memory released before the failure is returned;
    // LargestDocument >> 20 gives 16 for the message.
    if (text.size() > LargestDocument) {
        text.clear();
        text.shrink_to_fit();
        return Status::failure("The document on standard input is too large (more than " +
                               std::to_string(LargestDocument >> 20) + " MiB).");
    }
    return Status::success();
}

} // namespace

int runApply(CliContext& context) {
    std::vector<std::string> files;
    std::optional<std::string> output;
    ApplyOptions options;
    const auto& args = context.args;
    // -o or --output takes the next argument, which must not be empty, and a later one replaces an
    // earlier one; a lone "-" is a file name, not an option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                context.err << "radioprog-cli apply: " << a << " needs a file name\n";
                return ExitUsage;
            }
            output = args[++i];
        } else if (a == "--replace-channels") {
            options.replaceChannels = true;
        } else if (a.size() > 1 && a[0] == '-') {
            context.err << "radioprog-cli apply: unknown option \"" << a << "\"\n";
            return ExitUsage;
        } else {
            files.push_back(a);
        }
    }
    // Exactly two files are needed, the image to start from and the settings document, and an
    // output must be named.
    if (files.size() != 2 || !output) {
        printCommandUsage(context.err, *findCommand("apply"));
        return ExitUsage;
    }
    AppState& state = context.state;
    if (const Status loaded = state.loadImageFile(files[0]); !loaded) {
        context.err << "radioprog-cli apply: " << loaded.error() << "\n";
        return ExitFailed;
    }
    std::string text;
    if (const Status read = readDocument(files[1], std::cin, text); !read) {
        context.err << "radioprog-cli apply: " << read.error() << "\n";
        return ExitFailed;
    }
    ConfigJson document;
    if (const Status parsed = parseConfig(text, document); !parsed) {
        context.err << "radioprog-cli apply: " << files[1] << ": " << parsed.error() << "\n";
        return ExitFailed;
    }
    // The settings go into a copy of the file that is saved as OUT; nothing else sees it.
    RadioImage image = state.image();
    // Every error applyConfig reports is printed, with its path in front when it has one; any
    // error means the edited copy is dropped and no output file is written.
    const std::vector<ApplyError> errors = applyConfig(document, image, state.lang(), options);
    for (const ApplyError& error : errors) {
        context.err << "radioprog-cli apply: "
                    << (error.path.empty() ? error.message : error.path + ": " + error.message)
                    << "\n";
    }
    if (!errors.empty()) {
        context.err << "radioprog-cli apply: nothing written\n";
        return ExitFailed;
    }
    // The input image file is written only if the output names it.
    if (const Status saved = saveImageFile(*output, image); !saved) {
        context.err << "radioprog-cli apply: " << saved.error() << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace radio::cli
