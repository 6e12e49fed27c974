// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_engine.h"

#include "core/texts.h"
#include "link/radio_identity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace radio {

// The timing fields start as copies of the settings; the caller may change them before each
// start(). The three lambdas below hold a raw this, and the destructor sets each of them back to
// null.
CloneEngine::CloneEngine(AppState& state, SerialPort& port, OneShotTimer& sendTimer,
                         OneShotTimer& recvTimer, Prompter& prompter)
    : tickCountMax(state.settings.tickCountMax), recvInterval(state.settings.recvInterval),
      stallTime(state.settings.stallTime), sendDelay(state.settings.sendDelay), state_(state),
      port_(port), sendTimer_(sendTimer), recvTimer_(recvTimer), prompter_(prompter) {
    sendTimer_.timeout = [this] { sendTick(); };
    recvTimer_.timeout = [this] { receivePoll(); };
    port_.bytesArrived = [this] { bytesArrived(); };
}

CloneEngine::~CloneEngine() {
    // Both timers stop and the port closes before the callbacks are dropped.
    stopTimers();
    port_.close();
    sendTimer_.timeout = nullptr;
    recvTimer_.timeout = nullptr;
    port_.bytesArrived = nullptr;
}

// A listener already present is not added again, so it hears each event once.
void CloneEngine::addListener(CloneListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void CloneEngine::removeListener(CloneListener* listener) {
    // Removes every copy of the pointer; a listener that is not present leaves the list as it is.
    std::erase(listeners_, listener);
}

// Calls every listener; false when one of them ended the transfer meanwhile.
template <typename F> bool CloneEngine::notify(F&& f) {
    // A listener that calls start(), cancel() or closeForm() changes the generation. The caller
    // then gets false and must stop working on a transfer that is no longer its own.
    const unsigned generation = generation_;
    // The loop runs over a copy, so a listener may add or remove listeners during its call. A
    // listener removed in the middle of the loop still hears this one event.
    const std::vector<CloneListener*> listeners = listeners_;
    for (CloneListener* l : listeners) {
        f(*l);
    }
    return generation == generation_;
}

// Any earlier transfer is stopped and its generation retired first. A timer tick or notify loop
// left over from it then sees a new generation and returns.
Status CloneEngine::start(const std::string& portName) {
    stopTimers();
    running_ = false;
    ++generation_;
    port_.close();
    port_.lang = state_.lang();
    // reachesBlock decides whether the range can be moved in this mode, and the port is opened
    // only if it can. For example, stepData 3 and stepExit 5 with an unreachable range give
    // "Blocks 3 to 5 cannot be transferred."
    const std::string first = std::to_string(stepData), last = std::to_string(stepExit);
    Status status =
        reachesBlock(stepData, stepExit, cloneMode)
            ? port_.open(portName)
            : Status::failure(pick(state_.lang(),
                                   "Blocks " + first + " to " + last + " cannot be transferred.",
                                   "数据块 " + first + " 至 " + last + " 无法传输。"));
    // Either failure is shown as a warning and returned with running_ false, so no listener event
    // is raised.
    if (!status) {
        prompter_.ask(Prompt{PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok,
                             state_.settings.softName, status.error()});
        return status;
    }
    // The per-transfer state is reset only once the port is open. A start that fails leaves the
    // previous transfer's log, failure, written blocks and verify results readable.
    debugLog_.clear();
    portName_ = portName;
    lastFailure_ = {};
    echoSeen_ = false;
    retryCount_ = 0;
    flagAbort_ = false;
    completed_ = false;
    written_.reset();
    verifying_ = false;
    verifyStarted_ = false;
    verifyDone_ = false;
    verifyCancelled_ = false;
    mismatches_.clear();
    // What the engine knows of a radio belongs to this transfer: the next one may be another
    // radio on the same cable.
    radioBandCode_ = -1;
    radioModel_.clear();
    radioEsn_.clear();
    // running_ is set before the caption event, so a listener already sees isRunning() as true.
    running_ = true;
    caption_ = cloneMode == CloneWrite ? pick(state_.lang(), "Writting...  ", "写入中...")
                                       : pick(state_.lang(), "Reading...", "读取中...");
    // A listener that ended the transfer during the caption event still gets success, but no frame
    // is scheduled.
    if (!notify([&](CloneListener& l) { l.cloneCaption(caption_); })) {
        return Status::success();
    }
    restart();
    return Status::success();
}

// Begins a session at the handshake. It is used for the first attempt, for handshake retries, for
// the user's Retry and for the verify read-back. received_ is cleared but written_ is kept, so
// blocks sent in earlier attempts still count.
void CloneEngine::restart() {
    flagComplete = false;
    stepNow_ = StepHandshake;
    received_.reset();
    awaitingReply_ = false;
    setProgress(0);
    if (running_) {
        // The first frame goes out on the send timer's tick, sendDelay ms later.
        sendTimer_.arm(sendDelay);
    }
}

void CloneEngine::stopTimers() {
    sendTimer_.disarm();
    recvTimer_.disarm();
    // Clearing awaitingReply_ makes bytesArrived() ignore any arrival notice that still comes in.
    awaitingReply_ = false;
}

void CloneEngine::cancel() {
    // A read-back stopped midway is marked, so verifyResult() reports Cancelled rather than
    // Unfinished. No listener is told of the cancel.
    if (running_ && verifying_ && !verifyDone_) {
        verifyCancelled_ = true;
    }
    stopTimers();
    port_.close();
    running_ = false;
    ++generation_;
}

void CloneEngine::closeForm() {
    stopTimers();
    // flagComplete is set on every way out, failures included. In trace mode the port stays open
    // and no cloneClosed is raised, so the window keeps showing the trace.
    flagComplete = true;
    running_ = false;
    ++generation_;
    if (flagDebug) {
        return;
    }
    port_.close();
    notify([](CloneListener& l) { l.cloneClosed(); });
}

void CloneEngine::setProgress(int percent) {
    // Only changes are reported. The 0 set by restart() after a finished transfer still gets
    // through, because progress_ was left at 100.
    if (percent == progress_) {
        return;
    }
    progress_ = percent;
    notify([&](CloneListener& l) { l.cloneProgress(percent); });
}

void CloneEngine::trace(const char* who, std::span<const std::uint8_t> bytes) {
    // The line is not even formatted when no trace mode is on and no listener would hear it.
    // debugLog_ grows only in trace mode, with CRLF line ends.
    if (!flagDebug && listeners_.empty()) {
        return;
    }
    const std::string line = who + traceBytes(bytes);
    if (flagDebug) {
        debugLog_ += line + "\r\n";
    }
    notify([&](CloneListener& l) { l.cloneTrace(line); });
}

void CloneEngine::sendTick() {
    sendTimer_.disarm();
    if (!running_) {
        return;
    }
    const unsigned generation = generation_;
    // frameFor builds the frame for the current step, in the mode of the phase, from the image.
    // Its replyLength is how many bytes the answer must have.
    Frame frame = frameFor(stepNow_, phaseMode(), state_.image());
    recvLength_ = frame.replyLength;
    sent_ = std::move(frame.bytes);
    // Whatever came before the frame is no part of its reply; dropped before the frame goes,
    // so that a radio answering at once loses nothing.
    port_.discardInput();
    // A failed write goes to fail() with the port's error text. It is reported as a port failure
    // once any handshake retries are spent.
    if (const Status written = port_.write(sent_); !written) {
        fail(written.error());
        return;
    }
    // The radio stores a block as the frame arrives, before its acknowledgement can be
    // missed: once sent, the block counts as written.
    if (phaseMode() == CloneWrite && stepNow_ >= 0 && stepNow_ < BlockCount) {
        written_.set(static_cast<std::size_t>(stepNow_));
    }
    trace("PC       : ", sent_);
    // The trace and progress events may end the transfer, so the generation is checked after each
    // of them before touching timers.
    if (generation != generation_) {
        return;
    }
    if (stepNow_ >= stepData) {
        // Progress is the share of data steps passed. For example, stepData 10, stepExit 30 and
        // stepNow 15 give 5 / 20 * 100 = 25%. The end frame, or a range of one block, shows 100,
        // which also keeps the division from being by zero.
        if (stepNow_ == StepEnd || stepExit == stepData) {
            setProgress(100);
        } else {
            const float share = static_cast<float>(stepNow_ - stepData) /
                                static_cast<float>(stepExit - stepData) * 100.0f;
            setProgress(static_cast<int>(std::nearbyint(share)));
        }
        if (generation != generation_) {
            return;
        }
    }
    // The per-reply counters start afresh for each frame.
    recvBuffer_.clear();
    tickCount_ = 0;
    silentTime_ = 0;
    arrivedSincePoll_ = false;
    // The end frame expects no reply. Arrivals are then ignored, and the next receive poll
    // completes the transfer.
    awaitingReply_ = stepNow_ != StepEnd;
    // The port is given the reply length, or zero for the end frame.
    port_.awaitBytes(awaitingReply_ ? recvLength_ : 0);
    recvTimer_.arm(recvInterval);
}

Status CloneEngine::drainPort() {
    const std::size_t before = recvBuffer_.size();
    // Appends whatever is waiting to the buffer. The read status is returned even when some bytes
    // arrived before a failure.
    Status status = port_.readAll(recvBuffer_);
    if (recvBuffer_.size() > before) {
        // Tells the next poll that bytes came, updates the count the port waits for, and traces
        // only the new bytes.
        arrivedSincePoll_ = true;
        if (awaitingReply_) {
            port_.awaitBytes(bytesToCompleteReply());
        }
        trace("RADIO: ", std::span(recvBuffer_).subspan(before));
    }
    return status;
}

// The bytes received so far that repeat the request, as an echoing cable hands it back.
std::size_t CloneEngine::echoLength() const {
    // Counts the common prefix of the buffer and the frame. For example, sent 02 41 42 and
    // received 02 41 06 give 2.
    std::size_t echo = 0;
    while (echo < recvBuffer_.size() && echo < sent_.size() && recvBuffer_[echo] == sent_[echo]) {
        ++echo;
    }
    return echo;
}

// Between polls a reply is taken as soon as it is whole. A cable that echoes the request puts
// the echo first; only once the bytes after the echo hold a whole reply is it examined, so
// that the tail of an echo is never mistaken for the reply. The poll itself examines the last
// recvLength bytes whatever came before them.
bool CloneEngine::earlyReplyComplete() const {
    // echoLength() never exceeds the buffer size, so the subtraction cannot wrap. For example,
    // with a 5-byte frame echoed and recvLength_ 3: 7 bytes give 2 after the echo, which is not
    // enough, and an eighth byte makes it 3.
    return recvBuffer_.size() - echoLength() >= recvLength_;
}

// The fewest further bytes after which a reply can be taken between polls: what the reply
// after the echo still lacks, or one once a whole one is in but was not the right reply.
std::size_t CloneEngine::bytesToCompleteReply() const {
    const std::size_t reply = recvBuffer_.size() - echoLength();
    // For example, with recvLength_ 8: 3 reply bytes after the echo ask for 5 more, and 10 reply
    // bytes ask for just 1.
    return reply >= recvLength_ ? 1 : recvLength_ - reply;
}

void CloneEngine::bytesArrived() {
    // Arrival notices matter only while a frame awaits its reply; the polls handle everything
    // else.
    if (!running_ || !awaitingReply_) {
        return;
    }
    const unsigned generation = generation_;
    const Status read = drainPort();
    if (generation != generation_ || !awaitingReply_) {
        return;
    }
    if (!read) {
        // The poll re-reads the port and reports the failure from there.
        return; // the next poll takes the failure path
    }
    // The size test comes first, so examine() always finds recvLength_ bytes to take. Only
    // Accepted moves on here: NotAccepted leaves the poll to keep waiting, and Aborted has already
    // failed the transfer.
    if (recvBuffer_.size() < recvLength_ || !earlyReplyComplete()) {
        return;
    }
    if (examine() == Check::Accepted) {
        accept();
    }
}

void CloneEngine::receivePoll() {
    recvTimer_.disarm();
    if (!running_) {
        return;
    }
    // The end frame's poll, one recvInterval after it was sent, completes the transfer.
    if (stepNow_ == StepEnd) {
        complete();
        return;
    }
    const unsigned generation = generation_;
    const Status read = drainPort();
    if (generation != generation_) {
        return;
    }
    if (!read) {
        fail(read.error());
        return;
    }
    // Any arrival resets the silence count. A buffer holding at least a reply's length is
    // examined, and a reply that is not accepted falls through to count the poll.
    if (arrivedSincePoll_) {
        arrivedSincePoll_ = false;
        silentTime_ = 0;
        if (recvBuffer_.size() >= recvLength_) {
            switch (examine()) {
            case Check::Accepted:
                accept();
                return;
            case Check::Aborted:
                return;
            case Check::NotAccepted:
                break;
            }
        }
    } else if (!recvBuffer_.empty()) {
        // USB serial adapters hand a reply over in bursts, so a reply that has begun may pause
        // for a poll or two; only a pause as long as the stall time ends it.
        silentTime_ += recvInterval;
        if (silentTime_ >= stallTime) {
            fail();
            return;
        }
    }
    // Every poll counts, whether bytes came or not. With tickCountMax 20, the 21st poll fails.
    if (++tickCount_ > tickCountMax) {
        fail();
        return;
    }
    recvTimer_.arm(recvInterval);
}

bool CloneEngine::modelAccepted(std::span<const std::uint8_t, ModelByteCount> model) const {
    // With no list given, the answer's model bytes must equal the image's own bytes at
    // ModelAddress. With a list, they must equal one of its entries exactly.
    if (acceptedModels.empty()) {
        for (std::size_t i = 0; i < ModelByteCount; ++i) {
            if (model[i] != state_.image().at(ModelAddress + i)) {
                return false;
            }
        }
        return true;
    }
    return std::any_of(acceptedModels.begin(), acceptedModels.end(),
                       [&](const auto& accepted) { return std::ranges::equal(accepted, model); });
}

// Checks the reply (the last recvLength bytes received) and decides the next step.
CloneEngine::Check CloneEngine::examine() {
    // Only the last recvLength_ bytes are examined, so an echo or stray bytes before them are
    // ignored. The callers make sure the buffer holds at least that many.
    const std::span<const std::uint8_t> r =
        std::span(recvBuffer_).subspan(recvBuffer_.size() - recvLength_);
    // Stops the timers, shows the critical box and sets flagAbort_. fail() then goes straight to
    // closeForm(), with no retry and no Retry question. The Aborted result keeps the caller from
    // accepting.
    const auto mismatch = [&](const char* english, const char* chinese) {
        stopTimers();
        prompter_.ask(Prompt{PromptIcon::Critical, PromptButtons::Ok, PromptAnswer::Ok, "",
                             pick(state_.lang(), english, chinese)});
        flagAbort_ = true;
        fail();
        return Check::Aborted;
    };
    switch (stepNow_) {
    case StepHandshake:
        // The handshake is accepted on an Ack in the first byte.
        if (r[0] != Ack) {
            return Check::NotAccepted;
        }
        stepNext_ = StepModelCheck;
        return Check::Accepted;
    case StepModelCheck: {
        if (r[0] != FrameWrite) {
            return Check::NotAccepted;
        }
        const auto model = r.subspan<4, ModelByteCount>();
        // The model bytes sit 4 bytes into the reply. They are kept before the comparison, so a
        // mismatch still shows what the radio answered.
        radioModel_.assign(model.begin(), model.end());
        if (!modelAccepted(model)) {
            return mismatch("Model Error!", "机型错误!");
        }
        stepNext_ = StepIdentify;
        return Check::Accepted;
    }
    case StepIdentify: {
        if (r[0] != ReplyIdentify) {
            return Check::NotAccepted;
        }
        const int band = bandCodeOfByte(r[1]);
        // The band is recorded even when it mismatches. Only a write phase requires it to equal
        // the chosen band; a read, or a verify read-back, takes any band.
        radioBandCode_ = band;
        if (phaseMode() == CloneWrite && band != state_.band.code) {
            return mismatch("Frequency not match!", "频段不符，终止写入");
        }
        // The version texts go into the shared state on every identify, whatever the mode.
        state_.firmwareVersion = versionText(r[2], r[3]);
        state_.hardwareVersion = versionText(r[5], r[6]);
        stepNext_ = stepData;
        return Check::Accepted;
    }
    default:
        break;
    }
    // A data reply in a read phase, verify included, carries the record 4 bytes in; it is staged
    // and marked received. In a write phase an Ack alone accepts the block.
    if (phaseMode() == CloneRead) {
        // Only the first byte is checked; the echoed address and length are not compared.
        if (r[0] != FrameWrite) {
            return Check::NotAccepted;
        }
        staging_.setRecord(stepNow_, r.subspan<4, RadioImage::RecordSize>());
        received_.set(static_cast<std::size_t>(stepNow_));
    } else if (r[0] != Ack) {
        return Check::NotAccepted;
    }
    // A verify reads back the blocks of the write, in the write's order.
    stepNext_ = nextBlock(stepNow_, stepExit, cloneMode);
    return Check::Accepted;
}

void CloneEngine::accept() {
    // The whole request came back before the reply: the cable echoes (the reply is taken after
    // the echo, so this is no fault).
    if (!sent_.empty() && recvBuffer_.size() >= sent_.size() + recvLength_ &&
        echoLength() == sent_.size()) {
        echoSeen_ = true;
    }
    recvTimer_.disarm();
    awaitingReply_ = false;
    // stepNext_ was set by the examine() that accepted this reply.
    stepNow_ = stepNext_;
    sendTimer_.arm(sendDelay);
}

void CloneEngine::complete() {
    // The end frame was reached. For a verify, a read-back that differs closes the window without
    // cloneExit, and one that matches falls through to cloneExit.
    flagComplete = true;
    completed_ = true;
    if (verifying_) {
        verifyDone_ = true;
        compareReadBack();
        if (!mismatches_.empty()) {
            closeForm();
            return;
        }
    } else if (cloneMode == CloneRead) {
        // The read's blocks reach the image only now, and only when storeRead is on. Each received
        // block is stored in turn.
        for (int k = 0; k < BlockCount && storeRead; ++k) {
            if (received_.test(static_cast<std::size_t>(k))) {
                state_.storeReadBlock(k, staging_.record(k));
            }
        }
        // The ESN is taken only if its block was among those read.
        if (received_.test(EsnBlock)) {
            radioEsn_ = esnText(staging_);
        }
    } else if (verifyAfterWrite) {
        // The write's session has ended as always; the read-back is a session of its own.
        verifying_ = true;
        verifyStarted_ = true;
        retryCount_ = 0;
        caption_ = pick(state_.lang(), "Verifying...", "校验中...");
        if (!notify([&](CloneListener& l) { l.cloneCaption(caption_); })) {
            return;
        }
        restart();
        return;
    }
    // The mode is passed as a copy, so every listener hears the mode the transfer ran in even if
    // one of them changes cloneMode.
    const int mode = cloneMode;
    if (!notify([&](CloneListener& l) { l.cloneExit(mode); })) {
        return;
    }
    closeForm();
}

int CloneEngine::blocksWritten() const {
    // Counts the distinct blocks sent across all attempts of the last write; a read always gives
    // 0.
    return cloneMode == CloneWrite ? static_cast<int>(written_.count()) : 0;
}

bool CloneEngine::radioPartlyWritten() const {
    // A write that reached its end frame counts as complete even if its verify then failed, so
    // this is false for it. A write cancelled or failed after sending blocks gives true.
    return !running_ && !completed_ && blocksWritten() > 0;
}

void CloneEngine::compareReadBack() {
    mismatches_.clear();
    // Only blocks the write sent are compared. A block that was not read back counts as a
    // mismatch, just as a differing byte does.
    for (int k = 0; k < BlockCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!written_.test(i)) {
            continue;
        }
        const auto sent = state_.image().record(k);
        const auto back = staging_.record(k);
        if (!received_.test(i) || !std::equal(sent.begin(), sent.end(), back.begin())) {
            mismatches_.push_back(k);
        }
    }
}

