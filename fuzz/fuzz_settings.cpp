// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as a settings file: read, written back, and read again to the same values.
#include "core/ini_file.h"
#include "core/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    IniFile ini = IniFile::fromText(std::string(reinterpret_cast<const char*>(data), size));
    const Settings first = readSettings(ini);
    writeSettings(ini, first);
    const Settings again = readSettings(IniFile::fromText(ini.text()));
    if (again.lang != first.lang || again.port != first.port ||
        again.softName != first.softName || again.tickCountMax != first.tickCountMax) {
        std::abort();
    }
    return 0;
}
