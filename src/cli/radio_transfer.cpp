// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_transfer.h"

#include "core/texts.h"
#include "core/file_io.h"
#include "link/port_device.h"
#include "qtlink/clone_link.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <unistd.h>

#ifdef _WIN32
#include <QMetaObject>

#include <windows.h>

#include <atomic>
#endif

namespace radio::cli {
namespace {

// Answers the engine's questions on standard error: OK to messages, Retry to "Connection
// Fail!" as often as allowed, then Cancel.
class CliPrompter : public Prompter {
public:
    CliPrompter(std::ostream& err, int retries)
        : err_(err), retriesLeft_(retries), retriesGiven_(retries > 0) {}
    PromptAnswer ask(const Prompt& prompt) override {
        endProgressLine();
        lastText = prompt.text;
        const bool retry = prompt.buttons == PromptButtons::RetryCancel && retriesLeft_ > 0;
        // Each line of the text with the program's name; "Retrying." after the first.
        const std::string& text = prompt.text;
        for (std::size_t from = 0, line = 0; from <= text.size(); ++line) {
            const std::size_t end = std::min(text.find('\n', from), text.size());
            err_ << "radioprog-cli: " << text.substr(from, end - from)
                 << (line == 0 && retry ? " Retrying." : "") << "\n";
            from = end + 1;
        }
        if (prompt.buttons != PromptButtons::RetryCancel) {
            return PromptAnswer::Ok;
        }
        if (retry) {
            --retriesLeft_;
            return PromptAnswer::Retry;
        }
        if (!retriesGiven_) {
            err_ << "radioprog-cli: "
                 << pick(lang, "--retry N tries again by itself, up to N times.",
                         "加上 --retry N 可自动重试 N 次。")
                 << "\n";
        }
        return PromptAnswer::Cancel;
    }
    int lang = 0;
    std::function<void()> endProgressLine = [] {};
    std::string lastText;

private:
    std::ostream& err_;
    int retriesLeft_;
    bool retriesGiven_;
};

// Progress on standard error: a bar redrawn in place on a terminal, a line per tenth
// otherwise. Also the trace, and the end of the transfer.
class Progress : public CloneListener {
public:
    Progress(std::ostream& err, bool terminal, bool trace)
        : err_(err), terminal_(terminal), trace_(trace) {}
    void cloneCaption(const std::string& caption) override {
        // A second phase (the read-back of a verified write) starts on a line of its own.
        if (!caption_.empty() && caption != caption_) {
            endLine();
            if (!terminal_) {
                err_ << caption << "\n";
            }
            lineShown_ = -1;
        }
        caption_ = caption;
    }
    void cloneProgress(int percent) override {
        if (!terminal_) {
            if (const auto line = progressLine(percent, lineShown_)) {
                lineShown_ = *line;
                err_ << *line << "%\n";
            }
            return;
        }
        if (percent == shown_) {
            return;
        }
        shown_ = percent;
        constexpr int width = 40;
        const int filled = percent * width / 100;
        err_ << "\r" << caption_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(width - filled), '-') << "] " << percent << "%"
             << std::flush;
        lineOpen_ = true;
    }
    void cloneTrace(const std::string& line) override {
        if (trace_) {
            endLine();
            err_ << line << "\n";
        }
    }
    void cloneExit(int) override { completed = true; }
    void cloneClosed() override {
        closed = true;
        if (onClosed) {
            onClosed();
        }
    }
    void endLine() {
        if (lineOpen_) {
            err_ << "\n";
            lineOpen_ = false;
        }
    }

    bool completed = false;
    bool closed = false;
    std::function<void()> onClosed;

private:
    std::ostream& err_;
    bool terminal_;
    bool trace_;
    std::string caption_;
    int shown_ = -1;     // on the bar
    int lineShown_ = -1; // in the last line, off a terminal
    bool lineOpen_ = false;
};

#ifdef _WIN32
// The console's events come on a thread of their own: the stop is queued to the event loop's
// thread. A closing console ends the program as soon as the handler returns, so for that one
// the handler waits until the transfer has stopped (the watcher is gone) or time runs out.
std::atomic<QObject*> stopWatcher = nullptr;
HANDLE watcherGone = nullptr;
std::function<void()>* stopCall = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
    QObject* watcher = stopWatcher.load();
    if (!watcher) {
        return FALSE; // no transfer: the usual end
    }
    QMetaObject::invokeMethod(
        watcher,
        [] {
            if (stopCall) {
                (*stopCall)();
            }
        },
        Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // Windows allows a closing console's handler about five seconds.
        ::WaitForSingleObject(watcherGone, 4500);
    }
    return TRUE;
}
#else
// Ctrl+C, SIGTERM, a closed terminal (SIGHUP) and output into a pipe nobody reads any more
// (SIGPIPE) reach the event loop through a pipe: each stops the transfer the same way.
constexpr int StopSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
int signalPipe[2] = {-1, -1};
extern "C" void onSignal(int) {
    const int saved = errno;
    const char c = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &c, 1);
    errno = saved;
}
#endif

