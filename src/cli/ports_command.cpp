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
    if (ports.empty()) {
        context.out << "No serial ports found.\n";
    }
    for (const PortEntry& p : ports) {
        context.out << p.name;
        if (!p.description.empty()) {
            context.out << "  " << p.description;
        }
        if (!p.manufacturer.empty()) {
            context.out << " (" << p.manufacturer << ")";
        }
        context.out << "\n";
    }
    return ExitOk;
}

} // namespace radio::cli
