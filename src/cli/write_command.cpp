#include "channels/channel_rows.h"
#include "cli/commands.h"
#include "cli/radio_transfer.h"

#include <ostream>
#include <string>
#include <vector>

namespace radio::cli {

int runWrite(CliContext& context) {
    LinkOptions link;
    std::vector<std::string> args = context.args;
    if (Status s = takeLinkOptions(args, context.state.settings, link); !s) {
        context.err << "radioprog-cli write: " << s.error() << "\n";
        return ExitUsage;
    }
    const bool verify = std::erase(args, std::string("--verify")) > 0;
    if (args.size() != 1 || args[0].starts_with("-")) {
        context.err << "radioprog-cli write: give exactly one data file\n";
        return ExitUsage;
    }
    AppState& state = context.state;
    if (Status loaded = state.loadImageFile(args[0]); !loaded) {
        context.err << "radioprog-cli: " << loaded.error() << "\n";
        return ExitFailed;
    }
    // As the main window does before a write: band configuration of the file, the repairs
    // its channel grid makes when it shows the file, and the lowest channel in use as the
    // radio's current channel; so a file programs the radio alike from both.
    state.readBandLimits();
    [[maybe_unused]] const ChannelRows shown = refreshChannelRows(state);
    RadioImage sent = state.image();
    setCurrentChannel(sent);
    state.loadImage(sent);
    // With --verify, "Write Successful!" only once every block read back as it was sent.
    return runTransfer(context, link, {CloneWrite, 0, 383, {}, {}, verify}, [&](CloneEngine&) {
        context.out << pick(state.lang(), "Write Successful!", "写入成功！") << "\n";
        return int(ExitOk);
    });
}

} // namespace radio::cli
