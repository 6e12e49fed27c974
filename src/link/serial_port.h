// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace radio {

// The serial port as the clone engine uses it. Reception is polled; a port that can tell
// when bytes arrive calls bytesArrived as well, so a reply is looked at without waiting for
// the next poll.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the named port (a device path such as /dev/ttyUSB0, or COM3 on Windows) at
    // 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, raw bytes, with both
    // buffers discarded and DTR raised where the line has one. A failure says why in words
    // the user can act on.
    virtual Status open(const std::string& name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual Status write(std::span<const std::uint8_t> bytes) = 0;
    virtual void discardInput() = 0;
    // Appends every waiting byte to out. A port that has failed (the device went away)
    // reports it here.
    virtual Status readAll(std::vector<std::uint8_t>& out) = 0;
    // The reply being awaited can be whole once count more bytes have come (it may take
    // more); 0 when no reply is awaited. A port that can, calls bytesArrived only once that
    // many are waiting instead of for every character; readAll still takes fewer.
    virtual void awaitBytes(std::size_t /*count*/) {}

    std::function<void()> bytesArrived;
    // The language of the failure texts (0 English, 1 Chinese), set before open().
    int lang = 0;

    // Why the last open() failed (None after one that succeeded).
    enum class OpenFailure { None, NotFound, NoPermission, InUse, Other };
    OpenFailure openFailure = OpenFailure::None;
};

// A timer that fires once per arm(); arming an armed timer restarts it.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void arm(int milliseconds) = 0;
    virtual void disarm() = 0;

    std::function<void()> timeout;
};

} // namespace radio
