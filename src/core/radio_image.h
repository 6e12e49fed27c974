// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace radio {

// The radio's programmable memory: 8192 bytes, addresses 0x0000-0x1FFF, also seen as
// 512 records (blocks) of 16 bytes.
class RadioImage {
public:
    static constexpr std::size_t Size = 8192;
    static constexpr std::size_t RecordSize = 16;
    static constexpr int RecordCount = Size / RecordSize;
    using Bytes = std::array<std::uint8_t, Size>;

    RadioImage() { bytes_.fill(0x00); }

    std::uint8_t at(std::size_t address) const { return bytes_.at(address); }
    void set(std::size_t address, std::uint8_t value) { bytes_.at(address) = value; }

    // Sets (on = 1) or clears (on = 0) one bit of the byte at address; any other value of
    // on leaves the byte as it is.
    void setBit(std::size_t address, int bit, int on);
    int bit(std::size_t address, int bit) const { return getBit(at(address), bit); }
    static int getBit(std::uint8_t value, int bit) { return (value >> bit) & 1; }

    // Bits hi..lo of the byte at address, as a small number, and its replacement.
    unsigned field(std::size_t address, int hi, int lo) const;
    void setField(std::size_t address, int hi, int lo, unsigned value);

    void fill(std::size_t address, std::size_t count, std::uint8_t value);
    std::span<const std::uint8_t, RecordSize> record(int r) const;
    void setRecord(int r, std::span<const std::uint8_t, RecordSize> data);

    const Bytes& bytes() const { return bytes_; }
    void assign(const Bytes& other) { bytes_ = other; }

    friend bool operator==(const RadioImage&, const RadioImage&) = default;

private:
    Bytes bytes_{};
};

// The image as it last matched a file or the radio; the image counts as modified while
// any byte differs from it.
class ImageSnapshot {
public:
    ImageSnapshot() { bytes_.fill(0x00); }
    void take(const RadioImage& image) { bytes_ = image.bytes(); }
    bool differsFrom(const RadioImage& image) const { return bytes_ != image.bytes(); }
    const RadioImage::Bytes& bytes() const { return bytes_; }

private:
    RadioImage::Bytes bytes_{};
};

} // namespace radio
