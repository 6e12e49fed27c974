#include "channels/csv_text.h"

#include "core/numbers.h"
#include "core/utf8.h"

#include <algorithm>

namespace radio::csv {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

char detectSeparator(std::string_view text) {
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false, content = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            content = true;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (content) {
                break;
            }
            commas = semicolons = tabs = 0;
        } else if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
            tabs += c == '\t';
            content = content || (c != ',' && c != ';' && c != '\t' && c != ' ');
        }
    }
    if (tabs > commas && tabs > semicolons) {
        return '\t';
    }
    return semicolons > commas ? ';' : ',';
}

bool CsvReader::next(CsvRecord& record) {
    if (i_ >= text_.size()) {
        return false;
    }
    record.line = line_;
    record.fields.clear();
    record.unclosedQuote = false;
    std::string field;
    bool quoted = false;
    std::size_t quoteEnd = 0; // the end of the line the last quote opened on
    while (i_ < text_.size()) {
        const char c = text_[i_++];
        if (quoted) {
            if (c == '"' && i_ < text_.size() && text_[i_] == '"') {
                field += '"';
                ++i_;
            } else if (c == '"') {
                quoted = false;
            } else {
                line_ += c == '\n';
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
            record.quoteLine = line_;
            record.quoteField = record.fields.size();
            quoteEnd = i_;
        } else if (c == separator_) {
            record.fields.push_back(trimmed(field));
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i_ < text_.size() && text_[i_] == '\n') {
                ++i_;
            }
            ++line_;
            break;
        } else {
            field += c;
        }
    }
    if (quoted) {
        // A quote that never closes would make every later line part of this row: the row
        // ends with the line the quote opened on, and the lines after it are rows again.
        record.unclosedQuote = true;
        i_ = text_.find_first_of("\r\n", quoteEnd);
        if (i_ == std::string_view::npos) {
            i_ = text_.size();
        } else {
            i_ += text_.compare(i_, 2, "\r\n") == 0 ? 2 : 1;
        }
        line_ = record.quoteLine + 1;
    }
    record.fields.push_back(trimmed(field));
    return true;
}

bool isBlank(const CsvRecord& record) {
    for (const std::string& f : record.fields) {
        if (!f.empty()) {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> decimalValue(std::string_view text, int decimals) {
    std::string s(text);
    if (!s.empty() && s[0] == '+') {
        s.erase(0, 1);
    }
    int points = 0, digits = 0;
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1 || s.size() > 15) {
        return std::nullopt;
    }
    return scaledValue(s, decimals);
}

bool extraCells(const CsvRecord& record, std::size_t columns) {
    for (std::size_t i = columns; i < record.fields.size(); ++i) {
        if (!record.fields[i].empty()) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> decodeCsvText(std::string_view& csv, std::string& decoded) {
    if (csv.starts_with("\xEF\xBB\xBF")) {
        csv.remove_prefix(3);
        return std::nullopt;
    }
    if (csv.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        csv.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return std::string("UTF-32");
    }
    if (csv.starts_with("\xFF\xFE") || csv.starts_with("\xFE\xFF")) {
        decoded = fromUtf16(csv.substr(2), csv[0] == '\xFE');
        return std::string();
    }
    // Zero bytes at odd places and none at even ones, in the first line's worth: little-endian
    // UTF-16 of Latin text; the other way round big-endian.
    const std::size_t probe = std::min<std::size_t>(csv.size() & ~std::size_t(1), 512);
    std::size_t evenZeros = 0, oddZeros = 0;
    for (std::size_t i = 0; i < probe; ++i) {
        (i % 2 ? oddZeros : evenZeros) += csv[i] == '\0';
    }
    const std::size_t pairs = probe / 2;
    if (pairs >= 2 && (evenZeros == 0) != (oddZeros == 0) &&
        std::max(evenZeros, oddZeros) * 4 >= pairs * 3) {
        decoded = fromUtf16(csv, evenZeros > 0);
        return std::string();
    }
    return std::nullopt;
}

} // namespace radio::csv
