// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/optional_features.h"

namespace radio {
namespace optional_features {
namespace {

using K = Binding::Kind;

using Row = Binding;

// Each string goes through Wording::both with one argument, in the order given.
std::vector<Wording> texts(std::initializer_list<const char*> wordings) {
    std::vector<Wording> entries;
    for (const char* wording : wordings) {
        entries.push_back(Wording::both(wording));
    }
    return entries;
}

// Sets every row's group to frame. A List row also gets its label control from its own: the first
// three characters are dropped and "lbl" put in their place, so "cboFeatureGen(4)" gives
// "lblFeatureGen(4)". Rows of other kinds keep their labelControl.
std::vector<Row> inFrame(const char* frame, std::vector<Row> rows) {
    for (Row& row : rows) {
        row.group = frame;
        if (row.kind == K::List) {
            // Each list's label is its namesake in the label array: cboX(n) -> lblX(n).
            row.labelControl = "lbl" + row.control.substr(3);
        }
    }
    return rows;
}

std::vector<Row> generalLists() {
    // The rows follow the control index, 0 to 18. By the notes on the rows, initial is the
    // position of the entry shown, not a stored value: vox_gain's 5, with entries from 1, is shown
    // as 6. Several rows share a byte at different bits (0x0FD2 holds beep, battery_save, voice
    // and scan_mode, and the VOX and reset bits too), so a field's bits must not be moved onto
    // another row's.
    return inFrame(GeneralFrame,
                   {
                       {.key = "time_out_timer",
                        .control = "cboFeatureGen(0)",
                        .caption = Wording::id(1404),
                        .field = wholeByte(0x0FD4),
                        .entries = withOff(numberEntries(30, 9, 30)),
                        .fallback = 2,
                        // Shown as 60.
                        .initial = 2},
                       {.key = "squelch",
                        .control = "cboFeatureGen(1)",
                        .caption = Wording::id(1408),
                        .field = wholeByte(0x0FD3),
                        .entries = numberEntries(0, 10),
                        .fallback = 3,
                        .initial = 3},
                       {.key = "beep",
                        .control = "cboFeatureGen(2)",
                        .caption = Wording::id(1658),
                        .field = singleBit(0x0FD2, 7),
                        .entries = offOnEntries(),
                        .initial = 1},
                       {.key = "key_lock",
                        .control = "cboFeatureGen(3)",
                        .caption = Wording::id(1401),
                        .field = singleBit(0x0FD1, 5),
                        .entries = {Wording::id(1467), Wording::id(1466)},
                        .initial = 0},
                       {.key = "display_mode",
                        .control = "cboFeatureGen(4)",
                        .caption = Wording::both("Display Mode", "显示模式"),
                        .field = {0x0FD0, 1, 0},
                        .entries = {Wording::both("Frequency", "频率"),
                                    Wording::both("Name", "名称"), Wording::both("CH", "信道")},
                        .initial = 0},
                       {.key = "scan_mode",
                        .control = "cboFeatureGen(5)",
                        .caption = Wording::id(1461),
                        .field = {0x0FD2, 3, 2},
                        .entries = texts({"TO", "SE", "CO"}),
                        .initial = 0},
                       {.key = "lamp",
                        .control = "cboFeatureGen(6)",
                        .caption = Wording::id(1409),
                        .field = {0x0FD1, 3, 2},
                        .entries = {Wording::id(1101), Wording::id(1466), Wording::id(1100)},
                        .initial = 1},
                       {.key = "battery_save",
                        .control = "cboFeatureGen(7)",
                        .caption = Wording::id(1415),
                        .field = singleBit(0x0FD2, 6),
                        .entries = offOnEntries(),
                        .initial = 1},
                       {.key = "voice",
                        .control = "cboFeatureGen(8)",
                        .caption = Wording::id(1657),
                        .field = singleBit(0x0FD2, 4),
                        .entries = withOff({Wording::both("English", "英文")}),
                        .initial = 1},
                       {.key = "tbst",
                        .control = "cboFeatureGen(9)",
                        .caption = Wording::both("TBST Frequency"),
                        .field = wholeByte(0x0FDA),
                        .entries = texts({"1750Hz", "1000Hz", "1450Hz", "2100Hz"}),
                        .initial = 0},
                       {.key = "radio_channel",
                        .control = "cboFeatureGen(10)",
                        .caption = Wording::both("Radio Channel"),
                        .field = wholeByte(0x0FDB),
                        .entries = numberEntries(0, 20, 1, 2),
                        .initial = 0},
                       {.key = "am_channel",
                        .control = "cboFeatureGen(11)",
                        .caption = Wording::both("AM Channel"),
                        .field = wholeByte(0x0FDC),
                        .entries = numberEntries(0, 20, 1, 2),
                        .initial = 0},
                       {.key = "ch_mode_only",
                        .control = "cboFeatureGen(12)",
                        .caption = Wording::both("CH Mode Only"),
                        .field = singleBit(0x0FD0, 2),
                        .entries = offOnEntries(),
                        .initial = 0},
                       {.key = "am",
                        .control = "cboFeatureGen(13)",
                        .caption = Wording::both("AM"),
                        .field = singleBit(0x0FD0, 3),
                        .entries = offOnEntries(),
                        .initial = 0},
                       {.key = "radio",
                        .control = "cboFeatureGen(14)",
                        .caption = Wording::both("Radio"),
                        .field = singleBit(0x0FD0, 4),
                        .entries = offOnEntries(),
                        .initial = 1},
                       {.key = "noaa_channel",
                        .control = "cboFeatureGen(15)",
                        .caption = Wording::both("NOAA Channel", "NOAA信道"),
                        .field = wholeByte(0x0FE7),
                        .entries = numberEntries(1, 10),
                        // Shown as 1.
                        .initial = 0},
                       {.key = "noaa",
                        .control = "cboFeatureGen(16)",
                        .caption = Wording::both("NOAA"),
                        .field = singleBit(0x0FE6, 0),
                        .entries = offOnEntries(),
                        .initial = 0},
                       {.key = "auto_repeat",
                        .control = "cboFeatureGen(17)",
                        .caption = Wording::both("Auto Repeat Set"),
                        .field = singleBit(0x0FE6, 1),
                        .entries = offOnEntries(),
                        .initial = 0},
                       {.key = "am_squelch",
                        .control = "cboFeatureGen(18)",
                        .caption = Wording::both("AM SQ"),
                        .field = wholeByte(0x0FE8),
                        .entries = numberEntries(0, 10),
                        .initial = 3},
                   });
}

std::vector<Row> voxLists() {
    // The on/off row uses the VoxFunction control instead of a cboFeatureVox name, and its bit 1
    // of 0x0FD2 shares that byte with the general rows.
    return inFrame(VoxFrame, {
                                 {.key = "vox",
                                  .control = VoxFunction,
                                  .caption = Wording::id(1469),
                                  .field = singleBit(0x0FD2, 1),
                                  .entries = offOnEntries(),
                                  .initial = 0},
                                 {.key = "vox_gain",
                                  .control = "cboFeatureVox(0)",
                                  .caption = Wording::id(1410),
                                  .field = wholeByte(0x0FD5),
                                  .entries = numberEntries(1, 9),
                                  // Shown as 6.
                                  .initial = 5},
                                 {.key = "vox_delay",
                                  .control = "cboFeatureVox(1)",
                                  .caption = Wording::id(1451),
                                  .field = wholeByte(0x0FD6),
                                  .entries = texts({"0.3", "0.5", "1.0", "1.5", "2.0", "3.0"}),
                                  .initial = 1},
                             });
}

// A box shown, when checked, by its caption in the list under key.
Binding gathered(const char* key, Binding box) {
    // Every box gathered under one key gets that same key, so the key is shared by many rows: all
    // the menu boxes are "menu" and the four receivers are "receivers".
    box.key = key;
    box.gathered = true;
    return box;
}

Binding box(int n, const char* caption, BitField field, std::optional<unsigned> initial = {}) {
    // The control is ChkSet with the box number: box 7 is "ChkSet(7)". Without initial, the row
    // has no value of its own for a new image.
    return {.kind = K::Check,
            .control = "ChkSet(" + std::to_string(n) + ")",
            .caption = Wording::both(caption),
            .field = field,
            .initial = initial};
}

// One bit per menu item: box n is bit n of 0x0FDD, 0x0FDE and 0x0FDF in turn, every one shown
// in a new image. The radio has no REPEAT item to switch, so that box stays disabled and its
// bit 0.
std::vector<Row> menuBoxes() {
    // The item's position is its box number and picks its byte and bit below.
    static const char* const items[] = {
        "R-CDC",  "T-CDC",  "STEP",  "W/N",  "BEEP",   "LIGHT", "COLOR", "TOT",  // 0x0FDD
        "OFFSET", "VOX LV", "VOX D", "LOCK", "CHNAME", "VOICE", "BCLO",  "TBST", // 0x0FDE
        "SAVE",   "SCAN-M", "SQL"};                                              // 0x0FDF
    std::vector<Row> rows;
    for (int n = 0; n < 19; ++n) {
        // Box n is bit n % 8 of byte 0x0FDD + n / 8: box 10 (VOX LV) is bit 2 of 0x0FDE, and box
        // 18 (SQL) is bit 2 of 0x0FDF, so the items use bits 0 to 2 of that last byte.
        rows.push_back(gathered("menu", box(n, items[n], singleBit(0x0FDD + n / 8, n % 8), 1)));
    }
    // REPEAT is box 24, bit 3 of 0x0FDF. It is not gathered under "menu" and has no key set here,
    // and fixed holds it at 0.
    Binding repeat = box(24, "REPEAT", singleBit(0x0FDF, 3));
    repeat.fixed = 0;
    rows.push_back(repeat);
    // These are all Check rows, so inFrame only sets their group.
    return inFrame(MenuFrame, std::move(rows));
}

// The prohibitions first, then the receivers the radio scans: boxes 20-23 are bits 7-4 of
// 0x0FE6. A new image allows a reset, leaves the Tx prohibition as erased memory has it and
// scans every receiver.
std::vector<Row> generalBoxes() {
    // Box 19, bit 0 of 0x0FD2, a byte the general lists also use.
    Binding reset = box(19, "Reset Prohibition", singleBit(0x0FD2, 0), 0);
    reset.key = "reset_prohibition";
    reset.inverted = true; // the bit allows a reset
    // Box 25 lies at 0x1556, away from the 0x0FD0 to 0x0FE8 bytes of every other row, and has no
    // initial value.
    Binding tx = box(25, "Tx Prohibition", singleBit(0x1556, 1));
    tx.key = "tx_prohibition";
    std::vector<Row> rows = {reset, tx};
    static const char* const receivers[] = {"AM", "FM", "NOAA", "SUB"};
    for (int i = 0; i < 4; ++i) {
        // Box 20 + i is bit 7 - i: AM is box 20 at bit 7, and SUB is box 23 at bit 4.
        rows.push_back(
            gathered("receivers", box(20 + i, receivers[i], singleBit(0x0FE6, 7 - i), 1)));
    }
    return inFrame(GeneralFrame, std::move(rows));
}

const std::vector<Row>& rows() {
    // Built once, on the first call. The order of the parts (general lists, VOX lists, menu boxes,
    // general boxes) is the order of the table's rows. Each part returns a new vector, so its rows
    // are moved, not copied.
    static const std::vector<Row> all = [] {
        std::vector<Row> rows;
        for (auto part : {generalLists, voxLists, menuBoxes, generalBoxes}) {
            for (Row& row : part()) {
                rows.push_back(std::move(row));
            }
        }
        return rows;
    }();
    return all;
}

} // namespace

const std::vector<Frame>& frames() {
    // The three frames the rows name as their group, each with its title; built once.
    static const std::vector<Frame> all = {{GeneralFrame, Wording::id(1456)},
                                           {MenuFrame, Wording::both("Menu")},
                                           {VoxFrame, Wording::id(1457)}};
    return all;
}

const BindingTable& table() {
    // The rows are copied from rows() into a table built once. The three menu bytes are cleared
    // whole on saving, so bits that no box writes end up 0.
    static const BindingTable all = [] {
        BindingTable t;
        t.rows = rows();
        // The menu bytes are rebuilt from the boxes: bits 4-7 of 0x0FDF belong to no item.
        t.clearedOnSave = {wholeByte(0x0FDD), wholeByte(0x0FDE), wholeByte(0x0FDF)};
        return t;
    }();
    return all;
}

} // namespace optional_features

const OptionsArea& optionsArea() {
    // The options area holds one part: the table above, bound to the controls member of
    // OptionValues; built once.
    static const OptionsArea area{
        "options", {BoundPart<OptionValues>{&optional_features::table(), &OptionValues::controls}}};
    return area;
}

} // namespace radio
