// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/virtual_radio.h"

#include "core/frequency.h"
#include "link/clone_frames.h"

#include <charconv>

namespace radio::sim {
namespace {

// The whole text must parse. Negative numbers such as "-3" pass, so every caller checks its own
// range.
bool parseInt(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

// On failure, fault is left unchanged. silent and nak take no block and get -1, which never equals
// a real block, so applyFault never fires for them. Every other kind needs "@K" with K inside the
// image's record count: "drop@248" gives {Drop, 248}, while "drop" or "drop@x" falls through to
// the failure.
Status parseFault(const std::string& text, Fault& fault) {
    using K = Fault::Kind;
    if (text == "silent" || text == "nak") {
        fault = {text == "silent" ? K::Silent : K::Nak, -1};
        return Status::success();
    }
    const auto at = text.find('@');
    // With no '@', at is npos and kind is the whole text, which the loop then rejects because at
    // is npos.
    const std::string kind = text.substr(0, at);
    const struct {
        const char* name;
        K kind;
    } kinds[] = {
        {"stall", K::Stall},   {"garble", K::Garble},   {"drop", K::Drop},
        {"hangup", K::Hangup}, {"corrupt", K::Corrupt},
    };
    // Names must match exactly and are case-sensitive, so "Stall@3" is refused.
    for (const auto& k : kinds) {
        int block = -1;
        if (kind == k.name && at != std::string::npos &&
            parseInt(std::string_view(text).substr(at + 1), block) && block >= 0 &&
            block < RadioImage::RecordCount) {
            fault = {k.kind, block};
            return Status::success();
        }
    }
    return Status::failure("Unknown fault \"" + text +
                           "\": use silent, nak, stall@K, garble@K, drop@K, hangup@K or corrupt@K "
                           "with a block number K of 0-511.");
}

Status parseVersion(const std::string& text, std::uint8_t& major, std::uint8_t& minorRevision) {
    const auto first = text.find('.');
    const auto second = first == std::string::npos ? first : text.find('.', first + 1);
    int x = 0, y = 0, z = 0;
    if (second == std::string::npos || !parseInt(std::string_view(text).substr(0, first), x) ||
        !parseInt(std::string_view(text).substr(first + 1, second - first - 1), y) ||
        !parseInt(std::string_view(text).substr(second + 1), z) || x < 0 || x > 99 || y < 0 ||
        y > 15 || z < 0 || z > 15) {
        return Status::failure("Version \"" + text +
                               "\" is not X.Y.Z with X of 0-99 and Y, Z of 0-15.");
    }
    // X is packed as two BCD digits, not in binary: 12 gives (1 << 4) | 2 = 0x12, while 99 gives
    // 0x99.
    major = static_cast<std::uint8_t>((x / 10) << 4 | (x % 10));
    minorRevision = static_cast<std::uint8_t>(y << 4 | z);
    return Status::success();
}

// The body reads config_, not config, because config has already been moved into the member.
VirtualRadio::VirtualRadio(const RadioImage& memory, RadioConfig config)
    : memory_(memory), config_(std::move(config)) {
    // Options are checked by whoever builds the config; a bad version keeps the default.
    (void)parseVersion(config_.firmware, firmware_[0], firmware_[1]);
    (void)parseVersion(config_.hardware, hardware_[0], hardware_[1]);
}

// An explicit band of 1 to 3 wins. Otherwise the band limits' code is shifted by one, so a code of
// 0 gives the byte 1.
std::uint8_t VirtualRadio::bandByte() const {
    if (config_.band >= 1 && config_.band <= 3) {
        return static_cast<std::uint8_t>(config_.band);
    }
    return static_cast<std::uint8_t>(readBandLimits(memory_).code + 1);
}

// Gives the frame length from its first byte. A write is counted as 4 bytes until its length byte
// (byte 3) arrives, and then as 4 plus that length, so a 16-byte write completes at 20 bytes. The
// end frame and any other first byte fall to the default and complete after 1 byte.
std::size_t VirtualRadio::expectedLength() const {
    switch (frame_[0]) {
    case 0x02:
        return std::size(HandshakeFrame);
    case FrameRead:
        return 4;
    case FrameWrite:
        return frame_.size() < 4 ? 4 : 4 + frame_[3];
    case FrameIdentify:
        return std::size(IdentifyFrame);
    default:
        return 1;
    }
}

// Outside a session only 0x02 can start a frame, and every other byte is dropped with no reply.
// While a handshake is being collected, each byte must equal HandshakeFrame at its position.
VirtualRadio::Output VirtualRadio::receive(std::uint8_t byte) {
    if (frame_.empty()) {
        const bool known =
            byte == 0x02 || (inSession_ && (byte == FrameRead || byte == FrameWrite ||
                                            byte == FrameIdentify || byte == FrameEnd));
        if (!known) {
            return {};
        }
    } else if (frame_[0] == 0x02 && byte != HandshakeFrame[frame_.size()]) {
        // Not the handshake after all: start over, this byte may begin one.
        frame_.clear();
        // Only a mismatching 0x02 starts a new frame. Any other byte is dropped.
        return byte == 0x02 ? receive(byte) : Output{};
    }
    frame_.push_back(byte);
    if (frame_.size() < expectedLength()) {
        return {};
    }
    // frame_ is cleared after complete() because complete() reads the finished frame.
    Output out = complete();
    frame_.clear();
    return out;
}

VirtualRadio::Output VirtualRadio::complete() {
    Output out;
    using K = Fault::Kind;
    // After a stall, only a handshake gets through, and it unmutes the radio.
    if (muted_ && frame_[0] != 0x02) {
        return out;
    }
    switch (frame_[0]) {
    case 0x02:
        muted_ = false;
        // With the Nak fault the session never opens, so receive() drops every later frame except
        // another handshake.
        inSession_ = config_.fault.kind != K::Nak;
        out.reply = {config_.fault.kind == K::Nak ? Nak : Ack};
        break;
    case FrameRead:
    case FrameWrite: {
        // The address is big-endian: bytes 0x0F and 0x80 give 0x0F80 = 3968, which is block 248 at
        // 16 bytes a block.
        const std::size_t address = static_cast<std::size_t>(frame_[1]) << 8 | frame_[2];
        const std::size_t length = frame_[3];
        if (frame_[0] == FrameRead) {
            // The read reply repeats the request's address and length under the write type.
            // Addresses past the memory's end read as 0xFF.
            out.reply = {FrameWrite, frame_[1], frame_[2], frame_[3]};
            for (std::size_t i = 0; i < length; ++i) {
                const std::size_t a = address + i;
                out.reply.push_back(a < RadioImage::Size ? memory_.at(a) : 0xFF);
            }
        } else {
            // A worn memory cell: the block takes other bytes than those sent, every time.
            const bool corrupt =
                config_.fault.kind == K::Corrupt &&
                static_cast<int>(address / RadioImage::RecordSize) == config_.fault.block;
            // Bytes past the memory's end are dropped, yet the write is still acknowledged.
            for (std::size_t i = 0; i < length && address + i < RadioImage::Size; ++i) {
                memory_.set(address + i,
                            static_cast<std::uint8_t>(frame_[4 + i] ^ (corrupt ? 0x5A : 0)));
            }
            out.reply = {Ack};
        }
        // Faults are tied to the block of the start address and fire on reads and writes alike.
        applyFault(static_cast<int>(address / RadioImage::RecordSize), out);
        break;
    }
    case FrameIdentify:
        // The identify reply has seven bytes: type, band, two firmware bytes, a zero byte, and two
        // hardware bytes.
        out.reply = {ReplyIdentify, bandByte(),   firmware_[0], firmware_[1],
                     0x00,          hardware_[0], hardware_[1]};
        break;
    case FrameEnd:
        // The end frame gets no reply. It only closes the session and counts it.
        inSession_ = false;
        ++sessionsEnded_;
        out.sessionEnded = true;
        break;
    default:
        break;
    }
    // Silent empties every reply, the handshake's too, but the state changes above still happen,
    // so the session opens and writes are still stored.
    if (config_.fault.kind == K::Silent) {
        out.reply.clear();
    }
    return out;
}

// Runs only for the fault's own block, so it never fires for silent or nak, whose block is -1.
void VirtualRadio::applyFault(int block, Output& out) {
    using K = Fault::Kind;
    if (block != config_.fault.block) {
        return;
    }
    switch (config_.fault.kind) {
    case K::Stall:
        // Halving truncates: a 20-byte read reply keeps 10 bytes, and a 1-byte Ack keeps none.
        out.reply.resize(out.reply.size() / 2);
        muted_ = true;
        return;
    case K::Garble:
        // faultSpent_ is never reset, so garble and drop strike only the first request for the
        // block in the radio's lifetime, across later handshakes too.
        if (!faultSpent_) {
            out.reply[0] = static_cast<std::uint8_t>(~out.reply[0]);
            faultSpent_ = true;
        }
        return;
    case K::Drop:
        if (!faultSpent_) {
            out.reply.clear();
            faultSpent_ = true;
        }
        return;
    // Unlike drop, hangup fires on every request for the block.
    case K::Hangup:
        out.reply.clear();
        out.hangup = true;
        return;
    default:
        return;
    }
}

} // namespace radio::sim