CloneEngine::Verify CloneEngine::verifyResult() const {
    // Checked in order: no read-back begun gives NotRun, and a read-back begun but not finished
    // gives Cancelled or Unfinished. A finished one passes only with no mismatches.
    if (!verifyStarted_) {
        return Verify::NotRun;
    }
    if (!verifyDone_) {
        return verifyCancelled_ ? Verify::Cancelled : Verify::Unfinished;
    }
    return mismatches_.empty() ? Verify::Passed : Verify::Differs;
}

std::string verifyFailedText(int lang, CloneEngine::Verify result, const std::vector<int>& blocks) {
    if (result == CloneEngine::Verify::Cancelled) {
        return pick(lang,
                    "The verify was cancelled: the write itself completed, but what the radio "
                    "holds was not checked against what was written.",
                    "校验已取消：写入本身已完成，但未核对对讲机中的数据是否与写入的一致。");
    }
    // Every result other than Cancelled and Differs gets the text saying the write could not be
    // checked.
    if (result != CloneEngine::Verify::Differs) {
        return pick(lang,
                    "The write completed but could not be verified: the radio's blocks could "
                    "not be read back. Write the radio again before use.",
                    "写入已完成，但未能读回对讲机的数据进行校验：写入未经校验，使用前请重新写入。");
    }
    // A few addresses say where; a long list would only hide the message.
    constexpr std::size_t shown = 8;
    std::string list;
    for (std::size_t i = 0; i < blocks.size() && i < shown; ++i) {
        char range[24];
        // Each block is shown as its first and last byte address. For example, were RecordSize 16,
        // block 3 would give 0x0030-0x003F.
        const int first = blocks[i] * static_cast<int>(RadioImage::RecordSize);
        std::snprintf(range, sizeof range, "0x%04X-0x%04X", static_cast<unsigned>(first),
                      static_cast<unsigned>(first + static_cast<int>(RadioImage::RecordSize) - 1));
        list += (i ? ", " : "") + std::string(range);
    }
    // std::min keeps the unsigned subtraction from wrapping below eight blocks. For example, 11
    // blocks list the first 8 and add "and 3 more blocks".
    const std::string more = std::to_string(blocks.size() - std::min(blocks.size(), shown));
    const bool hasMore = blocks.size() > shown;
    return pick(lang,
                "Verify failed: what the radio holds at " + list +
                    (hasMore ? " and " + more + " more blocks" : "") +
                    " differs from what was written. The write did not succeed; write the "
                    "radio again before use.",
                "校验失败：对讲机中 " + list + (hasMore ? " 等另外 " + more + " 个数据块" : "") +
                    " 的数据与写入的不同。写入未成功，使用前必须重新写入。");
}

