#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

namespace radio {

// The "fsk" section of radioprog-cli show.
ShownSection fskSection(const RadioImage& image, int lang);

} // namespace radio
