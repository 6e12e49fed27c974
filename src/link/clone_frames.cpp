// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_frames.h"

#include "core/frequency.h"

#include <cstdio>

namespace radio {

// Each block request is four bytes: kind, address high byte, address low byte, record size. For
// example, block 248 × 16 = 3968 = 0x0F80 gives kind, 0x0F, 0x80, 0x10, which is ModelAddress.
// Block 511 gives 0x1FF0, so the high byte never overflows.
Frame frameFor(int step, int mode, const RadioImage& image) {
    const auto blockRequest = [](std::uint8_t kind, int block) {
        const int address = block * static_cast<int>(RadioImage::RecordSize);
        return std::vector<std::uint8_t>{kind, static_cast<std::uint8_t>(address >> 8),
                                         static_cast<std::uint8_t>(address & 0xFF),
                                         static_cast<std::uint8_t>(RadioImage::RecordSize)};
    };
    switch (step) {
    case StepHandshake:
        return {{std::begin(HandshakeFrame), std::end(HandshakeFrame)}, 1};
    case StepModelCheck:
        return {blockRequest(FrameRead, ModelBlock), DataReplyLength};
    case StepIdentify:
        return {{std::begin(IdentifyFrame), std::end(IdentifyFrame)}, IdentifyReplyLength};
    case StepEnd:
        return {{FrameEnd}, 0};
    default:
        break;
    }
    // Any step not named above is a block number. A read waits for a four-byte header plus one
    // record.
    if (mode == CloneRead) {
        return {blockRequest(FrameRead, step), DataReplyLength};
    }
    // A write frame is the four-byte request followed by the block's record from image, and it
    // waits for a single reply byte.
    Frame frame{blockRequest(FrameWrite, step), 1};
    const auto data = image.record(step);
    frame.bytes.insert(frame.bytes.end(), data.begin(), data.end());
    return frame;
}

// Checks the last block before the jumps, so a transfer ending at 236 or 333 stops there.
// Otherwise a write goes from 236 to 249, skipping 237-248, and from 333 to 336. A read goes from
// 236 to 237 and from 333 to 335, skipping only 334.
int nextBlock(int k, int lastBlock, int mode) {
    if (k == lastBlock) {
        return StepEnd;
    }
    if (k == 236) {
        return mode == CloneWrite ? 249 : 237;
    }
    if (k == 333) {
        return mode == CloneWrite ? 336 : 335;
    }
    return k + 1;
}

bool reachesBlock(int firstBlock, int lastBlock, int mode) {
    if (firstBlock < 0 || lastBlock < firstBlock || lastBlock >= BlockCount) {
        return false;
    }
    // Follows the same order a transfer takes. For example, a write from 230 to 240 jumps from 236
    // to 249 and runs past 511, so 240 is never reached and the result is false.
    for (int k = firstBlock; k < BlockCount; k = nextBlock(k, lastBlock, mode)) {
        if (k == lastBlock) {
            return true;
        }
    }
    return false;
}

// The bytes come from a fresh image through writeBandLimits, so they follow the image's own layout
// at 0x0F80.
std::array<std::uint8_t, ModelByteCount> modelBytesOfBand(int bandCode) {
    RadioImage image;
    writeBandLimits(image, bandLimitsOfCode(bandCode));
    std::array<std::uint8_t, ModelByteCount> bytes{};
    for (std::size_t i = 0; i < ModelByteCount; ++i) {
        bytes[i] = image.at(ModelAddress + i);
    }
    return bytes;
}

int bandCodeOfByte(std::uint8_t band) {
    return band >= 1 && band <= 3 ? band - 1 : 0;
}

// The to_string calls drop leading zeros: 0x07 0x05 gives "7.0.5".
std::string versionText(std::uint8_t major, std::uint8_t minorRevision) {
    return std::to_string((major >> 4) * 10 + (major & 0x0F)) + "." +
           std::to_string(minorRevision >> 4) + "." + std::to_string(minorRevision & 0x0F);
}

std::string traceBytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Each byte takes five characters: "&H", two hex digits and a blank. The buffer of eight
    // leaves room for the terminator.
    out.reserve(bytes.size() * 5);
    char item[8];
    for (const std::uint8_t b : bytes) {
        std::snprintf(item, sizeof item, "&H%02X ", b);
        out += item;
    }
    return out;
}

} // namespace radio
