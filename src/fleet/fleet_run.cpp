// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/fleet_run.h"

#include "channels/channel_rows.h"
#include "core/data_file.h"
#include "core/file_io.h"
#include "core/path_text.h"
#include "link/clone_engine.h"
#include "link/port_device.h"
#include "link/radio_identity.h"
#include "qtlink/clone_link.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace radio {
namespace {

using Clock = std::chrono::steady_clock;

// The blocks a transfer of first..last moves in mode, as the engine walks them.
int blocksOf(int first, int last, int mode) {
    // Walks the block numbers with nextBlock, the engine's own step, until it returns StepEnd or
    // passes last. Progress bars and the held text measure against this count.
    int count = 0;
    for (int k = first; k != StepEnd && k <= last; k = nextBlock(k, last, mode)) {
        ++count;
    }
    return count;
}

// A name that stays one plain file name: letters, digits, '-' and '_' kept, the rest '_'.
std::string plainName(std::string_view text) {
    // Any other byte becomes '_', including each byte of a multi-byte UTF-8 character, so "A 1/b"
    // gives "A_1_b".
    std::string name;
    for (const char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z') || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name;
}

// Saves image as folder/<name>.dat, or <name>-2.dat, -3 ... when taken: a file already there
// (another radio's, or one of an earlier inventory) is never written over.
Status saveInventoryFile(const std::string& folder, const std::string& name,
                         const RadioImage& image, std::string& path) {
    std::error_code ec;
    // This overload of create_directories reports through ec and does not throw; a folder that
    // cannot be made is not reported here.
    std::filesystem::create_directories(pathOf(folder), ec);
    const auto& bytes = image.bytes();
    // Views the image's bytes as text without copying, for saveNewFile.
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Tries name.dat, then name-2.dat and so on up to name-9999.dat. Only a taken name moves on to
    // the next; any other result of a save is returned at once.
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = pathText(
            pathOf(folder) / (name + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".dat"));
        bool taken = false;
        Status saved = saveNewFile(candidate, data, taken);
        if (taken) {
            continue;
        }
        if (saved) {
            path = candidate;
        }
        return saved;
    }
    return Status::failure(folder + ": no free file name for " + name);
}

} // namespace

// The number of blocks a whole-image write moves; heldText and end measure a write against it.
int writeBlockCount() {
    return blocksOf(WholeImage.first, WholeImage.last, CloneWrite);
}

// Checked in this order: nothing written; then fewer blocks than a whole image, or a Partial
// result; then, when verify was asked, written with or without a passed read-back.
std::string heldText(const RadioOutcome& outcome, bool verify, int lang) {
    if (outcome.blocksWritten == 0) {
        return std::string(pick(lang, "Untouched", "未改动"));
    }
    if (outcome.result == RadioResult::Partial || outcome.blocksWritten < writeBlockCount()) {
        return std::string(pick(lang, "Partly written", "部分写入"));
    }
    if (verify) {
        return std::string(outcome.verified
                               ? pick(lang, "Written and verified", "已写入并校验")
                               : pick(lang, "Written, not verified", "已写入，未校验"));
    }
    return std::string(pick(lang, "Written", "已写入"));
}

std::string stageText(FleetStage stage, int lang) {
    switch (stage) {
    case FleetStage::Waiting:
        return std::string(pick(lang, "waiting", "等待中"));
    case FleetStage::Identifying:
        return std::string(pick(lang, "identifying", "正在识别"));
    case FleetStage::BackingUp:
        return std::string(pick(lang, "backing up", "正在备份"));
    case FleetStage::Writing:
        return std::string(pick(lang, "writing", "正在写入"));
    case FleetStage::Verifying:
        return std::string(pick(lang, "verifying", "正在校验"));
    case FleetStage::Reading:
        return std::string(pick(lang, "reading", "正在读取"));
    case FleetStage::Done:
        return std::string(pick(lang, "done", "完成"));
    }
    return {};
}

