#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

namespace radio {

// The "five_tone" section of radioprog-cli show.
ShownSection fiveToneSection(const RadioImage& image, int lang);

} // namespace radio
