// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/shown_section.h"

#include <vector>

namespace radio {

// The radio-wide settings of an image as their dialogs show them on opening, in the order
// radioprog-cli show prints them: the optional features, the FM broadcast table, the AM table.
std::vector<ShownSection> featureSections(const RadioImage& image, int lang);
// The bits behind every value of those sections.
ShownCoverages featureCoverage();

} // namespace radio
