// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ini_file.h"

#include "core/file_io.h"
#include "core/plain_text.h"
#include "core/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace radio {
namespace {

// Strips only leading spaces and tabs; an all-blank line gives "".
std::string leftTrimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// The section a "[name]" line opens, if it is one.
std::optional<std::string> sectionOf(const std::string& line) {
    // Only the text up to the first ']' counts, trimmed and lowercased; "[ Radio ] ;x" gives
    // "radio". A '[' line without ']' is not a section.
    const std::string t = trimmed(line);
    if (t.size() >= 2 && t.front() == '[') {
        const auto close = t.find(']');
        if (close != std::string::npos) {
            return lowerAscii(trimmed(t.substr(1, close - 1)));
        }
    }
    return std::nullopt;
}

bool isComment(const std::string& line) {
    const std::string t = leftTrimmed(line);
    // Blank lines count as comments here, so they are never taken as keys and never mark where
    // setValue inserts.
    return t.empty() || t.front() == ';' || t.front() == '#';
}

const std::string Utf8Mark = "\xEF\xBB\xBF";
const std::string Utf16LeMark = "\xFF\xFE";
const std::string Utf16BeMark = "\xFE\xFF";

} // namespace

// A byte-order mark selects the encoding, and UTF-16 is decoded so lines are always handled as
// UTF-8. Each line is stored without its ending, and the ending is recorded separately, so text()
// can give back the same line breaks. For example, "a\r\nb" gives the lines "a" and "b" with the
// endings "\r\n" and "".
IniFile IniFile::fromText(const std::string& bytes) {
    IniFile ini;
    std::string text;
    if (bytes.starts_with(Utf8Mark)) {
        ini.encoding_ = Encoding::Utf8Bom;
        text = bytes.substr(Utf8Mark.size());
    } else if (bytes.starts_with(Utf16LeMark) || bytes.starts_with(Utf16BeMark)) {
        const bool big = bytes.starts_with(Utf16BeMark);
        ini.encoding_ = big ? Encoding::Utf16Be : Encoding::Utf16Le;
        const std::string_view units = std::string_view(bytes).substr(2);
        text = fromUtf16(units, big);
        // An odd byte after the UTF-16 units is kept in tail_, and text() appends it again.
        if (units.size() % 2 != 0) {
            ini.tail_ = units.substr(units.size() - 1);
        }
    } else {
        text = bytes;
    }
    // New lines get CR LF if the file has any CR LF, and LF otherwise.
    ini.newline_ = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // A last line without its end keeps every byte, a CR included.
            ini.lines_.push_back(text.substr(start));
            ini.endings_.emplace_back();
            break;
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            ini.endings_.emplace_back("\r\n");
        } else {
            ini.endings_.emplace_back("\n");
        }
        ini.lines_.push_back(std::move(line));
        start = end + 1;
    }
    return ini;
}

// A missing file gives an empty IniFile and success. On any other failure, ini stays empty and the
// failure is returned.
Status IniFile::load(const std::string& path, IniFile& ini) {
    ini = fromText({});
    std::string content;
    bool missing = false;
    if (Status read = readRegularFile(path, MaxFileSize, content, missing); !read) {
        if (missing) {
            return Status::success();
        }
        return read;
    }
    ini = fromText(content);
    return Status::success();
}

// Sections and keys match without regard to ASCII case. The first matching key in any section of
// that name wins, even in a repeated section. The value is trimmed, NUL bytes are removed and one
// pair of enclosing quotes is stripped, so Port="COM3" gives COM3.
std::optional<std::string> IniFile::find(const std::string& section, const std::string& key) const {
    const std::string wantedSection = lowerAscii(section);
    const std::string wantedKey = lowerAscii(key);
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (const auto name = sectionOf(line)) {
            inSection = *name == wantedSection;
            continue;
        }
        if (!inSection || isComment(line)) {
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || lowerAscii(leftTrimmed(line.substr(0, eq))) != wantedKey) {
            continue;
        }
        std::string value = trimmed(line.substr(eq + 1));
        value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

void IniFile::setEnding(std::size_t line, const std::string& ending) {
    // A line that ends in CR itself keeps it only before a CR LF.
    endings_[line] = !ending.empty() && lines_[line].ends_with('\r') ? "\r\n" : ending;
}

// Replaces the value of the first matching key, keeping everything up to and including '=' as it
// was; the new value is written as given, without quotes. Otherwise the key goes after the last
// non-comment line of the last section with that name. If there is no such section, a new one is
// appended at the end.
void IniFile::setValue(const std::string& section, const std::string& key,
                       const std::string& value) {
    const std::string wantedSection = lowerAscii(section);
    const std::string wantedKey = lowerAscii(key);
    bool inSection = false;
    std::optional<std::size_t> insertAt;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (const auto name = sectionOf(line)) {
            inSection = *name == wantedSection;
            if (inSection) {
                insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!isComment(line)) {
            insertAt = i + 1;
        }
        const auto eq = line.find('=');
        if (!isComment(line) && eq != std::string::npos &&
            lowerAscii(leftTrimmed(line.substr(0, eq))) == wantedKey) {
            lines_[i] = line.substr(0, eq + 1) + value;
            setEnding(i, endings_[i]);
            return;
        }
    }
    // Each inserted line gets the file's newline. When it follows a last line that had no ending,
    // it takes over that missing ending, and the line before it gets the newline instead.
    const auto insert = [&](std::size_t at, const std::string& line) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
        endings_.insert(endings_.begin() + static_cast<std::ptrdiff_t>(at), newline_);
        // A line added after the last one takes over its missing end.
        if (at > 0 && endings_[at - 1].empty()) {
            endings_[at].clear();
            setEnding(at - 1, newline_);
        }
        setEnding(at, endings_[at]);
    };
    if (!insertAt) {
        // A blank line separates the new section only when the file's last line is not blank
        // already.
        if (!lines_.empty() && !trimmed(lines_.back()).empty()) {
            insert(lines_.size(), {});
        }
        insert(lines_.size(), "[" + section + "]");
        insertAt = lines_.size();
    }
    insert(*insertAt, key + "=" + value);
}

// Joins each line with its own ending, then encodes back into the encoding that was read. Any odd
// trailing byte goes after the UTF-16 text.
std::string IniFile::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        out += endings_[i];
    }
    switch (encoding_) {
    case Encoding::Utf8:
        return out;
    case Encoding::Utf8Bom:
        return Utf8Mark + out;
    case Encoding::Utf16Le:
        return Utf16LeMark + toUtf16(out, false) + tail_;
    case Encoding::Utf16Be:
        return Utf16BeMark + toUtf16(out, true) + tail_;
    }
    return out;
}

// Goes through saveFile, so an existing file is replaced or rewritten under its rules, and a
// refusal leaves it as it was.
Status IniFile::save(const std::string& path) const {
    return saveFile(path, text());
}

} // namespace radio
