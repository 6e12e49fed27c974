#include "features/optional_features.h"

namespace radio {
namespace optional_features {
namespace {

using K = Binding::Kind;

// A control and where radioprog-cli show puts it: a list's text or a box's state under key,
// or, gathered, a checked box's caption in the list of captions under key. No key: not shown.
struct Row {
    const char* key = nullptr;
    bool gathered = false;
    Binding binding;
};

std::vector<Caption> withOff(std::vector<Caption> entries) {
    entries.insert(entries.begin(), Caption::id(1101));
    return entries;
}

std::vector<Caption> texts(std::initializer_list<const char*> wordings) {
    std::vector<Caption> entries;
    for (const char* wording : wordings) {
        entries.push_back(Caption::both(wording));
    }
    return entries;
}

std::vector<Row> inFrame(const char* frame, std::vector<Row> rows) {
    for (Row& row : rows) {
        row.binding.group = frame;
        if (row.binding.kind == K::List) {
            // Each list's label is its namesake in the label array: cboX(n) -> lblX(n).
            row.binding.labelControl = "lbl" + row.binding.control.substr(3);
        }
    }
    return rows;
}

std::vector<Row> generalLists() {
    return inFrame(
        GeneralFrame,
        {
            {.key = "time_out_timer",
             .binding = {.control = "cboFeatureGen(0)",
                         .caption = Caption::id(1404),
                         .field = wholeByte(0x0FD4),
                         .entries = withOff(numberEntries(30, 9, 30)),
                         .fallback = 2}},
            {.key = "squelch",
             .binding = {.control = "cboFeatureGen(1)",
                         .caption = Caption::id(1408),
                         .field = wholeByte(0x0FD3),
                         .entries = numberEntries(0, 10),
                         .fallback = 3}},
            {.key = "beep",
             .binding = {.control = "cboFeatureGen(2)",
                         .caption = Caption::id(1658),
                         .field = singleBit(0x0FD2, 7),
                         .entries = offOnEntries()}},
            {.key = "key_lock",
             .binding = {.control = "cboFeatureGen(3)",
                         .caption = Caption::id(1401),
                         .field = singleBit(0x0FD1, 5),
                         .entries = {Caption::id(1467), Caption::id(1466)}}},
            {.key = "display_mode",
             .binding = {.control = "cboFeatureGen(4)",
                         .caption = Caption::both("Display Mode", "显示模式"),
                         .field = {0x0FD0, 1, 0},
                         .entries = {Caption::both("Frequency", "频率"),
                                     Caption::both("Name", "名称"), Caption::both("CH", "信道")}}},
            {.key = "scan_mode",
             .binding = {.control = "cboFeatureGen(5)",
                         .caption = Caption::id(1461),
                         .field = {0x0FD2, 3, 2},
                         .entries = texts({"TO", "SE", "CO"})}},
            {.key = "lamp",
             .binding = {.control = "cboFeatureGen(6)",
                         .caption = Caption::id(1409),
                         .field = {0x0FD1, 3, 2},
                         .entries = {Caption::id(1101), Caption::id(1466), Caption::id(1100)}}},
            {.key = "battery_save",
             .binding = {.control = "cboFeatureGen(7)",
                         .caption = Caption::id(1415),
                         .field = singleBit(0x0FD2, 6),
                         .entries = offOnEntries()}},
            {.key = "voice",
             .binding = {.control = "cboFeatureGen(8)",
                         .caption = Caption::id(1657),
                         .field = singleBit(0x0FD2, 4),
                         .entries = withOff({Caption::both("English", "英文")})}},
            {.key = "tbst",
             .binding = {.control = "cboFeatureGen(9)",
                         .caption = Caption::both("TBST Frequency"),
                         .field = wholeByte(0x0FDA),
                         .entries = texts({"1750Hz", "1000Hz", "1450Hz", "2100Hz"})}},
            {.key = "radio_channel",
             .binding = {.control = "cboFeatureGen(10)",
                         .caption = Caption::both("Radio Channel"),
                         .field = wholeByte(0x0FDB),
                         .entries = numberEntries(0, 20, 1, 2)}},
            {.key = "am_channel",
             .binding = {.control = "cboFeatureGen(11)",
                         .caption = Caption::both("AM Channel"),
                         .field = wholeByte(0x0FDC),
                         .entries = numberEntries(0, 20, 1, 2)}},
            {.key = "ch_mode_only",
             .binding = {.control = "cboFeatureGen(12)",
                         .caption = Caption::both("CH Mode Only"),
                         .field = singleBit(0x0FD0, 2),
                         .entries = offOnEntries()}},
            {.key = "am",
             .binding = {.control = "cboFeatureGen(13)",
                         .caption = Caption::both("AM"),
                         .field = singleBit(0x0FD0, 3),
                         .entries = offOnEntries()}},
            {.key = "radio",
             .binding = {.control = "cboFeatureGen(14)",
                         .caption = Caption::both("Radio"),
                         .field = singleBit(0x0FD0, 4),
                         .entries = offOnEntries()}},
            {.key = "noaa_channel",
             .binding = {.control = "cboFeatureGen(15)",
                         .caption = Caption::both("NOAA Channel", "NOAA信道"),
                         .field = wholeByte(0x0FE7),
                         .entries = numberEntries(1, 10)}},
            {.key = "noaa",
             .binding = {.control = "cboFeatureGen(16)",
                         .caption = Caption::both("NOAA"),
                         .field = singleBit(0x0FE6, 0),
                         .entries = offOnEntries()}},
            {.key = "auto_repeat",
             .binding = {.control = "cboFeatureGen(17)",
                         .caption = Caption::both("Auto Repeat Set"),
                         .field = singleBit(0x0FE6, 1),
                         .entries = offOnEntries()}},
            {.key = "am_squelch",
             .binding = {.control = "cboFeatureGen(18)",
                         .caption = Caption::both("AM SQ"),
                         .field = wholeByte(0x0FE8),
                         .entries = numberEntries(0, 10)}},
        });
}

std::vector<Row> voxLists() {
    return inFrame(VoxFrame,
                   {
                       {.key = "vox",
                        .binding = {.control = VoxFunction,
                                    .caption = Caption::id(1469),
                                    .field = singleBit(0x0FD2, 1),
                                    .entries = offOnEntries()}},
                       {.key = "vox_gain",
                        .binding = {.control = "cboFeatureVox(0)",
                                    .caption = Caption::id(1410),
                                    .field = wholeByte(0x0FD5),
                                    .entries = numberEntries(1, 9)}},
                       {.key = "vox_delay",
                        .binding = {.control = "cboFeatureVox(1)",
                                    .caption = Caption::id(1451),
                                    .field = wholeByte(0x0FD6),
                                    .entries = texts({"0.3", "0.5", "1.0", "1.5", "2.0", "3.0"})}},
                   });
}

Binding box(int n, const char* caption, BitField field) {
    return {.kind = K::Check,
            .control = "ChkSet(" + std::to_string(n) + ")",
            .caption = Caption::both(caption),
            .field = field};
}

// One bit per menu item: box n is bit n of 0x0FDD, 0x0FDE and 0x0FDF in turn. The radio has
// no REPEAT item to switch, so that box stays disabled and its bit 0.
std::vector<Row> menuBoxes() {
    static const char* const items[] = {
        "R-CDC",  "T-CDC",  "STEP",  "W/N",  "BEEP",   "LIGHT", "COLOR", "TOT",  // 0x0FDD
        "OFFSET", "VOX LV", "VOX D", "LOCK", "CHNAME", "VOICE", "BCLO",  "TBST", // 0x0FDE
        "SAVE",   "SCAN-M", "SQL"};                                              // 0x0FDF
    std::vector<Row> rows;
    for (int n = 0; n < 19; ++n) {
        rows.push_back({.key = "menu",
                        .gathered = true,
                        .binding = box(n, items[n], singleBit(0x0FDD + n / 8, n % 8))});
    }
    Binding repeat = box(24, "REPEAT", singleBit(0x0FDF, 3));
    repeat.fixed = 0;
    rows.push_back({.binding = repeat});
    return inFrame(MenuFrame, std::move(rows));
}

// The prohibitions first, then the receivers the radio scans: boxes 20-23 are bits 7-4 of
// 0x0FE6.
std::vector<Row> generalBoxes() {
    Binding reset = box(19, "Reset Prohibition", singleBit(0x0FD2, 0));
    reset.inverted = true; // the bit allows a reset
    std::vector<Row> rows = {
        {.key = "reset_prohibition", .binding = reset},
        {.key = "tx_prohibition", .binding = box(25, "Tx Prohibition", singleBit(0x1556, 1))}};
    static const char* const receivers[] = {"AM", "FM", "NOAA", "SUB"};
    for (int i = 0; i < 4; ++i) {
        rows.push_back({.key = "receivers",
                        .gathered = true,
                        .binding = box(20 + i, receivers[i], singleBit(0x0FE6, 7 - i))});
    }
    return inFrame(GeneralFrame, std::move(rows));
}

const std::vector<Row>& rows() {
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
    static const std::vector<Frame> all = {{GeneralFrame, Caption::id(1456)},
                                           {MenuFrame, Caption::both("Menu")},
                                           {VoxFrame, Caption::id(1457)}};
    return all;
}

const BindingTable& table() {
    static const BindingTable all = [] {
        BindingTable t;
        for (const Row& row : rows()) {
            t.rows.push_back(row.binding);
        }
        // The menu bytes are rebuilt from the boxes: bits 4-7 of 0x0FDF belong to no item.
        t.clearedOnSave = {wholeByte(0x0FDD), wholeByte(0x0FDE), wholeByte(0x0FDF)};
        return t;
    }();
    return all;
}

ShownPlace shownPlace(std::size_t row) {
    const Row& r = rows().at(row);
    return {r.key, r.gathered};
}

} // namespace optional_features

ShownCoverages optionsCoverage() {
    using namespace optional_features;
    ShownCoverages coverage;
    for (const Row& row : rows()) {
        if (!row.key) {
            continue;
        }
        const std::string path = std::string("/options/") + row.key;
        if (coverage.empty() || coverage.back().path != path) {
            coverage.push_back({path, {}});
        }
        coverage.back().bits.push_back(row.binding.field);
    }
    return coverage;
}

ShownSection optionsSection(const RadioImage& image, int lang) {
    using namespace optional_features;
    const BoundValues values = loadBound(table(), image);
    ShownSection section{"options", {}};
    auto& fields = section.fields;
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row& row = rows()[i];
        if (!row.key) {
            continue;
        }
        if (!row.gathered) {
            if (row.binding.kind == Binding::Kind::List) {
                fields.emplace_back(row.key, shownText(row.binding, values[i], lang));
            } else {
                fields.emplace_back(row.key, values[i] != 0);
            }
            continue;
        }
        if (fields.empty() || fields.back().first != row.key) {
            fields.emplace_back(row.key, std::vector<std::string>{});
        }
        if (values[i] != 0) {
            std::get<std::vector<std::string>>(fields.back().second)
                .push_back(shownText(row.binding, values[i], lang));
        }
    }
    return section;
}

} // namespace radio
