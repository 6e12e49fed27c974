// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Windows side of the plain layer shares: text in the system's UTF-16, paths of any
// length, and the system's words for an error. Windows only.
#ifdef _WIN32

#include <string>
#include <string_view>

namespace radio::win32 {

// UTF-8 to UTF-16 and back (invalid sequences become U+FFFD).
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The path as the file functions take it: made absolute, and in the "\\?\" form when it is too
// long for the usual one, so that a path of any length names the same file. A name Windows
// reserves for a device (NUL, COM1, ...) is left as it is, so that it still names the device.
std::wstring systemPath(const std::string& path);

// Whether the last name of path is one Windows reserves for a device in every folder (CON,
// PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with or without an extension), or path is in the device
// namespace ("\\.\COM10").
bool isDeviceName(std::string_view path);

// The system's description of an error code (GetLastError), without the final full stop.
std::string errorText(unsigned long code);

// The value of an environment variable, read as UTF-16 (empty when unset).
std::string environment(const wchar_t* name);

} // namespace radio::win32

#endif
