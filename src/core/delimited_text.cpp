// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delimited_text.h"

#include "core/plain_text.h"
#include "core/texts.h"
#include "core/utf8.h"

#include <algorithm>

namespace radio {

// Counts each candidate outside quotes on the first line that has content; a line of only spaces
// and candidates resets the counts, and a line break inside quotes does not end the line. For
// candidates ",;" and the line a;b;c,d the counts are 1 and 2, giving ';'.
char detectSeparator(std::string_view text, std::string_view candidates) {
    std::vector<int> counts(candidates.size(), 0);
    bool quoted = false, content = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            content = true;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (content) {
                break;
            }
            std::fill(counts.begin(), counts.end(), 0);
        } else if (!quoted) {
            const std::size_t k = candidates.find(c);
            if (k != std::string_view::npos) {
                ++counts[k];
            }
            // Candidates and spaces alone do not make a line count as content.
            content = content || (k == std::string_view::npos && c != ' ');
        }
    }
    // Checked after the loop because max_element on no counts would return end; with no candidate
    // present at all, every count is 0 and the first candidate is returned.
    if (candidates.empty()) {
        return ',';
    }
    const auto most = std::max_element(counts.begin(), counts.end()); // the first of equals
    return candidates[static_cast<std::size_t>(most - counts.begin())];
}

// Reads one record starting at i_; a line break inside quotes stays in the field, and false is
// returned only once the text is used up.
bool DelimitedReader::next(DelimitedRecord& record) {
    if (i_ >= text_.size()) {
        return false;
    }
    record.line = line_;
    record.fields.clear();
    record.unclosedQuote = false;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;   // the field had a quoted part
    std::size_t quoteEnd = 0; // the end of the line the last quote opened on
    // With quotesAtFieldStart a quoted field keeps its text verbatim; any other field loses
    // surrounding blanks.
    const auto endField = [&] {
        record.fields.push_back(wasQuoted && dialect_.quotesAtFieldStart
                                    ? std::move(field)
                                    : trimmed(field, dialect_.blanks));
        field.clear();
        wasQuoted = false;
    };
    while (i_ < text_.size()) {
        const char c = text_[i_++];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote character.
            if (c == '"' && i_ < text_.size() && text_[i_] == '"') {
                field += '"';
                ++i_;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Line breaks inside a quoted field still advance line_, so the next record's line
                // number stays right.
                line_ += c == '\n';
                field += c;
            }
        } else if (c == '"' && (!dialect_.quotesAtFieldStart ||
                                (!wasQuoted &&
                                 field.find_first_not_of(dialect_.blanks) == std::string::npos))) {
            if (dialect_.quotesAtFieldStart) {
                field.clear(); // the blanks before the quote
            }
            quoted = true;
            wasQuoted = true;
            // Where the last quote opened, kept for an unclosed quote.
            record.quoteLine = line_;
            record.quoteField = record.fields.size();
            quoteEnd = i_;
        } else if (c == dialect_.separator) {
            endField();
        } else if (c == '\r' || c == '\n') {
            // \r\n counts as one line end, and a lone \r or \n ends the line too.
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
        record.unclosedQuote = true;
        if (dialect_.unclosedQuoteEndsLine) {
            // A quote that never closes would make every later line part of this record: the
            // record ends with the line the quote opened on, and the lines after it are records
            // again.
            i_ = text_.find_first_of("\r\n", quoteEnd);
            if (i_ == std::string_view::npos) {
                i_ = text_.size();
            } else {
                // Skips \r\n as one line end so it is not read as an extra empty line.
                i_ += text_.compare(i_, 2, "\r\n") == 0 ? 2 : 1;
            }
            line_ = record.quoteLine + 1;
        }
    }
    // The last field is ended here, so "a,b" gives two fields and an empty line gives one empty
    // field.
    endField();
    return true;
}

bool isBlank(const DelimitedRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& f) { return f.empty(); });
}

// True when any field at or past columns holds text; empty trailing cells are allowed.
bool extraCells(const DelimitedRecord& record, std::size_t columns) {
    for (std::size_t i = columns; i < record.fields.size(); ++i) {
        if (!record.fields[i].empty()) {
            return true;
        }
    }
    return false;
}

// A field is quoted only when it holds a quote, CR, LF or a guarded character, with its quotes
// doubled: say "hi" becomes "say ""hi""".
std::string quotedField(std::string_view field, std::string_view separators) {
    if (field.find_first_of("\"\r\n") == std::string_view::npos &&
        field.find_first_of(separators) == std::string_view::npos) {
        return std::string(field);
    }
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    return out + "\"";
}

void appendRecord(std::string& out, const std::vector<std::string>& fields, char separator,
                  std::string_view lineEnd, std::string_view alsoGuarded) {
    // The separator is always guarded; alsoGuarded adds characters that must be quoted too.
    const std::string guarded = std::string(1, separator) + std::string(alsoGuarded);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += quotedField(fields[i], guarded);
    }
    out += lineEnd;
}

// Returns nothing for UTF-8 (a byte order mark is cut from text) or unmarked text, an empty string
// when decoded now holds converted UTF-16, or the name of an encoding that is refused.
std::optional<std::string> decodeDelimitedText(std::string_view& text, std::string& decoded) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
        return std::nullopt;
    }
    // The UTF-32 marks are tested before UTF-16 because FF FE 00 00 also starts with the UTF-16
    // mark FF FE.
    if (text.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        text.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return std::string("UTF-32");
    }
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        // The flag is true for the FE FF mark.
        decoded = fromUtf16(text.substr(2), text[0] == '\xFE');
        return std::string();
    }
    // Zero bytes at odd places and none at even ones, in the first line's worth: little-endian
    // UTF-16 of Latin text; the other way round big-endian.
    const std::size_t probe = std::min<std::size_t>(text.size() & ~std::size_t(1), 512);
    std::size_t evenZeros = 0, oddZeros = 0;
    for (std::size_t i = 0; i < probe; ++i) {
        (i % 2 ? oddZeros : evenZeros) += text[i] == '\0';
    }
    const std::size_t pairs = probe / 2;
    // At least two pairs, zeros at one parity only, in at least three quarters of the pairs: 512
    // probed bytes are 256 pairs and need 192 zeros; zeros at even places mean big-endian.
    if (pairs >= 2 && (evenZeros == 0) != (oddZeros == 0) &&
        std::max(evenZeros, oddZeros) * 4 >= pairs * 3) {
        decoded = fromUtf16(text, evenZeros > 0);
        return std::string();
    }
    return std::nullopt;
}

// For UTF-16 text is pointed at decoded, so decoded must outlive every later use of text.
Status delimitedFileText(std::string_view& text, std::string& decoded, int lang) {
    if (const auto encoding = decodeDelimitedText(text, decoded)) {
        if (!encoding->empty()) {
            return Status::failure(std::string(pick(lang, "The file is in ", "文件编码为 ")) +
                                   *encoding +
                                   std::string(pick(lang, ": save it as UTF-8 or UTF-16.",
                                                    "：请另存为 UTF-8 或 UTF-16。")));
        }
        text = decoded;
    } else if (text.find('\0') != std::string_view::npos) {
        return Status::failure(
            std::string(pick(lang, "The file holds zero bytes: it is not text in UTF-8 or UTF-16.",
                             "文件含有零字节：不是 UTF-8 或 UTF-16 文本。")));
    }
    return Status::success();
}

} // namespace radio
