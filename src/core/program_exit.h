// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <iostream>

namespace radio {

// Flushes and closes standard output. Output that could not be written (a full disk,
// /dev/full) is a failure like any other: a message on standard error, and a status of 0
// becomes 1.
int closeStandardOutput(const char* program, int status);

// What every program's main does first. On Windows: the arguments as UTF-8 (argv holds them
// in the system's code page, which cannot hold every name), standard output and error in
// binary, so a file they go to holds the same bytes as on Linux, and a console that shows
// UTF-8. Nothing elsewhere.
void startProgram(int& argc, char**& argv);

// What every program's main runs: body's exit status, standard output checked, and no
// exception let out (a failure the code did not foresee still ends with a message and 1).
template <typename Body> int runProgram(const char* program, Body&& body) noexcept {
    try {
        return closeStandardOutput(program, body());
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
    } catch (...) {
        std::cerr << program << ": unexpected failure\n";
    }
    return 1;
}

} // namespace radio
