// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/status.h"

#include <ctime>
#include <string>
#include <string_view>

namespace radio {

// Every image read from a radio is kept in a backups folder, so that a radio's contents
// before a write can always be restored.

// $XDG_DATA_HOME/radioprog/backups, or ~/.local/share/radioprog/backups (a relative
// XDG_DATA_HOME is ignored). Empty without a home: then no backup is kept.
std::string defaultBackupFolder();

// The program's own folder of the user's data named name ("backups", "reports"):
// $XDG_DATA_HOME/radioprog/<name>, or ~/.local/share/radioprog/<name>; empty without a home.
std::string userDataFolder(const std::string& name);

// Creates folder and every missing folder above it for the user alone, as data folders are
// made; a failure names it as "The <kind> folder" ("backups", "reports").
Status createPrivateFolders(const std::string& folder, const std::string& kind);

// The file name of a backup taken at time (local time): YYYYMMDD-HHMMSS.dat, or
// YYYYMMDD-HHMMSS-<ESN>.dat when the radio's ESN is known. The ESN keeps its letters, digits,
// '-' and '_'; every other character becomes '_', so it stays one plain file name.
std::string backupFileName(std::time_t time, const std::string& esn);

struct SavedBackup {
    Status status = Status::success();
    std::string path; // the file written, when the status is a success
};

// Saves image into folder (created for the user alone when missing) as a new file. A name already
// taken (a second read within the same second) is never overwritten: -2, -3, ... is added
// before the extension.
[[nodiscard]] SavedBackup saveBackup(const RadioImage& image, const std::string& esn,
                                     const std::string& folder = defaultBackupFolder(),
                                     std::time_t time = std::time(nullptr));

// Saves data into folder (created for the user alone when missing) as a new file named name,
// or with -2, -3, ... before its extension when that is taken; nothing is overwritten. kind
// names the folder in a failure ("backups", "reports").
[[nodiscard]] SavedBackup keepNewFile(const std::string& folder, const std::string& kind,
                                      const std::string& name, std::string_view data);

// What the programs say of a backup, in English or Chinese: where it went, or why none was
// written (the read itself is not affected).
std::string backupText(int lang, const SavedBackup& backup);

} // namespace radio
