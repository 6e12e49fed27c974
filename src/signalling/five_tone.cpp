// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/five_tone.h"

#include "core/texts.h"
#include "signalling/ascii_name.h"

#include <algorithm>

namespace radio {
namespace five_tone {
namespace {

// The fixed-digit count, auto reset time and side tone occupy three consecutive bytes.
constexpr std::size_t FixedDigits = 0x1660;
constexpr std::size_t AutoResetTime = 0x1661;
constexpr std::size_t SideTone = 0x1662;
constexpr std::size_t IdsStart = 0x1670; // 5 digit codes and the standard number an entry
constexpr std::size_t NamesStart = 0x16D0;
constexpr std::size_t IdLength = 5;
// Each entry record is the five ID bytes followed by the standard byte. For example, entry n has
// its ID at 0x1670 + 6n and its standard at 0x1675 + 6n.
constexpr std::size_t EntrySize = 6;
// Marks an unset ID digit or standard byte.
constexpr std::uint8_t Absent = 0xFF;
constexpr std::uint8_t HighestDigit = 0x0D; // "D"
// The entry list's columns, from 0.
constexpr int IdColumn = 0;
// Columns are 0-based here, while editedColumn counts from 1.
constexpr int StandardColumn = 1;

// Only upper-case A-D map to 10-13, such as 'C' to 12. idRule upper-cases typed a-d before they
// reach this.
std::optional<std::uint8_t> digitCode(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'D') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// A text of one to four characters is refused with a notice in the chosen language. An empty text
// passes, which clears the ID, and five characters pass.
RuleOutcome commitIdText(const std::string& text, int lang) {
    if (!text.empty() && text.size() < IdLength) {
        return {text,
                {Notice{PromptIcon::None,
                        std::string(pick(lang, "Please input 5 characters!", "请输入5位字符!")),
                        false}},
                true};
    }
    return {text, {}, false};
}

// Five digit codes; a byte that is no digit makes the whole ID absent. A character without a
// code (pasted text) ends the ID as the end of the text does.
TextCodec idCodec() {
    // On reading, a single byte above 0x0D makes the whole ID "". For example, 1, 2, 0xFF, 0xFF,
    // 0xFF reads as "", not "12".
    return {IdLength,
            [](const RadioImage& image, std::size_t address) {
                std::string id;
                for (std::size_t i = 0; i < IdLength; ++i) {
                    const std::uint8_t code = image.at(address + i);
                    if (code > HighestDigit) {
                        return std::string();
                    }
                    id += "0123456789ABCD"[code];
                }
                return id;
            },
            [](RadioImage& image, std::size_t address, const std::string& text) {
                bool ended = false;
                for (std::size_t i = 0; i < IdLength; ++i) {
                    const auto code = i < text.size() ? digitCode(text[i]) : std::nullopt;
                    // ended latches, so once a position has no code, every later byte is 0xFF as
                    // well. For example, "1x234" stores 1 followed by four 0xFF.
                    ended = ended || !code;
                    image.set(address + i, ended ? Absent : *code);
                }
            }};
}

// The standard's number; one past the list reads as the first, a name not in it is written so.
TextCodec standardCodec() {
    // The standard's name is stored as its index in standards(). A stored 0xFF reads as "CCIR1",
    // and "" or any unknown name is written as 0.
    return {1,
            [](const RadioImage& image, std::size_t address) {
                const std::uint8_t number = image.at(address);
                return standards()[number < standards().size() ? number : 0];
            },
            [](RadioImage& image, std::size_t address, const std::string& text) {
                const auto standard = std::find(standards().begin(), standards().end(), text);
                image.set(address, standard == standards().end()
                                       ? 0
                                       : static_cast<std::uint8_t>(standard - standards().begin()));
            }};
}

// ID and standard share the six-byte record stride, while names sit in their own block at
// NamesStart.
RecordList<Data, Data::Entries> entryList() {
    return {.key = "entries",
            .control = "GridData(0)",
            .columns = {{.key = "id",
                         .header = Wording::both("ID"),
                         .address = IdsStart,
                         .stride = EntrySize,
                         .codec = idCodec(),
                         .rule = &idRule(),
                         .value = &Entry::id},
                        {.key = "standard",
                         .header = Wording::both("Standard", "标准"),
                         .address = IdsStart + IdLength,
                         .stride = EntrySize,
                         .codec = standardCodec(),
                         .entries = standards(),
                         .value = &Entry::standard},
                        {.key = "name",
                         .header = Wording::both("Name", "名称"),
                         .address = NamesStart,
                         .stride = AsciiNameLength,
                         .codec = asciiNameCodec(),
                         .rule = &asciiNameRule(),
                         .value = &Entry::name}},
            .values = &Data::entries,
            // The grid's columns count from 1.
            .edited = [](const Entry& entry,
                         int column) { return editedColumn(entry, column + 1) - 1; },
            .commit = [](const Entry& entry, int column, const std::string& text,
                         int lang) -> RecordCommit<Entry> {
                // ID edits go through commitId, so the standard is cleared or defaulted along with
                // the ID.
                if (column == IdColumn) {
                    IdCommit commit = commitId(entry, text, lang);
                    return {std::move(commit.entry), std::move(commit.notices), commit.refused};
                }
                // An entry without an ID cannot take a standard, so the edit is refused and the
                // entry comes back unchanged.
                if (column == StandardColumn && entry.id.empty()) {
                    return {
                        entry,
                        {Notice{PromptIcon::None, "an entry without an id has no standard", false}},
                        true};
                }
                // Other edits change a copy: text(edited, column) gives the string behind that
                // column, and it is replaced without further checks here.
                Entry edited = entry;
                table().entries.text(edited, column) = text;
                return {std::move(edited), {}, false};
            }};
}

} // namespace

const Table& table() {
    Wording autoReset = Wording::both("Auto Reset Time", "自动复位时间");
    autoReset.suffix = "[s]";
    // Built once on first call. Fixed digits offers 0-5, side tone is bit 0 of its byte, and the
    // auto reset time has an off entry ahead of its tenths values.
    static const Table fields{{{{.key = "fixed_digits",
                                 .control = "Cbo5T(0)",
                                 .caption = Wording::both("Fix Digit", "固定ID数"),
                                 .field = wholeByte(FixedDigits),
                                 .entries = numberEntries(0, 5),
                                 .labelControl = "Lbl5T(0)"},
                                {.key = "side_tone",
                                 .control = "Cbo5T(1)",
                                 .caption = Wording::both("Side Tone", "侧音"),
                                 .field = singleBit(SideTone, 0),
                                 .entries = offOnEntries(),
                                 .labelControl = "Lbl5T(1)"},
                                {.key = "auto_reset_time",
                                 .control = "Cbo5T(2)",
                                 .caption = autoReset,
                                 .field = wholeByte(AutoResetTime),
                                 .entries = withOff(tenthsEntries(1, 255)),
                                 .labelControl = "Lbl5T(2)"}},
                               {}},
                              entryList()};
    return fields;
}

const BindingTable& lists() {
    return table().lists;
}

const std::vector<std::string>& standards() {
    // Each name's index is its stored byte, from CCIR1 at 0 to ZVEI2 at 7.
    static const std::vector<std::string> names{"CCIR1", "CCIR2", "CCITT", "EEA",
                                                "EIA",   "NATEL", "ZVEI1", "ZVEI2"};
    return names;
}

const DialogArea& area() {
    static const DialogArea all = [] {
        const Table& t = table();
        DialogArea a{"five_tone", {BoundPart<Data>{&t.lists, &Data::lists}, &t.entries}};
        // An entry without an ID has no standard.
        a.loaded = [](Data& data) {
            for (Entry& entry : data.entries) {
                if (entry.id.empty()) {
                    entry.standard.clear();
                }
            }
        };
        // Its byte is erased as the ID's are.
        a.saved = [](const Data& data, RadioImage& image) {
            const auto& standard = table().entries.columns[StandardColumn];
            for (int n = 0; n < EntryCount; ++n) {
                if (data.entries[static_cast<std::size_t>(n)].id.empty()) {
                    image.set(standard.cellAddress(n), Absent);
                }
            }
        };
        return a;
    }();
    return all;
}

Data load(const RadioImage& image) {
    return loadArea(area(), image);
}

void save(const Data& data, RadioImage& image) {
    saveArea(area(), data, image);
}

const FieldRule& idRule() {
    // The key filter upper-cases a-d and accepts only 0-9 and A-D. Commit goes through
    // commitIdText, and the length cap is five.
    static const FieldRule rule{
        [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            if (c >= U'a' && c <= U'd') {
                return c - U'a' + U'A';
            }
            if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'D')) {
                return c;
            }
            return std::nullopt;
        },
        commitIdText, IdLength};
    return rule;
}

int editedColumn(const Entry& entry, int column) {
    // Only column 2 of an entry without an ID is redirected, to 1. For example, column 3 (name)
    // stays 3 either way.
    return column == 2 && entry.id.empty() ? 1 : column;
}

IdCommit commitId(const Entry& entry, const std::string& text, int lang) {
    // The result starts as the unchanged entry, so a refused commit returns it as it was, with the
    // notice attached.
    IdCommit result{entry, {}, false};
    RuleOutcome outcome = idRule().committed(text, lang);
    result.notices = std::move(outcome.notices);
    if (outcome.refused) {
        result.refused = true;
        return result;
    }
    result.entry.id = outcome.text;
    // Clearing the ID clears the standard. A new ID keeps any standard already set and otherwise
    // takes the first, CCIR1.
    if (outcome.text.empty()) {
        result.entry.standard.clear();
    } else if (result.entry.standard.empty()) {
        result.entry.standard = standards().front();
    }
    return result;
}

} // namespace five_tone

} // namespace radio
