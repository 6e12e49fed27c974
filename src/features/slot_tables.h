#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

namespace radio {

// The FM broadcast and AM receiver tables: a VFO and 20 channel slots each.
enum class SlotTableKind { Fm, Am };

// The "fm" or "am" section of radioprog-cli show.
ShownSection slotTableSection(SlotTableKind kind, const RadioImage& image, int lang);

} // namespace radio
