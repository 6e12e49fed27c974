// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/batch_fields.h"
#include "channels/batch_fill.h"
#include "core/bindings.h"

#include <functional>
#include <string>
#include <vector>

namespace radio::batch {

// The batch dialog as data: every control with its name, kind, caption, place in the dialog,
// rule, entries and the setting it shows. The dialog builds, captions, loads and reads its
// controls in loops over this table.

// Grid columns: group label, option or caption, field, second caption, second field,
// the two direction options and the Random box.
enum Column { ColGroup, ColCaption, ColField, ColCaption2, ColField2, ColUp, ColDown, ColRandom };
constexpr int ColumnCount = ColRandom + 1;
// The grid row of the option lists, which sit side by side.
constexpr int OptionsRow = 14;

enum class ControlKind { Label, Option, Text, List, Check, Button };
// Where a control goes: a cell of the grid, the row of option lists, nowhere (held hidden), or
// the button row under the grid.
enum class Place { Grid, Options, Hidden, Buttons };
// What a button does.
enum class Press { None, Apply, Close };

struct Cell {
    int row = 0;
    int column = 0;
    int span = 1;
};

// Where a control's value lives in the settings: a text, a number (a field's value or a
// list's position), a box's flag, or the choice an option stands for.
struct Setting {
    std::string BatchSettings::*text = nullptr;
    int BatchSettings::*number = nullptr;
    bool BatchSettings::*flag = nullptr;
    std::function<bool(const BatchSettings&)> isChosen;
    std::function<void(BatchSettings&)> choose;
};

// One control of the dialog. Rows are in the order the Tab key visits them; the grid rows
// the table leaves empty hold the rule lines between the parts of the dialog. The defaults
// are those of the settings (defaultBatchSettings).
struct Control {
    const char* name; // the objectName
    ControlKind kind;
    Wording caption;
    Place place = Place::Grid;
    Cell at;
    const char* exclusive = nullptr; // options of one name exclude each other
    FieldRule FieldRules::*rule = nullptr;
    bool selectsAll = true; // a field selects its whole text when it gets the focus
    // A list's entries; a tone list holds the tone table, its first entry named here.
    std::vector<Wording> entries;
    bool tones = false;
    Setting setting;
    bool (*enabledWhen)(const BatchSettings&) = nullptr;
    Press press = Press::None;
};

const std::vector<Control>& controls();

// What a control holds: a field's text, a list's position, whether a box or an option is
// checked.
struct ControlValue {
    std::string text;
    int index = 0;
    bool checked = false;
};

// Whether the control shows a setting (labels, buttons and the hidden Opt Signal and PTT ID
// lists show none).
bool showsSetting(const Control& control);
// What the control shows of the settings, and the other way round: store puts what it holds
// into them.
ControlValue shownValue(const Control& control, const BatchSettings& settings);
void store(const Control& control, const ControlValue& value, BatchSettings& settings);

} // namespace radio::batch
