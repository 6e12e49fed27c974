// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of two full images that differ everywhere: every channel in use on both
// sides with other values, every radio-wide value drawn anew.
#include "config/config_diff.h"
#include "support/random_config.h"

#include <chrono>
#include <cstdio>

int main() {
    using namespace radio;
    const RadioImage a = test::randomConfigImage(1, 1.0);
    RadioImage b = test::randomConfigImage(2, 1.0);
    // Bytes still alike (erased memory between the tables) differ in the bits no value shows.
    for (std::size_t i = 0; i < RadioImage::Size; ++i) {
        if (a.at(i) == b.at(i)) {
            b.set(i, static_cast<std::uint8_t>(b.at(i) ^ ~bitsBehindAllValues()[i]));
        }
    }
    const ToneTable tones;
    int differing = 0;
    for (std::size_t i = 0; i < RadioImage::Size; ++i) {
        differing += a.at(i) != b.at(i);
    }
    constexpr int Runs = 50;
    std::size_t entries = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Runs; ++i) {
        entries = diffImages(a, b, tones, 0).size();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        Runs;
    const auto documentStart = std::chrono::steady_clock::now();
    for (int i = 0; i < Runs; ++i) {
        (void)configDocument(a, tones, 0);
    }
    const double documentMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - documentStart)
            .count() /
        Runs;
    std::printf("diff of two full images (%d of %zu bytes differ, %zu entries): %.2f ms "
                "(limit 10 ms, %.0f%% of it)\n",
                differing, RadioImage::Size, entries, ms, ms * 10);
    std::printf("one configuration document: %.2f ms\n", documentMs);
    return 0;
}
