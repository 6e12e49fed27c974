// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import of 200 channels in use as CSV: prints the median time of many runs of
// each and its ratio to the 10 ms goal.
#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "core/tones.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace radio;

// Every channel in use, with tones, options and names varied so that every column is written.
RadioImage fullImage() {
    // Builds an image with every channel in use and varied values, then times 200 CSV exports and
    // 200 CSV imports and prints each median against a 10 ms goal. fullImage provides the source,
    // medianMs times each callable and sums its result into a printed checksum, and the import
    // reads the exported text into a copy with every channel erased.
    RadioImage image;
    image.fill(0, RadioImage::Size, 0xFF);
    image.fill(ChannelUsedMapBase, 64, 0x00);
    writeBandLimits(image, bandLimitsOfCode(2));
    const ToneTable tones(0);
    for (int n = 0; n < ChannelCount; ++n) {
        // Odd channels sit at a 400 MHz base and even ones at 136 MHz, each 1250 units higher per
        // index.
        const std::int64_t base = (n % 2 ? 400 : 136) * UnitsPerMHz;
        const std::string rx = formatFrequency(base + 1250 * n);
        writeFrequency(image, n, Side::Rx, rx);
        createChannel(image, n);
        // Two of every three channels get a 60000-unit transmit offset; n=3 transmits on its
        // receive frequency, n=4 does not.
        writeTransmit(image, n, formatFrequency(base + 1250 * n + (n % 3 ? 60000 : 0)));
        writeTone(image, n, ToneSide::Decode, tones[n % ToneTable::Count]);
        // Encode tones step seven table entries per channel, so they differ from the decode tones.
        writeTone(image, n, ToneSide::Encode, tones[(n * 7) % ToneTable::Count]);
        setOption(image, n, ChannelField::PttId, static_cast<unsigned>(n % 4));
        setOption(image, n, ChannelField::CallGroup, static_cast<unsigned>(n % 16));
        writeChName(image, n, "CH" + std::to_string(n));
    }
    return image;
}

// The returned median is element size/2 of the sorted times, the upper middle one for an even run
// count.
double medianMs(int runs, const std::function<std::size_t()>& body, std::size_t& checksum) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        checksum += body();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    const RadioImage image = fullImage();
    BandState band;
    band.setCode(2);
    std::size_t checksum = 0;
    const std::string csv = exportChannelsCsv(image, band);
    const double exportMs = medianMs(
        200, [&] { return exportChannelsCsv(image, band).size(); }, checksum);
    // Erasing every channel lets each import write into empty channels.
    RadioImage blank = image;
    for (int n = 0; n < ChannelCount; ++n) {
        eraseChannel(blank, n);
    }
    const double importMs = medianMs(
        200,
        [&] {
            // A fresh copy per run keeps every import starting from the same erased state; the
            // copy falls inside the timed span.
            RadioImage target = blank;
            return importChannelsCsv(target, band, csv, 0).changedChannels.size();
        },
        checksum);
    std::printf("CSV export of 200 channels: median %.3f ms; goal 10 ms, ratio %.3f\n", exportMs,
                exportMs / 10.0);
    std::printf("CSV import of 200 channels: median %.3f ms; goal 10 ms, ratio %.3f "
                "(checksum %zu, %zu bytes of CSV)\n",
                importMs, importMs / 10.0, checksum, csv.size());
    return 0;
}
