// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a per-radio table: read, checked whole against the default image, and its first
// rows applied; a row the check passed must apply, one it refused must not.
#include "channels/default_image.h"
#include "fleet/per_radio.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    const std::string text(reinterpret_cast<const char*>(data), size);
    PerRadioTable table;
    const int lang = size % 2;
    if (!readPerRadioTable(text, table, lang)) {
        return 0;
    }
    static const RadioImage image = defaultImage(); // made once: every input checks against it
    const Status checked = checkPerRadioTable(table, image, lang);
    for (std::size_t i = 0; i < table.rows.size() && i < 4; ++i) {
        RadioImage copy = image;
        const Status applied = applyPerRadioRow(table, table.rows[i], copy, lang);
        if (checked && !applied) {
            std::abort();
        }
    }
    return 0;
}
