// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"
#include "sim/pty_radio.h"
#include "sim/virtual_radio.h"

#include <optional>
#include <string>
#include <vector>

namespace radio::sim {

// Command line of radioprog-sim.
struct SimOptions {
    std::string imagePath; // initial memory; empty: the default image
    std::string savePath;  // memory written here after each session and on exit
    std::string linkPath;  // a symbolic link to the terminal
    int baud = 9600;       // 0: no pacing
    bool echo = false;
    CableTiming cable;
    bool help = false;
    bool version = false;
    RadioConfig radio;
    std::optional<std::u32string> esn; // written into the memory at start
};

Status parseSimOptions(const std::vector<std::string>& args, SimOptions& options);
extern const char* const SimUsage;

} // namespace radio::sim
