// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"

#include <cstddef>

namespace radio {

// Bits hi..lo (bit 7 the most significant) of one byte of the image: a whole byte is 7..0.
// Layouts are written as tables of these, so that reading and writing a field are one rule.
struct BitField {
    std::size_t offset = 0;
    int hi = 7;
    int lo = 0;

    // The same bits in a record that starts at base (offset counted from the record).
    constexpr BitField at(std::size_t base) const { return {base + offset, hi, lo}; }
    constexpr unsigned largest() const { return (1u << (hi - lo + 1)) - 1; }
    unsigned read(const RadioImage& image) const { return image.field(offset, hi, lo); }
    // Replaces only the field's bits; value is cut to their width.
    void write(RadioImage& image, unsigned value) const {
        image.setField(offset, hi, lo, value & largest());
    }
    friend constexpr bool operator==(const BitField&, const BitField&) = default;
};

constexpr BitField wholeByte(std::size_t offset) {
    return {offset, 7, 0};
}
constexpr BitField singleBit(std::size_t offset, int bit) {
    return {offset, bit, bit};
}

} // namespace radio
