// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a CSV channel list: imported into an image with every channel empty, then
// exported; that export must import into a fresh image without a word and export the same.
#include "channels/channel_csv.h"
#include "channels/channel_record.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    // Made once: an image with every channel empty, and its band.
    static const RadioImage base = [] {
        RadioImage image;
        image.fill(0, RadioImage::Size, 0xFF);
        image.fill(ChannelUsedMapBase, 64, 0x00);
        writeBandLimits(image, bandLimitsOfCode(2));
        return image;
    }();
    static const BandState band = [] {
        BandState b;
        b.setCode(2);
        return b;
    }();

    const std::string csv(reinterpret_cast<const char*>(data), size);
    RadioImage image = base;
    const CsvImportResult result = importChannelsCsv(image, band, csv, 0, size % 3 ? -1 : 7);
    for (const CsvIssue& issue : result.issues) {
        if (describeCsvIssue(issue, 1).empty()) {
            std::abort();
        }
    }
    const std::string first = exportChannelsCsv(image, band);
    RadioImage again = base;
    const CsvImportResult second = importChannelsCsv(again, band, first, 1);
    if (!second.issues.empty() || exportChannelsCsv(again, band) != first) {
        std::abort();
    }
    return 0;
}
