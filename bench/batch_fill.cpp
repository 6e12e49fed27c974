// SPDX-License-Identifier: GPL-3.0-or-later
// Batch fill of all 199 channels followed by the refresh of every channel row: prints the
// median time of many runs and its ratio to the 20 ms goal.
#include "channels/batch_fill.h"
#include "channels/channel_rows.h"
#include "channels/default_image.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Times 200 runs of a batch fill of 199 channels, the channel repair and the build of every
// channel row, then prints the median, best and worst times and the median's ratio to the 20 ms
// goal. Each run starts from a fresh default image, but the random generator is seeded only once
// and keeps running across runs, so each run draws other random receive frequencies.
int main() {
    using namespace radio;
    using Clock = std::chrono::steady_clock;
    const BandState band = readBandLimits(defaultImage());
    const ToneTable tones(0);
    BatchSettings settings = defaultBatchSettings(band);
    settings.rxStart = "145.00000";
    settings.rxStepKHz = "12.5";
    settings.txMode = BatchSettings::TxMode::Offset;
    settings.offset = "0.6";
    settings.rxRandom = true;
    settings.name = "CH";
    settings.namedByChannel = true;
    // The fixed seed makes the whole series of runs repeat between invocations.
    std::mt19937 random(1);

    std::vector<double> ms;
    std::size_t checksum = 0;
    for (int run = 0; run < 200; ++run) {
        RadioImage image = defaultImage();
        const auto start = Clock::now();
        applyBatch(image, settings, band, tones, random);
        repairChannels(image, band);
        const ChannelRows rows = channelRows(image, band, tones, 0);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Channel 198 is the last of the 199; its receive cell length feeds the printed checksum.
        checksum += rows.channels[198][ColumnRx].size();
    }
    std::sort(ms.begin(), ms.end());
    // With 200 sorted times this takes index 100, the upper of the two middle values.
    const double median = ms[ms.size() / 2];
    std::printf("batch apply (199 channels) + row refresh: median %.3f ms, best %.3f ms, "
                "worst %.3f ms over %zu runs; goal 20 ms, ratio %.3f (checksum %zu)\n",
                median, ms.front(), ms.back(), ms.size(), median / 20.0, checksum);
    return 0;
}
