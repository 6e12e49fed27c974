// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtlink/clone_link.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>

namespace radio {

std::vector<PortEntry> availablePorts() {
    std::vector<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef _WIN32
        const QString name = info.portName();
#else
        const QString name = info.systemLocation();
#endif
        std::string usbId;
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            char id[16];
            std::snprintf(id, sizeof id, "%04x:%04x", info.vendorIdentifier(),
                          info.productIdentifier());
            usbId = id;
        }
        ports.push_back({name.toStdString(), info.description().toStdString(),
                         info.manufacturer().toStdString(), usbId});
    }
    return ports;
}

std::string portDetails(const PortEntry& port) {
    std::string out = port.description;
    const auto add = [&out](const std::string& part, const char* open, const char* close) {
        if (!part.empty()) {
            out += (out.empty() ? "" : " ") + (open + part) + close;
        }
    };
    add(port.manufacturer, "(", ")");
    add(port.usbId, "[", "]");
    return out;
}

std::vector<ProbedPort> probePorts(std::vector<PortEntry> ports,
                                   const std::vector<std::string>& extra, int lang) {
    for (const std::string& name : extra) {
        const bool listed = std::any_of(ports.begin(), ports.end(), [&](const PortEntry& p) {
            return p.name == name || resolvePortName(p.name) == resolvePortName(name);
        });
        if (!name.empty() && !listed) {
            ports.push_back({name, {}, {}, {}});
        }
    }
    std::vector<ProbedPort> probed;
    for (PortEntry& port : ports) {
        QtSerialPort probe;
        probe.lang = lang;
        const Status opened = probe.open(port.name);
        probe.close();
        probed.push_back(
            {std::move(port), opened.ok(), opened.ok() ? std::string{} : opened.error()});
    }
    return probed;
}

std::optional<std::string> appearedPort(const std::vector<PortEntry>& before,
                                        const std::vector<PortEntry>& now) {
    for (const PortEntry& port : now) {
        const bool known = std::any_of(before.begin(), before.end(),
                                       [&](const PortEntry& p) { return p.name == port.name; });
        if (!known) {
            return port.name;
        }
    }
    return std::nullopt;
}

} // namespace radio
