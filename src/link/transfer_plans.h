// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/clone_frames.h"
#include "link/radio_identity.h"

#include <array>
#include <cstdint>
#include <vector>

namespace radio {

// The transfers the programs make, each written once for the command line, the several-radios
// run, the main window and the Embedded Message window.

struct BlockRange {
    int first = 0;
    int last = 0;
};

// The whole image: what Read from Radio and Write to Radio move (the engine leaves out the
// blocks a direction never carries: the model and band limits, the identity area).
inline constexpr BlockRange WholeImage{0, 383};

// The radio's identity (ESN and hardware text), read before a radio of several is written and
// in the Embedded Message window, with the longer reply budget the radio needs for it.
inline constexpr BlockRange IdentityBlocks{EsnBlock, HardwareTextBlock};
inline constexpr int IdentityReadPolls = 50;

// The model bytes of every band configuration, in the order a radio of unknown band is
// tried: both bands, VHF, UHF.
std::vector<std::array<std::uint8_t, ModelByteCount>> everyModel();

} // namespace radio