std::string partlyWrittenText(int lang, int blocks) {
    const std::string n = std::to_string(blocks);
    return pick(
        lang,
        "The write did not complete after " + n + (blocks == 1 ? " block was" : " blocks were") +
            " written: the radio holds part of the new data and must be written again "
            "before use.",
        "写入未完成，已写入 " + n + " 个数据块：对讲机中只有部分新数据，使用前必须重新写入。");
}

ConnectionFailure CloneEngine::failureNow(bool portFailed) const {
    using F = ConnectionFailure;
    F f;
    f.verify = verifying_;
    // Names the exchange from the step being worked when the failure came.
    switch (stepNow_) {
    case StepHandshake:
        f.exchange = F::Exchange::Handshake;
        break;
    case StepModelCheck:
        f.exchange = F::Exchange::ModelCheck;
        break;
    case StepIdentify:
        f.exchange = F::Exchange::Identify;
        break;
    case StepEnd:
        f.exchange = F::Exchange::End;
        break;
    default:
        f.exchange = F::Exchange::Block;
        f.block = stepNow_;
        // A verify reads the blocks back in the order the write sent them.
        for (int k = stepData; k != StepEnd && k <= stepExit;
             k = nextBlock(k, stepExit, cloneMode)) {
            ++f.total;
            if (k == stepNow_) {
                f.position = f.total;
            }
        }
        break;
    }
    // A port failure takes precedence over the other outcomes. An empty buffer means no reply, and
    // a buffer that is all echo, even part of one, means EchoOnly. Part of a reply means Stopped
    // with its counts; anything longer is Wrong.
    const std::size_t echo = echoLength();
    const std::size_t reply = recvBuffer_.size() - echo;
    if (portFailed) {
        f.how = F::How::PortFailed;
    } else if (recvBuffer_.empty()) {
        f.how = F::How::NoReply;
    } else if (reply == 0) {
        f.how = F::How::EchoOnly;
    } else if (reply < recvLength_) {
        f.how = F::How::Stopped;
        f.received = reply;
        f.expected = recvLength_;
    } else {
        f.how = F::How::Wrong;
    }
    return f;
}

