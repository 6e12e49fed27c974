#pragma once

#include "core/status.h"

#include <string>

namespace radio {

// The device a port name opens. A name with a "/" or one that exists as given (a link in the
// current folder) is used as given, relative names made explicit ("./name"), so the serial
// library does not look for it under /dev; only a bare name that does not exist is a device
// name under /dev/ (ttyUSB0). On Windows names (COM3) are passed on unchanged.
std::string resolvePortName(const std::string& name);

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

    // Takes the lock of the character device at path; anything else (no such path, not a
    // device) needs no lock and succeeds, leaving the open itself to say what is wrong. A
    // device held by another program fails with the usual "in use" text, naming portName; the
    // terminal the program itself runs in (/dev/tty, the console) is refused too.
    Status acquire(const std::string& path, const std::string& portName);
    void release();

private:
    int fd_ = -1;
};

// The text for a port another program holds.
std::string portInUseText(const std::string& portName);

} // namespace radio
