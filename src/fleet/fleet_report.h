// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace radio {

// What became of one radio of an operation on several radios at once.
enum class RadioResult {
    Ok,        // every stage completed (the write verified, where asked)
    Failed,    // a stage failed, or the write read back differently; nothing or all written
    Partial,   // the write stopped after the radio took some of its blocks
    Model,     // the radio is of another model or band configuration
    Skipped,   // not touched: no per-radio row for it
    Cancelled, // stopped by the user before anything was written to it
};

// The report's words: "ok", "failed", "partial", "model", "skipped", "cancelled".
std::string_view resultKey(RadioResult result);
std::optional<RadioResult> resultFromKey(std::string_view key);
// The outcome as a window shows it: "Partly written" / "部分写入".
std::string resultText(RadioResult result, int lang);

struct RadioOutcome {
    std::string port;
    std::string esn;   // empty until (or unless) the radio said it
    int bandCode = -1; // 0 VHF, 1 UHF, 2 both; -1 unknown
    RadioResult result = RadioResult::Failed;
    int blocksWritten = 0;
    bool verified = false;   // every block written read back as sent
    double seconds = 0;      // from the radio's start to its end
    std::time_t started = 0; // when the radio started (a retry later than the run); 0: unknown
    std::optional<std::string>
        backup; // the backup kept of the radio (before the write, or the read)
    // The per-radio values the radio got, as path and text, in the order of the table.
    std::vector<std::pair<std::string, std::string>> applied;
    std::string message; // what went wrong, in the language of the run; empty when nothing did
    std::string file;    // a read: the file the radio's image was saved as; empty otherwise
};

struct FleetReport {
    std::string operation = "write";  // "write" or "read"
    std::string file;                 // write: the data file sent; read: the folder
    std::time_t time = 0;             // when the operation started
    std::vector<RadioOutcome> radios; // in the order the ports were given
};

// The report as JSON: {"operation", "time" (local, "2026-12-17T03:04:05"), "file",
// "radios": [{"port", "esn", "band", "result", "blocks_written", "verified", "started" (local,
// where known), "seconds",
// "backup" (path or null), "applied" {path: text}, "message", "file" (reads)}]}.
std::string reportJson(const FleetReport& report);
// Reads a report back (the history lists them); a report of another shape is a failure.
Status parseReport(std::string_view text, FleetReport& report);

// The command line's exit status for radios: 0 when every radio is Ok; otherwise the worst,
// a partial write (4) before a write whose verify failed or was stopped (5) before a model
// mismatch (3) before any other outcome (1).
int fleetExitStatus(const std::vector<RadioOutcome>& radios);

} // namespace radio
