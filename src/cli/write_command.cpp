#include "channels/channel_rows.h"
#include "cli/commands.h"
#include "cli/radio_transfer.h"
#include "fleet/radio_history.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace radio::cli {
namespace {

std::string absoluteFile(const std::string& file) {
    std::error_code error;
    const auto path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

// Every write is kept in the radio history; a history that cannot be written is said, and is
// no failure of the write.
void keepWrite(CliContext& context, const TransferEnd& end, const SingleWrite& write) {
    const int lang = context.state.lang();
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
    const std::time_t started = std::time(nullptr);
    const auto clock = std::chrono::steady_clock::now();
    // With --verify, "Write Successful!" only once every block read back as it was sent.
    return runTransfer(
        context, link, {CloneWrite, 0, 383, {}, {}, verify},
        [&](CloneEngine&) {
            context.out << pick(state.lang(), "Write Successful!", "写入成功！") << "\n";
            return int(ExitOk);
        },
        [&](const TransferEnd& end) {
            keepWrite(
                context, end,
                {link.port, absoluteFile(args[0]), started,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count(),
                 end.completed, end.interrupted, end.lastMessage});
        });
}

} // namespace radio::cli
