// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/cli_context.h"
#include "cli/radio_transfer.h"

#include <optional>
#include <string>
#include <vector>

namespace radio::cli {

// The options of read and write that concern several radios at once.
struct FleetOptions {
    std::optional<std::string> perRadio; // --per-radio FLEET.csv (write)
    bool allowMissing = false;           // --allow-missing (write)
    bool backupFirst = false;            // --backup-first (write)
    std::optional<std::string> report;   // --report OUT.json
    // Any of them given: the command runs as an operation on radios (with one port too).
    bool any() const { return perRadio || allowMissing || backupFirst || report; }
};

// Takes the fleet options out of args; write takes all of them, read only --report.
Status takeFleetOptions(std::vector<std::string>& args, bool write, FleetOptions& options);

// The image a write sends, as the main window makes it ready from the data file at path:
// band configuration of the file, the repairs its channel grid makes when it shows the
// file, and the lowest channel in use as the radio's current channel. Loaded into the
// context's state too. A file that cannot be used is reported; false then.
bool prepareImageToSend(CliContext& context, const std::string& path, RadioImage& sent);

// write FILE to every port at once; each radio identified, optionally backed up, written
// with its per-radio row and verified. Progress lines on standard error, the table of radios
// on standard output, the report kept in the history (and in --report's file).
int runFleetWrite(CliContext& context, const LinkOptions& link, const FleetOptions& options,
                  const std::string& file, bool verify);
// read every port at once into folder as <ESN>.dat (the port's name when the ESN is blank).
int runFleetRead(CliContext& context, const LinkOptions& link, const FleetOptions& options,
                 const std::string& folder);

} // namespace radio::cli
