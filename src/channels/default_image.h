// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/radio_image.h"
#include "core/status.h"

namespace radio {

// The image a new file starts from: a dual-band radio (136-174 & 400-470 MHz) with a few
// sample channels, both VFOs and everyday radio-wide settings. It is built into every program;
// the recipe is the code of defaultImage().
RadioImage defaultImage();

// Loads the default image into state: the file Default_144420.dat in the application folder
// when there is one, the built-in image otherwise, and takes the snapshot. A default file that
// cannot be loaded is reported as damaged (naming it), and the built-in image is loaded.
Status loadDefaultImage(AppState& state);

} // namespace radio
