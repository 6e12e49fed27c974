// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_record.h"
#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/tones.h"

#include <cstdint>
#include <random>
#include <string>

namespace radio::test {

// Every byte of the image at random, as a radio, a damaged file or another program may leave
// it.
inline RadioImage scrambledImage(unsigned seed) {
    std::mt19937 random(seed);
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>(random()));
    }
    return image;
}

// A frequency on the radio's 2.5 or 6.25 kHz steps within 136-174 or 400-470 MHz.
inline std::string randomSteppedFrequency(std::mt19937& random) {
    const bool uhf = random() % 2;
    const std::int64_t low = (uhf ? 400 : 136) * UnitsPerMHz,
                       high = (uhf ? 470 : 174) * UnitsPerMHz;
    const std::int64_t step = random() % 2 ? 250 : 625;
    const std::int64_t count = (high - low) / step + 1;
    return formatFrequency(low + step * static_cast<std::int64_t>(random() % count));
}

// A stored tone code of any kind: one the tone table has, the same with the bits its decoding
// ignores set (a DCS code's bits 5 and 4), no tone, no tone with a stray low byte, or any
// sixteen bits at all (mostly shown as "None").
inline std::uint16_t randomToneCode(std::mt19937& random) {
    const ToneTable tones(0);
    RadioImage scratch;
    encodeTone(scratch, 0, tones[static_cast<int>(random() % ToneTable::Count)]);
    const auto listed = static_cast<std::uint16_t>(scratch.at(0) | scratch.at(1) << 8);
    switch (random() % 5) {
    case 0:
        return listed;
    case 1:
        return (listed & 0x8000) ? static_cast<std::uint16_t>(listed | (random() & 0x3000))
                                 : listed;
    case 2:
        return 0xFFFF;
    case 3:
        return static_cast<std::uint16_t>(0xFF00 | (random() & 0xFF));
    default:
        return static_cast<std::uint16_t>(random());
    }
}

// A scrambled image whose channels the channel grid mostly shows as they are, without a
// repair: most channels get a receive frequency and, most of them, a transmit frequency on the
// steps within the bands of code 2, their Encode cleared when they do not transmit and their
// scramble group 0. Everything else of the record (option bytes whole, tone codes of every
// kind), the name bytes and both map bits stay at random.
inline RadioImage scrambledChannelImage(unsigned seed) {
    std::mt19937 random(seed);
    RadioImage image = scrambledImage(seed ^ 0x5EED5u);
    for (int n = 0; n < ChannelCount; ++n) {
        if (random() % 8 == 0) {
            continue; // left as scrambled: mostly not in use, sometimes repaired
        }
        const std::size_t a = recordAddress(n);
        writeFrequency(image, n, Side::Rx, randomSteppedFrequency(random));
        for (const std::size_t tone : {std::size_t(8), std::size_t(10)}) {
            const std::uint16_t code = randomToneCode(random);
            image.set(a + tone, static_cast<std::uint8_t>(code));
            image.set(a + tone + 1, static_cast<std::uint8_t>(code >> 8));
        }
        if (random() % 5 == 0) {
            clearTransmit(image, n);
        } else {
            writeFrequency(image, n, Side::Tx,
                           random() % 3 ? readFrequency(image, n, Side::Rx)
                                        : randomSteppedFrequency(random));
        }
        image.set(a + 15, static_cast<std::uint8_t>(image.at(a + 15) & 0xF0));
        // Names of every shape: typed ones padded with 0xFF, and bytes of any kind.
        if (random() % 2) {
            std::string name(random() % 7, ' ');
            for (char& c : name) {
                c = static_cast<char>(32 + random() % 91);
            }
            writeChName(image, n, name);
        }
    }
    return image;
}

} // namespace radio::test
