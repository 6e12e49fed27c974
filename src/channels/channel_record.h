// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bit_field.h"
#include "core/radio_image.h"
#include "core/tones.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// Memory channels 0-199 are records 0-199; the two VFOs are records 249 and 251, each
// followed by its offset record (250, 252).
inline constexpr int ChannelCount = 200;
inline constexpr int Vfo0Record = 249;
inline constexpr int Vfo1Record = 251;
inline constexpr std::size_t ChannelNameBase = 0x1000;
inline constexpr std::size_t ChannelNameLength = 6;
inline constexpr std::size_t ChannelUsedMapBase = 0x0E20;
inline constexpr std::size_t ChannelScanMapBase = 0x0E40;
inline constexpr std::size_t CurrentChannelAddress = 0x0E18;

enum class Side { Rx, Tx };             // frequency bytes 0-3, 4-7
enum class ToneSide { Decode, Encode }; // tone bytes 8-9, 10-11
enum class ChannelMap { Used, Scan };

// A record: receive and transmit frequency (four BCD bytes each), the Decode and Encode tone
// codes (two bytes each), then four option bytes.
inline constexpr std::size_t RxFrequencyOffset = 0;
inline constexpr std::size_t TxFrequencyOffset = 4;
inline constexpr std::size_t FrequencyBytes = 4;
inline constexpr std::size_t DecodeOffset = 8;
inline constexpr std::size_t EncodeOffset = 10;
inline constexpr std::size_t ToneBytes = 2;
inline constexpr std::size_t OptionOffset = 12;
inline constexpr std::size_t OptionByteCount = 4;
// A VFO's shift direction (memory channels leave these bits alone): plus, minus, or neither.
inline constexpr BitField VfoShiftPlus = singleBit(OptionOffset, 7);
inline constexpr BitField VfoShiftMinus = singleBit(OptionOffset, 6);
inline constexpr BitField VfoShiftBits = {OptionOffset, 7, 6};
// The offset record after a VFO holds one offset per band: from 200 MHz up, and below.
inline constexpr std::size_t UhfShiftOffset = 0;
inline constexpr std::size_t VhfShiftOffset = 4;
// Byte 13 bit 4, which the batch fill's hidden W/N list writes and no grid column shows.
inline constexpr BitField HiddenWideNarrowBit = singleBit(OptionOffset + 1, 4);
// The option bits no column shows that a new record holds set: byte 12 bit 0 and byte 15
// bits 7..4. Its other spare bits start clear.
inline constexpr BitField NewRecordSetBits[] = {singleBit(OptionOffset, 0),
                                                {OptionOffset + 3, 7, 4}};
// Byte 15 bit 1, cleared whenever a transmit frequency is written.
inline constexpr BitField TransmitWrittenBit = singleBit(OptionOffset + 3, 1);

constexpr std::size_t frequencyOffset(Side side) {
    return side == Side::Rx ? RxFrequencyOffset : TxFrequencyOffset;
}
constexpr std::size_t toneOffset(ToneSide side) {
    return side == ToneSide::Decode ? DecodeOffset : EncodeOffset;
}
constexpr std::size_t channelNameAddress(int n) {
    return ChannelNameBase + ChannelNameLength * static_cast<std::size_t>(n);
}
constexpr BitField mapBitField(ChannelMap map, int n) {
    const std::size_t base = map == ChannelMap::Used ? ChannelUsedMapBase : ChannelScanMapBase;
    return singleBit(base + static_cast<std::size_t>(n) / 8, n % 8);
}

// The options of a record. Each one's bits, the texts of its values, its editing list, a new
// row's value and the batch dialog's list are its row of the channel column table
// (channels/channel_columns.h).
enum class ChannelField {
    WideNarrow,
    BusyLock,
    Scan,
    TxPower,
    MuteType,
    PttId,
    OptSignal,
    CallGroup,
    ScrambleGroup,
};
inline constexpr ChannelField ChannelFields[] = {
    ChannelField::WideNarrow, ChannelField::BusyLock,  ChannelField::Scan,
    ChannelField::TxPower,    ChannelField::MuteType,  ChannelField::PttId,
    ChannelField::OptSignal,  ChannelField::CallGroup, ChannelField::ScrambleGroup};

// Where a PTT ID of 0 is shown: a displayed row reads "Off" / "无", the editing list and a
// freshly started row read "Off" / "关".
enum class TextUse { Display, Editing };

inline constexpr std::size_t recordAddress(int r) {
    return static_cast<std::size_t>(r) * 16;
}
inline constexpr bool isVfo(int r) {
    return r == Vfo0Record || r == Vfo1Record;
}

// The bytes a value of record r (or the name of channel n) is stored in.
std::vector<BitField> frequencyBits(int r, Side side);
std::vector<BitField> toneBits(int r, ToneSide side);
std::vector<BitField> nameBits(int n);

std::string readFrequency(const RadioImage& image, int r, Side side);
void writeFrequency(RadioImage& image, int r, Side side, std::string_view text);
std::string readTone(const RadioImage& image, int r, ToneSide side, const ToneTable& tones);
void writeTone(RadioImage& image, int r, ToneSide side, std::string_view text);

unsigned readOption(const RadioImage& image, int r, ChannelField field);
// Changes only the field's own bits; TxPower sets both power bits, and Scan on a memory
// channel also sets or clears the channel's bit in the scan map.
void setOption(RadioImage& image, int r, ChannelField field, unsigned value);
std::string optionText(ChannelField field, unsigned value, int lang,
                       TextUse use = TextUse::Display);
// The value that choosing the text of value stores: the first of the values shown alike (1 for
// a busy lock of 3, which shows "BCL" too; 0 for an Opt Signal of 5-7, shown "None").
unsigned firstValueShownAs(ChannelField field, unsigned value);
// The bits of record r an option is read from (TxPower's two; Scan's record bit, not the map).
std::vector<BitField> optionFields(int r, ChannelField field);

// Writes the option bytes of a new record into record r: the spare bits as NewRecordSetBits
// says, every option at the value a new row shows (a VFO: no shift).
void writeNewRecordOptions(RadioImage& image, int r);

void eraseChannel(RadioImage& image, int n);
// A new channel n: the option bits of byte 12 that its kept columns and the VFO direction
// hold stay, the others become those of a new record; channel n is used and scanned.
void createChannel(RadioImage& image, int n);
void clearTransmit(RadioImage& image, int r);
void writeTransmit(RadioImage& image, int r, std::string_view text);
// The bits writeTransmit sets: the transmit frequency and byte 15 bit 1.
std::vector<BitField> transmitWriteBits(int r);

// A VFO keeps its transmit side as a direction (byte 12 bit 7 plus, bit 6 minus) and one
// offset per band in the following record (bytes 0-3 UHF, 4-7 VHF).
void updateVfoShift(RadioImage& image, int v, std::string_view rxText, std::string_view txText);
std::string vfoTransmit(const RadioImage& image, int v, std::string_view rxText);

std::string readChName(const RadioImage& image, int n);
void writeChName(RadioImage& image, int n, std::string_view text);

bool mapBit(const RadioImage& image, ChannelMap map, int n);
void setMapBit(RadioImage& image, ChannelMap map, int n, bool on);

// In use: the receive frequency lies within 136-174 or 400-470 MHz.
bool isChannelInUse(const RadioImage& image, int n);

// The channels a band change writes: channels 0-2 (VHF or UHF), or for both bands the VFOs
// and channels 0-5.
void writeBandDefaultChannels(RadioImage& image, int bandCode);

} // namespace radio