// Nothing at the path the port's name opens (a link to nothing counts as nothing).
bool portMissing(const std::string& name) {
#ifdef _WIN32
    (void)name;
    return false; // COM3 is no path
#else
    const std::string path = resolvePortName(name);
    std::error_code error;
    return !path.empty() && !std::filesystem::exists(path, error) && !error;
#endif
}

} // namespace

std::optional<int> progressLine(int percent, int lastShown) {
    const int tenth = percent / 10 * 10;
    if (tenth <= 0 || tenth == lastShown) {
        return std::nullopt;
    }
    return tenth;
}

Status takeLinkOptions(std::vector<std::string>& args, const Settings& settings,
                       LinkOptions& options) {
    options.port = portToOpen(settings);
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--port" || a == "--retry" || a == "--trace") {
            if (i + 1 >= args.size()) {
                return Status::failure(a + " needs a value");
            }
            const std::string& v = args[++i];
            if (a == "--trace") {
                if (v.empty()) {
                    return Status::failure("--trace needs a file (-: standard error)");
                }
                options.trace = v;
                continue;
            }
            if (a == "--port") {
                options.port = v;
                options.ports.push_back(v);
                continue;
            }
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), options.retries);
            if (ec != std::errc() || end != v.data() + v.size() || options.retries < 0) {
                return Status::failure("--retry needs a count of 0 or more");
            }
        } else {
            rest.push_back(a);
        }
    }
    if (options.port.empty()) {
        return Status::failure("no serial port: give --port (radioprog-cli ports lists them)");
    }
    args = std::move(rest);
    return Status::success();
}

bool traceFileAllowed(CliContext& context, const LinkOptions& options) {
    if (options.trace.empty() || options.trace == "-") {
        return true;
    }
    if (Status writable = traceFileWritable(options.trace, context.state.lang()); !writable) {
        context.err << "radioprog-cli: --trace: " << writable.error() << "\n";
        return false;
    }
    return true;
}

int keepTrace(CliContext& context, const LinkOptions& options, const TransferTrace& trace,
              int status) {
    if (options.trace.empty() || options.trace == "-") {
        return status;
    }
    if (Status saved = saveFile(options.trace, trace.text()); !saved) {
        context.err << "radioprog-cli: --trace: " << saved.error() << "\n";
        return status == ExitOk ? int(ExitFailed) : status;
    }
    context.err << "radioprog-cli: "
                << pick(context.state.lang(), "the trace is in ", "传输记录已保存在 ")
                << options.trace << "\n";
    return status;
}

Status takeBandOption(std::vector<std::string>& args, std::optional<int>& bandCode) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--band") {
            rest.push_back(args[i]);
            continue;
        }
        const std::string value = i + 1 < args.size() ? args[++i] : std::string();
        bandCode.reset();
        for (int code = 0; code < 3; ++code) {
            if (value == bandListText(code) || (code == 2 && value == "dual")) {
                bandCode = code;
            }
        }
        if (!bandCode) {
            return Status::failure("--band needs 136-174, 400-470 or dual");
        }
    }
    args = std::move(rest);
    return Status::success();
}

std::vector<std::array<std::uint8_t, ModelByteCount>> acceptedModels(std::optional<int> bandCode) {
    if (bandCode) {
        return {modelBytesOfBand(*bandCode)};
    }
    return everyModel();
}

QCoreApplication* ensureApplication(std::unique_ptr<QCoreApplication>& owned) {
    static int argc = 1;
    static char name[] = "radioprog-cli";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Qt's own event loop rather than GLib's: a transfer wakes it every few milliseconds,
        // and GLib's adds a wake-up pipe's write and read and more polls to each of those.
        if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
            qputenv("QT_NO_GLIB", "1");
        }
        owned = std::make_unique<QCoreApplication>(argc, argv);
    }
    return QCoreApplication::instance();
}

#ifdef _WIN32
StopSignals::StopSignals(std::function<void()> onStop) {
    notifier_ = std::make_unique<QObject>();
    static std::function<void()> call;
    call = [this, onStop = std::move(onStop)] {
        if (!stopped_) {
            stopped_ = true;
            onStop();
        }
    };
    stopCall = &call;
    if (!watcherGone) {
        watcherGone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ::ResetEvent(watcherGone);
    stopWatcher = notifier_.get();
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    stopWatcher = nullptr;
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    notifier_.reset();
    stopCall = nullptr;
    // A closing console's handler may now return: what the transfer left to say is said.
    ::SetEvent(watcherGone);
}
#else
StopSignals::StopSignals(std::function<void()> onStop) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(StopSignalNumbers); ++i) {
        sigaction(StopSignalNumbers[i], &action, &old_[i]);
    }
    auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this, onStop = std::move(onStop)] {
                         char drained[16];
                         while (::read(signalPipe[0], drained, sizeof drained) > 0) {
                         }
                         stopped_ = true;
                         onStop();
                     });
    notifier_ = std::move(notifier);
}

