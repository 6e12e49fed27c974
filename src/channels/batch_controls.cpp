// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/batch_controls.h"

#include "channels/channel_columns.h"
#include "core/numbers.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace radio::batch {
namespace {

// Builds the Setting of an option control that stands for one value of a member. isChosen compares
// the member with that value, and choose assigns it. For example, choice(&S::allChannels, false)
// shows as checked while allChannels is false, and choosing it sets allChannels to false. Both
// lambdas capture the member pointer and the value by copy, so the Setting is complete on its own.
template <class T> Setting choice(T BatchSettings::*member, T value) {
    return {.isChosen = [member, value](const BatchSettings& s) { return s.*member == value; },
            .choose = [member, value](BatchSettings& s) { s.*member = value; }};
}

// The label and list of each column the dialog offers, in the order of their numbers: every
// one's label is the column's header, its entries those of the column's batch list.
std::vector<Control> optionLists() {
    // Only columns with a batch slot of 0 or more get a list in the dialog. A column whose slot is
    // negative is left out.
    std::vector<const ColumnInfo*> offered;
    for (const ColumnInfo& info : ChannelColumns) {
        if (info.batch.slot >= 0) {
            offered.push_back(&info);
        }
    }
    // Sorting by slot puts the controls in slot order, whatever the order of the columns in
    // ChannelColumns.
    std::sort(offered.begin(), offered.end(), [](const ColumnInfo* a, const ColumnInfo* b) {
        return a->batch.slot < b->batch.slot;
    });
    // The controls keep their names as C strings: made once, kept for the program's life.
    static const std::vector<std::string> names = [&offered] {
        // The names are built only on the first call, from that call's offered list. Later calls
        // find them by the position i, as 2 * i and 2 * i + 1, so a name matches its column only
        // while offered comes out the same on every call.
        std::vector<std::string> made;
        for (const ColumnInfo* info : offered) {
            // Slot 3, for example, gives "lblBatch6(3)" for the label and "CboBatch6(3)" for the
            // list, pushed in that order.
            const std::string slot = "(" + std::to_string(info->batch.slot) + ")";
            made.push_back("lblBatch6" + slot);
            made.push_back("CboBatch6" + slot);
        }
        return made;
    }();
    std::vector<Control> lists;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const ColumnInfo& info = *offered[i];
        // A column not marked shown still gets both a label and a list, but they are placed Hidden
        // instead of in the row of option lists.
        const Place place = info.batch.shown ? Place::Options : Place::Hidden;
        std::vector<Wording> entries;
        for (const BatchEntry& entry : info.batch.entries) {
            // An entry without its own text is worded from the column's value as it reads while
            // editing, so the list matches what the channel grid offers.
            entries.push_back(entry.text.empty() ? valueWording(info, entry.value, TextUse::Editing)
                                                 : entry.text);
        }
        // The label carries no setting, so showsSetting is false for it. The c_str pointer stays
        // valid because the static names vector is never changed after it is built.
        lists.push_back({.name = names[2 * i].c_str(),
                         .kind = ControlKind::Label,
                         .caption = info.header,
                         .place = place});
        // The list's number member is the column's batch setting, so store writes the selected
        // index there. If the column gives no member, the list shows no setting.
        lists.push_back({.name = names[2 * i + 1].c_str(),
                         .kind = ControlKind::List,
                         .place = place,
                         .entries = std::move(entries),
                         .setting = {.number = info.batch.setting}});
    }
    return lists;
}

// The table with the option lists put before the name.
std::vector<Control> withOptionLists(std::vector<Control> table) {
    // The lists go in front of the name label. If no control is named "lblBatch7", find_if returns
    // end and the lists are appended after the buttons.
    const auto name = std::find_if(table.begin(), table.end(), [](const Control& c) {
        return std::string_view(c.name) == "lblBatch7";
    });
    std::vector<Control> lists = optionLists();
    // Move iterators move each control's entries vector into the table instead of copying it.
    table.insert(name, std::make_move_iterator(lists.begin()),
                 std::make_move_iterator(lists.end()));
    return table;
}

} // namespace

