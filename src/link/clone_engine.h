// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"
#include "core/status.h"
#include "link/clone_frames.h"
#include "link/serial_port.h"
#include "link/transfer_plans.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace radio {

// What a window (or the command line) hears from a running transfer. Every holder of the
// engine hears every transfer, whoever started it.
class CloneListener {
public:
    virtual ~CloneListener() = default;
    virtual void cloneProgress(int /*percent*/) {}
    virtual void cloneCaption(const std::string& /*caption*/) {}
    // The transfer completed; for a read the image already holds the radio's blocks (unless
    // storeRead is off: readBlocks() has them). A write with verifyAfterWrite completes only
    // once every block read back as it was sent.
    virtual void cloneExit(int /*mode*/) {}
    // An exchange failed and "Connection Fail!" is about to be asked.
    virtual void cloneError() {}
    // One line of the trace ("PC       : &H02 ..." or "RADIO: &H06 "), without line end.
    virtual void cloneTrace(const std::string& /*line*/) {}
    // The transfer is over and its window closes: after completion, after the user's Cancel in
    // the failure box, or after a model or band mismatch. Not after cancel(), not in trace
    // mode (the window stays open to show the trace). After a verify that found differences
    // too.
    virtual void cloneClosed() {}
};

// Where and how the last exchange of a transfer failed: what "Connection Fail!" is about.
struct ConnectionFailure {
    enum class Exchange { Handshake, ModelCheck, Identify, Block, End };
    enum class How {
        NoReply,    // nothing came back
        EchoOnly,   // only the request itself came back, as an echoing cable returns it
        Stopped,    // the reply began and paused longer than the stall time
        Wrong,      // a whole reply came that was not the one the request asks for
        PortFailed, // the port itself failed (the device went away)
    };
    Exchange exchange = Exchange::Handshake;
    int block = -1;           // Block: its number
    int position = 0;         // Block: its place among the blocks of the session, from 1
    int total = 0;            // Block: the blocks of the session
    bool verify = false;      // the read-back of a write
    How how = How::NoReply;   //
    std::size_t received = 0; // Stopped: the reply's bytes that came
    std::size_t expected = 0; // Stopped: the bytes of a whole reply
};

// The lines under "Connection Fail!", in English or Chinese: which exchange failed and how,
// then what to do next (port: the port's name, stallTime: the stall time in ms).
std::string connectionFailureText(int lang, const ConnectionFailure& failure,
                                  const std::string& port, int stallTime);

// Moves the image, or a run of its blocks, between the computer and the radio. Everything
// happens on the ticks of two one-shot timers (the send timer, armed with sendDelay, and the
// receive poll) and on the port's arrival notices, so the caller's event loop keeps running.
class CloneEngine {
public:
    CloneEngine(AppState& state, SerialPort& port, OneShotTimer& sendTimer, OneShotTimer& recvTimer,
                Prompter& prompter);
    ~CloneEngine();
    CloneEngine(const CloneEngine&) = delete;
    CloneEngine& operator=(const CloneEngine&) = delete;

    // Set by the caller before start() and kept from transfer to transfer.
    int cloneMode = CloneRead;
    int stepData = WholeImage.first;
    int stepExit = WholeImage.last;
    int tickCountMax = Settings::DefaultTickCountMax; // polls allowed for one reply
    int recvInterval = Settings::DefaultRecvInterval; // poll interval, ms
    // A reply that has begun fails once no byte has come for this long (counted in polls).
    int stallTime = Settings::DefaultStallTime; // ms
    int sendDelay = 0;                          // pause before each frame, ms
    bool flagDebug = false;                     // keep the window open with the trace
    bool flagComplete = false; // the last transfer completed or was ended by closeForm()
    // The model bytes (0x0F80-0x0F85) a radio may answer the model check with. Empty: the
    // image's own, as the main window checks. The command line, which has no band chosen by
    // the user, accepts any configuration it knows.
    std::vector<std::array<std::uint8_t, ModelByteCount>> acceptedModels;
    // After a write has completed, read every block it wrote back from the radio (a session
    // of ordinary reads) and compare. Only a write whose blocks all read back as sent raises
    // CloneExit; otherwise verifyResult() says what went wrong.
    bool verifyAfterWrite = false;
    // A completed read puts the radio's blocks into the image. Off, they stay with the engine
    // (readBlocks()): a look at the radio that leaves the user's image as it is.
    bool storeRead = true;
    // Buttons the "Connection Fail!" question offers beside Retry and Cancel (Save Trace...).
    std::vector<PromptAction> failureActions;

    enum class Verify {
        NotRun,     // no verify was asked for, or the write did not complete
        Passed,     // every block written read back as sent
        Differs,    // blocks read back differently: verifyMismatches() names them
        Unfinished, // the write completed but reading back failed
        Cancelled,  // the write completed and the user stopped the reading back (cancel())
    };

    // Opens the port and begins a transfer. When the port cannot be opened (or the blocks
    // asked for cannot be reached) the reason is shown as a warning and returned; no transfer
    // runs and no event is raised, so the caller shows no transfer window.
    Status start(const std::string& portName);
    // The window's Cancel or close box: stops at once and closes the port. No event.
    void cancel();
    // Ends the transfer; the window closes (in trace mode it stays, showing the trace).
    void closeForm();

