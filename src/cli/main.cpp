// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_context.h"
#include "core/program_exit.h"

int main(int argc, char** argv) {
    // startProgram runs first, then runProgram runs the command under the program's name.
    radio::startProgram(argc, argv);
    return radio::runProgram("radioprog-cli", [&] { return radio::cli::run(argc, argv); });
}
