#pragma once

#include "core/backup.h"
#include "core/status.h"
#include "fleet/fleet_report.h"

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

// Newest first; a file that cannot be read is left out (a report line per radio).
std::vector<HistoryEntry> radioHistory(const std::string& backupFolder = defaultBackupFolder(),
                                       const std::string& reportFolder = defaultReportFolder());

} // namespace radio
