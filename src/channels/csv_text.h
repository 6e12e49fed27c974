#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace radio::csv {

// A decimal number as other programs write it: digits with at most one "." or "," (decimal
// comma), scaled by 10^decimals; nothing for anything else.
std::optional<std::int64_t> decimalValue(std::string_view text, int decimals);

} // namespace radio::csv
