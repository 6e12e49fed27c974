#include "signalling/dtmf.h"

#include <cstdio>

namespace radio {
namespace {

constexpr std::size_t BotAddress = 0x0D20;
constexpr std::size_t EotAddress = 0x0D38;
constexpr std::size_t CallListAddress = 0x0D50;
constexpr std::size_t AniAddress = 0x14BD;
constexpr std::size_t StunAddress = 0x14C0;
constexpr std::size_t KillAddress = 0x14D0;
constexpr unsigned Empty = 0xFF;

constexpr char DtmfCharacters[] = "0123456789ABCD*#";

std::vector<Caption> codeEntries() {
    std::vector<Caption> entries;
    for (const char* c : {"A", "B", "C", "D", "*", "#"}) {
        entries.push_back(Caption::both(c));
    }
    return entries;
}

std::vector<Caption> autoResetEntries() {
    std::vector<Caption> entries{Caption::id(1101)};
    for (int i = 1; i <= 255; ++i) {
        char tenths[8];
        std::snprintf(tenths, sizeof tenths, "%d.%d", i / 10, i % 10);
        entries.push_back(Caption::both(tenths));
    }
    return entries;
}

BindingTable makeLists() {
    using K = Binding::Kind;
    std::vector<Caption> groupEntries = codeEntries();
    groupEntries.insert(groupEntries.begin(), Caption::id(1101));
    BindingTable table;
    table.rows = {
        {.kind = K::List,
         .control = "cboDTMF(0)",
         .caption = Caption::both("Side Tone", "Dtmf侧音"),
         .field = singleBit(0x14B0, 0),
         .entries = offOnEntries(),
         .group = "Frame1",
         .labelControl = "lblDTMF(0)"},
        // Units of 10 ms, 50-500 ms.
        {.kind = K::List,
         .control = "cboDTMF(1)",
         .caption = Caption::both("Transmitting Time[ms]", "DTMF发送时间[毫秒]"),
         .field = wholeByte(0x14B1),
         .entries = numberEntries(50, 46, 10),
         .offset = 5,
         .group = "Frame1",
         .labelControl = "lblDTMF(1)"},
        {.kind = K::List,
         .control = "cboDTMF(2)",
         .caption = Caption::both("Pretime[ms]", "预载波时间[毫秒]"),
         .field = wholeByte(0x14B2),
         .entries = numberEntries(0, 256, 10),
         .group = "Frame1",
         .labelControl = "lblDTMF(2)"},
        // The end and group codes are DTMF character codes 0xA-0xF.
        {.kind = K::List,
         .control = "cboDTMF(3)",
         .caption = Caption::both("End Code", "分隔符"),
         .field = wholeByte(0x14B3),
         .entries = codeEntries(),
         .offset = 0xA,
         .group = "Frame1",
         .labelControl = "lblDTMF(3)"},
        {.kind = K::List,
         .control = "cboDTMF(4)",
         .caption = Caption::both("Group Code", "组呼码"),
         .field = wholeByte(0x14B4),
         .entries = groupEntries,
         .offset = 0x9,
         .firstStored = Empty,
         .group = "Frame1",
         .labelControl = "lblDTMF(4)"},
        {.kind = K::List,
         .control = "cboDTMF(5)",
         .caption = Caption::both("Auto Reset Time[s]", "自动复位时间[秒]"),
         .field = wholeByte(0x14B5),
         .entries = autoResetEntries(),
         .group = "Frame1",
         .labelControl = "lblDTMF(5)"},
    };
    return table;
}

FieldRule makeCodeRule(std::size_t capacity) {
    FieldRule rule;
    rule.key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
        if (c >= 'a' && c <= 'd') {
            return c - 'a' + 'A';
        }
        if (c < 0x80 && dtmfCode(static_cast<char>(c))) {
            return c;
        }
        return std::nullopt;
    };
    rule.maxLength = capacity;
    return rule;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string readAni(const RadioImage& image) {
    std::string ani;
    for (std::size_t i = 0; i < DtmfAniLength; ++i) {
        const unsigned b = image.at(AniAddress + i);
        if (b > 9) {
            break;
        }
        ani += static_cast<char>('0' + b);
    }
    return ani;
}

// Digits only: any other character is left out.
void writeAni(RadioImage& image, const std::string& text) {
    std::size_t i = 0;
    for (char c : text) {
        if (isDigit(c) && i < DtmfAniLength) {
            image.set(AniAddress + i++, static_cast<std::uint8_t>(c - '0'));
        }
    }
    for (; i < DtmfAniLength; ++i) {
        image.set(AniAddress + i, Empty);
    }
}

} // namespace

bool dtmfCallEntryShared(int entry) {
    return entry >= 9 && entry <= 12;
}

std::size_t dtmfCallAddress(int entry) {
    return CallListAddress + DtmfCodeCapacity * static_cast<std::size_t>(entry - 1);
}

const BindingTable& dtmfLists() {
    static const BindingTable table = makeLists();
    return table;
}

std::optional<unsigned> dtmfCode(char c) {
    if (c >= 'a' && c <= 'd') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    for (unsigned code = 0; code < 16; ++code) {
        if (c != '\0' && DtmfCharacters[code] == c) {
            return code;
        }
    }
    return std::nullopt;
}

std::string readDtmfCode(const RadioImage& image, std::size_t address, std::size_t capacity) {
    std::string text;
    for (std::size_t i = 0; i < capacity; ++i) {
        const unsigned b = image.at(address + i);
        if (b > 0x0F) {
            break;
        }
        text += DtmfCharacters[b];
    }
    return text;
}

void writeDtmfCode(RadioImage& image, std::size_t address, std::size_t capacity,
                   const std::string& text) {
    std::size_t i = 0;
    for (char c : text) {
        if (const auto code = dtmfCode(c); code && i < capacity) {
            image.set(address + i++, static_cast<std::uint8_t>(*code));
        }
    }
    for (; i < capacity; ++i) {
        image.set(address + i, Empty);
    }
}

const FieldRule& dtmfCodeRule(std::size_t capacity) {
    static const FieldRule remote = makeCodeRule(DtmfRemoteCapacity);
    static const FieldRule code = makeCodeRule(DtmfCodeCapacity);
    return capacity == DtmfRemoteCapacity ? remote : code;
}

const FieldRule& dtmfAniRule() {
    static const FieldRule rule{
        .key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            return c >= '0' && c <= '9' ? std::optional<char32_t>(c) : std::nullopt;
        },
        .maxLength = DtmfAniLength,
    };
    return rule;
}

