// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtlink/check_connection.h"

#include "core/utf8.h"
#include "link/radio_identity.h"
#include "qtlink/clone_link.h"

#include <QEventLoop>

#include <algorithm>

namespace radio {
namespace {

// Answers Cancel to "Connection Fail!" and OK to anything else, keeping the last text.
class QuietPrompter : public Prompter {
public:
    // Keeps every prompt's text, so after a failed read lastText holds the engine's account.
    // RetryCancel gets Cancel, so a failed read ends instead of being retried.
    PromptAnswer ask(const Prompt& prompt) override {
        lastText = prompt.text;
        return prompt.buttons == PromptButtons::RetryCancel ? PromptAnswer::Cancel
                                                            : PromptAnswer::Ok;
    }
    std::string lastText;
};

// cloneExit marks a read that finished. cloneClosed ends the nested event loop, so loop.exec()
// returns once the engine's session closes, whatever the result.
class EndOfRead : public CloneListener {
public:
    explicit EndOfRead(QEventLoop& loop) : loop_(loop) {}
    void cloneExit(int) override { completed = true; }
    void cloneClosed() override { loop_.quit(); }
    bool completed = false;

private:
    QEventLoop& loop_;
};

// None and Other both fall to OpenFailed.
ConnectionCheck::Verdict verdictOf(SerialPort::OpenFailure failure) {
    using V = ConnectionCheck::Verdict;
    switch (failure) {
    case SerialPort::OpenFailure::NotFound:
        return V::NoSuchPort;
    case SerialPort::OpenFailure::NoPermission:
        return V::NoPermission;
    case SerialPort::OpenFailure::InUse:
        return V::InUse;
    default:
        return V::OpenFailed;
    }
}

// NoReply and EchoOnly both mean that nothing answered. The final return covers a value outside
// the listed cases.
ConnectionCheck::Verdict verdictOf(ConnectionFailure::How how) {
    using V = ConnectionCheck::Verdict;
    switch (how) {
    case ConnectionFailure::How::NoReply:
    case ConnectionFailure::How::EchoOnly:
        return V::NothingAnswers;
    case ConnectionFailure::How::Stopped:
        return V::Stopped;
    case ConnectionFailure::How::Wrong:
        return V::Garbled;
    case ConnectionFailure::How::PortFailed:
        return V::PortFailed;
    }
    return V::NothingAnswers;
}

} // namespace

ConnectionCheck checkConnection(const AppState& state, const std::string& port,
                                TransferTrace* trace) {
    // The engine writes the firmware and hardware texts it reads into probe, so the caller's state
    // stays as it was.
    AppState probe = state;
    ConnectionCheck check;
    check.port = port;
    // The total time a reply is allowed, polls times interval: 10 polls of 50 ms give 500 ms.
    check.replyBudget = state.settings.tickCountMax * state.settings.recvInterval;
    check.stallTime = state.settings.stallTime;
    // Clamped to at least 1 ms, so an interval setting of 0 still reports a positive poll
    // interval.
    check.pollInterval = std::max(state.settings.recvInterval, 1);
    check.verdict = ConnectionCheck::Verdict::Works;

    TransferTrace ownTrace;
    // Frames go to the caller's trace when one is given; otherwise a local one still supplies the
    // exchange times measured below.
    TransferTrace& timing = trace ? *trace : ownTrace;
    timing.begin(state.settings, port, "connection check (identity read)");
    QuietPrompter prompter;
    QtCloneLink link(probe, prompter);
    CloneEngine& engine = link.engine();
    // Reads only the identity blocks without storing them into the image, accepting the model
    // bytes of every band, so a radio of any band passes.
    engine.cloneMode = CloneRead;
    engine.stepData = IdentityBlocks.first;
    engine.stepExit = IdentityBlocks.last;
    engine.tickCountMax = checkPolls(state.settings);
    engine.storeRead = false;
    engine.acceptedModels = everyModel();
    engine.addListener(&timing);
    QEventLoop loop;
    EndOfRead end(loop);
    engine.addListener(&end);

    // Each pass opens the port anew. A read that completes goes on to the next pass; any failure
    // sets the verdict and leaves the loop.
    for (int read = 0; read < CheckReads; ++read) {
        end.completed = false;
        const Status opened = engine.start(port);
        if (!opened) {
            check.verdict = verdictOf(link.port().openFailure);
            check.detail = opened.error();
            break;
        }
        loop.exec();
        // echo accumulates, so an echo seen in any read is reported.
        check.echo = check.echo || engine.echoSeen();
        if (end.completed) {
            ++check.readsDone;
            // Each completed read overwrites these, so the identity of the last completed read is
            // kept.
            check.bandCode = engine.radioBandCode();
            check.esn = excerpt(identityTextUtf8(engine.radioEsn()), 64);
            check.firmware = excerpt(probe.firmwareVersion, 64);
            check.hardware = excerpt(probe.hardwareVersion, 64);
            continue;
        }
        // A read the engine aborted is reported as another model, with the last prompt as its
        // detail.
        if (engine.aborted()) {
            check.verdict = ConnectionCheck::Verdict::OtherModel;
            check.detail = prompter.lastText;
        } else {
            check.failure = engine.lastFailure();
            check.verdict = verdictOf(check.failure.how);
            check.echo = check.echo || check.failure.how == ConnectionFailure::How::EchoOnly;
            // The engine's own account of the exchange: everything after "Connection Fail!".
            const std::string& text = prompter.lastText;
            // Drops the prompt's first line; a text without a newline is kept whole.
            const std::size_t from = text.find('\n');
            check.detail = from == std::string::npos ? text : text.substr(from + 1);
            // The port's own words (when it failed) and where and how; the next step is the
            // check's own.
            std::size_t keep = check.failure.how == ConnectionFailure::How::PortFailed ? 2 : 1;
            for (std::size_t at = 0; at < check.detail.size(); ++at) {
                if (check.detail[at] == '\n' && --keep == 0) {
                    check.detail.resize(at);
                    break;
                }
            }
        }
        break;
    }
    engine.removeListener(&end);
    engine.removeListener(&timing);
    // The exchange that failed is no measure of the radio's reply time.
    const auto& exchanges = timing.exchanges();
    // After a failure the last exchange is the one that failed and is left out. The empty check
    // keeps size() - 1 from wrapping around.
    const std::size_t measured =
        check.verdict == ConnectionCheck::Verdict::Works || exchanges.empty()
            ? exchanges.size()
            : exchanges.size() - 1;
    for (std::size_t i = 0; i < measured; ++i) {
        const TransferTrace::Exchange& e = exchanges[i];
        // Exchanges without a reply add no time. Each reply time runs from the request to the last
        // reply byte.
        if (e.replied >= 0) {
            check.replyTimes.push_back(e.replied - e.sent);
            check.longestPause = std::max(check.longestPause, e.gap);
        }
    }
    judgeTiming(check);
    // The trace closes with the check's report in language 0.
    timing.end(connectionCheckText(0, check));
    return check;
}

} // namespace radio
