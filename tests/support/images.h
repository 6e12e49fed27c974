// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"

#include <cstdint>
#include <random>
#include <vector>

namespace radio::test {

// Memory as a radio leaves it unprogrammed: every byte 0xFF.
inline RadioImage erasedImage() {
    RadioImage image;
    image.fill(0, RadioImage::Size, 0xFF);
    return image;
}

using Bytes = std::vector<std::uint8_t>;

// Puts bytes into the image from address up.
inline void putBytes(RadioImage& image, std::size_t address, const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        image.set(address + i, bytes[i]);
    }
}

inline Bytes bytesAt(const RadioImage& image, std::size_t address, std::size_t count) {
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(image.at(address + i));
    }
    return bytes;
}

// The bytes followed by 0xFF up to count.
inline Bytes padded(Bytes bytes, std::size_t count) {
    bytes.resize(count, 0xFF);
    return bytes;
}

} // namespace radio::test

namespace radio::test {

// Bytes as a radio or another program can leave them: erased, zero, a small code, anything.
// Each byte from address up to end is drawn again with probability share.
template <class Rng>
void scrambleBytes(RadioImage& image, std::size_t address, std::size_t end, Rng& rng,
                   double share = 1.0) {
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (; address < end; ++address) {
        if (chance(rng) >= share) {
            continue;
        }
        const double kind = chance(rng);
        const int value = kind < 0.2   ? 0xFF
                          : kind < 0.3 ? 0x00
                          : kind < 0.6 ? byte(rng) & 0x0F
                                       : byte(rng);
        image.set(address, static_cast<std::uint8_t>(value));
    }
}

} // namespace radio::test
