// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/time_text.h"

#include "core/plain_text.h"

namespace radio {

std::string localTimeText(std::time_t time, const char* format) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[64];
    return std::strftime(text, sizeof text, format, &local) ? text : "";
}

std::string fileTimeStamp(std::time_t time) {
    return localTimeText(time, "%Y%m%d-%H%M%S");
}

std::optional<std::time_t> fileStampTime(std::string_view name) {
    if (name.size() < 15 || name[8] != '-' || !allDigits(name.substr(0, 8)) ||
        !allDigits(name.substr(9, 6))) {
        return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t count) {
        return std::stoi(std::string(name.substr(at, count)));
    };
    std::tm local{};
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(4, 2) - 1;
    local.tm_mday = number(6, 2);
    local.tm_hour = number(9, 2);
    local.tm_min = number(11, 2);
    local.tm_sec = number(13, 2);
    local.tm_isdst = -1;
    const std::tm given = local;
    const std::time_t time = std::mktime(&local);
    // Only a moment that exists: mktime carries a 13th month or a 61st minute over into the
    // next, which no file we wrote has. (An hour the clock skipped is moved by it, not refused.)
    if (time == static_cast<std::time_t>(-1) || given.tm_year < 70 || given.tm_mon > 11 ||
        given.tm_mday < 1 || given.tm_mday > 31 || given.tm_hour > 23 || given.tm_min > 59 ||
        given.tm_sec > 60 || local.tm_mday != given.tm_mday || local.tm_mon != given.tm_mon) {
        return std::nullopt;
    }
    return time;
}

} // namespace radio
