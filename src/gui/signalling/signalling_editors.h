// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace radio::gui {

class EditorRegistry;

// The dialogs of this folder opened through the registry: the DTMF, 2-Tone, 5-Tone and FSK dialogs
// (miDTMF, mi2Tone, mi5Tone, miMSK).
void registerSignallingEditors(EditorRegistry& registry);

} // namespace radio::gui
