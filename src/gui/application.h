// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/prompt.h"

#include <optional>
#include <string>

namespace radio::gui {

// Start-up of the process-wide state: the settings (from Radio.INI in appFolder, or the file
// configPath names), the application folder, the tone table in the language of the settings.
// A settings file that cannot be used leaves the defaults, and the status says why.
Status setUpState(AppState& state, const std::string& appFolder, const std::string& configPath);

// A settings file named with --config that does not exist: said on standard error and in a
// critical message box before any window opens, and the program ends with the status
// returned. Nothing when the settings may be read.
std::optional<int> refuseMissingSettings(const SettingsLocation& location, Prompter& prompter);

// The desktop program: start-up, the main window until it is closed.
int runApplication(int argc, char** argv);

} // namespace radio::gui