// One radio of the run: its own state, engine, port and timers. It answers the engine's
// questions itself (never waiting for anybody) and moves from stage to stage when a transfer
// closes.
struct FleetRun::Radio : CloneListener, Prompter {
    // Each radio gets its own AppState, copied from the run's base settings, tones, language, band
    // and folder, so its image and engine never mix with another radio's.
    Radio(FleetRun& run, std::size_t index, std::string port) : run(run), index(index) {
        info.port = port;
        info.outcome.port = std::move(port);
        const AppState& base = run.base_;
        state.settings = base.settings;
        state.settingsLocation = base.settingsLocation;
        state.tones = base.tones;
        state.setLanguage(base.lang());
        state.band = base.band;
        state.appFolder = base.appFolder;
    }
    // Stops any running transfer, keeps the engine from calling back into a radio that is going
    // away, and lets go of the port.
    ~Radio() override {
        if (link) {
            link->engine().cancel();
            link->engine().removeListener(this);
            link->port().hold(false);
        }
    }

    FleetRun& run;
    std::size_t index;
    FleetRadio info;
    AppState state;
    std::unique_ptr<QtCloneLink> link;
    // The context of the deferred stageClosed calls. Qt drops a queued call whose context object
    // has been destroyed, so a call never reaches a freed radio.
    QObject guard; // deferred steps die with the radio
    // True from begin to end; cancel, retry and the run's running() all go by it.
    bool active = false;
    bool completed = false; // the stage's transfer completed (CloneExit)
    // Reset to the job's retries at each begin. Each RetryCancel prompt answered with Retry uses
    // one.
    int retriesLeft = 0;
    std::string lastMessage;
    RadioImage identity; // the ESN read's blocks
    bool haveIdentity = false;
    RadioImage toSend;
    Clock::time_point startedAt;
    bool awaitingOthers = false; // identified; waits until every radio of the run is

    int lang() const { return state.lang(); }
    CloneEngine& engine() { return link->engine(); }

    // The radio answers every prompt itself. A RetryCancel prompt is retried while retries are
    // left, then cancelled, and its text is kept as the failure message. Any other prompt is
    // answered Ok, and its text is kept.
    PromptAnswer ask(const Prompt& prompt) override {
        if (prompt.buttons == PromptButtons::RetryCancel) {
            if (retriesLeft > 0) {
                --retriesLeft;
                return PromptAnswer::Retry;
            }
            lastMessage = prompt.text;
            return PromptAnswer::Cancel;
        }
        lastMessage = prompt.text;
        return PromptAnswer::Ok;
    }

    void cloneProgress(int percent) override {
        // While writing, the engine's own block count is exact. Other stages scale the percent
        // instead: 50 % of 40 blocks is block 20. The run is told only when the block changes.
        int block = info.stage == FleetStage::Writing ? engine().blocksWritten()
                                                      : percent * info.blocks / 100;
        block = std::clamp(block, 0, info.blocks);
        if (block != info.block) {
            info.block = block;
            run.tell(index);
        }
    }
    void cloneCaption(const std::string&) override {
        // The read-back of a verified write is a session of its own on the same engine.
        if (info.stage == FleetStage::Writing && engine().verifying()) {
            // Records the blocks written before the read-back begins, because the Verifying stage
            // restarts the bar for its own blocks.
            info.outcome.blocksWritten = engine().blocksWritten();
            setStage(FleetStage::Verifying, info.outcome.blocksWritten);
        }
    }
    // Only a transfer that reached its exit counts as completed; stageClosed treats any other
    // close as a failure.
    void cloneExit(int) override { completed = true; }
    void cloneClosed() override {
        // The next session opens the port again: not from within the engine's own call.
        QTimer::singleShot(0, &guard, [this] { stageClosed(); });
    }

    // Each stage restarts the bar at 0 of its own block count.
    void setStage(FleetStage stage, int blocks) {
        info.stage = stage;
        info.block = 0;
        info.blocks = blocks;
        run.tell(index);
    }

    // The link and its engine are made once and reused by retries. info is reset except for the
    // port, so a retry starts with a clean outcome.
    void begin() {
        if (!link) {
            link = std::make_unique<QtCloneLink>(state, *this);
            engine().addListener(this);
        }
        // The port and its lock stay the radio's from its identity to its last stage: no other
        // program, and no other radio swapped onto the cable, comes in between.
        link->port().hold(true);
        awaitingOthers = false;
        active = true;
        startedAt = Clock::now();
        retriesLeft = run.job_.retries;
        const std::string port = info.port;
        info = FleetRadio{};
        info.port = port;
        info.outcome.port = port;
        info.outcome.started = std::time(nullptr);
        haveIdentity = false;
        run.tell(index);
        // The identity read, kept apart from the image.
        CloneEngine& e = engine();
        e.tickCountMax = IdentityReadPolls;
        e.storeRead = false;
        e.acceptedModels = everyModel();
        e.verifyAfterWrite = false;
        transfer(FleetStage::Identifying, CloneRead, IdentityBlocks.first, IdentityBlocks.last);
    }

