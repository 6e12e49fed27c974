// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/transfer_plans.h"

namespace radio {

// Band codes 2, 0 and 1 set the order in which a radio of unknown band is tried.
std::vector<std::array<std::uint8_t, ModelByteCount>> everyModel() {
    return {modelBytesOfBand(2), modelBytesOfBand(0), modelBytesOfBand(1)};
}

} // namespace radio
