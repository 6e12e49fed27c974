// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_columns.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace radio::csv {

// What the CSV layout shares between export and import.

// The tones a channel of the common layout carries in its tone columns when it uses none.
inline constexpr const char* DefaultCtcss = "88.5";
inline constexpr const char* DefaultDcs = "023";

// The option columns with a CSV name: the common layout's first, then our own, as the header
// has them.
const std::vector<const ColumnInfo*>& csvOptionColumns();

// A decimal number as other programs write it: digits with at most one "." or "," (decimal
// comma), scaled by 10^decimals; nothing for anything else.
std::optional<std::int64_t> decimalValue(std::string_view text, int decimals);

} // namespace radio::csv
