#pragma once

#include "core/field_rule.h"

class QKeyEvent;
class QLineEdit;

namespace radio::gui {

// Types a key into a text field by a field rule: a character the rule takes goes in as the
// rule turns it (upper case, say), one it refuses is dropped, and so is a paste or a control
// character, which would bring in text the rule never saw. Returns false for the keys the
// field keeps for itself (Backspace, Delete, caret movement, Tab, Enter, Escape).
bool typeByRule(QLineEdit& field, const FieldRule& rule, const QKeyEvent& key);

} // namespace radio::gui
