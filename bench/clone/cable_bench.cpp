// SPDX-License-Identifier: GPL-3.0-or-later
// Full read and full write with the shipped poll settings (ComInterval 10 ms, ComRecvCount 50)
// against the virtual radio at 9600 baud behind cables as USB serial adapters are: each reply
// held back (latency) and the bytes handed over in bursts. Prints for every cable the time and
// its ratios to three floors: the wire time (every byte both ways at 10 bits per byte); the
// floor the latency sets (wire time plus one latency per exchange, the end frame awaiting
// none); and the cable's own floor, which adds what the bursts cost: a request goes out once
// the reply before it was handed over, on a burst's beat, so its own reply waits for the first
// beat after its wire time and latency. The ratio to that last floor is what the program
// itself costs; ms/exch. is each exchange's time beyond the latency floor.
//
// Usage: bench-cables [--cables L/B,L/B,...] [--runs N]
// (default cables 0/0,16/0,0/16,16/16: latency and burst interval in milliseconds)

#include "channels/default_image.h"
#include "clone_timing.h"
#include "sim/pty_radio.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace radio;
using namespace radio::bench;

namespace {

constexpr int Baud = 9600;

std::vector<sim::CableTiming> parseCables(const std::string& text) {
    std::vector<sim::CableTiming> cables;
    std::istringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        const auto slash = item.find('/');
        if (slash == std::string::npos) {
            return {};
        }
        cables.push_back({std::chrono::milliseconds(std::atoi(item.substr(0, slash).c_str())),
                          std::chrono::milliseconds(std::atoi(item.substr(slash + 1).c_str()))});
    }
    return cables;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<sim::CableTiming> cables = parseCables("0/0,16/0,0/16,16/16");
    int runs = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--cables") {
            cables = parseCables(argv[i + 1]);
        } else if (a == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    if (cables.empty()) {
        std::fprintf(stderr, "bench-cables: --cables needs latency/burst pairs, as 16/16,0/0\n");
        return 2;
    }

    AppState state;
    state.loadImage(defaultImage());
    state.readBandLimits();
    state.settings.recvInterval = 10; // the shipped ComInterval[ms]
    state.settings.tickCountMax = 50; // the shipped ComRecvCount
    std::printf("clone at %d baud, ComInterval %d ms, ComRecvCount %d, stall time %d ms, "
                "send delay %d ms; mean of %d run(s)\n",
                Baud, state.settings.recvInterval, state.settings.tickCountMax,
                state.settings.stallTime, state.settings.sendDelay, runs);
    std::printf("%-7s %-6s %7s %8s %8s %8s %7s %7s %7s %9s\n", "cable", "", "wire s", "floor s",
                "cable s", "took s", "/wire", "/floor", "/cable", "ms/exch.");

    struct Case {
        const char* name;
        int mode;
    };
    for (const sim::CableTiming& cable : cables) {
        sim::PtyRadio radio(state.image(), {}, Baud, false, cable);
        if (Status s = radio.open(); !s) {
            std::fprintf(stderr, "bench-cables: %s\n", s.error().c_str());
            return 1;
        }
        const std::string name =
            std::to_string(cable.latency.count()) + "/" + std::to_string(cable.burst.count());
        for (const Case c : {Case{"read", CloneRead}, Case{"write", CloneWrite}}) {
            const WireCount count = wireCount(c.mode, 0, 383);
            const double charTime = 10.0 / Baud;
            const double latency = static_cast<double>(cable.latency.count()) / 1000.0;
            const double burst = static_cast<double>(cable.burst.count()) / 1000.0;
            double cableFloor = 0;
            forEachFrame(c.mode, 0, 383, false, [&](std::size_t request, std::size_t reply) {
                double t =
                    static_cast<double>(request + reply) * charTime + (reply > 0 ? latency : 0.0);
                if (burst > 0 && reply > 0) {
                    t = std::ceil(t / burst - 1e-9) * burst;
                }
                cableFloor += t + state.settings.sendDelay / 1000.0;
            });
            const double wire = static_cast<double>(count.bytes) * 10.0 / Baud;
            const double floor =
                wire + count.exchanges *
                           (static_cast<double>(cable.latency.count()) + state.settings.sendDelay) /
                           1000.0;
            double sum = 0;
            for (int r = 0; r < runs; ++r) {
                bool ok = false;
                sum += runOnce(state, radio.path(), c.mode, false, ok);
                if (!ok) {
                    std::fprintf(stderr, "bench-cables: the %s through cable %s did not complete\n",
                                 c.name, name.c_str());
                    return 1;
                }
            }
            const double mean = sum / runs;
            std::printf("%-7s %-6s %7.3f %8.3f %8.3f %7.3f %7.3f %7.3f %8.3f %9.1f\n", name.c_str(),
                        c.name, wire, floor, cableFloor, mean, mean / wire, mean / floor,
                        mean / cableFloor, (mean - floor) / count.exchanges * 1000.0);
            std::fflush(stdout);
        }
    }
    return 0;
}
