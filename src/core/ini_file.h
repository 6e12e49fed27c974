#pragma once

#include "core/status.h"

#include <optional>
#include <string>
#include <vector>

namespace radio {

// A profile file ("[Section]" then "key=value" lines) read and written line by line.
// Key names are matched exactly as written before the "=", trailing blanks included
// ("Date " is not "Date"), ignoring case. Writing a value rewrites only that key's line;
// every other line, comment and blank line stays as it was.
class IniFile {
public:
    static IniFile fromText(const std::string& text);
    // A missing file reads as an empty one.
    static IniFile load(const std::string& path);

    std::optional<std::string> find(const std::string& section, const std::string& key) const;
    std::string value(const std::string& section, const std::string& key) const {
        return find(section, key).value_or(std::string());
    }
    void setValue(const std::string& section, const std::string& key, const std::string& value);

    std::string text() const;
    Status save(const std::string& path) const; // atomic replace

private:
    std::vector<std::string> lines_;
    std::string newline_ = "\r\n";
    bool finalNewline_ = true;
};

} // namespace radio
