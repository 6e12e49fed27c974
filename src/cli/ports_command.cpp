// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "qtlink/clone_link.h"

#include <ostream>

namespace radio::cli {

int runPorts(CliContext& context) {
    if (!context.args.empty()) {
        context.err << "radioprog-cli ports: unexpected argument \"" << context.args[0] << "\"\n";
        return ExitUsage;
    }
    const std::vector<PortEntry> ports = availablePorts();
    // An empty list is not an error. The command still ends with ExitOk.
    if (ports.empty()) {
        context.out << "No serial ports found.\n";
    }
    for (const PortEntry& p : ports) {
        const std::string details = portDetails(p, context.state.lang());
        // The two spaces between name and details appear only when there are details, so a bare
        // name has no trailing blanks.
        context.out << p.name << (details.empty() ? "" : "  ") << details << "\n";
    }
    return ExitOk;
}

} // namespace radio::cli
