// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_record.h"

#include "core/bit_field.h"
#include "core/frequency.h"
#include "core/numbers.h"
#include "core/texts.h"

#include <cassert>
#include <cstdlib>

namespace radio {
namespace {

constexpr std::size_t OptionA = OptionOffset, OptionB = OptionOffset + 1,
                      OptionC = OptionOffset + 2, OptionD = OptionOffset + 3;

std::size_t frequencyAddress(int r, Side side) {
    return recordAddress(r) + frequencyOffset(side);
}

std::size_t toneAddress(int r, ToneSide side) {
    return recordAddress(r) + toneOffset(side);
}

// A VFO's offset for the band of its receive frequency.
std::size_t offsetAddress(int v, std::string_view rxText) {
    return recordAddress(v + 1) + (numericValue(rxText) >= 200 ? UhfShiftOffset : VhfShiftOffset);
}

std::vector<BitField> bytesFrom(std::size_t address, std::size_t count) {
    std::vector<BitField> bits;
    for (std::size_t i = 0; i < count; ++i) {
        bits.push_back(wholeByte(address + i));
    }
    return bits;
}

} // namespace

std::vector<BitField> frequencyBits(int r, Side side) {
    return bytesFrom(frequencyAddress(r, side), FrequencyBytes);
}

std::vector<BitField> toneBits(int r, ToneSide side) {
    return bytesFrom(toneAddress(r, side), ToneBytes);
}

std::vector<BitField> nameBits(int n) {
    return bytesFrom(channelNameAddress(n), ChannelNameLength);
}

std::string readFrequency(const RadioImage& image, int r, Side side) {
    return readFrequencyField(image, frequencyAddress(r, side));
}

void writeFrequency(RadioImage& image, int r, Side side, std::string_view text) {
    writeFrequencyField(image, frequencyAddress(r, side), text);
}

std::string readTone(const RadioImage& image, int r, ToneSide side, const ToneTable& tones) {
    return decodeTone(image, toneAddress(r, side), tones);
}

void writeTone(RadioImage& image, int r, ToneSide side, std::string_view text) {
    encodeTone(image, toneAddress(r, side), text);
}

namespace {

// TxPower alone spans two bytes: High is bit 5
// of byte 12, Mid bit 3 of byte 13 (both clear: Low).
constexpr BitField TxPowerHigh = singleBit(OptionA, 5);
constexpr BitField TxPowerMid = singleBit(OptionB, 3);

} // namespace

const ChannelOptionInfo& optionInfo(ChannelField field) {
    auto values = [](unsigned first, unsigned last) {
        std::vector<unsigned> v;
        for (unsigned x = first; x <= last; ++x) {
            v.push_back(x);
        }
        return v;
    };
    // In the order of ChannelField.
    static const std::vector<ChannelOptionInfo> options = {
        {ChannelField::WideNarrow, singleBit(OptionA, 4), {0, 1}},
        {ChannelField::BusyLock, {OptionA, 2, 1}, {0, 1, 2}},
        {ChannelField::Scan, singleBit(OptionA, 3), {1, 0}},
        {ChannelField::TxPower, {}, {0, 1, 2}},
        {ChannelField::MuteType, singleBit(OptionB, 2), {0, 1}},
        {ChannelField::PttId, {OptionB, 1, 0}, {0, 1, 2, 3}},
        {ChannelField::OptSignal, {OptionC, 2, 0}, values(0, 4)},
        {ChannelField::CallGroup, {OptionC, 7, 4}, values(0, 15)},
        {ChannelField::ScrambleGroup, {OptionD, 3, 0}, values(0, 8)},
    };
    const ChannelOptionInfo& info = options[static_cast<std::size_t>(field)];
    assert(info.field == field);
    return info;
}

unsigned readOption(const RadioImage& image, int r, ChannelField field) {
    const std::size_t a = recordAddress(r);
    if (field == ChannelField::TxPower) {
        return TxPowerHigh.at(a).read(image) ? 2 : TxPowerMid.at(a).read(image);
    }
    return optionInfo(field).bits.at(a).read(image);
}

std::vector<BitField> optionFields(int r, ChannelField field) {
    const std::size_t a = recordAddress(r);
    if (field == ChannelField::TxPower) {
        return {TxPowerHigh.at(a), TxPowerMid.at(a)};
    }
    return {optionInfo(field).bits.at(a)};
}

void setOption(RadioImage& image, int r, ChannelField field, unsigned value) {
    const std::size_t a = recordAddress(r);
    if (field == ChannelField::TxPower) {
        TxPowerHigh.at(a).write(image, value == 2 ? 1 : 0);
        TxPowerMid.at(a).write(image, value == 1 ? 1 : 0);
        return;
    }
    optionInfo(field).bits.at(a).write(image, value);
    if (field == ChannelField::Scan && !isVfo(r) && r >= 0 && r < ChannelCount) {
        setMapBit(image, ChannelMap::Scan, r, value != 0);
    }
}

std::string optionText(ChannelField field, unsigned value, int lang, TextUse use) {
    auto in = [lang](const char* english, const char* chinese) {
        return std::string(pick(lang, english, chinese));
    };
    switch (field) {
    case ChannelField::WideNarrow:
        return text(value ? 1217 : 1218, lang);
    case ChannelField::BusyLock:
        // The BCL bit is tested before the BTL bit.
        if (value & 1) {
            return "BCL";
        }
        return value & 2 ? "BTL" : text(1101, lang);
    case ChannelField::Scan:
        return text(value ? 1221 : 1220, lang);
    case ChannelField::TxPower:
        return value == 2 ? text(1215, lang) : value == 1 ? in("Mid", "中") : text(1214, lang);
    case ChannelField::MuteType:
        return value ? "Opt Signal" : in("Carrier", "载波");
    case ChannelField::PttId:
        switch (value) {
        case 1:
            return "BOT";
        case 2:
            return "EOT";
        case 3:
            return "BOTH";
        default:
            return use == TextUse::Display ? in("Off", "无") : in("Off", "关");
        }
    case ChannelField::OptSignal:
        switch (value) {
        case 1:
            return "DTMF";
        case 2:
            return "FSK";
        case 3:
            return in("2-Tone", "两音");
        case 4:
            return in("5-Tone", "五音");
        default:
            return in("None", "无");
        }
    case ChannelField::CallGroup:
        return std::to_string(value + 1);
    case ChannelField::ScrambleGroup:
        return value >= 1 && value <= 8 ? std::to_string(value) : in("Off", "关");
    }
    return {};
}

unsigned firstValueShownAs(ChannelField field, unsigned value) {
    const std::string shown = optionText(field, value, 0);
    for (unsigned first = 0; first < value; ++first) {
        if (optionText(field, first, 0) == shown) {
            return first;
        }
    }
    return value;
}

void eraseChannel(RadioImage& image, int n) {
    image.fill(recordAddress(n), 16, 0xFF);
    image.fill(channelNameAddress(n), ChannelNameLength, 0xFF);
}

void createChannel(RadioImage& image, int n) {
    const std::size_t a = recordAddress(n);
    image.set(a + OptionA, image.at(a + OptionA) & 0xF9);
    image.set(a + OptionB, 0x00);
    image.set(a + OptionC, 0x00);
    image.set(a + OptionD, 0xF0);
    setMapBit(image, ChannelMap::Used, n, true);
    setMapBit(image, ChannelMap::Scan, n, true);
}

void clearTransmit(RadioImage& image, int r) {
    image.fill(frequencyAddress(r, Side::Tx), FrequencyBytes, 0xFF);
    image.fill(toneAddress(r, ToneSide::Encode), ToneBytes, 0xFF);
}

void writeTransmit(RadioImage& image, int r, std::string_view text) {
    TransmitWrittenBit.at(recordAddress(r)).write(image, 0);
    writeFrequency(image, r, Side::Tx, text);
}

std::vector<BitField> transmitWriteBits(int r) {
    std::vector<BitField> bits = frequencyBits(r, Side::Tx);
    bits.push_back(TransmitWrittenBit.at(recordAddress(r)));
    return bits;
}

void updateVfoShift(RadioImage& image, int v, std::string_view rxText, std::string_view txText) {
    const std::int64_t d = frequencyUnits(txText) - frequencyUnits(rxText);
    const std::size_t a = recordAddress(v);
    VfoShiftMinus.at(a).write(image, d < 0 ? 1 : 0);
    VfoShiftPlus.at(a).write(image, d > 0 ? 1 : 0);
    writeFrequencyField(image, offsetAddress(v, rxText), formatFrequency(std::llabs(d)));
}

std::string vfoTransmit(const RadioImage& image, int v, std::string_view rxText) {
    const std::size_t a = recordAddress(v);
    const int sign = VfoShiftMinus.at(a).read(image) ? -1 : VfoShiftPlus.at(a).read(image) ? 1 : 0;
    std::int64_t result = frequencyUnits(rxText);
    if (sign != 0) {
        result += sign * frequencyUnits(readFrequencyField(image, offsetAddress(v, rxText)));
    }
    return formatFrequency(result);
}

std::string readChName(const RadioImage& image, int n) {
    std::string name;
    for (std::size_t i = 0; i < ChannelNameLength; ++i) {
        const std::uint8_t c = image.at(channelNameAddress(n) + i);
        if (c >= 0x20 && c <= 0x7A) {
            name += static_cast<char>(c);
        }
    }
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void writeChName(RadioImage& image, int n, std::string_view text) {
    for (std::size_t i = 0; i < ChannelNameLength; ++i) {
        image.set(channelNameAddress(n) + i,
                  i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t(0xFF));
    }
}

bool mapBit(const RadioImage& image, ChannelMap map, int n) {
    return mapBitField(map, n).read(image) != 0;
}

void setMapBit(RadioImage& image, ChannelMap map, int n, bool on) {
    mapBitField(map, n).write(image, on ? 1 : 0);
}

bool isChannelInUse(const RadioImage& image, int n) {
    return fixedBandCheck(numericValue(readFrequency(image, n, Side::Rx))) == 0;
}

void writeBandDefaultChannels(RadioImage& image, int bandCode) {
    static constexpr const char* vhf[] = {"136.02500", "145.02500", "173.9875"};
    static constexpr const char* uhf[] = {"400.025", "435.025", "469.9875"};
    auto writeBoth = [&image](int r, const char* mhz) {
        writeFrequency(image, r, Side::Rx, mhz);
        writeFrequency(image, r, Side::Tx, mhz);
    };
    const int channels = bandCode == 2 ? 6 : 3;
    if (bandCode == 2) {
        writeBoth(Vfo0Record, "456.00000");
        writeBoth(Vfo1Record, "155.00000");
    }
    for (int n = 0; n < channels; ++n) {
        const bool upper = bandCode == 1 || n >= 3;
        writeBoth(n, upper ? uhf[n % 3] : vhf[n % 3]);
        image.set(recordAddress(n) + OptionA, 0xF9);
        if (bandCode == 2) {
            image.set(recordAddress(n) + OptionB, 0xF8);
            image.set(recordAddress(n) + OptionC, 0x0F);
        }
    }
}

} // namespace radio
