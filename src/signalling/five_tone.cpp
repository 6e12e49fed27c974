#include "signalling/five_tone.h"

#include "core/texts.h"
#include "signalling/ascii_name.h"

#include <algorithm>

namespace radio {
namespace five_tone {
namespace {

constexpr std::size_t FixedDigits = 0x1660;
constexpr std::size_t AutoResetTime = 0x1661;
constexpr std::size_t SideTone = 0x1662;
constexpr std::size_t IdsStart = 0x1670; // 5 digit codes and the standard number an entry
constexpr std::size_t NamesStart = 0x16D0;
constexpr std::size_t IdLength = 5;
constexpr std::size_t EntrySize = 6;
constexpr std::uint8_t Absent = 0xFF;
constexpr std::uint8_t HighestDigit = 0x0D; // "D"

std::size_t idAddress(int entry) {
    return IdsStart + EntrySize * static_cast<std::size_t>(entry);
}
std::size_t nameAddress(int entry) {
    return NamesStart + AsciiNameLength * static_cast<std::size_t>(entry);
}

std::vector<Caption> withOff(std::vector<Caption> entries) {
    entries.insert(entries.begin(), Caption::id(1101));
    return entries;
}

std::optional<std::uint8_t> digitCode(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'D') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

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

} // namespace

const BindingTable& lists() {
    Caption autoReset = Caption::both("Auto Reset Time", "自动复位时间");
    autoReset.suffix = "[s]";
    static const BindingTable table{{{.key = "fixed_digits",
                                      .control = "Cbo5T(0)",
                                      .caption = Caption::both("Fix Digit", "固定ID数"),
                                      .field = wholeByte(FixedDigits),
                                      .entries = numberEntries(0, 5),
                                      .labelControl = "Lbl5T(0)"},
                                     {.key = "side_tone",
                                      .control = "Cbo5T(1)",
                                      .caption = Caption::both("Side Tone", "侧音"),
                                      .field = singleBit(SideTone, 0),
                                      .entries = offOnEntries(),
                                      .labelControl = "Lbl5T(1)"},
                                     {.key = "auto_reset_time",
                                      .control = "Cbo5T(2)",
                                      .caption = autoReset,
                                      .field = wholeByte(AutoResetTime),
                                      .entries = withOff(tenthsEntries(1, 255)),
                                      .labelControl = "Lbl5T(2)"}},
                                    {}};
    return table;
}

const std::vector<std::string>& standards() {
    static const std::vector<std::string> names{"CCIR1", "CCIR2", "CCITT", "EEA",
                                                "EIA",   "NATEL", "ZVEI1", "ZVEI2"};
    return names;
}

Data load(const RadioImage& image) {
    Data data;
    data.lists = loadBound(lists(), image);
    for (int n = 0; n < EntryCount; ++n) {
        Entry& entry = data.entries[static_cast<std::size_t>(n)];
        const std::size_t address = idAddress(n);
        std::string id;
        for (std::size_t i = 0; i < IdLength; ++i) {
            const std::uint8_t code = image.at(address + i);
            if (code > HighestDigit) {
                id.clear();
                break;
            }
            id += "0123456789ABCD"[code];
        }
        entry.id = id;
        if (!id.empty()) {
            const std::uint8_t number = image.at(address + IdLength);
            entry.standard = standards()[number < standards().size() ? number : 0];
        }
        entry.name = readAsciiName(image, nameAddress(n));
    }
    return data;
}

void save(const Data& data, RadioImage& image) {
    saveBound(lists(), data.lists, image);
    for (int n = 0; n < EntryCount; ++n) {
        const Entry& entry = data.entries[static_cast<std::size_t>(n)];
        const std::size_t address = idAddress(n);
        // A character without a code (pasted text) ends the ID as the end of the text does.
        bool ended = false;
        for (std::size_t i = 0; i < IdLength; ++i) {
            const auto code = i < entry.id.size() ? digitCode(entry.id[i]) : std::nullopt;
            ended = ended || !code;
            image.set(address + i, ended ? Absent : *code);
        }
        const auto standard = std::find(standards().begin(), standards().end(), entry.standard);
        image.set(address + IdLength,
                  entry.id.empty() ? Absent
                  : standard == standards().end()
                      ? 0
                      : static_cast<std::uint8_t>(standard - standards().begin()));
    }
    for (int n = 0; n < EntryCount; ++n) {
        writeAsciiName(image, nameAddress(n), data.entries[static_cast<std::size_t>(n)].name);
    }
}

const FieldRule& idRule() {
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
    return column == 2 && entry.id.empty() ? 1 : column;
}

IdCommit commitId(const Entry& entry, const std::string& text, int lang) {
    IdCommit result{entry, {}, false};
    RuleOutcome outcome = idRule().committed(text, lang);
    result.notices = std::move(outcome.notices);
    if (outcome.refused) {
        result.refused = true;
        return result;
    }
    result.entry.id = outcome.text;
    if (outcome.text.empty()) {
        result.entry.standard.clear();
    } else if (result.entry.standard.empty()) {
        result.entry.standard = standards().front();
    }
    return result;
}

} // namespace five_tone

ShownSection fiveToneSection(const RadioImage& image, int lang) {
    using namespace five_tone;
    const Data data = load(image);
    ShownSection section{"five_tone", {}};
    addBoundFields(section.fields, lists(), data.lists, lang);
    std::vector<ShownRecord> entries;
    for (const Entry& entry : data.entries) {
        entries.push_back({{{"id", entry.id}, {"standard", entry.standard}, {"name", entry.name}}});
    }
    section.fields.emplace_back("entries", std::move(entries));
    return section;
}

ShownCoverages fiveToneCoverage() {
    using namespace five_tone;
    ShownCoverages coverage = boundCoverage("five_tone", lists());
    for (int n = 0; n < EntryCount; ++n) {
        const std::string entry = "/five_tone/entries/" + std::to_string(n) + "/";
        coverage.push_back({entry + "id", wholeBytes(idAddress(n), IdLength)});
        coverage.push_back({entry + "standard", {wholeByte(idAddress(n) + IdLength)}});
        coverage.push_back({entry + "name", wholeBytes(nameAddress(n), AsciiNameLength)});
    }
    return coverage;
}

} // namespace radio
