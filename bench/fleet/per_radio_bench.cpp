// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a per-radio table before a write to several radios, and the reading of a large
// report of the history: prints each time and its ratio to the goal (a table of 2,000 radios
// in well under a second: 0.5 s; a table of 16,000 and the largest report, 16 MiB, in seconds).
#include "channels/default_image.h"
#include "fleet/fleet_report.h"
#include "fleet/per_radio.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace radio;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// rows radios, each with its own ANI, ID code and name, every tenth row empty.
std::string table(int rows) {
    std::string text = "esn,/dtmf/ani,/fsk/id_code,/fsk/local_name,/options/beep\n";
    for (int r = 0; r < rows; ++r) {
        char row[128];
        if (r % 10 == 9) {
            std::snprintf(row, sizeof row, "ESN-%06d,,,,\n", r);
        } else {
            std::snprintf(row, sizeof row, "ESN-%06d,%03d,%03d,N%05d,%s\n", r, r % 1000,
                          (r * 7) % 1000, r % 100000, r % 2 ? "On" : "Off");
        }
        text += row;
    }
    return text;
}

void checkTable(int rows, double goal) {
    const std::string text = table(rows);
    const RadioImage image = defaultImage();
    const auto start = Clock::now();
    PerRadioTable read;
    const Status status = readPerRadioTable(text, read);
    const Status checked = status ? checkPerRadioTable(read, image, 0) : status;
    const double seconds = secondsSince(start);
    std::printf("per-radio table of %6d rows (%7zu bytes): %.3f s, %s, ratio to %.1f s: %.3f\n",
                rows, text.size(), seconds, checked ? "accepted" : "refused", goal, seconds / goal);
}

void readReport(int radios, double goal) {
    FleetReport report;
    report.time = 1797476645;
    report.file = "/home/user/fleet.dat";
    for (int r = 0; r < radios; ++r) {
        RadioOutcome radio{.port = "/dev/ttyUSB" + std::to_string(r % 64),
                           .esn = "ESN-" + std::to_string(r),
                           .bandCode = 2};
        radio.result = RadioResult::Ok;
        radio.blocksWritten = 370;
        radio.verified = true;
        radio.seconds = 17.8;
        radio.applied = {{"/dtmf/ani", std::to_string(r % 1000)}};
        report.radios.push_back(std::move(radio));
    }
    const std::string text = reportJson(report);
    const auto start = Clock::now();
    FleetReport back;
    const Status parsed = parseReport(text, back);
    const double seconds = secondsSince(start);
    std::printf("report of %6d radios (%8zu bytes): read in %.3f s, %s, ratio to %.1f s: %.3f\n",
                radios, text.size(), seconds, parsed ? "read" : "refused", goal, seconds / goal);
}

} // namespace

int main() {
    checkTable(2000, 0.5);
    checkTable(16000, 4.0);
    readReport(20000, 0.5);
    readReport(60000, 2.0);
    return 0;
}
