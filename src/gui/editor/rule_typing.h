// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/field_rule.h"

class QKeyEvent;
class QLineEdit;
class QString;

namespace radio::gui {

// Types a key into a text field by a field rule: a character the rule takes goes in as the
// rule turns it (upper case, say), one it refuses is dropped, and so is any other control
// character. A paste is typed character by character, as if its text were keyed in, so nothing
// gets in that the rule never saw. Returns false for the keys the field keeps for itself
// (Backspace, Delete, caret movement, Tab, Enter, Escape, Copy and Cut).
bool typeByRule(QLineEdit& field, const FieldRule& rule, const QKeyEvent& key);

// Types text into the field at its caret (over its selection) through the rule, character by
// character; what the rule refuses or what no longer fits is left out.
void typeTextByRule(QLineEdit& field, const FieldRule& rule, const QString& text);

} // namespace radio::gui
