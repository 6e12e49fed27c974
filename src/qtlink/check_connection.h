// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "link/connection_check.h"
#include "link/transfer_trace.h"

#include <string>

namespace radio {

// Opens port and reads the radio's identity CheckReads times as the ESN window does, each
// read a session of its own, timing every reply; stops at the first read that fails. Nothing
// of state changes (the reads go into a copy). trace, where given, hears every frame.
// Needs a Qt application; runs its own event loop until done.
ConnectionCheck checkConnection(const AppState& state, const std::string& port,
                                TransferTrace* trace = nullptr);

} // namespace radio
