// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/cli_context.h"
#include "link/clone_engine.h"
#include "link/transfer_trace.h"

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCoreApplication;
class QObject;

namespace radio::cli {

// Options every radio command takes: --port P, --retry N, --trace FILE.
struct LinkOptions {
    std::string port;               // the last --port given (or the settings' PortName)
    std::vector<std::string> ports; // every --port given, in order (read and write take several)
    int retries = 0; // "Connection Fail!" answered with Retry this many times, then Cancel
    // Where the frames go: a file (with times, the version and the settings), "-" for
    // standard error, empty for nowhere.
    std::string trace;
};

// Takes the link options out of args (leaving the command's own arguments); a usage error is
// returned as a failure. The port falls back to the settings' PortName.
Status takeLinkOptions(std::vector<std::string>& args, const Settings& settings,
                       LinkOptions& options);

struct TransferPlan {
    int mode = CloneRead;
    int firstBlock = WholeImage.first;
    int lastBlock = WholeImage.last;
    std::optional<int> tickCountMax;
    // The model check's accepted model bytes (see CloneEngine); empty: the image's own.
    std::vector<std::array<std::uint8_t, ModelByteCount>> acceptedModels;
    bool verify = false; // a write reads its blocks back and compares
};

// --trace FILE names a file: true when it may be written, which is said on standard error
// when not (a file there that is no trace is never overwritten).
bool traceFileAllowed(CliContext& context, const LinkOptions& options);
// Writes the trace to the --trace FILE (if one is named) and says where; a trace that cannot
// be written turns a success into a failure. Returns the exit status.
int keepTrace(CliContext& context, const LinkOptions& options, const TransferTrace& trace,
              int status);

// Takes "--band 136-174|400-470|dual" out of args: the band configuration of the radio to
// read or identify. Without it (nullopt) every configuration of the band list is accepted.
Status takeBandOption(std::vector<std::string>& args, std::optional<int>& bandCode);
// The model bytes a radio of that configuration answers with; every configuration's for none.
std::vector<std::array<std::uint8_t, ModelByteCount>> acceptedModels(std::optional<int> bandCode);

// The Qt application radio commands run their transfers in: the one running, or one made
// now and kept in owned.
QCoreApplication* ensureApplication(std::unique_ptr<QCoreApplication>& owned);

// While it lives, Ctrl+C, SIGTERM, SIGHUP (the terminal closed) and SIGPIPE (the output went
// into a closed pipe) reach the Qt event loop as a call of onStop, through a pipe the handler
// writes to. Afterwards SIGPIPE is ignored: a message that cannot be written must not end the
// program before it gives its exit status. On Windows the console's Ctrl+C, Ctrl+Break and
// the closing of its window (or the user's logoff, the system's shutdown) do the same; for a
// closing console, which ends the program once its handler returns, the handler waits up to
// a few seconds for the transfer to stop and say so.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool watching() const { return notifier_ != nullptr; }
    bool stopped() const { return stopped_; } // a signal came

private:
    std::unique_ptr<QObject> notifier_; // what wakes the event loop
#ifndef _WIN32
    struct sigaction old_[4] = {};
#endif
    bool stopped_ = false;
};

// How a transfer ended, however it ended (what runTransfer's onEnd hears).
struct TransferEnd {
    const CloneEngine& engine;
    bool completed = false;   // CloneExit came
    bool interrupted = false; // Ctrl+C or another stop signal
    std::string lastMessage;  // the last thing the engine said (a failure's text)
    int status = 0;           // the exit status the transfer gives
};

// The progress line, off a terminal, for a transfer at percent when the last line said
// lastShown (-1: none yet this stage): one a tenth (10%, 20% ... 100%), so that a log holds ten
// lines rather than a hundred; none between tenths. A retry starts again from 0 and counts up
// again.
std::optional<int> progressLine(int percent, int lastShown);

// Runs one transfer on a Qt event loop with a progress bar on standard error and answers the
// engine's questions from the options. onComplete runs after CloneExit and decides the exit
// status of a completed transfer. A failed or cancelled transfer gives ExitFailed, a model or
// band mismatch ExitMismatch; Ctrl+C, SIGTERM, SIGHUP (the terminal closed) and SIGPIPE (the
// output went into a closed pipe) stop the transfer and give ExitFailed. A write that stops
// after any block went out to the radio says so and gives ExitPartlyWritten; a verified write
// whose blocks read back differently (or could not be read back, or whose reading back was
// stopped) says so and gives ExitNotVerified.
// onEnd, where given, hears how the transfer ended, before the engine goes.
int runTransfer(CliContext& context, const LinkOptions& options, const TransferPlan& plan,
                const std::function<int(CloneEngine&)>& onComplete,
                const std::function<void(const TransferEnd&)>& onEnd = {});

} // namespace radio::cli
