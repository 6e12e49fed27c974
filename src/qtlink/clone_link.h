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
// what the system says of it (a USB adapter's vendor:product id as "0403:6001"); or a virtual
// radio running on a pseudo-terminal.
struct PortEntry {
    std::string name;
    std::string description;
    std::string manufacturer;
    std::string usbId;
    std::string virtualTerminal{}; // the terminal of a virtual radio (empty: a system port)
};
// The system's serial ports, then the virtual radios running now that the system does not
// list (see link/virtual_radios.h).
std::vector<PortEntry> availablePorts();

// What a port list shows of a port after its name: "description (manufacturer) [usbId]",
// each part only where known; "Virtual radio" in lang for a virtual radio, with its terminal
// when it is opened by a link.
std::string portDetails(const PortEntry& port, int lang = 0);
// A port as the windows list it: its name and details ("/dev/ttyUSB0   FT232R USB UART (FTDI)
// [0403:6001]"); a virtual radio by what it is ("Virtual radio (/dev/pts/3)", "Virtual radio
// (/tmp/radio -> /dev/pts/3)").
std::string portLabel(const PortEntry& port, int lang);
// Whether name opens the port: its own name or one that resolves alike, or the terminal of a
// virtual radio listed by its link.
bool namesPort(const PortEntry& port, const std::string& name);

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