std::string connectionFailureText(int lang, const ConnectionFailure& f, const std::string& port,
                                  int stallTime) {
    using F = ConnectionFailure;
    std::string where;
    switch (f.exchange) {
    case F::Exchange::Handshake:
        where = pick(lang, "The handshake", "握手");
        break;
    case F::Exchange::ModelCheck:
        where = pick(lang, "The model check", "机型检查");
        break;
    case F::Exchange::Identify:
        where = pick(lang, "The identification", "识别");
        break;
    case F::Exchange::End:
        where = pick(lang, "The end of the session", "会话结束");
        break;
    case F::Exchange::Block: {
        char address[16];
        // The address is the block number times RecordSize, shown with four hex digits.
        std::snprintf(address, sizeof address, "0x%04X",
                      static_cast<unsigned>(f.block) *
                          static_cast<unsigned>(RadioImage::RecordSize));
        const std::string n = std::to_string(f.position), m = std::to_string(f.total);
        where = pick(lang,
                     std::string(f.verify ? "The verify of block " : "Block ") + n + " of " + m +
                         " (" + address + ")",
                     (f.verify ? "校验第 " : "第 ") + n + " 个数据块（共 " + m + " 个，" + address +
                         "）");
        break;
    }
    }
    std::string how, next;
    switch (f.how) {
    case F::How::NoReply:
    case F::How::EchoOnly:
        // No reply and an echo alone share their advice: at the handshake, check the radio, the
        // cable and the port; later, the radio stopped answering.
        how = f.how == F::How::NoReply
                  ? pick(lang, "no reply at all", "没有任何应答")
                  : pick(lang,
                         "only the request came back, as an echoing cable returns it; no reply "
                         "after it",
                         "只收到回显的请求（写频线回显），其后没有应答");
        next = f.exchange == F::Exchange::Handshake
                   ? pick(lang,
                          "Check that the radio is switched on and in programming mode, that the "
                          "cable is plugged in firmly and that " +
                              port + " is the cable's port; then retry.",
                          "请确认对讲机已开机并处于写频模式、写频线已插好，且 " + port +
                              " 是写频线的端口，然后重试。")
                   : pick(lang,
                          "The radio stopped answering: check the cable and the radio's battery, "
                          "then retry.",
                          "对讲机停止了应答：请检查写频线和电池，然后重试。");
        break;
    case F::How::Stopped:
        how = pick(lang,
                   "the reply stopped after " + std::to_string(f.received) + " of " +
                       std::to_string(f.expected) + " bytes",
                   "应答在 " + std::to_string(f.received) + "/" + std::to_string(f.expected) +
                       " 个字节后中断");
        // The advice quotes the stall time in ms, the value the poll compared against.
        next = pick(lang, "A reply may pause for at most ComStallTime (",
                    "应答的停顿不得超过 ComStallTime（") +
               std::to_string(stallTime) +
               pick(lang,
                    " ms): retry; a cable that delivers late needs a larger ComStallTime in the "
                    "settings file.",
                    " 毫秒）：请重试；写频线传输迟缓时，请在设置文件中增大 ComStallTime。");
        break;
    case F::How::Wrong:
        how = pick(lang, "the reply's bytes were wrong", "应答的字节不正确");
        next = pick(lang, "A loose or noisy cable garbles replies: check the cable, then retry.",
                    "写频线接触不良或受干扰会使应答出错：请检查写频线，然后重试。");
        break;
    case F::How::PortFailed:
        how = pick(lang, "the port failed", "串口出错");
        next = pick(lang,
                    "Plug the cable in again, or close the program that took the port, then "
                    "retry.",
                    "请重新插好写频线，或关闭占用该端口的程序，然后重试。");
        break;
    }
    // For example: "Block 2 of 3 (0x0040): the reply's bytes were wrong." followed by the cable
    // advice on a line of its own.
    return where + pick(lang, ": ", "：") + how + pick(lang, ".", "。") + "\n" + next;
}

