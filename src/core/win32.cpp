// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/win32.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace radio::win32 {

// Returns early on empty input, before any system call. Otherwise it makes two calls: the first,
// with no output buffer, learns the length in UTF-16 units; the second fills a string of exactly
// that size.
std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    // The length is passed explicitly, so the input need not be null-terminated and no terminator
    // ends up in the result.
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
    return out;
}

// The same two-call pattern as widen, in the other direction.
std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

bool isDeviceName(std::string_view path) {
    // Accepts the device-namespace prefix written with either backslashes or forward slashes.
    if (path.starts_with("\\\\.\\") || path.starts_with("//./")) {
        return true;
    }
    // Keeps what follows the last backslash, slash or colon. "C:\dir\com1.txt" reduces to
    // "com1.txt", and "c:nul" to "nul".
    const auto slash = path.find_last_of("\\/:");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // "nul.txt" and "COM1 " are the device too: only what comes before a dot counts, and
    // trailing spaces do not.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" ||
        name == "CONOUT$") {
        return true;
    }
    // Exactly one digit from 1 to 9. "COM10" is an ordinary name here, and names the port only
    // through "\\.\COM10", which the first test accepts.
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           name[3] >= '1' && name[3] <= '9';
}

std::wstring systemPath(const std::string& path) {
    std::wstring wide = widen(path);
    // Device names and paths already in "\\?\" form are widened and returned without being made
    // absolute.
    if (isDeviceName(path) || wide.starts_with(L"\\\\?\\")) {
        return wide;
    }
    // Asked with a zero-size buffer, the call returns the size needed including the terminator.
    // Zero means failure, and the plain widened path is used instead.
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return wide;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // The second call returns the length without the terminator, so resizing drops the trailing
    // null.
    full.resize(length);
    // MAX_PATH less room for an 8.3 name: the limit of a folder's path.
    if (full.size() < MAX_PATH - 12) {
        return full;
    }
    // A UNC path "\\server\share\x" becomes "\\?\UNC\server\share\x": the two leading backslashes
    // are replaced, not kept.
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

std::string errorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, which
    // is then freed with LocalFree. Language 0 lets the system choose.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) {
        ::LocalFree(buffer);
    }
    // Trims the trailing line break, spaces and full stop, so the text can sit inside a sentence.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    if (text.empty()) {
        // A code with no system text still yields a message, for example "Windows error 1234".
        return "Windows error " + std::to_string(code);
    }
    return narrow(text);
}

std::string environment(const wchar_t* name) {
    // The first call returns the size including the terminator, or 0 when the variable is unset,
    // which gives "". The second call returns the length without the terminator, which the resize
    // then drops.
    const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) {
        return {};
    }
    std::wstring value(needed, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), needed);
    value.resize(length);
    return narrow(value);
}

} // namespace radio::win32

#endif
