// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace radio::sim {

// A failure the virtual radio rehearses. Block faults name the block (address / 16) whose
// request triggers them; the model check is a read of block 248.
struct Fault {
    enum class Kind {
        None,
        Silent,  // never answers
        Nak,     // answers the handshake with 0x15
        Stall,   // sends half of the reply to block K, then nothing until the next handshake
        Garble,  // a wrong first byte in the reply to block K, once
        Drop,    // no reply to block K, once
        Hangup,  // closes the terminal at block K
        Corrupt, // acknowledges every write of block K but stores other bytes
    };
    Kind kind = Kind::None;
    int block = -1;
};
// "silent", "nak", "stall@K", "garble@K", "drop@K", "hangup@K", "corrupt@K".
Status parseFault(const std::string& text, Fault& fault);

// A version "X.Y.Z" as the identify reply carries it: X in two BCD digits (0-99), Y and Z in
// one nibble each (0-15).
Status parseVersion(const std::string& text, std::uint8_t& major, std::uint8_t& minorRevision);

struct RadioConfig {
    int band = 0; // identify band byte 1 VHF, 2 UHF, 3 both; 0: as the band limits say
    std::string firmware = "2.1.3";
    std::string hardware = "1.0.2";
    Fault fault;
};

// The radio's side of the clone protocol, byte by byte: it answers the handshake, block
// reads from its 8192-byte memory, block writes (stored), the identify request, and ends
// its session at the end frame. Outside a session (before a handshake) it ignores frames.
class VirtualRadio {
public:
    VirtualRadio(const RadioImage& memory, RadioConfig config);

    struct Output {
        std::vector<std::uint8_t> reply;
        bool hangup = false;       // the terminal is to be closed now
        bool sessionEnded = false; // the end frame closed a session
    };
    // One received byte; what the radio does once it completes a frame.
    Output receive(std::uint8_t byte);

    const RadioImage& memory() const { return memory_; }
    int sessionsEnded() const { return sessionsEnded_; }
    // Band byte of the identify reply.
    std::uint8_t bandByte() const;

private:
    std::size_t expectedLength() const;
    Output complete();
    void applyFault(int block, Output& out);

    RadioImage memory_;
    RadioConfig config_;
    std::uint8_t firmware_[2] = {0x02, 0x13};
    std::uint8_t hardware_[2] = {0x01, 0x02};
    std::vector<std::uint8_t> frame_;
    bool inSession_ = false;
    bool muted_ = false;      // after a stall, until the next handshake
    bool faultSpent_ = false; // a once-only fault happened
    int sessionsEnded_ = 0;
};

} // namespace radio::sim