// The table is built on the first call and kept in a static, so every call returns the same
// vector. Its name pointers and member pointers stay valid for the program's life.
const std::vector<Control>& controls() {
    using K = ControlKind;
    using R = FieldRules;
    using S = BatchSettings;
    using TxMode = BatchSettings::TxMode;
    using TxTone = BatchSettings::TxTone;
    // These wordings are shared by several rows. Ascending and descending captions, for example,
    // appear in four direction pairs.
    const Wording asc = Wording::id(1686);
    const Wording desc = Wording::id(1687);
    const Wording interval = Wording::id(1690);
    const Wording random = Wording::id(1691);
    // Only the first entry of a tone list is named here; the rest of the list comes from the tone
    // table (tones = true).
    const std::vector<Wording> toneEntries = {Wording::id(1104)};
    // Options that share an exclusive name form one group, and only the checked one stores its
    // value. enabledWhen ties each field to its option: the range fields work only when a range is
    // chosen, the offset and its plus/minus only under TxMode::Offset, and the transmit start,
    // step and direction only under TxMode::Incept. ChkCHName spans ColumnCount - ColCaption2 = 8
    // - 3 = 5 columns, up to the end of the row. The receive Random box has no enabledWhen, while
    // the transmit one depends on txToneChosen.
    static const std::vector<Control> table = withOptionLists({
        // Range.
        {.name = "lblBatch1(0)",
         .kind = K::Label,
         .caption = Wording::id(1681),
         .at = {0, ColGroup}},
        {.name = "OptBatch1(0)",
         .kind = K::Option,
         .caption = Wording::id(1682),
         .at = {0, ColCaption},
         .exclusive = "range",
         .setting = choice(&S::allChannels, true)},
        {.name = "OptBatch1(1)",
         .kind = K::Option,
         .caption = Wording::id(1683),
         .at = {1, ColCaption},
         .exclusive = "range",
         .setting = choice(&S::allChannels, false)},
        {.name = "TxtBatch0(0)",
         .kind = K::Text,
         .at = {1, ColField},
         .rule = &R::range,
         .setting = {.number = &S::first},
         .enabledWhen = rangeChosen},
        {.name = "lblBatch1(1)",
         .kind = K::Label,
         .caption = Wording::id(1684),
         .at = {1, ColCaption2}},
        {.name = "TxtBatch0(1)",
         .kind = K::Text,
         .at = {1, ColField2},
         .rule = &R::range,
         .setting = {.number = &S::last},
         .enabledWhen = rangeChosen},
        // Receive frequency.
        {.name = "lblBatch2(0)",
         .kind = K::Label,
         .caption = Wording::id(1200, ":"),
         .at = {3, ColGroup}},
        {.name = "lblBatch2(1)",
         .kind = K::Label,
         .caption = Wording::id(1685, "(Mhz)"),
         .at = {3, ColCaption}},
        {.name = "TxtBatch1(1)",
         .kind = K::Text,
         .at = {3, ColField},
         .rule = &R::start,
         .setting = {.text = &S::rxStart}},
        {.name = "lblBatch2(2)",
         .kind = K::Label,
         .caption = Wording::id(1201, "(KHz)"),
         .at = {3, ColCaption2}},
        {.name = "TxtBatch2(1)",
         .kind = K::Text,
         .at = {3, ColField2},
         .rule = &R::step,
         .setting = {.text = &S::rxStepKHz}},
        {.name = "OptBatch2A(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {3, ColUp},
         .exclusive = "rxDirection",
         .setting = choice(&S::rxDescending, false)},
        {.name = "OptBatch2A(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {3, ColDown},
         .exclusive = "rxDirection",
         .setting = choice(&S::rxDescending, true)},
        // Transmit frequency.
        {.name = "lblBatch3(0)",
         .kind = K::Label,
         .caption = Wording::id(1202, ":"),
         .at = {5, ColGroup}},
        {.name = "OptBatch3(0)",
         .kind = K::Option,
         .caption = Wording::id(1688),
         .at = {5, ColCaption},
         .exclusive = "txMode",
         .setting = choice(&S::txMode, TxMode::Default)},
        {.name = "OptBatch3(1)",
         .kind = K::Option,
         .caption = Wording::id(1240, "(Mhz)"),
         .at = {6, ColCaption},
         .exclusive = "txMode",
         .setting = choice(&S::txMode, TxMode::Offset)},
        {.name = "TxtBatch1(2)",
         .kind = K::Text,
         .at = {6, ColField},
         .rule = &R::offset,
         .setting = {.text = &S::offset},
         .enabledWhen = offsetChosen},
        {.name = "OptBatch3A(0)",
         .kind = K::Option,
         .caption = Wording::id(1242),
         .at = {6, ColUp},
         .exclusive = "plusMinus",
         .setting = choice(&S::offsetMinus, false),
         .enabledWhen = offsetChosen},
        {.name = "OptBatch3A(1)",
         .kind = K::Option,
         .caption = Wording::id(1243),
         .at = {6, ColDown},
         .exclusive = "plusMinus",
         .setting = choice(&S::offsetMinus, true),
         .enabledWhen = offsetChosen},
        {.name = "OptBatch3(2)",
         .kind = K::Option,
         .caption = Wording::id(1685, "(MHz)"),
         .at = {7, ColCaption},
         .exclusive = "txMode",
         .setting = choice(&S::txMode, TxMode::Incept)},
        {.name = "TxtBatch1(3)",
         .kind = K::Text,
         .at = {7, ColField},
         .rule = &R::start,
         .setting = {.text = &S::txStart},
         .enabledWhen = txStartChosen},
        {.name = "lblBatch3(3)",
         .kind = K::Label,
         .caption = Wording::id(1203, "(KHz)"),
         .at = {7, ColCaption2}},
        {.name = "TxtBatch2(2)",
         .kind = K::Text,
         .at = {7, ColField2},
         .rule = &R::step,
         .setting = {.text = &S::txStepKHz},
         .enabledWhen = txStartChosen},
        {.name = "OptBatch3B(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {7, ColUp},
         .exclusive = "txDirection",
         .setting = choice(&S::txDescending, false),
         .enabledWhen = txStartChosen},
        {.name = "OptBatch3B(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {7, ColDown},
         .exclusive = "txDirection",
         .setting = choice(&S::txDescending, true),
         .enabledWhen = txStartChosen},
        // Receive tone.
        {.name = "lblBatch4(0)",
         .kind = K::Label,
         .caption = Wording::id(1211, ":"),
         .at = {9, ColGroup}},
        {.name = "lblBatch4(1)",
         .kind = K::Label,
         .caption = Wording::id(1689),
         .at = {9, ColCaption}},
        {.name = "CboBatch(0)",
         .kind = K::List,
         .at = {9, ColField},
         .entries = toneEntries,
         .tones = true,
         .setting = {.number = &S::rxTone},
         .enabledWhen = rxToneStepped},
        {.name = "lblBatch4(2)", .kind = K::Label, .caption = interval, .at = {9, ColCaption2}},
        {.name = "TxtBatch3(1)",
         .kind = K::Text,
         .at = {9, ColField2},
         .rule = &R::interval,
         .setting = {.number = &S::rxInterval},
         .enabledWhen = rxToneStepped},
        {.name = "OptBatch4A(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {9, ColUp},
         .exclusive = "rxToneDirection",
         .setting = choice(&S::rxToneDescending, false),
         .enabledWhen = rxToneStepped},
        {.name = "OptBatch4A(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {9, ColDown},
         .exclusive = "rxToneDirection",
         .setting = choice(&S::rxToneDescending, true),
         .enabledWhen = rxToneStepped},
        {.name = "ChkBatch4",
         .kind = K::Check,
         .caption = random,
         .at = {9, ColRandom},
         .setting = {.flag = &S::rxRandom}},
        // Transmit tone.
        {.name = "lblBatch5(0)",
         .kind = K::Label,
         .caption = Wording::id(1212, ":"),
         .at = {11, ColGroup}},
        {.name = "OptBatch5(0)",
         .kind = K::Option,
         .caption = Wording::id(1688),
         .at = {11, ColCaption},
         .exclusive = "txToneMode",
         .setting = choice(&S::txToneMode, TxTone::Default)},
        {.name = "OptBatch5(1)",
         .kind = K::Option,
         .caption = Wording::id(1689),
         .at = {12, ColCaption},
         .exclusive = "txToneMode",
         .setting = choice(&S::txToneMode, TxTone::Incept)},
        {.name = "CboBatch(1)",
         .kind = K::List,
         .at = {12, ColField},
         .entries = toneEntries,
         .tones = true,
         .setting = {.number = &S::txTone},
         .enabledWhen = txToneStepped},
        {.name = "lblBatch5(2)", .kind = K::Label, .caption = interval, .at = {12, ColCaption2}},
        {.name = "TxtBatch3(2)",
         .kind = K::Text,
         .at = {12, ColField2},
         .rule = &R::interval,
         .setting = {.number = &S::txInterval},
         .enabledWhen = txToneStepped},
        {.name = "OptBatch5A(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {12, ColUp},
         .exclusive = "txToneDirection",
         .setting = choice(&S::txToneDescending, false),
         .enabledWhen = txToneStepped},
        {.name = "OptBatch5A(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {12, ColDown},
         .exclusive = "txToneDirection",
         .setting = choice(&S::txToneDescending, true),
         .enabledWhen = txToneStepped},
        {.name = "ChkBatch5",
         .kind = K::Check,
         .caption = random,
         .at = {12, ColRandom},
         .setting = {.flag = &S::txRandom},
         .enabledWhen = txToneChosen},
        // The option lists come from the channel columns (optionLists).
        // Name.
        {.name = "lblBatch7",
         .kind = K::Label,
         .caption = Wording::id(1696, ":"),
         .at = {16, ColGroup}},
        {.name = "TxtBatch7",
         .kind = K::Text,
         .at = {16, ColField},
         .rule = &R::name,
         .selectsAll = false,
         .setting = {.text = &S::name}},
        {.name = "ChkCHName",
         .kind = K::Check,
         .caption = Wording::id(1697),
         .at = {16, ColCaption2, ColumnCount - ColCaption2},
         .setting = {.flag = &S::namedByChannel}},
        // Buttons.
        {.name = "Command1(0)",
         .kind = K::Button,
         .caption = Wording::id(1694),
         .place = Place::Buttons,
         .press = Press::Apply},
        {.name = "Command1(1)",
         .kind = K::Button,
         .caption = Wording::id(1695),
         .place = Place::Buttons,
         .press = Press::Close},
    });
    return table;
}

