// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace radio {

// A moment in local time as strftime writes it in format.
std::string localTimeText(std::time_t time, const char* format);

// YYYYMMDD-HHMMSS in local time, the start of the names of backups and of kept reports: such
// names sort as the moments they were taken.
std::string fileTimeStamp(std::time_t time);

// The local time of the YYYYMMDD-HHMMSS a name starts with; nothing when it starts with none,
// or with a moment that does not exist.
std::optional<std::time_t> fileStampTime(std::string_view name);

} // namespace radio
