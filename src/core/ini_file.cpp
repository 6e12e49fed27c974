#include "core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace radio {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string leftTrimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// The section a "[name]" line opens, if it is one.
std::optional<std::string> sectionOf(const std::string& line) {
    const std::string t = trimmed(line);
    if (t.size() >= 2 && t.front() == '[') {
        const auto close = t.find(']');
        if (close != std::string::npos) {
            return lower(trimmed(t.substr(1, close - 1)));
        }
    }
    return std::nullopt;
}

bool isComment(const std::string& line) {
    const std::string t = leftTrimmed(line);
    return t.empty() || t.front() == ';' || t.front() == '#';
}

} // namespace

IniFile IniFile::fromText(const std::string& text) {
    IniFile ini;
    if (text.empty()) {
        ini.newline_ = "\n";
        return ini;
    }
    ini.newline_ = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ini.lines_.push_back(line);
        start = end + 1;
    }
    ini.finalNewline_ = text.back() == '\n';
    return ini;
}

IniFile IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fromText({});
    }
    std::ostringstream content;
    content << in.rdbuf();
    return fromText(content.str());
}

std::optional<std::string> IniFile::find(const std::string& section, const std::string& key) const {
    const std::string wantedSection = lower(section);
    const std::string wantedKey = lower(key);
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
        if (eq == std::string::npos || lower(leftTrimmed(line.substr(0, eq))) != wantedKey) {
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

void IniFile::setValue(const std::string& section, const std::string& key,
                       const std::string& value) {
    const std::string wantedSection = lower(section);
    const std::string wantedKey = lower(key);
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
            lower(leftTrimmed(line.substr(0, eq))) == wantedKey) {
            lines_[i] = line.substr(0, eq + 1) + value;
            return;
        }
    }
    if (!insertAt) {
        if (!lines_.empty() && !trimmed(lines_.back()).empty()) {
            lines_.push_back({});
        }
        lines_.push_back("[" + section + "]");
        insertAt = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt), key + "=" + value);
}

std::string IniFile::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || finalNewline_) {
            out += newline_;
        }
    }
    return out;
}

Status IniFile::save(const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".new");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Status::failure("Cannot write the settings file \"" + path +
                                   "\": " + std::strerror(errno) + ".");
        }
        out << text();
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return Status::failure("Cannot write the settings file \"" + path + "\".");
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Status::failure("Cannot write the settings file \"" + path + "\": " + ec.message() +
                               ".");
    }
    return Status::success();
}

} // namespace radio
