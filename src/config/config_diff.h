// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/config_document.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace radio {

// One difference between two images: a value of the configuration document, or a byte whose
// change no differing value explains (a bit no value is read from, a gap between fields).
struct DiffEntry {
    std::string
        path; // the value's path ("/channels/12/rx", "/dtmf/call_list/2"), a byte's "0x0F90"
    std::string label; // as printed: "channel 12 rx", "dtmf.call_list[2]", "0x0F90"
    ConfigJson oldValue;
    ConfigJson newValue; // a byte's values are two hexadecimal digits: "FF"
    friend bool operator==(const DiffEntry&, const DiffEntry&) = default;
};

// The differences from a to b: the values of the document in its order (a channel in use on
// one side only compared with empty texts, lists of unequal length as a whole), then the bytes
// in address order. Empty exactly when the images are equal.
std::vector<DiffEntry> diffImages(const RadioImage& a, const RadioImage& b, const ToneTable& tones,
                                  int lang);

// A mask over the image: the bits set in each byte.
using ImageBits = std::array<std::uint8_t, RadioImage::Size>;
// The bits behind the values of the entries, and behind every value each one holds or is part
// of ("/band/band1/0" is read from the bits of "/band"). Byte entries have none.
ImageBits bitsBehind(const std::vector<DiffEntry>& entries);
// The bits behind every value of the document.
const ImageBits& bitsBehindAllValues();

// "channel 12 rx: 145.50000 → 145.52500"; an empty text is "".
std::string diffLine(const DiffEntry& entry);
// The entries as an array of objects {"path", "old", "new"}.
ConfigJson diffJson(const std::vector<DiffEntry>& entries);

} // namespace radio
