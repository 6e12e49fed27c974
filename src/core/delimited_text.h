// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// Delimited text (comma-, semicolon- or tab-separated values) as spreadsheets and other
// programs write it: fields between separators, a field in quotes holding separators, line
// breaks and quotes (doubled), records ending at CR LF, LF or CR.

struct DelimitedRecord {
    int line = 0; // the line the record starts on, from 1
    std::vector<std::string> fields;
    bool unclosedQuote = false;
    int quoteLine = 0;          // where the quote that never closes opened
    std::size_t quoteField = 0; // and in which field
};

// How a text is read beside its separator.
struct DelimitedDialect {
    char separator = ',';
    // The blanks trimmed from both ends of a field.
    std::string_view blanks = " \t";
    // A quote opens a quoted part only at the start of a field (after blanks), and the quoted
    // text is kept as it is, blanks included; otherwise any quote opens or closes one and the
    // whole field is trimmed (as a file that quotes a part of a field is read by spreadsheets).
    bool quotesAtFieldStart = false;
    // A quote that never closes ends its record with the line it opened on, so that the lines
    // after it are records again; otherwise it runs to the end of the text.
    bool unclosedQuoteEndsLine = true;
};

// The separator of the first line with more than blanks and separators, among candidates:
// the one it holds most of, the earlier candidate where they tie (the first when it holds
// none).
char detectSeparator(std::string_view text, std::string_view candidates = ",;\t");

// The records of a text one at a time, so that a text of many records takes no more memory
// than one of them. The text must outlive the reader.
class DelimitedReader {
public:
    DelimitedReader(std::string_view text, DelimitedDialect dialect)
        : text_(text), dialect_(dialect) {}
    DelimitedReader(std::string_view text, char separator)
        : DelimitedReader(text, DelimitedDialect{.separator = separator}) {}
    bool next(DelimitedRecord& record);

private:
    std::string_view text_;
    DelimitedDialect dialect_;
    std::size_t i_ = 0;
    int line_ = 1;
};

bool isBlank(const DelimitedRecord& record);

// Whether the record has fields past the first columns with something in them.
bool extraCells(const DelimitedRecord& record, std::size_t columns);

// A field as written between separators: in quotes, its quotes doubled, when it holds a
// quote, a line break or one of the separators a reader may take.
std::string quotedField(std::string_view field, std::string_view separators);

// Appends one record to out: its fields between separators, each quoted where it holds the
// separator, one of alsoGuarded (the other separators a reader might detect), a quote or a
// line break; then lineEnd.
void appendRecord(std::string& out, const std::vector<std::string>& fields, char separator,
                  std::string_view lineEnd = "\r\n", std::string_view alsoGuarded = {});

// The text of a file as UTF-8 into decoded when it is in UTF-16 (with its byte-order mark, or
// without one where every other byte is zero as in a list of Latin letters); an empty text
// when decoded holds it, the name of an encoding it does not read, or nothing when the text
// is to be read as it is (UTF-8, its mark dropped from text).
std::optional<std::string> decodeDelimitedText(std::string_view& text, std::string& decoded);

// The text of a delimited file made ready to read, as decodeDelimitedText takes it (text then
// views decoded where it had to be decoded); a text in an encoding it does not read, or with
// zero bytes, is a failure saying so in English or Chinese.
Status delimitedFileText(std::string_view& text, std::string& decoded, int lang);

} // namespace radio
