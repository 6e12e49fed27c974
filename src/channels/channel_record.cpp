// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_record.h"

#include "channels/channel_columns.h"
#include "core/bit_field.h"
#include "core/frequency.h"
#include "core/numbers.h"
#include "core/texts.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace radio {
namespace {

// Record r starts at r * 16 and its receive frequency at byte 0, its transmit frequency at byte 4:
// record 3's transmit bytes start at 52.
std::size_t frequencyAddress(int r, Side side) {
    return recordAddress(r) + frequencyOffset(side);
}

// The Decode tone sits at byte 8 and the Encode tone at byte 10 of the record: record 2's Encode
// code starts at 42.
std::size_t toneAddress(int r, ToneSide side) {
    return recordAddress(r) + toneOffset(side);
}

// A VFO's offset for the band of its receive frequency.
std::size_t offsetAddress(int v, std::string_view rxText) {
    // The offset is kept in record v + 1. A receive text whose numeric value is 200 or more uses
    // bytes 0-3 and anything lower uses bytes 4-7. VFO 249 receiving "435.025" reads 250 * 16 =
    // 4000, and receiving "145.025" reads 4004.
    return recordAddress(v + 1) + (numericValue(rxText) >= 200 ? UhfShiftOffset : VhfShiftOffset);
}

// One whole-byte field for each byte from address to address + count - 1, in address order; a
// count of 0 gives an empty list.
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

// Channel n's name is six bytes at 0x1000 + 6n, apart from its record.
std::vector<BitField> nameBits(int n) {
    return bytesFrom(channelNameAddress(n), ChannelNameLength);
}

std::string readFrequency(const RadioImage& image, int r, Side side) {
    return readFrequencyField(image, frequencyAddress(r, side));
}

void writeFrequency(RadioImage& image, int r, Side side, std::string_view text) {
    writeFrequencyField(image, frequencyAddress(r, side), text);
}

// Reading needs the tone table to turn the stored code into a text; writeTone takes the text
// alone.
std::string readTone(const RadioImage& image, int r, ToneSide side, const ToneTable& tones) {
    return decodeTone(image, toneAddress(r, side), tones);
}

void writeTone(RadioImage& image, int r, ToneSide side, std::string_view text) {
    encodeTone(image, toneAddress(r, side), text);
}

// bits.at(a) moves the column's field into the record at a. A two-bit column reads 2 whenever its
// first bit is set, whatever the second holds, and otherwise the second bit: first and second 1,1
// or 1,0 read 2, 0,1 reads 1, 0,0 reads 0.
unsigned readOption(const RadioImage& image, int r, ChannelField field) {
    const ColumnInfo& info = optionColumn(field);
    const std::size_t a = recordAddress(r);
    if (info.secondBits) {
        return info.bits.at(a).read(image) ? 2 : info.secondBits->at(a).read(image);
    }
    return info.bits.at(a).read(image);
}

// The first field comes before the second, matching the order readOption tests them in.
std::vector<BitField> optionFields(int r, ChannelField field) {
    const ColumnInfo& info = optionColumn(field);
    const std::size_t a = recordAddress(r);
    if (info.secondBits) {
        return {info.bits.at(a), info.secondBits->at(a)};
    }
    return {info.bits.at(a)};
}

// On a two-bit column, 2 sets only the first bit and 1 only the second. Any other value clears
// both, so readOption gives back 0, 1 or 2.
void setOption(RadioImage& image, int r, ChannelField field, unsigned value) {
    const ColumnInfo& info = optionColumn(field);
    const std::size_t a = recordAddress(r);
    if (info.secondBits) {
        info.bits.at(a).write(image, value == 2 ? 1 : 0);
        info.secondBits->at(a).write(image, value == 1 ? 1 : 0);
        return;
    }
    info.bits.at(a).write(image, value);
    // Only memory channels 0-199 have a scan map bit. It is on for any nonzero value, and VFO
    // records skip it.
    if (field == ChannelField::Scan && !isVfo(r) && r >= 0 && r < ChannelCount) {
        setMapBit(image, ChannelMap::Scan, r, value != 0);
    }
}

std::string optionText(ChannelField field, unsigned value, int lang, TextUse use) {
    return valueWording(optionColumn(field), value, use).in(lang);
}

// Texts are compared in language 0 and their Display wording, whatever language is shown. Only
// values below value are tried, so a value whose text no lower value shares comes back unchanged.
unsigned firstValueShownAs(ChannelField field, unsigned value) {
    const std::string shown = optionText(field, value, 0);
    for (unsigned first = 0; first < value; ++first) {
        if (optionText(field, first, 0) == shown) {
            return first;
        }
    }
    return value;
}

namespace {

using OptionBytes = std::array<std::uint8_t, OptionByteCount>;

// Built once, on first use, and shared by every later call. The spare bits are set first and the
// option columns written after them, so a column's new-row value wins wherever the two share a
// bit.
const OptionBytes& newRecordOptions() {
    static const OptionBytes bytes = [] {
        // Made in a VFO record of a blank image: no channel map bit is touched.
        RadioImage scratch;
        const int r = Vfo0Record;
        for (const BitField& bits : NewRecordSetBits) {
            // largest() is the field's all-ones value: the four bits 7..4 of byte 15 receive 15.
            bits.at(recordAddress(r)).write(scratch, bits.largest());
        }
        for (const ColumnInfo& info : ChannelColumns) {
            if (info.field.kind == RecordField::Kind::Option) {
                setOption(scratch, r, info.field.option, info.newRow.value);
            }
        }
        OptionBytes made;
        for (std::size_t i = 0; i < OptionByteCount; ++i) {
            // Only bytes 12-15 of the scratch record are kept; its frequencies, tones and maps are
            // discarded.
            made[i] = scratch.at(recordAddress(r) + OptionOffset + i);
        }
        return made;
    }();
    return bytes;
}

} // namespace

// All four option bytes are overwritten whole, VFO direction bits included. Unlike setOption, no
// scan map bit changes here.
void writeNewRecordOptions(RadioImage& image, int r) {
    for (std::size_t i = 0; i < OptionByteCount; ++i) {
        image.set(recordAddress(r) + OptionOffset + i, newRecordOptions()[i]);
    }
}

// The whole 16-byte record and the six name bytes become 0xFF. The used and scan map bits are left
// as they were.
void eraseChannel(RadioImage& image, int n) {
    image.fill(recordAddress(n), 16, 0xFF);
    image.fill(channelNameAddress(n), ChannelNameLength, 0xFF);
}

void createChannel(RadioImage& image, int n) {
    // The bits of byte 12 that stay: the VFO direction, its spare bit and the kept columns
    // (a kept column's bits in a later byte, TxPower's Mid, start as a new record's).
    static const std::uint8_t kept = [] {
        unsigned mask = 0;
        auto keep = [&mask](const BitField& bits) {
            // Only fields in byte 12 join the mask. A kept column's bits in bytes 13-15 are
            // overwritten by the fresh bytes below.
            if (bits.offset == OptionOffset) {
                // A field's all-ones value is shifted to its low bit: VfoShiftBits (7..6) adds 3
                // << 6 = 0xC0, and the spare bit 0 adds 0x01.
                mask |= bits.largest() << bits.lo;
            }
        };
        keep(VfoShiftBits);
        for (const BitField& spare : NewRecordSetBits) {
            keep(spare);
        }
        for (const ColumnInfo& info : ChannelColumns) {
            if (info.field.kind == RecordField::Kind::Option && info.newRow.keptByNewChannel) {
                keep(info.bits);
                if (info.secondBits) {
                    keep(*info.secondBits);
                }
            }
        }
        return static_cast<std::uint8_t>(mask);
    }();
    const std::size_t a = recordAddress(n) + OptionOffset;
    const OptionBytes& fresh = newRecordOptions();
    // Kept bits come from the image and the rest from the new record. With kept 0xC1, stored 0x80
    // and fresh 0x3E, the result is 0x80 | 0x3E = 0xBE.
    image.set(a, static_cast<std::uint8_t>((image.at(a) & kept) | (fresh[0] & ~kept)));
    for (std::size_t i = 1; i < OptionByteCount; ++i) {
        image.set(a + i, fresh[i]);
    }
    // Both map bits are set whatever Scan value the new record's options hold.
    setMapBit(image, ChannelMap::Used, n, true);
    setMapBit(image, ChannelMap::Scan, n, true);
}

// Only the transmit frequency and the Encode tone become 0xFF. The receive side, the Decode tone,
// the options and TransmitWrittenBit stay.
void clearTransmit(RadioImage& image, int r) {
    image.fill(frequencyAddress(r, Side::Tx), FrequencyBytes, 0xFF);
    image.fill(toneAddress(r, ToneSide::Encode), ToneBytes, 0xFF);
}

void writeTransmit(RadioImage& image, int r, std::string_view text) {
    // transmitWriteBits lists exactly these bits, so the two functions must change together.
    TransmitWrittenBit.at(recordAddress(r)).write(image, 0);
    writeFrequency(image, r, Side::Tx, text);
}

std::vector<BitField> transmitWriteBits(int r) {
    std::vector<BitField> bits = frequencyBits(r, Side::Tx);
    bits.push_back(TransmitWrittenBit.at(recordAddress(r)));
    return bits;
}

void updateVfoShift(RadioImage& image, int v, std::string_view rxText, std::string_view txText) {
    // The sign of d picks the direction: negative sets only minus, positive only plus, and zero
    // clears both. The magnitude goes into the slot of the receive band, and the other band's slot
    // is untouched. For receive 145.000 and transmit 144.400, minus is set and the 0.6 MHz
    // difference is written at bytes 4-7 of record v + 1.
    const std::int64_t d = frequencyUnits(txText) - frequencyUnits(rxText);
    const std::size_t a = recordAddress(v);
    VfoShiftMinus.at(a).write(image, d < 0 ? 1 : 0);
    VfoShiftPlus.at(a).write(image, d > 0 ? 1 : 0);
    writeFrequencyField(image, offsetAddress(v, rxText), formatFrequency(std::llabs(d)));
}

std::string vfoTransmit(const RadioImage& image, int v, std::string_view rxText) {
    const std::size_t a = recordAddress(v);
    // If both direction bits are set, minus wins. With neither set, the receive frequency comes
    // back reformatted and the offset is never read.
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
        // Bytes outside 0x20..0x7A are dropped, which removes erased 0xFF bytes. The surviving
        // text is then trimmed of leading and trailing spaces, so an erased or all-space name
        // reads as empty.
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
        // Text past six bytes is ignored and a shorter name is padded with 0xFF. No character
        // check is made here.
        image.set(channelNameAddress(n) + i,
                  i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t(0xFF));
    }
}

