// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_exit.h"
#include "sim/sim_main.h"

int main(int argc, char** argv) {
    // The program name and a callable running runSim on the whole command line are passed to
    // runProgram.
    return radio::runProgram("radioprog-sim", [&] { return radio::sim::runSim(argc, argv); });
}
