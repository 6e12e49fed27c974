// Any 8192 bytes a data file or a radio can hold, through every reading of the image.
#include "channels/channel_edit.h"
#include "channels/channel_rows.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    RadioImage::Bytes bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    RadioImage image;
    image.assign(bytes);
    const BandState band = readBandLimits(image);
    const ToneTable tones(size % 2);
    ChannelRows rows = refreshChannelRows(image, band, tones, static_cast<int>(size % 3));
    for (int n = 0; n < ChannelCount; ++n) {
        // Whatever the grid shows can be typed back in.
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "fuzz", 0};
        ChannelEditContext context{image, band, tones, messenger};
        const std::string rx = rows.channels[n][ColumnRx];
        commitTextEdit(context, rows.channels[n], n + FirstChannelRow, ColumnRx, "", rx);
    }
    for (std::size_t a = 0x0C80; a < 0x0D20; a += 4) {
        (void)readSlotFrequency(image, a);
    }
    return 0;
}
