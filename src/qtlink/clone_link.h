#pragma once

#include "link/clone_engine.h"
#include "qtlink/qt_serial_port.h"
#include "qtlink/qt_timer.h"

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

private:
    QtSerialPort port_;
    QtOneShotTimer sendTimer_;
    QtOneShotTimer recvTimer_;
    CloneEngine engine_;
};

// A serial port the system offers: the name to open (a device path, or COMn on Windows) and
// what the system says of it.
struct PortEntry {
    std::string name;
    std::string description;
    std::string manufacturer;
};
std::vector<PortEntry> availablePorts();

} // namespace radio
