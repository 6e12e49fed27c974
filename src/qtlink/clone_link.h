// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/clone_engine.h"
#include "qtlink/qt_serial_port.h"
#include "qtlink/qt_timer.h"

#include <optional>
#include <string>
#include <vector>

namespace radio {

// The clone engine with its Qt serial port and timers: what a window or a command holds.
// Needs a running Qt event loop.
class QtCloneLink {
public:
    QtCloneLink(AppState& state, Prompter& prompter)
        : engine_(state, port_, sendTimer_, recvTimer_, prompter) {}
    CloneEngine& engine() { return engine_; }
    QtSerialPort& port() { return port_; }

private:
    QtSerialPort port_;
    QtOneShotTimer sendTimer_;
    QtOneShotTimer recvTimer_;
    CloneEngine engine_;
};

// A serial port the system offers: the name to open (a device path, or COMn on Windows) and
// what the system says of it (a USB adapter's vendor:product id as "0403:6001").
struct PortEntry {
    std::string name;
    std::string description;
    std::string manufacturer;
    std::string usbId;
};
std::vector<PortEntry> availablePorts();

// What a port list shows of a port after its name: "description (manufacturer) [usbId]",
// each part only where known.
std::string portDetails(const PortEntry& port);

// A port of the port choice and whether it could be opened just now; when not, why not (in
// use, no permission and the group to join, missing).
struct ProbedPort {
    PortEntry port;
    bool usable = false;
    std::string reason;
};

// Opens and closes each port once, with the locks and reasons (in lang) of the clone engine's
// own port. The names in extra (a virtual radio's pseudo-terminal named in the settings) are
// added to the list where the system does not list them itself.
std::vector<ProbedPort> probePorts(std::vector<PortEntry> ports,
                                   const std::vector<std::string>& extra, int lang = 0);

// The first port of now that is not in before: the cable just plugged in.
std::optional<std::string> appearedPort(const std::vector<PortEntry>& before,
                                        const std::vector<PortEntry>& now);

} // namespace radio
