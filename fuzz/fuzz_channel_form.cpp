// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as copied channels from the clipboard: refused, or pasted and copied back to the
// very same bytes.
#include "channels/channel_block.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    const DecodedChannels decoded = decodeChannels(std::span(data, size), 1);
    if (!decoded.ok()) {
        if (!decoded.channels.empty() || decoded.error.empty()) {
            std::abort();
        }
        return 0;
    }
    RadioImage image;
    const int count = static_cast<int>(decoded.channels.size());
    if (pasteChannels(image, 0, decoded.channels) != count) {
        std::abort();
    }
    std::vector<int> channels(static_cast<std::size_t>(count));
    std::iota(channels.begin(), channels.end(), 0);
    const std::vector<std::uint8_t> again = encodeChannels(image, channels);
    if (again != std::vector<std::uint8_t>(data, data + size)) {
        std::abort();
    }
    return 0;
}