    // Sets the engine's mode and block range, clears the stage's completion and message, then
    // starts. A start that fails ends the radio at once as Failed.
    void transfer(FleetStage stage, int mode, int first, int last) {
        CloneEngine& e = engine();
        e.cloneMode = mode;
        e.stepData = first;
        e.stepExit = last;
        completed = false;
        lastMessage.clear();
        setStage(stage, blocksOf(first, last, mode));
        if (!active) {
            return; // cancelled from a listener meanwhile
        }
        if (Status started = e.start(info.port); !started) {
            end(RadioResult::Failed, started.error());
        }
    }

    // Runs from the deferred close, once per transfer, and an ended radio ignores it. The stage
    // that closed decides what comes next.
    void stageClosed() {
        if (!active) {
            return;
        }
        CloneEngine& e = engine();
        if (!completed) {
            failed();
            return;
        }
        switch (info.stage) {
        case FleetStage::Identifying:
            identified();
            break;
        case FleetStage::BackingUp: {
            const SavedBackup backup =
                saveBackup(withIdentity(state.image()), info.outcome.esn, run.job_.backupFolder);
            // A radio that was to be backed up is never written without its backup: it ends Failed
            // with the save's error and stays untouched.
            if (!backup.status) {
                end(RadioResult::Failed,
                    std::string(pick(lang(),
                                     "No backup could be saved, so the radio was not "
                                     "written: ",
                                     "无法保存备份，因此未写入对讲机：")) +
                        backup.status.error());
                return;
            }
            info.outcome.backup = backup.path;
            startWrite();
            break;
        }
        case FleetStage::Writing:
        case FleetStage::Verifying:
            // A write that completed, with or without its read-back, is Ok. verified is true only
            // when verify was asked and passed.
            info.outcome.blocksWritten = e.blocksWritten();
            info.outcome.verified =
                run.job_.verify && e.verifyResult() == CloneEngine::Verify::Passed;
            end(RadioResult::Ok, {});
            break;
        case FleetStage::Reading:
            readDone();
            break;
        default:
            // Transfers are started only for Identifying, BackingUp, Writing and Reading, so a
            // close in any other stage ends Failed with the last prompt text.
            end(RadioResult::Failed, lastMessage);
        }
    }

    // The radio's identity blocks put into an image that a whole read leaves without them.
    RadioImage withIdentity(RadioImage image) const {
        // Without a completed identity read, the image is returned unchanged.
        if (haveIdentity) {
            image.setRecord(EsnBlock, identity.record(EsnBlock));
            image.setRecord(HardwareTextBlock, identity.record(HardwareTextBlock));
        }
        return image;
    }

    void identified() {
        CloneEngine& e = engine();
        // The identity blocks are kept for the backup and the saved file. The ESN text names the
        // radio in the report, in the file name and in the per-radio lookup.
        identity = e.readBlocks();
        haveIdentity = true;
        info.outcome.esn = identityTextUtf8(esnText(identity));
        info.outcome.bandCode = e.radioBandCode();
        run.tell(index);
        const FleetJob& job = run.job_;
        if (job.mode == CloneWrite && job.perRadio && !job.perRadio->byPort) {
            // Rows found by ESN: two radios of one ESN (cloned from one image) cannot be told
            // apart, which shows only once every radio has said its ESN.
            awaitingOthers = true;
            // The run lets every waiting radio proceed, or fails it, only once no radio is still
            // identifying.
            run.identifiedOne();
            return;
        }
        proceed();
    }

