// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/backup.h"
#include "core/status.h"
#include "fleet/fleet_report.h"
#include "link/clone_engine.h"

#include <ctime>
#include <string>
#include <vector>

namespace radio {

// Every radio read or written: the backups (each read) and the reports (each write, and each
// operation on several radios), listed together.

// $XDG_DATA_HOME/radioprog/reports, or ~/.local/share/radioprog/reports; empty without a home.
std::string defaultReportFolder();

// Keeps a report in folder (created for the user alone) as YYYYMMDD-HHMMSS-<operation>.json
// (-2, -3, ... rather than overwrite); path receives the file written.
[[nodiscard]] Status saveReportToHistory(const FleetReport& report, std::string* path = nullptr,
                                         const std::string& folder = defaultReportFolder());

struct HistoryEntry {
    std::time_t time = 0;
    std::string esn;
    int bandCode = -1;  // 0 VHF, 1 UHF, 2 both; -1 unknown
    std::string action; // "read", "written", "verified", or the report's result ("failed", ...)
    std::string port;   // from a report; empty for a backup
    std::string file;   // the backup, or the report it comes from
    std::string backup; // a report's radio: the backup kept of it (before a write, or the read)
    std::string image;  // a report's read: the file the radio's image was saved as
};

// What happened, as the history shows it in English or Chinese ("read" -> "read", "读取").
std::string historyActionText(const std::string& action, int lang);
// The band as the history shows it ("136-174 & 400-470"); empty when unknown.
std::string historyBandText(int bandCode);
// The time as the history shows it: local "2026-12-17 03:04:05".
std::string historyTimeText(std::time_t time);

// Newest first; a file that cannot be read is left out (a report line per radio).
std::vector<HistoryEntry> radioHistory(const std::string& backupFolder = defaultBackupFolder(),
                                       const std::string& reportFolder = defaultReportFolder());

// A write to one radio (the command line's, the main window's), kept in the history as a
// report of that radio.
struct SingleWrite {
    std::string port;
    std::string file;       // the data file written, where there is one
    std::time_t time = 0;   // when the write started
    double seconds = 0;     // how long it took
    bool completed = false; // the transfer came to its end (CloneExit)
    bool cancelled = false; // the user stopped it
    std::string message;    // what was said of a failure, where the engine's state does not tell
};
// The report of the engine's last transfer, a write: its result, blocks written, whether it
// verified, the radio's band and ESN as far as the write learnt them, and the partial-write or
// verify text in lang where one applies.
FleetReport singleWriteReport(const CloneEngine& engine, const SingleWrite& write, int lang);

} // namespace radio