DtmfSettings loadDtmf(const RadioImage& image) {
    DtmfSettings settings;
    settings.lists = loadBound(dtmfLists(), image);
    settings.ani = readAni(image);
    settings.stun = readDtmfCode(image, StunAddress, DtmfRemoteCapacity);
    settings.kill = readDtmfCode(image, KillAddress, DtmfRemoteCapacity);
    settings.bot = readDtmfCode(image, BotAddress, DtmfCodeCapacity);
    settings.eot = readDtmfCode(image, EotAddress, DtmfCodeCapacity);
    for (int entry = 1; entry <= DtmfCallCount; ++entry) {
        if (!dtmfCallEntryShared(entry)) {
            settings.calls[static_cast<std::size_t>(entry - 1)] =
                readDtmfCode(image, dtmfCallAddress(entry), DtmfCodeCapacity);
        }
    }
    return settings;
}

void saveDtmf(const DtmfSettings& settings, RadioImage& image) {
    saveBound(dtmfLists(), settings.lists, image);
    writeAni(image, settings.ani);
    writeDtmfCode(image, StunAddress, DtmfRemoteCapacity, settings.stun);
    writeDtmfCode(image, KillAddress, DtmfRemoteCapacity, settings.kill);
    writeDtmfCode(image, BotAddress, DtmfCodeCapacity, settings.bot);
    writeDtmfCode(image, EotAddress, DtmfCodeCapacity, settings.eot);
    for (int entry = 1; entry <= DtmfCallCount; ++entry) {
        const auto& call = settings.calls[static_cast<std::size_t>(entry - 1)];
        if (!dtmfCallEntryShared(entry)) {
            writeDtmfCode(image, dtmfCallAddress(entry), DtmfCodeCapacity, call.value_or(""));
        }
    }
}

const std::vector<std::string>& dtmfListKeys() {
    static const std::vector<std::string> keys{"side_tone", "transmitting_time", "pretime",
                                               "end_code",  "group_code",        "auto_reset_time"};
    return keys;
}

ShownSection dtmfSection(const RadioImage& image, int lang) {
    const DtmfSettings settings = loadDtmf(image);
    const BindingTable& lists = dtmfLists();
    ShownSection section{"dtmf", {}};
    for (std::size_t i = 0; i < lists.rows.size(); ++i) {
        section.fields.emplace_back(dtmfListKeys()[i],
                                    shownText(lists.rows[i], settings.lists[i], lang));
    }
    section.fields.emplace_back("ani", settings.ani);
    section.fields.emplace_back("stun", settings.stun);
    section.fields.emplace_back("kill", settings.kill);
    section.fields.emplace_back("bot", settings.bot);
    section.fields.emplace_back("eot", settings.eot);
    section.fields.emplace_back("call_list", std::vector<std::optional<std::string>>(
                                                 settings.calls.begin(), settings.calls.end()));
    return section;
}

ShownCoverages dtmfCoverage() {
    ShownCoverages coverage = boundCoverage("dtmf", dtmfLists(), dtmfListKeys());
    coverage.push_back({"/dtmf/ani", wholeBytes(AniAddress, DtmfAniLength)});
    coverage.push_back({"/dtmf/stun", wholeBytes(StunAddress, DtmfRemoteCapacity)});
    coverage.push_back({"/dtmf/kill", wholeBytes(KillAddress, DtmfRemoteCapacity)});
    coverage.push_back({"/dtmf/bot", wholeBytes(BotAddress, DtmfCodeCapacity)});
    coverage.push_back({"/dtmf/eot", wholeBytes(EotAddress, DtmfCodeCapacity)});
    for (int entry = 1; entry <= DtmfCallCount; ++entry) {
        if (!dtmfCallEntryShared(entry)) {
            coverage.push_back({"/dtmf/call_list/" + std::to_string(entry - 1),
                                wholeBytes(dtmfCallAddress(entry), DtmfCodeCapacity)});
        }
    }
    return coverage;
}

} // namespace radio
