// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/serial_port.h"
#include "sim/virtual_radio.h"

#include <deque>
#include <optional>
#include <vector>

namespace radio::test {

// A serial port whose incoming bytes a test puts in by hand; it keeps every frame written.
class ScriptedPort : public SerialPort {
public:
    Status open(const std::string& name) override {
        openedName = name;
        if (!openFailure.empty()) {
            return Status::failure(openFailure);
        }
        open_ = true;
        incoming.clear();
        return Status::success();
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    Status write(std::span<const std::uint8_t> bytes) override {
        written.emplace_back(bytes.begin(), bytes.end());
        return Status::success();
    }
    void discardInput() override { incoming.clear(); }
    Status readAll(std::vector<std::uint8_t>& out) override {
        out.insert(out.end(), incoming.begin(), incoming.end());
        incoming.clear();
        return fault.empty() ? Status::success() : Status::failure(fault);
    }
    void awaitBytes(std::size_t count) override { awaiting = count; }
    // Bytes from the radio; with notify the port tells the engine at once, as a real one does.
    void receive(const std::vector<std::uint8_t>& bytes, bool notify = false) {
        incoming.insert(incoming.end(), bytes.begin(), bytes.end());
        if (notify && bytesArrived) {
            bytesArrived();
        }
    }
    const std::vector<std::uint8_t>& lastFrame() const { return written.back(); }

    std::string openFailure;
    std::string openedName;
    std::string fault;
    std::vector<std::uint8_t> incoming;
    std::vector<std::vector<std::uint8_t>> written;
    std::size_t awaiting = 0; // the engine's last awaitBytes()

private:
    bool open_ = false;
};

// A timer turned by hand: fire() runs its tick if it is armed.
class ManualTimer : public OneShotTimer {
public:
    void arm(int milliseconds) override {
        armed = true;
        interval = milliseconds;
    }
    void disarm() override { armed = false; }
    bool fire() {
        if (!armed) {
            return false;
        }
        armed = false;
        timeout();
        return true;
    }
    bool armed = false;
    int interval = -1;
};

} // namespace radio::test
