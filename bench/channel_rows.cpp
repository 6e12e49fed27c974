// SPDX-License-Identifier: GPL-3.0-or-later
// Channel rows: paste of 200 channels from spreadsheet text (with and without the refresh of
// every grid row that follows it in the window) and the three sorts of all 200 channels.
// Prints the median of many runs in ms; the goal for the paste with the refresh is 50 ms.
#include "channels/channel_block.h"
#include "channels/default_image.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    using namespace radio;
    const RadioImage start = defaultImage();
    const BandState band = readBandLimits(start);
    const ToneTable tones(0);

    // 200 channels on random frequencies of both bands, with names and a few tones, made
    // through a paste and copied back as the grid shows them: the text a spreadsheet returns.
    std::mt19937 random(3);
    std::string seed = "RX Freq\tTX Freq\tDecode\tChName\n";
    for (int n = 0; n < ChannelCount; ++n) {
        const bool uhf = random() % 2 != 0;
        const double mhz =
            uhf ? 400.0 + (random() % 5600) * 0.0125 : 136.0 + (random() % 3040) * 0.0125;
        char line[96];
        std::snprintf(line, sizeof line, "%.5f\t%.5f\t%s\tN%03d\n", mhz, mhz,
                      n % 3 == 0 ? "67.0" : "None", static_cast<int>(random() % 1000));
        seed += line;
    }
    RadioImage image = start;
    pasteTable(image, 0, seed, band, tones, 0);
    std::vector<int> rows;
    for (int n = 0; n < ChannelCount; ++n) {
        rows.push_back(n + 3);
    }
    const std::string text = channelsAsTable(image, rows, band, tones, 0);
    const RadioImage filled = image;
    {
        RadioImage check = start;
        const PasteReport report = pasteTable(check, 0, text, band, tones, 0);
        int inUse = 0;
        for (int n = 0; n < ChannelCount; ++n) {
            inUse += isChannelInUse(check, n) ? 1 : 0;
        }
        std::printf("table text: %d rows, %d pasted, %d in use, %zu messages\n",
                    tableRowCount(text), report.pasted, inUse, report.notices.size());
    }

    std::size_t checksum = 0;
    const int runs = 100;
    auto reset = [&] { image = start; };
    const double paste = median(runs, reset, [&] {
        checksum += static_cast<std::size_t>(pasteTable(image, 0, text, band, tones, 0).pasted);
    });
    const double pasteRefresh = median(runs, reset, [&] {
        checksum += static_cast<std::size_t>(pasteTable(image, 0, text, band, tones, 0).pasted);
        repairChannels(image, band);
        checksum += channelRows(image, band, tones, 0).channels[199][ColumnRx].size();
    });
    std::printf("paste of 200 channels from table text: median %.3f ms; with the row refresh "
                "%.3f ms over %d runs; goal 50 ms, ratio %.3f\n",
                paste, pasteRefresh, runs, pasteRefresh / 50.0);

    const char* names[] = {"receive frequency", "name", "channel number"};
    const SortKey keys[] = {SortKey::RxFrequency, SortKey::Name, SortKey::ChannelNumber};
    for (int k = 0; k < 3; ++k) {
        const double ms = median(
            runs, [&] { image = filled; }, [&] { sortChannels(image, {}, keys[k]); });
        checksum += image.at(0);
        std::printf("sort of 200 channels by %s: median %.3f ms\n", names[k], ms);
    }
    std::printf("(checksum %zu)\n", checksum);
    return 0;
}
