// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_sections.h"

#include "config/value_setter.h"
#include "features/optional_features.h"
#include "features/slot_tables.h"
#include "signalling/dtmf.h"
#include "signalling/five_tone.h"
#include "signalling/fsk.h"
#include "signalling/two_tone.h"

namespace radio {
namespace {

// Wraps an area as a section. The three callbacks capture the area by reference, so each one
// reads, covers or sets that very area object, which must outlive the returned section.
template <class Model, class... Lists> ConfigSection sectionOf(const Area<Model, Lists...>& area) {
    return {area.section,
            [&area](const RadioImage& image, int lang) { return shownArea(area, image, lang); },
            [&area] { return areaCoverage(area); },
            [&area](ValueSetter& setter, const ConfigJson& object, RadioImage& image) {
                setter.setArea(area, object, image);
            }};
}

} // namespace

const std::vector<ConfigSection>& configSections() {
    // Built once, on the first call, as a function-local static, so every caller shares this one
    // vector and its order.
    static const std::vector<ConfigSection> all{
        sectionOf(optionsArea()),       sectionOf(slotArea(SlotTableKind::Fm)),
        sectionOf(slotArea(SlotTableKind::Am)), sectionOf(dtmfArea()),
        sectionOf(two_tone::area()),    sectionOf(five_tone::area()),
        sectionOf(fskArea())};
    return all;
}

} // namespace radio
