// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/wording.h"

#include <QKeySequence>

#include <string>
#include <vector>

namespace radio::gui {

enum class ToolKind {
    Command, // runs its key
    Check,   // runs its key and carries a check mark
    Menu,    // a menu title opening the band named popup
};

// One tool of the command bar: its key (which is also the command it runs), its captions in
// both languages, what kind it is and how it looks.
struct ToolDef {
    const char* key;
    Wording caption;
    ToolKind kind = ToolKind::Command;
    const char* popup = nullptr; // band of a menu title
    const char* icon = nullptr;  // resource :/icons/<icon>.svg
    QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey;
    bool withdrawn = false; // shown, never available
};

enum class BandKind { MenuBar, Popup, ToolBar };

// A band lists tools by key in order; "-" is a separator.
struct BandDef {
    const char* name;
    BandKind kind;
    std::vector<const char*> keys;
};

inline constexpr const char* Separator = "-";

const std::vector<ToolDef>& toolTable();
const std::vector<BandDef>& bandTable();
const ToolDef* findTool(const std::string& key);

// The caption of a tool in a language, and the same without its access key ("Open(&O)" ->
// "Open"), as a tooltip or a status message shows it.
std::string toolCaption(const ToolDef& tool, int lang);
std::string plainCaption(const std::string& caption);

} // namespace radio::gui
