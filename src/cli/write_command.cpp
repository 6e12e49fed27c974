// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/fleet_command.h"
#include "cli/radio_transfer.h"
#include "core/path_text.h"
#include "fleet/radio_history.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace radio::cli {
namespace {

// Resolves against the current directory and normalizes lexically: "../a/./b.dat" run from
// /home/x/d gives /home/x/a/b.dat. If resolving fails, the name is kept as given.
std::string absoluteFile(const std::string& file) {
    std::error_code error;
    const auto path = std::filesystem::absolute(pathOf(file), error);
    return error ? file : pathText(path.lexically_normal());
}

// Every write is kept in the radio history; a history that cannot be written is said, and is
// no failure of the write.
void keepWrite(CliContext& context, const TransferEnd& end, const SingleWrite& write) {
    const int lang = context.state.lang();
    // The report is built from the engine's state and the write's own record; a failed save is
    // only reported, since keepWrite returns nothing.
    if (Status kept = saveReportToHistory(singleWriteReport(end.engine, write, lang)); !kept) {
        context.err << "radioprog-cli: "
                    << pick(lang, "the write is not kept in the radio history: ",
                            "此次写入未记入对讲机历史：")
                    << kept.error() << "\n";
    }
}

} // namespace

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
    // Every --verify is removed wherever it stands, so giving it twice is the same as once.
    const bool verify = std::erase(args, std::string("--verify")) > 0;
    // What remains must be the data file alone; any leftover option starting with "-" lands here
    // as well.
    if (args.size() != 1 || args[0].starts_with("-")) {
        context.err << "radioprog-cli write: give exactly one data file\n";
        return ExitUsage;
    }
    if (link.ports.size() > 1 || fleet.any()) {
        if (link.ports.empty()) {
            // A fleet run driven only by fleet options still needs a port list, so the single port
            // becomes it.
            link.ports = {link.port};
        }
        return runFleetWrite(context, link, fleet, args[0], verify);
    }
    AppState& state = context.state;
    RadioImage sent;
    if (!prepareImageToSend(context, args[0], sent)) {
        return ExitFailed;
    }
    // The wall-clock start is for the history record; the steady clock measures the duration,
    // unaffected by clock changes.
    const std::time_t started = std::time(nullptr);
    const auto clock = std::chrono::steady_clock::now();
    // With --verify, "Write Successful!" only once every block read back as it was sent.
    return runTransfer(
        context, link, {CloneWrite, WholeImage.first, WholeImage.last, {}, {}, verify},
        [&](CloneEngine&) {
            context.out << pick(state.lang(), "Write Successful!", "写入成功！") << "\n";
            return int(ExitOk);
        },
        [&](const TransferEnd& end) {
            // Runs however the transfer ended, so failed and interrupted writes are recorded too,
            // with their duration taken up to this moment.
            keepWrite(
                context, end,
                {link.port, absoluteFile(args[0]), started,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count(),
                 end.completed, end.interrupted, end.lastMessage});
        });
}

} // namespace radio::cli
