// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/radio_image.h"

#include <algorithm>
#include <stdexcept>

namespace radio {

void RadioImage::setBit(std::size_t address, int bit, int on) {
    // Example: byte 0x0F with bit 7 and on = 1 gives 0x8F. Bit 0 with on = 0 gives 0x0E.
    if (on == 1) {
        set(address, static_cast<std::uint8_t>(at(address) | (1u << bit)));
    } else if (on == 0) {
        set(address, static_cast<std::uint8_t>(at(address) & ~(1u << bit)));
    }
}

unsigned RadioImage::field(std::size_t address, int hi, int lo) const {
    // Example: byte 0xB4 (1011 0100), bits 5..2: the mask is 0xF, and 0xB4 >> 2 = 0x2D, which
    // masked gives 0xD.
    const unsigned mask = (1u << (hi - lo + 1)) - 1;
    return (at(address) >> lo) & mask;
}

void RadioImage::setField(std::size_t address, int hi, int lo, unsigned value) {
    // Bits of value wider than the field are masked off, and the other bits of the byte are kept.
    // For 0xB4, bits 5..2, value 0x12: 0x80 | 0x08 gives 0x88.
    const unsigned mask = ((1u << (hi - lo + 1)) - 1) << lo;
    set(address, static_cast<std::uint8_t>((at(address) & ~mask) | ((value << lo) & mask)));
}

void RadioImage::fill(std::size_t address, std::size_t count, std::uint8_t value) {
    // The whole range is checked before any write, so a refused fill changes nothing.
    if (address + count > Size) {
        throw std::out_of_range("image range beyond 0x1FFF");
    }
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(address), count, value);
}

std::span<const std::uint8_t, RadioImage::RecordSize> RadioImage::record(int r) const {
    if (r < 0 || r >= RecordCount) {
        throw std::out_of_range("record number beyond 511");
    }
    // Record r covers addresses r*16 to r*16+15. The span views the image's own bytes.
    return std::span<const std::uint8_t, RecordSize>(bytes_.data() + r * RecordSize, RecordSize);
}

void RadioImage::setRecord(int r, std::span<const std::uint8_t, RecordSize> data) {
    if (r < 0 || r >= RecordCount) {
        throw std::out_of_range("record number beyond 511");
    }
    std::copy(data.begin(), data.end(), bytes_.begin() + r * RecordSize);
}

} // namespace radio
