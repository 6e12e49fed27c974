// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/fleet_command.h"
#include "cli/radio_transfer.h"
#include "core/backup.h"
#include "core/file_io.h"

#include <optional>
#include <ostream>

namespace radio::cli {

int runRead(CliContext& context) {
    LinkOptions link;
    FleetOptions fleet;
    std::vector<std::string> args = context.args;
    Status s = takeLinkOptions(args, context.state.settings, link);
    if (s) {
        s = takeFleetOptions(args, false, fleet);
    }
    if (!s) {
        context.err << "radioprog-cli read: " << s.error() << "\n";
        return ExitUsage;
    }
    std::optional<int> band;
    if (Status s = takeBandOption(args, band); !s) {
        context.err << "radioprog-cli read: " << s.error() << "\n";
        return ExitUsage;
    }
    std::optional<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "--output") && i + 1 < args.size()) {
            given = args[++i];
        } else {
            context.err << "radioprog-cli read: unexpected argument \"" << args[i] << "\"\n";
            return ExitUsage;
        }
    }
    // Several radios (or a report of the read) go into a folder, each as its ESN.
    if (link.ports.size() > 1 || fleet.any()) {
        if (!given || given->empty()) {
            context.err << "radioprog-cli read: several radios need -o DIR, the folder to read "
                           "them into\n";
            return ExitUsage;
        }
        if (band) {
            context.err << "radioprog-cli read: --band takes one port\n";
            return ExitUsage;
        }
        if (link.ports.empty()) {
            link.ports = {link.port};
        }
        return runFleetRead(context, link, fleet, *given);
    }
    const std::string output = given.value_or("radio.dat");
    if (output.empty()) {
        context.err << "radioprog-cli read: -o needs a file name\n";
        return ExitUsage;
    }
    // A file that could not be written is found now, not after the whole radio was read.
    if (Status writable = checkSaveTarget(output); !writable) {
        context.err << "radioprog-cli: " << writable.error() << "\n";
        return ExitFailed;
    }
    // The whole image as the main window reads it, from a radio of any band configuration
    // (or the one --band names); the file is written only once every block has arrived.
    return runTransfer(
        context, link, {CloneRead, WholeImage.first, WholeImage.last, {}, acceptedModels(band)}, [&](CloneEngine& engine) {
            // The backup comes first, whatever becomes of the file; one that cannot be
            // written is said, but the read stands.
            const SavedBackup backup = saveBackup(context.state.image(), engine.radioEsn());
            context.err << "radioprog-cli: " << backupText(context.state.lang(), backup) << "\n";
            if (Status saved = context.state.saveImageFile(output); !saved) {
                context.err << "radioprog-cli: " << saved.error() << "\n";
                return int(ExitFailed);
            }
            context.state.takeSnapshot();
            context.out << pick(context.state.lang(), "Reading Complete!", "读取完成!") << "\n";
            return int(ExitOk);
        });
}

} // namespace radio::cli
