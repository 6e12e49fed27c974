#include "features/optional_features.h"

namespace radio {

ShownSection optionsSection(const RadioImage&, int) {
    return {"options", {}};
}

} // namespace radio
