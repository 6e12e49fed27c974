// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

#include <vector>

namespace radio {

// The signalling tables of an image as their dialogs show them on opening, in the order
// radioprog-cli show prints them: DTMF, 2-Tone, 5-Tone, FSK.
std::vector<ShownSection> signallingSections(const RadioImage& image, int lang);
// The bits behind every value of those sections.
ShownCoverages signallingCoverage();

} // namespace radio
