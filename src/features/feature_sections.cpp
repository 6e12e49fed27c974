#include "features/feature_sections.h"

#include "features/optional_features.h"
#include "features/slot_tables.h"

namespace radio {

std::vector<ShownSection> featureSections(const RadioImage& image, int lang) {
    return {optionsSection(image, lang), slotTableSection(SlotTableKind::Fm, image, lang),
            slotTableSection(SlotTableKind::Am, image, lang)};
}

} // namespace radio
