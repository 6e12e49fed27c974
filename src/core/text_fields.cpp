// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_fields.h"

namespace radio {

// Writes the text into a blank scratch image and reads it back; any change the codec makes shows
// as a mismatch.
bool TextCodec::shows(const std::string& text) const {
    RadioImage scratch;
    write(scratch, 0, text);
    return read(scratch, 0) == text;
}

} // namespace radio
