#include "cli/commands.h"
#include "cli/fleet_command.h"
#include "cli/radio_transfer.h"

#include <ostream>
#include <string>
#include <vector>

namespace radio::cli {

int runWrite(CliContext& context) {
    LinkOptions link;
    FleetOptions fleet;
    std::vector<std::string> args = context.args;
    Status s = takeLinkOptions(args, context.state.settings, link);
    if (s) {
        s = takeFleetOptions(args, true, fleet);
    }
    if (!s) {
        context.err << "radioprog-cli write: " << s.error() << "\n";
        return ExitUsage;
    }
    const bool verify = std::erase(args, std::string("--verify")) > 0;
    if (args.size() != 1 || args[0].starts_with("-")) {
        context.err << "radioprog-cli write: give exactly one data file\n";
        return ExitUsage;
    }
    if (link.ports.size() > 1 || fleet.any()) {
        if (link.ports.empty()) {
            link.ports = {link.port};
        }
        return runFleetWrite(context, link, fleet, args[0], verify);
    }
    AppState& state = context.state;
    RadioImage sent;
    if (!prepareImageToSend(context, args[0], sent)) {
        return ExitFailed;
    }
    // With --verify, "Write Successful!" only once every block read back as it was sent.
    return runTransfer(context, link, {CloneWrite, 0, 383, {}, {}, verify}, [&](CloneEngine&) {
        context.out << pick(state.lang(), "Write Successful!", "写入成功！") << "\n";
        return int(ExitOk);
    });
}

} // namespace radio::cli
