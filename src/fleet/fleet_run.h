// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/backup.h"
#include "fleet/fleet_report.h"
#include "fleet/per_radio.h"
#include "link/clone_frames.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace radio {

// One operation on several radios: the same image to each (a write), or each radio's image
// into a folder (an inventory read).
struct FleetJob {
    int mode = CloneWrite; // or CloneRead
    // A write: the image as the single write sends it (band configuration, grid repairs and
    // current channel already made by the caller).
    RadioImage image;
    std::string file;         // the report's "file": the data file sent, or the folder read into
    bool verify = false;      // each write read back and compared
    bool backupFirst = false; // each radio read whole and kept as a backup before its write
    std::optional<PerRadioTable> perRadio; // checked by the caller before the run
    bool allowMissing = false;             // a radio without a per-radio row is written unchanged
    std::string folder; // a read: DIR/<ESN>.dat (the port's name when the ESN is blank)
    std::string backupFolder = defaultBackupFolder();
    int retries = 0; // "Connection Fail!" answered with Retry this often, then the radio fails
};

enum class FleetStage { Waiting, Identifying, BackingUp, Writing, Verifying, Reading, Done };
// What a progress line says of a stage, in English or Chinese ("writing", "正在写入").
std::string stageText(FleetStage stage, int lang);

// The blocks a whole write sends.
int writeBlockCount();

// What a radio a write has ended on now holds, as the several-radios window says it:
// "Untouched", "Partly written", "Written, not verified" (verify asked for and not passed),
// "Written and verified" or "Written", in English or Chinese.
std::string heldText(const RadioOutcome& outcome, bool verify, int lang);

struct FleetRadio {
    std::string port;
    FleetStage stage = FleetStage::Waiting;
    int block = 0;        // blocks of the stage done (once Done, of a write: blocks written)
    int blocks = 0;       // blocks of the stage in all (once Done, of a write: those it sends)
    RadioOutcome outcome; // port and ESN as known so far; the result once stage is Done
};

// Several radios at once on the caller's Qt event loop: each radio has its own engine, port,
// timers and state, and one radio's failure never stops or slows another. Each radio: its ESN
// (the ESN dialog's session), with backupFirst a whole read kept as a backup named with that
// ESN, then the write (with its per-radio row applied) and with verify the read-back; a read:
// its ESN, then the whole image, saved into the folder and kept as a backup. Every radio sees
// exactly the sessions and bytes a single read, write or ESN read sends it.
class FleetRun {
public:
    FleetRun(const AppState& base, FleetJob job, std::vector<std::string> ports);
    ~FleetRun();
    FleetRun(const FleetRun&) = delete;
    FleetRun& operator=(const FleetRun&) = delete;

    // Ports given twice, or two names of one device: a failure naming both, before anything
    // is sent.
    static Status checkPorts(const std::vector<std::string>& ports);

    void start();              // every radio at once
    void cancel();             // every radio still running stops (partly written ones say so)
    void retry(std::size_t i); // one radio that has ended, alone, from its first stage
    bool running() const;
    std::size_t size() const;
    const FleetRadio& radio(std::size_t i) const;
    const FleetJob& job() const { return job_; }
    FleetReport report() const;

    std::function<void(std::size_t)> changed; // a radio's stage, progress, ESN or result
    std::function<void()> finished;           // no radio runs any more

private:
    struct Radio;
    void tell(std::size_t i);
    // A radio has its ESN and waits for the others': once no radio is still identifying, each
    // waiting radio goes on, or is refused when another radio of the run has its ESN.
    void identifiedOne();
    void radioEnded(); // tells finished() once no radio runs any more

    const AppState& base_;
    FleetJob job_;
    std::vector<std::unique_ptr<Radio>> radios_;
    std::time_t started_ = 0;
    bool starting_ = false; // radios are being started or stopped: finished() waits
    bool finishedTold_ = false;
};

} // namespace radio
