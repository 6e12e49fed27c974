// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/area.h"
#include "core/bindings.h"
#include "core/radio_image.h"
#include "core/shown_section.h"

#include <string>
#include <vector>

namespace radio {

// The radio-wide settings of the optional features dialog: every list and box, the bits of
// 0x0FD0-0x0FE8 and 0x1556 behind it, and how radioprog-cli show names it.
namespace optional_features {

// The frames of the dialog, as the group of each row.
inline constexpr const char* GeneralFrame = "fraGenFunction";
inline constexpr const char* MenuFrame = "FraMenu";
inline constexpr const char* VoxFrame = "fraVOX";

// The VOX switch: its "On" enables the other lists of its frame.
inline constexpr const char* VoxFunction = "cboFeatureVox(2)";

struct Frame {
    const char* name;
    Wording caption;
};
// The frames with their captions, left to right and top to bottom.
const std::vector<Frame>& frames();

// Every control, in the order show prints it: the lists of the general frame, the VOX lists,
// the menu items, the general boxes. A row's key names it in radioprog-cli show (none: not
// shown); the menu items and the receivers are gathered, as the captions of the checked boxes.
const BindingTable& table();

} // namespace optional_features

// What the dialog's controls show, in table order.
struct OptionValues {
    BoundValues controls;
};
// The dialog as one table: the "options" section of radioprog-cli show, what each list shows
// on opening, the checked menu items and receivers by caption, and the two prohibitions.
using OptionsArea = Area<OptionValues>;
const OptionsArea& optionsArea();

} // namespace radio
