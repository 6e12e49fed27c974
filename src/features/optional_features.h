#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

namespace radio {

// The "options" section of radioprog-cli show.
ShownSection optionsSection(const RadioImage& image, int lang);

} // namespace radio