bool mapBit(const RadioImage& image, ChannelMap map, int n) {
    // Bit n of a map is byte n / 8, bit n % 8 from the map's base: channel 10 of the used map is
    // byte 0x0E21, bit 2.
    return mapBitField(map, n).read(image) != 0;
}

void setMapBit(RadioImage& image, ChannelMap map, int n, bool on) {
    mapBitField(map, n).write(image, on ? 1 : 0);
}

bool isChannelInUse(const RadioImage& image, int n) {
    // fixedBandCheck gives 0 for an in-band frequency; the band limits in force play no part here.
    return fixedBandCheck(numericValue(readFrequency(image, n, Side::Rx))) == 0;
}

void writeBandDefaultChannels(RadioImage& image, int bandCode) {
    static constexpr const char* vhf[] = {"136.02500", "145.02500", "173.9875"};
    static constexpr const char* uhf[] = {"400.025", "435.025", "469.9875"};
    auto writeBoth = [&image](int r, const char* mhz) {
        writeFrequency(image, r, Side::Rx, mhz);
        writeFrequency(image, r, Side::Tx, mhz);
    };
    // Code 2 writes six channels and the VFOs; any other code writes three channels, all of them
    // UHF only for code 1. For code 2, channels 0-2 get the VHF frequencies and channels 3-5 the
    // UHF ones, chosen by n % 3.
    const int channels = bandCode == 2 ? 6 : 3;
    if (bandCode == 2) {
        writeBoth(Vfo0Record, "456.00000");
        writeBoth(Vfo1Record, "155.00000");
    }
    for (int n = 0; n < channels; ++n) {
        const bool upper = bandCode == 1 || n >= 3;
        writeBoth(n, upper ? uhf[n % 3] : vhf[n % 3]);
        // Option byte 12, and on a dual-band radio bytes 13 and 14, as erased memory with the
        // columns a band change sets at their new-row values.
        const std::size_t written = bandCode == 2 ? 3 : 1;
        // Only the option bytes of the channels are reset; byte 15 keeps its contents, and the VFO
        // option bytes are not touched.
        image.fill(recordAddress(n) + OptionOffset, written, 0xFF);
        for (const ColumnInfo& info : ChannelColumns) {
            if (info.field.kind == RecordField::Kind::Option && info.newRow.setByBandChange &&
                info.bits.offset < OptionOffset + written) {
                setOption(image, n, info.field.option, info.newRow.value);
            }
        }
    }
}

} // namespace radio