    bool isRunning() const { return running_; }
    // The last transfer was ended by a model or band mismatch.
    bool aborted() const { return flagAbort_; }
    int progress() const { return progress_; }
    const std::string& caption() const { return caption_; }
    const std::string& debugLog() const { return debugLog_; }
    // Band code (0 VHF, 1 UHF, 2 both) from the last identify reply; -1 before any.
    int radioBandCode() const { return radioBandCode_; }
    // The model bytes of the last model check the radio answered; empty before any.
    const std::vector<std::uint8_t>& radioModel() const { return radioModel_; }
    // Blocks sent to the radio in the last write (every attempt of it counted once): a radio
    // may hold a block whose acknowledgement never came.
    int blocksWritten() const;
    // The last write ended before completing after the radio had taken some of its blocks:
    // the radio now holds part of the new data.
    bool radioPartlyWritten() const;
    // How the verify of the last write went, and the blocks that read back differently.
    Verify verifyResult() const;
    // The write was to be verified and did not pass (Differs, Unfinished or Cancelled).
    bool verifyFailed() const {
        const Verify result = verifyResult();
        return result != Verify::NotRun && result != Verify::Passed;
    }
    const std::vector<int>& verifyMismatches() const { return mismatches_; }
    // The phase of the transfer is the read-back of a write.
    bool verifying() const { return verifying_; }
    // The blocks the last read received, at their own addresses (the other bytes mean
    // nothing); after a completed read, every block of stepData..stepExit it asked for.
    const RadioImage& readBlocks() const { return staging_; }
    // The ESN the radio gave in the last transfer, when that transfer read its identity block;
    // empty otherwise (a whole-image read skips that block).
    const std::string& radioEsn() const { return radioEsn_; }
    // Where and how the last exchange that ended in "Connection Fail!" failed.
    const ConnectionFailure& lastFailure() const { return lastFailure_; }
    // The last transfer's replies came after an echo of the request (a cable that echoes).
    bool echoSeen() const { return echoSeen_; }

    void addListener(CloneListener* listener);
    void removeListener(CloneListener* listener);

private:
    enum class Check { Accepted, NotAccepted, Aborted };

    void restart();
    void sendTick();
    void receivePoll();
    void bytesArrived();
    Status drainPort();
    std::size_t echoLength() const;
    bool earlyReplyComplete() const;
    std::size_t bytesToCompleteReply() const;
    Check examine();
    bool modelAccepted(std::span<const std::uint8_t, ModelByteCount> model) const;
    void accept();
    void complete();
    void compareReadBack();
    // The mode of the frames now exchanged: reads while a write is verified.
    int phaseMode() const { return verifying_ ? CloneRead : cloneMode; }
    // portFault: what the system said when the port itself failed (the device went away).
    void fail(const std::string& portFault = {});
    void stopTimers();
    void setProgress(int percent);
    void trace(const char* who, std::span<const std::uint8_t> bytes);
    template <typename F> bool notify(F&& f);

    AppState& state_;
    SerialPort& port_;
    OneShotTimer& sendTimer_;
    OneShotTimer& recvTimer_;
    Prompter& prompter_;
    std::vector<CloneListener*> listeners_;

    bool running_ = false;
    unsigned generation_ = 0; // changes whenever a transfer starts or ends
    int stepNow_ = StepHandshake;
    int stepNext_ = StepHandshake;
    std::vector<std::uint8_t> sent_; // the frame last sent
    std::size_t recvLength_ = 0;
    std::vector<std::uint8_t> recvBuffer_;
    int tickCount_ = 0;
    int silentTime_ = 0; // ms of polls without a byte since the reply began
    int retryCount_ = 0;
    bool flagAbort_ = false;
    bool completed_ = false; // the last transfer reached its end frame
    bool awaitingReply_ = false;
    bool arrivedSincePoll_ = false;
    int progress_ = 0;
    int radioBandCode_ = -1;
    std::vector<std::uint8_t> radioModel_;
    std::string caption_;
    std::string debugLog_;
    // A read collects the radio's blocks here; they reach the image only on completion.
    RadioImage staging_;
    std::bitset<BlockCount> received_;
    std::bitset<BlockCount> written_; // blocks a write has sent
    bool verifying_ = false;
    bool verifyStarted_ = false;
    bool verifyDone_ = false;
    bool verifyCancelled_ = false;
    std::vector<int> mismatches_;
    std::string radioEsn_;
    std::string portName_; // as start() was given it
    ConnectionFailure lastFailure_;
    bool echoSeen_ = false;
    ConnectionFailure failureNow(bool portFailed) const;
};

// What a window and the command line say after radioPartlyWritten(), in English or Chinese.
std::string partlyWrittenText(int lang, int blocks);
// What they say when a verify did not pass (Differs: the addresses of the blocks named;
// Unfinished: that the write could not be checked; Cancelled: that the check was stopped).
std::string verifyFailedText(int lang, CloneEngine::Verify result, const std::vector<int>& blocks);

} // namespace radio
