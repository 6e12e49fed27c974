// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/csv_text.h"

#include "core/numbers.h"

#include <string>

namespace radio::csv {

// A leading "+" is dropped and each "," becomes ".", so "+1,25" is checked as "1.25"; any other
// character, a minus sign or a space included, gives nothing.
std::optional<std::int64_t> decimalValue(std::string_view text, int decimals) {
    std::string s(text);
    if (!s.empty() && s[0] == '+') {
        s.erase(0, 1);
    }
    int points = 0, digits = 0;
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    // The text needs at least one digit (so "." alone fails), at most one point, and at most 15
    // characters once the sign is gone.
    if (digits == 0 || points > 1 || s.size() > 15) {
        return std::nullopt;
    }
    return scaledValue(s, decimals);
}

const std::vector<const ColumnInfo*>& csvOptionColumns() {
    static const std::vector<const ColumnInfo*> columns = [] {
        std::vector<const ColumnInfo*> made;
        // Two passes put every column with csvOwn false before every column with csvOwn true, each
        // in ChannelColumns order; the static list is built once, on the first call.
        for (const bool own : {false, true}) {
            for (const ColumnInfo& info : ChannelColumns) {
                if (info.csvName && info.field.kind == RecordField::Kind::Option &&
                    info.csvOwn == own) {
                    made.push_back(&info);
                }
            }
        }
        return made;
    }();
    return columns;
}

} // namespace radio::csv
