#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

namespace radio {

// The "two_tone" section of radioprog-cli show.
ShownSection twoToneSection(const RadioImage& image, int lang);

} // namespace radio
