// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/radio_transfer.h"
#include "core/frequency.h"
#include "core/utf8.h"
#include "link/radio_identity.h"

#include <optional>
#include <ostream>

namespace radio::cli {

int runInfo(CliContext& context) {
    LinkOptions link;
    // args is a copy because takeLinkOptions and takeBandOption remove what they consume. Whatever
    // remains after both is an unexpected argument.
    std::vector<std::string> args = context.args;
    if (Status s = takeLinkOptions(args, context.state.settings, link); !s) {
        context.err << "radioprog-cli info: " << s.error() << "\n";
        return ExitUsage;
    }
    std::optional<int> band;
    if (Status s = takeBandOption(args, band); !s) {
        context.err << "radioprog-cli info: " << s.error() << "\n";
        return ExitUsage;
    }
    if (!args.empty()) {
        context.err << "radioprog-cli info: unexpected argument \"" << args[0] << "\"\n";
        return ExitUsage;
    }
    // Only the identity blocks are read, with the accepted models narrowed to the --band given or
    // left as every model.
    return runTransfer(
        context, link,
        {CloneRead, IdentityBlocks.first, IdentityBlocks.last, IdentityReadPolls,
         acceptedModels(band)},
        [&](CloneEngine& engine) {
            const AppState& state = context.state;
            const int lang = state.lang();
            // What the radio says is shown, never obeyed: no control character reaches the
            // terminal.
            const auto shown = [](const std::string& text) { return excerpt(text, 64); };
            // The ESN comes from the image the read left in the state, the versions from the
            // state, and the band from the engine's radio band code. Each text is cut by excerpt
            // before printing.
            context.out << "ESN: " << shown(identityTextUtf8(esnText(state.image()))) << "\n"
                        << pick(lang, "Firmware Version", "固件版本") << ": "
                        << shown(state.firmwareVersion) << "\n"
                        << pick(lang, "Hardware Version", "硬件版本") << ": "
                        << shown(state.hardwareVersion) << "\n"
                        << pick(lang, "Band", "频段") << ": "
                        << bandListText(engine.radioBandCode()) << "\n";
            // This becomes the exit status unless runTransfer finds a partial write or a failed
            // verify.
            return int(ExitOk);
        });
}

} // namespace radio::cli
