// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a report of the history: read, and a report read must write and read back the
// same.
#include "fleet/fleet_report.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    FleetReport report;
    if (!parseReport(std::string_view(reinterpret_cast<const char*>(data), size), report)) {
        return 0;
    }
    const std::string written = reportJson(report);
    FleetReport again;
    if (!parseReport(written, again) || reportJson(again) != written) {
        std::abort();
    }
    return 0;
}
