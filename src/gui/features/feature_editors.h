// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace radio::gui {

class EditorRegistry;

// The radio-wide settings dialogs opened through the registry: the optional features
// (miCommonSet) and the FM broadcast and AM tables (miRadio, miAM).
void registerFeatureEditors(EditorRegistry& registry);

} // namespace radio::gui