    // After the identity: the job's own stages.
    void proceed() {
        CloneEngine& e = engine();
        // From here on, the engine uses the settings' poll count and stores what it reads into the
        // radio's own image.
        e.tickCountMax = state.settings.tickCountMax;
        e.storeRead = true;
        const FleetJob& job = run.job_;
        if (job.mode != CloneWrite) {
            // A read fills the radio's own state, which first gets the base image.
            state.loadImage(run.base_.image());
            e.acceptedModels = everyModel();
            transfer(FleetStage::Reading, CloneRead, WholeImage.first, WholeImage.last);
            return;
        }
        // Every radio starts from its own copy of the job's image. A per-radio row, found by ESN
        // or port, changes only this copy and records the paths and texts it set.
        toSend = job.image;
        if (job.perRadio) {
            const PerRadioRow* row = findRow(*job.perRadio, info.outcome.esn, info.port);
            if (row) {
                if (Status applied = applyPerRadioRow(*job.perRadio, *row, toSend, lang(),
                                                      &info.outcome.applied);
                    !applied) {
                    end(RadioResult::Failed, applied.error());
                    return;
                }
            } else if (!job.allowMissing) {
                end(RadioResult::Skipped,
                    std::string(pick(lang(), "No per-radio row for this radio: it was not written.",
                                     "每台对讲机表中没有这台对讲机的行：未写入。")));
                return;
            }
        }
        // The write's model check (and the backup's) takes the image's own model bytes.
        state.loadImage(toSend);
        makeImageAsShown(state);
        e.acceptedModels.clear();
        // The backup read stores into the state's image, which is why startWrite loads toSend
        // again before writing.
        if (job.backupFirst) {
            transfer(FleetStage::BackingUp, CloneRead, WholeImage.first, WholeImage.last);
        } else {
            startWrite();
        }
    }

    void startWrite() {
        state.loadImage(toSend);
        CloneEngine& e = engine();
        e.verifyAfterWrite = run.job_.verify;
        transfer(FleetStage::Writing, CloneWrite, WholeImage.first, WholeImage.last);
    }

    void readDone() {
        const RadioImage image = withIdentity(state.image());
        const std::string& esn = info.outcome.esn;
        std::string name = plainName(esn);
        // An empty ESN falls back to the last part of the port's path, so "/dev/ttyUSB0" gives
        // "ttyUSB0"; failing that, the name is "radio".
        if (name.empty()) {
            name = plainName(pathText(pathOf(info.port).filename()));
        }
        if (name.empty()) {
            name = "radio";
        }
        // The backup comes first, whatever becomes of the file.
        const SavedBackup backup = saveBackup(image, esn, run.job_.backupFolder);
        // A backup that fails does not fail the read: the result is Ok, with backupText as its
        // message.
        if (backup.status) {
            info.outcome.backup = backup.path;
        }
        std::string path;
        if (Status saved = saveInventoryFile(run.job_.folder, name, image, path); !saved) {
            end(RadioResult::Failed, saved.error());
            return;
        }
        info.outcome.file = path;
        end(RadioResult::Ok, backup.status ? std::string() : backupText(lang(), backup));
    }

    // A transfer that closed without completing: the reason as the engine said it, or what
    // a partial write or a failed verify means for the radio.
    void failed() {
        CloneEngine& e = engine();
        info.outcome.blocksWritten = e.blocksWritten();
        // Checked in this order: a refused model, a write stopped midway, a failed read-back, then
        // the last prompt text or a plain connection failure.
        if (e.aborted()) {
            end(RadioResult::Model, lastMessage);
        } else if (e.radioPartlyWritten()) {
            end(RadioResult::Partial, partlyWrittenText(lang(), e.blocksWritten()) + backupHint());
        } else if (e.verifyFailed()) {
            end(RadioResult::Failed,
                verifyFailedText(lang(), e.verifyResult(), e.verifyMismatches()));
        } else {
            end(RadioResult::Failed,
                lastMessage.empty() ? std::string(pick(lang(), "Connection Fail!", "通讯出错!"))
                                    : lastMessage);
        }
    }

    // What a partly written radio can be given back: the backup taken before the write.
    std::string backupHint() const {
        if (!info.outcome.backup) {
            return {};
        }
        return std::string(pick(lang(), " What it held before: ", " 写入前的内容：")) +
               *info.outcome.backup;
    }

