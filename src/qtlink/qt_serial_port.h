// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/port_device.h"
#include "link/serial_port.h"

#include <QSerialPort>

#include <optional>
#include <string>

#ifndef _WIN32
#include <termios.h>
#endif

namespace radio {

// The clone engine's serial port: over QSerialPort on Linux; on Windows over the system's
// own calls, polled (a read takes what has arrived and returns at once), since a port that
// reports arrivals through QSerialPort does not under every Windows (Wine's never does).
class QtSerialPort : public SerialPort {
public:
    QtSerialPort();
    ~QtSerialPort() override;
    Status open(const std::string& name) override;
    void close() override;
    bool isOpen() const override;
    Status write(std::span<const std::uint8_t> bytes) override;
    void discardInput() override;
    Status readAll(std::vector<std::uint8_t>& out) override;
    void awaitBytes(std::size_t count) override;

    // Keeps the port and its lock from one session to the next while on: a session's close
    // leaves both (no other program gets onto the radio between the stages of one job), and
    // the next open of the same name only discards what the line holds. Off closes the port
    // unless a session has it open.
    void hold(bool on);

private:
    void release();
    std::string noPortText() const;
#ifdef _WIN32
    void* handle_ = nullptr; // the open port (a HANDLE), or null
#else
    QSerialPort port_;
#endif
    std::string faultText(const std::string& reason) const;
    std::string notOpenText() const;

    std::string fault_;      // set when the open port fails (the device went away)
    std::string name_;       // as the user gave it
    std::string device_;     // what was opened
    int openLang_ = 0;       // the language at open(): its faults are said in it
    int wakeAfter_ = 0;      // the characters the line now waits for before it wakes us (VMIN)
    bool inNotice_ = false;  // within the port's arrival notice: it has just read the line dry
    bool held_ = false;      // see hold()
    bool inSession_ = false; // opened and not closed since
#ifndef _WIN32
    std::optional<termios> line_; // the line's settings since open()
#endif
    DeviceLock lock_;
};

// What the user reads, in lang, when the port named name (device: the path it opens) cannot
// be opened: no such port, port busy, or no permission (on Linux with the group that grants
// it), from the port's error and the device's own state.
// What kind of failure that is: no such port, no permission, or in use.
SerialPort::OpenFailure openFailureKind(const std::string& device,
                                       QSerialPort::SerialPortError error);
// What the user reads, in lang, when the open port named name fails: gone (the device went
// away) or failed, with the system's reason.
std::string portFaultText(int lang, const std::string& name, bool gone, const std::string& reason);
std::string openFailureText(const std::string& name, const std::string& device,
                            QSerialPort::SerialPortError error, const std::string& detail,
                            int lang = 0);

} // namespace radio
