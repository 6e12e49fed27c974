#include "features/slot_tables.h"

namespace radio {

ShownSection slotTableSection(SlotTableKind kind, const RadioImage&, int) {
    return {kind == SlotTableKind::Fm ? "fm" : "am", {}};
}

} // namespace radio
