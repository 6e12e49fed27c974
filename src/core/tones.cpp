// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tones.h"

#include "core/texts.h"

namespace radio {
namespace {

// The CTCSS frequencies in hertz, in the order that fills entries 1 to 50. Each is written with
// one decimal, as decodeTone spells a tone, so a decoded tone can be matched against the table by
// plain string comparison.
constexpr const char* ctcss[50] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

// DCS codes as three octal digits. Each code gives two entries: "D023N" at 51 + k and "D023I" at
// 156 + k. decodeTone builds the same spelling from the three low nibbles of a code.
constexpr const char* dcs[105] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065",
    "071", "072", "073", "074", "114", "115", "116", "122", "125", "131", "132", "134",
    "143", "145", "152", "155", "156", "162", "165", "172", "174", "205", "212", "223",
    "225", "226", "243", "244", "245", "246", "251", "252", "255", "261", "263", "265",
    "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446",
    "452", "454", "455", "462", "464", "465", "466", "503", "506", "516", "523", "526",
    "532", "546", "565", "606", "612", "624", "627", "631", "632", "645", "654", "662",
    "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Id in the numbered text table of the wording that entry 0 takes in the current language.
constexpr int NoneText = 1104;

// A value 0-9 as its ASCII digit: 7 gives '7'.
char digit(int nibble) {
    return static_cast<char>(0x30 + nibble);
}
// The inverse, kept to four bits: '7' gives 7. Any character yields 0-15, so when encodeTone packs
// two values into one byte, neither can spill into the other nibble.
int value(char c) {
    return (c - '0') & 0x0F;
}

} // namespace

// Entry 0 is left to setLanguage. The DCS loop fills both ranges in step, so entries 51 + k and
// 156 + k hold the same code.
ToneTable::ToneTable(int lang) {
    for (int i = 0; i < 50; ++i) {
        entries_[FirstCtcss + i] = ctcss[i];
    }
    for (int k = 0; k < 105; ++k) {
        entries_[FirstDcsNormal + k] = std::string("D") + dcs[k] + "N";
        entries_[FirstDcsInverted + k] = std::string("D") + dcs[k] + "I";
    }
    setLanguage(lang);
}

// Only entry 0 depends on the language, so a language switch rewrites one string and every other
// index keeps its meaning.
void ToneTable::setLanguage(int lang) {
    entries_[0] = text(NoneText, lang);
}

// An exact, case-sensitive match over all 261 entries: "d023n" or "67" are not found.
int ToneTable::indexOf(std::string_view text) const {
    for (int i = 0; i < Count; ++i) {
        if (entries_[i] == text) {
            return i;
        }
    }
    return -1;
}

// Anything this cannot place comes back as entry 0, the language's "none". That includes a code
// that decodes cleanly to a value the table does not list.
std::string decodeTone(const RadioImage& image, std::size_t address, const ToneTable& table) {
    const std::uint8_t low = image.at(address);
    const std::uint8_t high = image.at(address + 1);
    if (high == 0xFF) {
        return table[0];
    }
    std::string candidate;
    // The top two bits choose the kind: 00 CTCSS, 10 DCS normal, 11 DCS inverted. The value 01
    // leaves candidate empty, which no entry matches.
    switch (high >> 6) {
    case 0: {
        // The digits up to the first nibble that is no digit, in tenths of a hertz.
        int n = 0;
        // Example: high 0x06 and low 0x70 give nibbles 0, 6, 7, 0, so n = 670 and the text is
        // "67.0". Leading BCD zeros vanish in n / 10.
        for (const int nibble : {high >> 4, high & 0x0F, low >> 4, low & 0x0F}) {
            if (nibble > 9) {
                break;
            }
            n = n * 10 + nibble;
        }
        candidate = std::to_string(n / 10) + "." + digit(n % 10);
        break;
    }
    case 2:
    case 3:
        // The three octal digits are the low nibble of high and both nibbles of low. Example: high
        // 0x80 and low 0x23 give "D023N".
        candidate = {'D', digit(high & 0x0F), digit(low >> 4), digit(low & 0x0F),
                     (high >> 6) == 2 ? 'N' : 'I'};
        break;
    default:
        break;
    }
    return table.indexOf(candidate) >= 0 ? candidate : table[0];
}

// The reverse of decodeTone. Any text it does not recognise leaves both bytes 0xFF, which is no
// tone.
void encodeTone(RadioImage& image, std::size_t address, std::string_view text) {
    std::uint8_t low = 0xFF, high = 0xFF;
    // "None" and "无" are the two wordings of entry 0.
    if (text.starts_with("N") || text == "无") {
        // no tone
    } else if (!text.starts_with("D")) {
        std::string t(text);
        // "67.0" is padded to "067.0" so the digits sit at positions 0, 1, 2 and 4, skipping the
        // dot. That gives high 0x06 and low 0x70, which decodeTone reads back as "67.0".
        if (t.size() == 4) {
            t.insert(0, "0");
        }
        if (t.size() == 5) {
            high = static_cast<std::uint8_t>(value(t[0]) << 4 | value(t[1]));
            low = static_cast<std::uint8_t>(value(t[2]) << 4 | value(t[4]));
        }
    } else if (text.size() == 5) {
        // "D023N" gives x 0, y 2, z 3, so high is 0x80 and low is 0x23. Any fifth character other
        // than 'N' is written as inverted (0xC0).
        const int x = value(text[1]), y = value(text[2]), z = value(text[3]);
        high = static_cast<std::uint8_t>((text[4] == 'N' ? 0x80 : 0xC0) + x);
        low = static_cast<std::uint8_t>(y << 4 | z);
    }
    // The low byte goes first, at address, which is the order decodeTone reads.
    image.set(address, low);
    image.set(address + 1, high);
}

} // namespace radio
