// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/default_image.h"
#include "core/radio_image.h"
#include "link/radio_identity.h"

#include <cstdint>
#include <string>

namespace radio::test {

// A virtual radio's memory of its own: every block that moves differs from the default image's
// and from other seeds', and its ESN is its own (none when esn is empty). The model and
// band-limit blocks stay the radio's, so any image of the same band may be written to it.
inline RadioImage radioMemory(std::uint8_t seed, const std::u32string& esn) {
    RadioImage image = defaultImage();
    for (int k = 0; k < 384; ++k) {
        if (k < 237 || k > 248) {
            for (int i = 0; i < 16; ++i) {
                image.set(static_cast<std::size_t>(k * 16 + i),
                          static_cast<std::uint8_t>(seed + k * 7 + i * 3));
            }
        }
    }
    writeIdentityText(image, EsnAddress, esn);
    return image;
}

} // namespace radio::test
