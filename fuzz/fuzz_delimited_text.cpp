// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as delimited text in both dialects, and as text typed through a rule: reading ends,
// each record starts on a line after the one before, and a field written back reads as itself.
#include "core/delimited_text.h"
#include "core/rule_typing.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace radio;

void read(std::string_view text, DelimitedDialect dialect) {
    DelimitedReader reader(text, dialect);
    DelimitedRecord record;
    int line = 0;
    std::size_t records = 0;
    while (reader.next(record)) {
        if (record.line <= line || record.fields.empty() || ++records > text.size()) {
            std::abort();
        }
        line = record.line;
        // A field without blanks at its ends comes back as it was written.
        for (const std::string& field : record.fields) {
            if (!field.empty() && dialect.blanks.find(field.front()) == std::string_view::npos &&
                dialect.blanks.find(field.back()) == std::string_view::npos) {
                std::string out;
                appendRecord(out, {field}, dialect.separator, "\n");
                DelimitedReader again(out, dialect);
                DelimitedRecord back;
                if (!again.next(back) || back.fields.size() != 1 || back.fields[0] != field) {
                    std::abort();
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const char separator = detectSeparator(text);
    read(text, DelimitedDialect{.separator = separator});
    read(text, DelimitedDialect{.separator = separator,
                                .blanks = " ",
                                .quotesAtFieldStart = true,
                                .unclosedQuoteEndsLine = false});

    FieldRule rule;
    rule.maxLength = 8;
    const TypedText typed = typeThroughRule(rule, text, TypingPolicy{.stopAtCut = size % 2 == 0});
    if (typed.taken.size() + typed.cut.size() > size || typed.text != typed.taken ||
        (typed.stop != std::string_view::npos && typed.stop >= size)) {
        std::abort();
    }
    return 0;
}
