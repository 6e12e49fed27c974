// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtlink/clone_link.h"

#include "core/texts.h"
#include "link/virtual_radios.h"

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
    // The system does not list pseudo-terminals: the virtual radios say where they run.
    for (const RunningVirtualRadio& radio : runningVirtualRadios(virtualRadioFolder())) {
        const bool listed = std::any_of(ports.begin(), ports.end(), [&](const PortEntry& p) {
            return namesPort(p, radio.port);
        });
        if (!listed) {
            ports.push_back({radio.port, {}, {}, {}, radio.terminal});
        }
    }
    return ports;
}

namespace {

std::string_view virtualRadioText(int lang) {
    return pick(lang, "Virtual radio", "虚拟对讲机");
}

bool linked(const PortEntry& port) {
    return !port.virtualTerminal.empty() && port.virtualTerminal != port.name;
}

// "Virtual radio (what)", with the brackets of the language.
std::string virtualRadioText(int lang, const std::string& what) {
    return std::string(virtualRadioText(lang)) + std::string(pick(lang, " (", "（")) + what +
           std::string(pick(lang, ")", "）"));
}

} // namespace

std::string portLabel(const PortEntry& port, int lang) {
    if (port.virtualTerminal.empty()) {
        const std::string details = portDetails(port, lang);
        return port.name + (details.empty() ? "" : "   " + details);
    }
    return virtualRadioText(lang,
                            linked(port) ? port.name + " → " + port.virtualTerminal : port.name);
}

bool namesPort(const PortEntry& port, const std::string& name) {
    const std::string resolved = resolvePortName(name);
    return port.name == name || resolvePortName(port.name) == resolved ||
           (!port.virtualTerminal.empty() && port.virtualTerminal == resolved);
}

std::string portDetails(const PortEntry& port, int lang) {
    if (!port.virtualTerminal.empty()) {
        return linked(port) ? virtualRadioText(lang, port.virtualTerminal)
                            : std::string(virtualRadioText(lang));
    }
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
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&](const PortEntry& p) { return namesPort(p, name); });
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
