// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"
#include "cli/radio_transfer.h"
#include "core/texts.h"
#include "qtlink/check_connection.h"

#include <QCoreApplication>

#include <memory>
#include <ostream>

namespace radio::cli {
namespace {

// Each verdict has its own exit code; OpenFailed, and any verdict the switch does not name, gives
// ExitFailed.
int checkExitStatus(ConnectionCheck::Verdict verdict) {
    using V = ConnectionCheck::Verdict;
    switch (verdict) {
    case V::Works:
        return ExitOk;
    case V::OtherModel:
        return ExitMismatch;
    case V::NoSuchPort:
        return ExitNoSuchPort;
    case V::NoPermission:
        return ExitNoPermission;
    case V::InUse:
        return ExitPortInUse;
    case V::NothingAnswers:
        return ExitNothingAnswers;
    case V::Garbled:
        return ExitGarbled;
    case V::Stopped:
        return ExitReplyStopped;
    case V::PortFailed:
        return ExitPortFailed;
    case V::TooSlow:
        return ExitTooSlow;
    case V::OpenFailed:
        break;
    }
    return ExitFailed;
}

} // namespace

int runCheck(CliContext& context) {
    LinkOptions link;
    std::vector<std::string> args = context.args;
    if (Status s = takeLinkOptions(args, context.state.settings, link); !s) {
        context.err << "radioprog-cli check: " << s.error() << "\n";
        return ExitUsage;
    }
    // Any argument that takeLinkOptions leaves in args is reported as unexpected.
    if (!args.empty()) {
        context.err << "radioprog-cli check: unexpected argument \"" << args[0] << "\"\n";
        return ExitUsage;
    }
    // A check runs against one port a single time, so retries or a list of ports are usage errors.
    if (link.retries > 0 || link.ports.size() > 1) {
        context.err << "radioprog-cli check: checks one port, once\n";
        return ExitUsage;
    }
    const int lang = context.state.lang();
    // The trace file is vetted before the application is made and before the port is touched.
    if (!traceFileAllowed(context, link)) {
        return ExitUsage;
    }
    std::unique_ptr<QCoreApplication> app;
    ensureApplication(app);
    // Progress goes to the error stream, so the output stream holds only the verdict text.
    context.err << pick(lang, "Checking ", "正在检查 ") << link.port << " ...\n";
    TransferTrace trace;
    const ConnectionCheck check = checkConnection(context.state, link.port, &trace);
    context.out << connectionCheckText(lang, check);
    // A trace of "-" sends the trace text to the error stream; keepTrace then gets the exit code
    // of the verdict.
    if (link.trace == "-") {
        context.err << trace.text();
    }
    return keepTrace(context, link, trace, checkExitStatus(check.verdict));
}

} // namespace radio::cli
