// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes a program sends the virtual radio, under every fault it rehearses: frames of
// every kind and length, writes beyond the memory, sessions broken off and begun again.
#include "channels/default_image.h"
#include "sim/virtual_radio.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    if (size < 2) {
        return 0;
    }
    sim::RadioConfig config;
    config.band = data[0] % 4;
    config.fault.kind = static_cast<sim::Fault::Kind>(data[1] % 7);
    config.fault.block = data[1] >> 3;
    sim::VirtualRadio radio(defaultImage(), config);
    for (std::size_t i = 2; i < size; ++i) {
        const sim::VirtualRadio::Output out = radio.receive(data[i]);
        // No reply is longer than a block read's: 4 header bytes and up to 255 data bytes.
        if (out.reply.size() > 4 + 255) {
            std::abort();
        }
    }
    return 0;
}
