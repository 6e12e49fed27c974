// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace radio {

// The clone protocol at the level of bytes: frames the computer sends, what a reply must
// hold, and the order in which blocks are moved. Shared by the engine and the virtual radio.

inline constexpr int CloneRead = 0;
inline constexpr int CloneWrite = 1;

// Steps of a transfer besides the block numbers 0-511.
inline constexpr int StepHandshake = -2;
inline constexpr int StepModelCheck = -7;
inline constexpr int StepIdentify = -1;
inline constexpr int StepEnd = 800;

inline constexpr int BlockCount = RadioImage::RecordCount; // 512 blocks of 16 bytes
inline constexpr int ModelBlock = 248;                     // 0x0F80: model and band limits
inline constexpr std::size_t ModelAddress = 0x0F80;
inline constexpr std::size_t ModelByteCount = 6;

inline constexpr std::uint8_t Ack = 0x06;
inline constexpr std::uint8_t Nak = 0x15;
inline constexpr std::uint8_t FrameRead = 0x52;     // 'R'
inline constexpr std::uint8_t FrameWrite = 0x57;    // 'W', also the data reply
inline constexpr std::uint8_t FrameIdentify = 0x4D; // 'M'
inline constexpr std::uint8_t FrameEnd = 0x45;      // 'E'
inline constexpr std::uint8_t ReplyIdentify = 0x46; // 'F'
inline constexpr std::uint8_t HandshakeFrame[] = {0x02, 'P', 'R', 'O', 'G', 'R', 'A'};
inline constexpr std::uint8_t IdentifyFrame[] = {FrameIdentify, 0x02};
inline constexpr std::size_t IdentifyReplyLength = 7;
inline constexpr std::size_t DataReplyLength = 4 + RadioImage::RecordSize;

// The frame of a step and the number of reply bytes it waits for. A block step reads in
// mode CloneRead and writes (from image) in mode CloneWrite.
struct Frame {
    std::vector<std::uint8_t> bytes;
    std::size_t replyLength = 0;
};
Frame frameFor(int step, int mode, const RadioImage& image);

// The block that follows block k: blocks 237-248 (model and band limits) are never written,
// blocks 334-335 (ESN area) are skipped by the whole-image transfers, block 334 is read back
// only by an ESN read. StepEnd after lastBlock.
int nextBlock(int k, int lastBlock, int mode);
// Whether a transfer of firstBlock..lastBlock reaches lastBlock within the image.
bool reachesBlock(int firstBlock, int lastBlock, int mode);

// The model bytes of a band configuration (0 VHF only, 1 UHF only, 2 both): its band limits
// as the image stores them at 0x0F80.
std::array<std::uint8_t, ModelByteCount> modelBytesOfBand(int bandCode);

// Band code of the identify reply's band byte: 1 VHF, 2 UHF, 3 both -> 0, 1, 2; anything
// else counts as VHF.
int bandCodeOfByte(std::uint8_t band);
// A version from its two reply bytes: major in two BCD digits, then minor and revision
// nibbles: 0x12 0x34 -> "12.3.4". Nibbles above 9 are taken as they are.
std::string versionText(std::uint8_t major, std::uint8_t minorRevision);

// Bytes as the trace writes them: "&H02 &H50 " (two upper-case hex digits, then a blank).
std::string traceBytes(std::span<const std::uint8_t> bytes);

} // namespace radio
