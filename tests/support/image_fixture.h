// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"

namespace radio {

// A test's setup of the state's image: stored bytes put in place directly, as a radio or
// another program leaves them, outside the history and the snapshot (no window can).
struct ImageFixture {
    static RadioImage& of(AppState& state) { return state.image_; }
};

inline RadioImage& fixtureImage(AppState& state) {
    return ImageFixture::of(state);
}

} // namespace radio
