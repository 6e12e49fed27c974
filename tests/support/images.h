#pragma once

#include "core/radio_image.h"

#include <cstdint>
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