    void cancel() {
        if (!active) {
            return;
        }
        CloneEngine& e = engine();
        const bool wasRunning = e.isRunning();
        e.cancel();
        // Between the engine's close and the deferred stageClosed, the transfer no longer runs. A
        // failed close, or a completed write, verify or read, is taken as it stands; the deferred
        // call then finds the radio inactive.
        if (!wasRunning && link) {
            // The stage's transfer had closed and its end was still to be taken: it stands.
            if (!completed) {
                failed();
                return;
            }
            if (info.stage == FleetStage::Writing || info.stage == FleetStage::Verifying ||
                info.stage == FleetStage::Reading) {
                stageClosed();
                return;
            }
        }
        info.outcome.blocksWritten = e.blocksWritten();
        // Stopping a running write after some blocks went out leaves the radio Partial. The
        // message points to the backup when one was kept.
        if (wasRunning && info.stage == FleetStage::Writing && e.blocksWritten() > 0) {
            end(RadioResult::Partial, partlyWrittenText(lang(), e.blocksWritten()) + backupHint());
        } else if (info.stage == FleetStage::Verifying) {
            // Everything was written; only the check of it was stopped.
            end(RadioResult::Failed, verifyFailedText(lang(), CloneEngine::Verify::Cancelled, {}));
        } else {
            // Anything else counts as cancelled before writing, including an identity or backup
            // read that completed but was not yet followed up.
            end(RadioResult::Cancelled,
                run.job_.mode == CloneWrite
                    ? std::string(pick(lang(),
                                       "Cancelled before anything was written to the radio.",
                                       "已在写入对讲机之前取消。"))
                    : std::string(pick(lang(), "The read was cancelled.", "读取已取消。")));
        }
    }

    // The one way a radio finishes: it frees the port, fills in the outcome and tells the run,
    // which may then report the whole run finished.
    void end(RadioResult result, std::string message) {
        active = false;
        awaitingOthers = false;
        if (link) {
            link->port().hold(false);
        }
        if (info.outcome.blocksWritten == 0) {
            info.outcome.applied.clear(); // its own values never reached the radio
        }
        info.outcome.result = result;
        info.outcome.message = std::move(message);
        // Counted from the latest begin, so a retry measures only its own attempt.
        info.outcome.seconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
        info.stage = FleetStage::Done;
        // What a write leaves the radio holding stays in view.
        const bool write = run.job_.mode == CloneWrite;
        // For a write, the bar stays at the blocks written out of a whole image, as in 12 of
        // writeBlockCount() for a stopped write. Reads show 0 of 0.
        info.block = write ? info.outcome.blocksWritten : 0;
        info.blocks = write ? writeBlockCount() : 0;
        run.tell(index);
        run.radioEnded();
    }
};

FleetRun::FleetRun(const AppState& base, FleetJob job, std::vector<std::string> ports)
    : base_(base), job_(std::move(job)) {
    // Radios are held by pointer so each keeps its address; the engine's listener, the link's
    // prompter and the deferred calls all refer to it.
    radios_.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        radios_.push_back(std::make_unique<Radio>(*this, i, std::move(ports[i])));
    }
}

FleetRun::~FleetRun() = default;

