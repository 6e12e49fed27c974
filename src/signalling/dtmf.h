#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

namespace radio {

// The "dtmf" section of radioprog-cli show.
ShownSection dtmfSection(const RadioImage& image, int lang);

} // namespace radio
