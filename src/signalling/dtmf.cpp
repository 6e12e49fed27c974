// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/dtmf.h"

namespace radio {
namespace {

constexpr std::size_t BotAddress = 0x0D20;
constexpr std::size_t EotAddress = 0x0D38;
constexpr std::size_t CallListAddress = 0x0D50; // entry n at + 24 (n - 1)
constexpr std::size_t AniAddress = 0x14BD;
constexpr std::size_t StunAddress = 0x14C0;
constexpr std::size_t KillAddress = 0x14D0;
// Fills the unused tail of each code and of the ANI. Readers stop at it because it is above 0x0F
// and above 9.
constexpr unsigned Empty = 0xFF;

// Each character's index is its stored code: '0'-'9' are 0-9, 'A'-'D' are 10-13, '*' is 14 and '#'
// is 15.
constexpr char DtmfCharacters[] = "0123456789ABCD*#";

// The six non-digit DTMF characters in code order, so a list position plus 0xA gives the
// character's code.
std::vector<Wording> codeEntries() {
    std::vector<Wording> entries;
    for (const char* c : {"A", "B", "C", "D", "*", "#"}) {
        entries.push_back(Wording::both(c));
    }
    return entries;
}

// Each list's stored byte is its position plus offset. For example, transmitting_time lists 46
// values from 50 ms in steps of 10, so position 0 (50 ms) stores 5 and position 45 (500 ms) stores
// 50. end_code maps position 0 ("A") to 0xA and "#" to 0xF, matching dtmfCode.
std::vector<Binding> makeLists() {
    using K = Binding::Kind;
    return {
        {.kind = K::List,
         .key = "side_tone",
         .control = "cboDTMF(0)",
         .caption = Wording::both("Side Tone", "Dtmf侧音"),
         .field = singleBit(0x14B0, 0),
         .entries = offOnEntries(),
         .group = "Frame1",
         .labelControl = "lblDTMF(0)"},
        // Units of 10 ms, 50-500 ms.
        {.kind = K::List,
         .key = "transmitting_time",
         .control = "cboDTMF(1)",
         .caption = Wording::both("Transmitting Time[ms]", "DTMF发送时间[毫秒]"),
         .field = wholeByte(0x14B1),
         .entries = numberEntries(50, 46, 10),
         .offset = 5,
         .group = "Frame1",
         .labelControl = "lblDTMF(1)"},
        {.kind = K::List,
         .key = "pretime",
         .control = "cboDTMF(2)",
         .caption = Wording::both("Pretime[ms]", "预载波时间[毫秒]"),
         .field = wholeByte(0x14B2),
         .entries = numberEntries(0, 256, 10),
         .group = "Frame1",
         .labelControl = "lblDTMF(2)"},
        // The end and group codes are DTMF character codes 0xA-0xF.
        {.kind = K::List,
         .key = "end_code",
         .control = "cboDTMF(3)",
         .caption = Wording::both("End Code", "分隔符"),
         .field = wholeByte(0x14B3),
         .entries = codeEntries(),
         .offset = 0xA,
         .group = "Frame1",
         .labelControl = "lblDTMF(3)"},
        {.kind = K::List,
         .key = "group_code",
         .control = "cboDTMF(4)",
         .caption = Wording::both("Group Code", "组呼码"),
         .field = wholeByte(0x14B4),
         .entries = withOff(codeEntries()),
         .offset = 0x9,
         .firstStored = Empty,
         .group = "Frame1",
         .labelControl = "lblDTMF(4)"},
        {.kind = K::List,
         .key = "auto_reset_time",
         .control = "cboDTMF(5)",
         .caption = Wording::both("Auto Reset Time[s]", "自动复位时间[秒]"),
         .field = wholeByte(0x14B5),
         .entries = withOff(tenthsEntries(1, 255)),
         .group = "Frame1",
         .labelControl = "lblDTMF(5)"},
    };
}

// Builds the typing rule for a code field of the given length. Typed a-d become A-D, other
// characters with a DTMF code pass unchanged, and everything else is refused.
FieldRule makeCodeRule(std::size_t capacity) {
    FieldRule rule;
    rule.key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
        if (c >= 'a' && c <= 'd') {
            return c - 'a' + 'A';
        }
        // The code point is checked to be ASCII before it is narrowed to char. Without that check,
        // a character such as U+0130 would truncate to 0x30 and be accepted as '0'.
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

// Each ANI byte holds a digit value from 0 to 9. Reading stops at the first larger byte, so bytes
// 1, 2, 0xFF give "12".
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
    // i moves only on kept digits. For example, "1a23" stores 1, 2, 3, and a fourth digit would be
    // dropped.
    std::size_t i = 0;
    for (char c : text) {
        if (isDigit(c) && i < DtmfAniLength) {
            image.set(AniAddress + i++, static_cast<std::uint8_t>(c - '0'));
        }
    }
    // Fills every ANI byte not written above, so a shorter ANI never leaves an old digit behind.
    for (; i < DtmfAniLength; ++i) {
        image.set(AniAddress + i, Empty);
    }
}

// Captures the capacity so that one codec reads and writes any field or call entry of that length;
// the table supplies the address.
TextCodec codeCodec(std::size_t capacity) {
    return {capacity,
            [capacity](const RadioImage& image, std::size_t address) {
                return readDtmfCode(image, address, capacity);
            },
            [capacity](RadioImage& image, std::size_t address, const std::string& text) {
                writeDtmfCode(image, address, capacity, text);
            }};
}

DtmfTable makeTable() {
    // The ANI codec ignores the address it is given and always works at AniAddress.
    const TextCodec ani{
        DtmfAniLength, [](const RadioImage& image, std::size_t) { return readAni(image); },
        [](RadioImage& image, std::size_t, const std::string& text) { writeAni(image, text); }};
    // Pairs each code field with a codec and a typing rule of the same capacity. dtmfCodeRule
    // returns a function-local static, so the stored pointer stays valid.
    const auto code = [](const char* key, const char* control, const char* label, Wording caption,
                         std::size_t address, std::size_t capacity,
                         std::string DtmfSettings::*value) {
        return TextField<DtmfSettings>{
            key,  control, label, caption, address, codeCodec(capacity), &dtmfCodeRule(capacity),
            value};
    };
    // Parts come in the order the header documents: the six lists, the code fields with the ANI
    // first, then the call list.
    return {
        {makeLists(), {}},
        {
            {"ani", "txtDTMF(4)", "lblDTMF(10)", Wording::both("ANI Code", "ANI码"), AniAddress,
             ani, &dtmfAniRule(), &DtmfSettings::ani},
            code("stun", "txtDTMF(0)", "lblDTMF(6)", Wording::both("Remotely Stun", "遥晕码"),
                 StunAddress, DtmfRemoteCapacity, &DtmfSettings::stun),
            code("kill", "txtDTMF(1)", "lblDTMF(7)", Wording::both("Remotely Kill", "遥毙码"),
                 KillAddress, DtmfRemoteCapacity, &DtmfSettings::kill),
            code("bot", "txtDTMF(2)", "lblDTMF(8)", Wording::both("PTTID BOT", "PTTID起始码"),
                 BotAddress, DtmfCodeCapacity, &DtmfSettings::bot),
            code("eot", "txtDTMF(3)", "lblDTMF(9)", Wording::both("PTTID EOT", "PTTID结束码"),
                 EotAddress, DtmfCodeCapacity, &DtmfSettings::eot),
        },
        {.key = "call_list",
         .control = "GridDTMF(0)",
         .address = CallListAddress,
         .stride = DtmfCodeCapacity,
         .codec = codeCodec(DtmfCodeCapacity),
         .rule = &dtmfCodeRule(DtmfCodeCapacity),
         .values = &DtmfSettings::calls,
         .kept = [](int n) { return !dtmfCallEntryShared(n + 1); },
         .why = "entries 9-12 are not kept: the radio keeps its channel maps there (null leaves "
                "them)"},
    };
}

} // namespace

bool dtmfCallEntryShared(int entry) {
    return entry >= 9 && entry <= 12;
}

// entry counts from 1. For example, entry 9 lies at 0x0D50 + 24 × 8 = 0x0E10, inside the shared
// range.
std::size_t dtmfCallAddress(int entry) {
    return dtmfTable().calls.entryAddress(entry - 1);
}

const DtmfTable& dtmfTable() {
    // Built once, on first use, as a function-local static. The call list, dtmfLists and dtmfArea
    // all point into this one table.
    static const DtmfTable table = makeTable();
    return table;
}

const BindingTable& dtmfLists() {
    return dtmfTable().lists;
}

// Upper-cases a-d, then finds the character's index in DtmfCharacters. For example, '*' gives 14,
// '#' gives 15, and 'e' gives nothing.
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

// Reads at most capacity bytes and stops at the first byte above 0x0F, so 0xFF padding ends the
// text. For example, 1, 15, 0xFF gives "1#".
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
    // i moves only when a code is written, so extra codes beyond capacity are dropped. For
    // example, "12x#" at capacity 14 stores 1, 2, 15, then eleven 0xFF.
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

// Only two rules exist. Any capacity other than DtmfRemoteCapacity gets the 24-character rule.
const FieldRule& dtmfCodeRule(std::size_t capacity) {
    static const FieldRule remote = makeCodeRule(DtmfRemoteCapacity);
    static const FieldRule code = makeCodeRule(DtmfCodeCapacity);
    return capacity == DtmfRemoteCapacity ? remote : code;
}

const FieldRule& dtmfAniRule() {
    // The ANI rule has no commit check, so an empty text or one of one to three digits is
    // accepted.
    static const FieldRule rule{
        .key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            return c >= '0' && c <= '9' ? std::optional<char32_t>(c) : std::nullopt;
        },
        .maxLength = DtmfAniLength,
    };
    return rule;
}

const DtmfArea& dtmfArea() {
    // Built after dtmfTable and holding pointers into it; both are statics, so the pointers stay
    // valid for the program's life.
    static const DtmfArea area = [] {
        const DtmfTable& table = dtmfTable();
        return DtmfArea{"dtmf", {BoundPart<DtmfSettings>{&table.lists, &DtmfSettings::lists},
                                 &table.codes, &table.calls}};
    }();
    return area;
}

DtmfSettings loadDtmf(const RadioImage& image) {
    return loadArea(dtmfArea(), image);
}

void saveDtmf(const DtmfSettings& settings, RadioImage& image) {
    saveArea(dtmfArea(), settings, image);
}

} // namespace radio