// Refuses an empty name, a name given twice, and two names that lead to one device.
Status FleetRun::checkPorts(const std::vector<std::string>& ports) {
    struct Seen {
        std::string name;
        std::string path;
        bool device = false;
        dev_t rdev = 0;
    };
    std::vector<Seen> seen;
    for (const std::string& name : ports) {
        if (name.empty()) {
            return Status::failure("an empty port name");
        }
        Seen s{name, resolvePortName(name)};
#ifdef _WIN32
        // COM5, com5 and \\.\COM5 are one port.
        if (s.path.starts_with("\\\\.\\")) {
            s.path.erase(0, 4);
        }
        std::transform(s.path.begin(), s.path.end(), s.path.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
#else
        struct stat st {};
        // On POSIX, a character device is compared by its device number, so a symlink matches its
        // target. Other paths are made canonical as far as they exist.
        if (::stat(s.path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
            s.device = true;
            s.rdev = st.st_rdev;
        } else {
            std::error_code ec;
            const auto canonical = std::filesystem::weakly_canonical(s.path, ec);
            if (!ec) {
                s.path = pathText(canonical);
            }
        }
#endif
        for (const Seen& other : seen) {
            if (other.name == name) {
                return Status::failure("the port " + name + " is given twice");
            }
            if ((s.device && other.device && s.rdev == other.rdev) ||
                (!s.device && !other.device && s.path == other.path)) {
                return Status::failure(other.name + " and " + name + " are the same device");
            }
        }
        seen.push_back(std::move(s));
    }
    return Status::success();
}

// starting_ holds back radioEnded while the radios begin, so a radio that ends at once cannot
// report the run finished before the others start. One check follows the loop.
void FleetRun::start() {
    started_ = std::time(nullptr);
    starting_ = true;
    finishedTold_ = false;
    for (auto& radio : radios_) {
        radio->begin();
    }
    starting_ = false;
    radioEnded();
}

// Cancels every radio under the same hold, then checks for the end once.
void FleetRun::cancel() {
    starting_ = true;
    for (auto& radio : radios_) {
        radio->cancel();
    }
    starting_ = false;
    radioEnded();
}

// Only an ended radio can be retried. The run keeps its first start time, and finished is told
// again once the retried radio ends.
void FleetRun::retry(std::size_t i) {
    if (i >= radios_.size() || radios_[i]->active) {
        return;
    }
    if (started_ == 0) {
        started_ = std::time(nullptr);
    }
    starting_ = true;
    finishedTold_ = false;
    radios_[i]->begin();
    starting_ = false;
    radioEnded();
}

bool FleetRun::running() const {
    return std::any_of(radios_.begin(), radios_.end(), [](const auto& r) { return r->active; });
}

std::size_t FleetRun::size() const {
    return radios_.size();
}

const FleetRadio& FleetRun::radio(std::size_t i) const {
    return radios_.at(i)->info;
}

// Copies each radio's outcome in port order, together with the run's operation, file and first
// start time.
FleetReport FleetRun::report() const {
    FleetReport report;
    report.operation = job_.mode == CloneWrite ? "write" : "read";
    report.file = job_.file;
    report.time = started_;
    for (const auto& radio : radios_) {
        report.radios.push_back(radio->info.outcome);
    }
    return report;
}

// Returns while any active radio is still in its identity read and not yet waiting. Then each
// waiting radio proceeds, or ends Failed naming the ports of the others when another radio of the
// run shares its ESN, so both twins stay unwritten.
void FleetRun::identifiedOne() {
    for (const auto& radio : radios_) {
        if (radio->active && radio->info.stage == FleetStage::Identifying &&
            !radio->awaitingOthers) {
            return;
        }
    }
    starting_ = true;
    for (auto& radio : radios_) {
        if (!radio->awaitingOthers) {
            continue;
        }
        radio->awaitingOthers = false;
        const std::string& esn = radio->info.outcome.esn;
        std::string twins;
        for (const auto& other : radios_) {
            // An empty ESN never counts as a twin.
            if (other != radio && !esn.empty() && other->info.outcome.esn == esn) {
                twins += (twins.empty() ? "" : ", ") + other->info.port;
            }
        }
        if (twins.empty()) {
            radio->proceed();
            continue;
        }
        const int lang = radio->lang();
        radio->end(RadioResult::Failed,
                   std::string(pick(lang, "The radio on ", "端口 ")) + twins +
                       std::string(
                           pick(lang,
                                " has the same ESN: the per-radio table cannot tell them apart, so "
                                "neither was written.",
                                " 上的对讲机 ESN 相同：每台对讲机表无法区分它们，因此都未写入。")));
    }
    starting_ = false;
    radioEnded();
}

void FleetRun::tell(std::size_t i) {
    if (changed) {
        changed(i);
    }
}

// Called after each radio's end and after each batch of starts or cancels. finished fires once
// when no radio is active or waiting.
void FleetRun::radioEnded() {
    if (starting_) {
        return;
    }
    // A radio that failed to say its ESN may be the last one the others wait for.
    if (std::any_of(radios_.begin(), radios_.end(),
                    [](const auto& r) { return r->awaitingOthers; })) {
        identifiedOne();
        return;
    }
    if (finishedTold_ || running()) {
        return;
    }
    finishedTold_ = true;
    if (finished) {
        finished();
    }
}

} // namespace radio
