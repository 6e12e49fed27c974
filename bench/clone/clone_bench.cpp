// SPDX-License-Identifier: GPL-3.0-or-later
// Full read, full write and full write with its verify (the read-back of every block written)
// against the virtual radio on a pseudo-terminal at 9600 baud, with the shipped poll settings
// (ComInterval 10 ms, ComRecvCount 50). Prints each time and its ratio to the wire time: every
// byte of every frame and reply, both ways, at 10 bits per byte; then what the verify costs.
// --baud 0 takes the pacing away and shows the cost of the program alone.
//
// Usage: bench-clone [--baud N] [--runs N]

#include "channels/default_image.h"
#include "clone_timing.h"
#include "sim/pty_radio.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace radio;
using namespace radio::bench;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int baud = 9600;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--baud") {
            baud = std::atoi(argv[i + 1]);
        } else if (a == "--runs") {
            runs = std::atoi(argv[i + 1]);
        }
    }

    AppState state;
    state.loadImage(defaultImage());
    state.readBandLimits();
    state.settings.recvInterval = 10; // the shipped ComInterval[ms]
    state.settings.tickCountMax = 50; // the shipped ComRecvCount

    sim::PtyRadio radio(state.image(), {}, baud);
    if (Status s = radio.open(); !s) {
        std::fprintf(stderr, "bench-clone: %s\n", s.error().c_str());
        return 1;
    }
    std::printf("clone over a pseudo-terminal at %d baud, ComInterval %d ms, ComRecvCount %d\n",
                baud, state.settings.recvInterval, state.settings.tickCountMax);
    // Each frame also waits for the send delay (ComSendDelay[ms]) after the reply before it
    // goes out.
    std::printf("%-13s %10s %10s %8s   (floor: wire + %d ms per frame)\n", "", "wire s", "took s",
                "ratio", state.settings.sendDelay);
    struct Case {
        const char* name;
        int mode;
        bool verify;
    };
    double writeMean = 0;
    for (const Case c : {Case{"read", CloneRead, false}, Case{"write", CloneWrite, false},
                         Case{"write+verify", CloneWrite, true}}) {
        const int mode = c.mode;
        const WireCount count = wireCount(mode, 0, 383, c.verify);
        const double wire = static_cast<double>(count.bytes) * 10.0 / baud;
        const double floor = (wire + count.frames * state.settings.sendDelay / 1000.0) / wire;
        double best = 0;
        double sum = 0;
        for (int r = 0; r < runs; ++r) {
            bool ok = false;
            const double took = runOnce(state, radio.path(), mode, c.verify, ok);
            if (!ok) {
                std::fprintf(stderr, "bench-clone: the transfer did not complete\n");
                return 1;
            }
            best = r == 0 ? took : std::min(best, took);
            sum += took;
        }
        const double mean = sum / runs;
        if (baud == 0) {
            // No pacing: no wire time to compare with.
            std::printf("%-13s %10s %10.3f %8s   (best %.3f s; mean of %d runs)\n", c.name, "-",
                        mean, "-", best, runs);
        } else {
            std::printf("%-13s %10.3f %10.3f %8.3f   (floor %.3f; best %.3f s, ratio %.3f; mean "
                        "of %d runs)\n",
                        c.name, wire, mean, mean / wire, floor, best, best / wire, runs);
        }
        if (c.verify) {
            std::printf("verify costs %.3f s, %.0f%% of the write's own time\n", mean - writeMean,
                        (mean - writeMean) / writeMean * 100.0);
        } else if (mode == CloneWrite) {
            writeMean = mean;
        }
    }
    return 0;
}
