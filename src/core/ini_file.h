// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace radio {

// A profile file ("[Section]" then "key=value" lines) read and written line by line.
// Key names are matched exactly as written before the "=", trailing blanks included
// ("Date " is not "Date"), ignoring case. Writing a value rewrites only that key's line;
// every other line, comment, blank line and line end stays as it was.
//
// Windows editors save such files in UTF-8 with a byte-order mark or in UTF-16 (either byte
// order, with its mark); the file is read in any of these and written back in the encoding
// it was read in, mark included, so the editor that wrote it still reads it.
class IniFile {
public:
    // Settings files are a few hundred bytes; anything far larger is not one.
    static constexpr std::size_t MaxFileSize = 1024 * 1024;

    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

    // The file's bytes; the byte-order mark decides the encoding.
    static IniFile fromText(const std::string& bytes);
    // A missing file reads as an empty one. A folder, device, FIFO or socket, a file larger
    // than MaxFileSize or an unreadable one is refused, and ini is then empty.
    static Status load(const std::string& path, IniFile& ini);

    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    std::string value(const std::string& section, const std::string& key) const {
        return find(section, key).value_or(std::string());
    }
    void setValue(const std::string& section, const std::string& key, const std::string& value);

    // The file's bytes as they are written: in the encoding it was read in.
    std::string text() const;
    Encoding encoding() const { return encoding_; }
    // By saveFile's rules: what is at path is never destroyed.
    Status save(const std::string& path) const;

private:
    void setEnding(std::size_t line, const std::string& ending);

    std::vector<std::string> lines_;   // UTF-8, without their line ends
    std::vector<std::string> endings_; // each line's own end: "\r\n", "\n" or "" (the last)
    std::string newline_ = "\n";       // the end of lines added
    Encoding encoding_ = Encoding::Utf8;
    std::string tail_; // a last odd byte of a UTF-16 file, kept as it was
};

} // namespace radio
