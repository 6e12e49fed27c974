// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace radio::sim {

// radioprog-sim: runs the virtual radio until SIGINT or SIGTERM (or a hangup fault).
int runSim(int argc, char** argv);

} // namespace radio::sim
