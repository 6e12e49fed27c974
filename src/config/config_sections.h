// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/config_document.h"
#include "core/radio_image.h"
#include "core/shown_section.h"

#include <functional>
#include <string>
#include <vector>

namespace radio {

class ValueSetter;

// A radio-wide section of the document, as one dialog edits it: how show prints it, the bits
// behind its values and how apply sets them.
struct ConfigSection {
    std::string key;
    std::function<ShownSection(const RadioImage& image, int lang)> shown;
    std::function<ShownCoverages()> coverage;
    std::function<void(ValueSetter& setter, const ConfigJson& object, RadioImage& image)> apply;
};

// Every radio-wide section, in the order show prints them and apply sets them: the optional
// features, the FM broadcast and AM tables, DTMF, 2-Tone, 5-Tone and FSK.
const std::vector<ConfigSection>& configSections();

} // namespace radio