StopSignals::~StopSignals() {
    if (!notifier_) {
        return;
    }
    static_cast<QSocketNotifier*>(notifier_.get())->setEnabled(false);
    notifier_.reset();
    for (std::size_t i = 0; i < std::size(StopSignalNumbers); ++i) {
        sigaction(StopSignalNumbers[i], &old_[i], nullptr);
    }
    // What the transfer left to say (or a pipe closed after it) must not end the program by
    // a signal: a message that cannot be written is a failed write, and the exit status still
    // says what became of the radio.
    std::signal(SIGPIPE, SIG_IGN);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
#endif

int runTransfer(CliContext& context, const LinkOptions& options, const TransferPlan& plan,
                const std::function<int(CloneEngine&)>& onComplete,
                const std::function<void(const TransferEnd&)>& onEnd) {
    std::unique_ptr<QCoreApplication> app;
    ensureApplication(app);

    const bool terminal = &context.err == &std::cerr && ::isatty(STDERR_FILENO);
    CliPrompter prompter(context.err, options.retries);
    prompter.lang = context.state.lang();
    Progress progress(context.err, terminal, options.trace == "-");
    prompter.endProgressLine = [&] { progress.endLine(); };
    QtCloneLink link(context.state, prompter);
    CloneEngine& engine = link.engine();
    engine.addListener(&progress);
    engine.cloneMode = plan.mode;
    engine.stepData = plan.firstBlock;
    engine.stepExit = plan.lastBlock;
    if (plan.tickCountMax) {
        engine.tickCountMax = *plan.tickCountMax;
    }
    engine.acceptedModels = plan.acceptedModels;
    engine.verifyAfterWrite = plan.verify;

    // A trace file is for a question to support: it must not take the place of a data file
    // named by mistake, and it is written however the transfer ends.
    const bool traceFile = !options.trace.empty() && options.trace != "-";
    TransferTrace trace;
    if (traceFile) {
        if (!traceFileAllowed(context, options)) {
            return ExitUsage;
        }
        const std::string blocks =
            " of blocks " + std::to_string(plan.firstBlock) + "-" + std::to_string(plan.lastBlock);
        trace.begin(context.state.settings, options.port,
                    (plan.mode == CloneWrite ? (plan.verify ? "verified write" : "write")
                                             : std::string("read")) +
                        blocks);
        engine.addListener(&trace);
    }

    QEventLoop loop;
    progress.onClosed = [&] { loop.quit(); };

    int status = ExitFailed;
    bool interrupted = false;
    {
        StopSignals stopSignals([&] {
            engine.cancel();
            loop.quit();
        });
        if (!stopSignals.watching()) {
            context.err << "radioprog-cli: cannot watch for Ctrl+C\n";
            return ExitFailed;
        }
        const Status started = engine.start(options.port);
        if (!started && portMissing(options.port)) {
            // The engine has said which port it looked for; a name typed from memory is the
            // usual cause, and the list is one command away.
            context.err << "radioprog-cli: "
                        << pick(context.state.lang(),
                                "radioprog-cli ports lists the serial ports of this system.",
                                "radioprog-cli ports 可列出本机的串口。")
                        << "\n";
        }
        if (started) {
            loop.exec();
            progress.endLine();
            interrupted = stopSignals.stopped();
            if (interrupted) {
                context.err << "radioprog-cli: interrupted; the transfer was stopped\n";
            } else if (progress.completed) {
                status = onComplete(engine);
            } else if (engine.aborted()) {
                status = ExitMismatch;
            }
            if (engine.radioPartlyWritten()) {
                context.err << "radioprog-cli: "
                            << partlyWrittenText(context.state.lang(), engine.blocksWritten())
                            << "\n";
                status = ExitPartlyWritten;
            }
            // Ctrl+C during the read-back leaves the write unverified too.
            if (engine.verifyFailed()) {
                context.err << "radioprog-cli: "
                            << verifyFailedText(context.state.lang(), engine.verifyResult(),
                                                engine.verifyMismatches())
                            << "\n";
                status = ExitNotVerified;
            }
        }
    }
    engine.removeListener(&progress);
    if (traceFile) {
        engine.removeListener(&trace);
        trace.end(interrupted           ? std::string("interrupted")
                  : progress.completed  ? "completed, exit status " + std::to_string(status)
                  : prompter.lastText.empty() ? "the port did not open or the transfer stopped"
                                              : prompter.lastText);
        status = keepTrace(context, options, trace, status);
    }
    if (onEnd) {
        onEnd({engine, progress.completed, interrupted, prompter.lastText, status});
    }
    return status;
}

} // namespace radio::cli
