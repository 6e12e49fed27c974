// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_exit.h"
#include "gui/application.h"

// startProgram runs first with the arguments; runProgram runs the application under the name
// "radioprog" and its result becomes the exit code.
int main(int argc, char** argv) {
    radio::startProgram(argc, argv);
    return radio::runProgram("radioprog", [&] { return radio::gui::runApplication(argc, argv); });
}
