#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radio::csv {

// Reading a CSV text as spreadsheets and other programs write it.

std::string lower(std::string_view s);
std::string trimmed(std::string_view s);

struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
    bool unclosedQuote = false;
    int quoteLine = 0;          // where the quote that never closes opened
    std::size_t quoteField = 0; // and in which field
};

// The separator of the header (the first line with more than blanks and separators): a
// semicolon or tab where it has more of them than commas.
char detectSeparator(std::string_view text);

// The records of a CSV text one at a time, so that a file of many rows takes no more memory
// than one of them.
class CsvReader {
public:
    CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}
    bool next(CsvRecord& record);

private:
    std::string_view text_;
    char separator_;
    std::size_t i_ = 0;
    int line_ = 1;
};

bool isBlank(const CsvRecord& record);

// Whether the row has cells past the header's columns with something in them: a value that
// lands in no column (145,500 split at its decimal comma) is never taken silently.
bool extraCells(const CsvRecord& record, std::size_t columns);

// A decimal number as other programs write it: digits with at most one "." or "," (decimal
// comma), scaled by 10^decimals; nothing for anything else.
std::optional<std::int64_t> decimalValue(std::string_view text, int decimals);

// The text of a CSV file as UTF-8 into decoded when it is in UTF-16 (with its byte-order
// mark, or without one where every other byte is zero as in a list of Latin letters); an empty
// text when decoded holds it, the name of an encoding the import does not read, or nothing
// when the file is to be read as it is (UTF-8, its mark dropped).
std::optional<std::string> decodeCsvText(std::string_view& csv, std::string& decoded);

} // namespace radio::csv
