// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/tones.h"

#include <string>
#include <string_view>

namespace radio {

// ExtraBits, the CSV column of what the other columns leave out of a channel. The short form,
// eight hex digits, is record bytes 12-15 holding only the bits no column names. Bytes that
// other bytes show alike (a busy lock of 3 shows "BCL" as 1 does, an Opt Signal of 5-7 shows
// "None", the mid power bit beside the high one, a tone code the tone table lacks shows "None",
// name bytes the name drops, map bits out of step with Scan) need the long form, thirty hex
// digits: bytes 12-15 whole, bytes 8-11, the six name bytes and the map bits (bit 0 in use,
// bit 1 scan).

// The ExtraBits of channel n as the grid shows it (repaired); transmits: it has a transmit side.
std::string extraBitsText(const RadioImage& image, int n, const ToneTable& tones, bool transmits);

// Takes an ExtraBits text into channel n, whose other columns are already in image: the bits
// no column names; of the long form also the map bits, and each part a column shows where it
// shows as the column gave it, so that a value changed in a spreadsheet still wins. False, and
// nothing taken, for a text of another shape.
bool takeExtraBits(RadioImage& image, int n, std::string_view text, const ToneTable& tones,
                   bool transmits);

} // namespace radio
