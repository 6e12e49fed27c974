// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtlink/clone_link.h"

#include "core/texts.h"
#include "link/virtual_radios.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include "core/win32.h"

#include <windows.h>
#endif

namespace radio {

// Ports Qt lists come first in its order. On Windows, COM names found only in the system's device
// list follow. Last come running virtual radios not already present under any name.
std::vector<PortEntry> availablePorts() {
    std::vector<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef _WIN32
        // Windows ports are opened by bare name such as COM3, other systems by device path.
        const QString name = info.portName();
#else
        const QString name = info.systemLocation();
#endif
        std::string usbId;
        // Lowercase four-digit hex vendor:product, e.g. 0x12AB and 0x34 give "12ab:0034"; the id
        // stays empty when either is unknown.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            char id[16];
            std::snprintf(id, sizeof id, "%04x:%04x", info.vendorIdentifier(),
                          info.productIdentifier());
            usbId = id;
        }
        ports.push_back({name.toStdString(), info.description().toStdString(),
                         info.manufacturer().toStdString(), usbId});
    }
#ifdef _WIN32
    // Ports the device manager does not describe (a port of a driver without that part, Wine's
    // ports) are still in the system's list of device names.
    std::vector<wchar_t> names(65536);
    // With a null name the call fills the buffer with every device name, each NUL-terminated, the
    // list ending in an empty one. A return of 0 skips the loop entirely.
    const DWORD length = ::QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
    std::vector<std::string> others;
    for (const wchar_t* name = names.data(); length > 0 && *name; name += wcslen(name) + 1) {
        const std::string text = win32::narrow(name);
        // Keeps only COM followed by one or more digits and nothing else, and only names Qt did
        // not already list.
        if (text.size() > 3 && text.starts_with("COM") &&
            std::all_of(text.begin() + 3, text.end(),
                        [](char c) { return c >= '0' && c <= '9'; }) &&
            std::none_of(ports.begin(), ports.end(),
                         [&](const PortEntry& p) { return p.name == text; })) {
            others.push_back(text);
        }
    }
    // COM2 before COM10.
    std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) {
        // Shorter names first, then text order, so the numbers sort by value.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (std::string& name : others) {
        ports.push_back({std::move(name), {}, {}, {}});
    }
#endif
    // The system does not list pseudo-terminals: the virtual radios say where they run.
    for (const RunningVirtualRadio& radio : runningVirtualRadios(virtualRadioFolder())) {
        // namesPort also matches resolved names and terminals, so a radio already listed under its
        // link or device is not added twice.
        const bool listed = std::any_of(ports.begin(), ports.end(), [&](const PortEntry& p) {
            return namesPort(p, radio.port);
        });
        if (!listed) {
            // The fifth member, the terminal, is what marks the entry as a virtual radio
            // elsewhere.
            ports.push_back({radio.port, {}, {}, {}, radio.terminal});
        }
    }
    return ports;
}

namespace {

std::string_view virtualRadioText(int lang) {
    return pick(lang, "Virtual radio", "虚拟对讲机");
}

// A virtual radio is linked when its port name differs from its terminal, that is, when it is
// named by its link.
bool linked(const PortEntry& port) {
    return !port.virtualTerminal.empty() && port.virtualTerminal != port.name;
}

// "Virtual radio (what)", with the brackets of the language.
std::string virtualRadioText(int lang, const std::string& what) {
    return std::string(virtualRadioText(lang)) + std::string(pick(lang, " (", "（")) + what +
           std::string(pick(lang, ")", "）"));
}

} // namespace

// A real port shows its name, then its details after three spaces when there are any. A virtual
// one shows its name, and with a link the terminal it leads to, inside the virtual-radio wording.
std::string portLabel(const PortEntry& port, int lang) {
    if (port.virtualTerminal.empty()) {
        const std::string details = portDetails(port, lang);
        return port.name + (details.empty() ? "" : "   " + details);
    }
    return virtualRadioText(lang,
                            linked(port) ? port.name + " → " + port.virtualTerminal : port.name);
}

// Matches the name exactly, or after both names are passed through resolvePortName, or when the
// resolved name equals the entry's virtual terminal.
bool namesPort(const PortEntry& port, const std::string& name) {
    const std::string resolved = resolvePortName(name);
    return port.name == name || resolvePortName(port.name) == resolved ||
           (!port.virtualTerminal.empty() && port.virtualTerminal == resolved);
}

// Example: description "USB Serial", manufacturer "X" and id "12ab:0034" give "USB Serial (X)
// [12ab:0034]". Empty parts and their brackets are left out, and no leading space is added.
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

// Extra names that no listed port matches are appended; empty names are skipped. Each port is then
// opened and closed at once, recording whether it opened and, if not, the failure text in lang.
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
        // A fresh port object per entry, so no state carries from one probe to the next.
        QtSerialPort probe;
        probe.lang = lang;
        const Status opened = probe.open(port.name);
        probe.close();
        probed.push_back(
            {std::move(port), opened.ok(), opened.ok() ? std::string{} : opened.error()});
    }
    return probed;
}

// Returns the first port in now whose exact name is absent from before, or nullopt. Ports that
// vanished are not reported.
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