// True as soon as any one of text, number, flag or isChosen is set. A control left with the
// default Setting, such as a label or a button, returns false.
bool showsSetting(const Control& c) {
    const Setting& set = c.setting;
    return set.text || set.number || set.flag || set.isChosen;
}

// A number member fills both the text and the index, so one setting serves a Text field and a List
// alike. For example, 5 gives text "5" and index 5. A flag takes precedence over isChosen; a
// control with neither keeps checked false.
ControlValue shownValue(const Control& c, const BatchSettings& s) {
    const Setting& set = c.setting;
    ControlValue value;
    if (set.text) {
        value.text = s.*set.text;
    } else if (set.number) {
        value.text = std::to_string(s.*set.number);
        value.index = s.*set.number;
    }
    if (set.flag) {
        value.checked = s.*set.flag;
    } else if (set.isChosen) {
        value.checked = set.isChosen(s);
    }
    return value;
}

// The control's kind decides what is stored, not which Setting members are present. A Text control
// bound to a number stores numericValue cast to int, which drops the fraction: 12.7 is stored as
// 12.
void store(const Control& c, const ControlValue& value, BatchSettings& s) {
    const Setting& set = c.setting;
    switch (c.kind) {
    case ControlKind::Text:
        if (set.text) {
            s.*set.text = value.text;
        } else if (set.number) {
            s.*set.number = static_cast<int>(numericValue(value.text));
        }
        break;
    case ControlKind::List:
        if (set.number) {
            s.*set.number = value.index;
        }
        break;
    // Check controls are written without testing flag, so every Check control needs a flag member;
    // the table's three each have one.
    case ControlKind::Check:
        s.*set.flag = value.checked;
        break;
    // An unchecked option stores nothing. After every option of a group is stored, in any order,
    // only the checked option's value remains.
    case ControlKind::Option:
        if (value.checked) {
            set.choose(s);
        }
        break;
    // Labels and buttons hold no value.
    case ControlKind::Label:
    case ControlKind::Button:
        break;
    }
}

} // namespace radio::batch
