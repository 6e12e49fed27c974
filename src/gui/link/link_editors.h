// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace radio::gui {

class EditorRegistry;

// The dialogs of this folder opened through the registry: the ESN and version dialog and the port
// choice.
void registerLinkEditors(EditorRegistry& registry);

} // namespace radio::gui
