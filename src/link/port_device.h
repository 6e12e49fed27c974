// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <string>

namespace radio {

// The path a port name opens, worked out once so that the lock, the checks and the open all
// see the same device. An absolute path, or one that starts with "./" or "../", is used as
// given. Any other name is looked for in the current folder first (a link made there, kept as
// "./name" so the serial library does not look under /dev) and otherwise under /dev/, as the
// serial library does: "ttyUSB0", "pts/3" and "serial/by-id/usb-..." are devices there. On
// Windows names (COM3) are passed on unchanged.
std::string resolvePortName(const std::string& name);

// A port name typed into a window, as the settings keep it: resolved as above, and a name
// found in the current folder made absolute, since the settings outlive that folder.
std::string portNameToKeep(const std::string& typed);

// Holds a port's device for this program while the port is open. The lock belongs to the
// device itself (its device number), so a second program is refused whatever name, link or
// device node it opens the device by, and even when it runs as root, whom the terminal's own
// exclusive mode does not stop. Released when the program ends, however it ends.
class DeviceLock {
public:
    DeviceLock() = default;
    ~DeviceLock() { release(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock of the character device at path (a name resolvePortName gave; on Windows
    // the port's name, COM3, whatever its case); anything
    // else (no such path, not a device) needs no lock and succeeds, leaving the open itself to
    // say what is wrong. A device held by another program fails with the usual "in use" text,
    // naming portName in lang; the terminal the program itself runs in (/dev/tty, the
    // console) is refused too.
    Status acquire(const std::string& path, const std::string& portName, int lang = 0);
    void release();

private:
#ifdef _WIN32
    void* handle_ = nullptr; // the port's mutex
#else
    int fd_ = -1;
#endif
};

// The text for a port another program holds, in English or Chinese.
std::string portInUseText(const std::string& portName, int lang = 0);

} // namespace radio
