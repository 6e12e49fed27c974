// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/status.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace radio {

// The values each radio of a fleet gets of its own (DTMF ANI, PTT ID codes, FSK ID and local
// name, 5-Tone ID, ...): a CSV whose first column is "esn" (or "port") and whose other headers
// are paths of show --json ("/dtmf/ani", "/fsk/id_code"). An empty cell leaves that value as
// the common image has it.
struct PerRadioRow {
    int line = 0;                    // the row's line in the file, from 1
    std::string key;                 // the ESN or the port
    std::vector<std::string> values; // one per path, in the order of the headers
};

struct PerRadioTable {
    int headerLine = 1;             // the line of the header row
    bool typed = false;             // typed in a window: lines are the window's rows (header 0)
    bool byPort = false;            // the first column is "port"
    std::vector<std::string> paths; // the other headers
    std::vector<PerRadioRow> rows;
};

// Reads the table (separator, quotes, UTF-8/UTF-16 as CSV import takes them). A first header
// other than esn/port, a header that is no path, a path given twice, a row with more cells than
// headers or a key given twice is a failure naming its line, in English or Chinese.
// typed: the text is a table typed in a window, whose messages name its rows as the window
// numbers them ("Row 1" for the first row under the header) rather than lines.
Status readPerRadioTable(std::string_view text, PerRadioTable& table, int lang = 0,
                         bool typed = false);

// The row of a radio: by ESN, or by port (the name as given or another name of the same
// device); nullptr when it has none.
const PerRadioRow* findRow(const PerRadioTable& table, std::string_view esn, std::string_view port);

// Sets the row's values in image through the rules of apply (each value read as the kind show
// prints at its path); on failure image is left as it was and the failure names the row's
// line, the path and the reason. applied receives the values set, path and text.
Status applyPerRadioRow(const PerRadioTable& table, const PerRadioRow& row, RadioImage& image,
                        int lang,
                        std::vector<std::pair<std::string, std::string>>* applied = nullptr);

// Every row tried on image, before anything is sent: every refusal listed (line, path,
// reason), image untouched. A path show does not print is refused once, on the header's line,
// with the nearest path it does print; each distinct set of values of one section is tried
// once, and empty cells not at all, so that a table of thousands of radios checks at once.
Status checkPerRadioTable(const PerRadioTable& table, const RadioImage& image, int lang);

} // namespace radio
