// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/feature_sections.h"

#include "features/optional_features.h"
#include "features/slot_tables.h"

namespace radio {

// The three sections in a fixed order: the options, then the FM table, then the AM table; lang
// goes unchanged to each.
std::vector<ShownSection> featureSections(const RadioImage& image, int lang) {
    return {optionsSection(image, lang), slotTableSection(SlotTableKind::Fm, image, lang),
            slotTableSection(SlotTableKind::Am, image, lang)};
}

// Coverage follows the same order as featureSections: the options' entries first, then FM's, then
// AM's moved in after them.
ShownCoverages featureCoverage() {
    ShownCoverages coverage = optionsCoverage();
    for (const SlotTableKind kind : {SlotTableKind::Fm, SlotTableKind::Am}) {
        for (ShownCoverage& c : slotTableCoverage(kind)) {
            coverage.push_back(std::move(c));
        }
    }
    return coverage;
}

} // namespace radio
