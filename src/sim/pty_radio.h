// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/virtual_radio.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace radio::sim {

// The virtual radio on a pseudo-terminal, answering on a thread of its own. Programs open the
// terminal side (path()) as a serial port.
//
// Pacing models the 10-bit characters of the line at the given baud rate (0: no pacing):
// a received byte counts as arrived one character time after the previous one (or after it
// was read, whichever is later), and reply bytes go out one character time apart, so every
// byte costs its wire time in both directions.
//
// The cable's timing comes on top, as a USB serial adapter hands bytes to the computer: late
// (each reply's first byte leaves the latency after its request has arrived) and in bursts (the
// bytes whose wire time has passed are handed over together, once every burst interval).

// How the cable hands the radio's bytes over to the computer (0: at once).
struct CableTiming {
    std::chrono::milliseconds latency{0}; // each reply held back before its first byte
    std::chrono::milliseconds burst{0};   // bytes handed over together, once per interval
};

// Whether path is a symbolic link to a pseudo-terminal (/dev/pts/N), such as the virtual
// radio makes.
bool isTerminalLink(const std::string& path);

class PtyRadio {
public:
    PtyRadio(const RadioImage& memory, RadioConfig config, int baud, bool echo = false,
             CableTiming cable = {});
    ~PtyRadio();
    PtyRadio(const PtyRadio&) = delete;
    PtyRadio& operator=(const PtyRadio&) = delete;

    // Opens the pseudo-terminal (and makes linkPath a symbolic link to it, when given) and
    // starts answering. At linkPath only a link to a pseudo-terminal (left by an earlier run)
    // is replaced, and not while the virtual radio on that terminal still runs; anything else
    // there is refused and left alone.
    Status open(const std::string& linkPath = {});
    void stop();

    const std::string& path() const { return path_; }
    RadioImage memory() const;
    int sessionsEnded() const;
    bool hungUp() const { return hungUp_; }

    // Called on the radio's thread after a session ended with the end frame, with the memory.
    std::function<void(const RadioImage&)> sessionEnded;

private:
    void run();
    void closeTerminal();

    VirtualRadio radio_;
    mutable std::mutex mutex_; // guards radio_
    std::chrono::nanoseconds charTime_;
    bool echo_;
    CableTiming cable_;
    int master_ = -1;
    int slave_ = -1; // held open so the terminal lives between the programs that open it
    int wake_[2] = {-1, -1};
    std::string path_;
    std::string linkPath_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> hungUp_{false};
};

} // namespace radio::sim