void CloneEngine::fail(const std::string& portFault) {
    stopTimers();
    // A failure after the transfer has already ended does nothing beyond stopping the timers.
    if (!running_) {
        return;
    }
    if (flagAbort_) {
        // The mismatch box was already shown, so the window closes without the Retry question.
        closeForm();
        return;
    }
    // A handshake is retried quietly twice, three attempts in all. retryCount_ is not reset by a
    // user Retry, so after one a failed handshake goes straight to the box.
    if (stepNow_ == StepHandshake && retryCount_ < 2) {
        ++retryCount_;
        restart();
        return;
    }
    // What failed is known to the listeners that hear of it.
    lastFailure_ = failureNow(!portFault.empty());
    if (!notify([](CloneListener& l) { l.cloneError(); })) {
        return;
    }
    const unsigned generation = generation_;
    std::string message = pick(state_.lang(), "Connection Fail!", "通讯出错!");
    if (!portFault.empty()) {
        message += "\n" + portFault;
    }
    message += "\n" + connectionFailureText(state_.lang(), lastFailure_, portName_, stallTime);
    const PromptAnswer answer =
        prompter_.ask(Prompt{PromptIcon::Critical, PromptButtons::RetryCancel, PromptAnswer::Retry,
                             "", message, failureActions});
    // If the transfer was ended or restarted while the box was open, the answer is dropped.
    if (generation != generation_) {
        return;
    }
    // Retry starts again from the handshake and keeps written_. Cancel closes the window and
    // raises cloneClosed.
    if (answer == PromptAnswer::Retry) {
        restart();
    } else {
        closeForm();
    }
}

} // namespace radio
