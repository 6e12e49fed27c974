// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace radio {

// A path from its UTF-8 text, and its UTF-8 text back. Every path in the program is UTF-8;
// std::filesystem reads and writes a plain string in an encoding of its own on Windows (one
// byte per character), which would garble a Chinese folder name. On Linux these change nothing.
inline std::filesystem::path pathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace radio
