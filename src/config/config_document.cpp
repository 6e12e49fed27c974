// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_document.h"

#include "channels/channel_columns.h"
#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "config/config_sections.h"

#include <optional>
#include <string>

namespace radio {
namespace {

// A channel row is keyed by the integer parsed from its label cell (std::stoi throws if that text
// is not a number). A VFO row is keyed by its name. Keys marked channelOnly are left out of VFO
// rows.
ConfigJson rowJson(const RowTexts& row, bool isChannel) {
    ConfigJson j;
    if (isChannel) {
        j["channel"] = std::stoi(row[ColumnLabel]);
    } else {
        j["name"] = row[ColumnLabel];
    }
    for (const RowKey& key : rowKeys()) {
        if (isChannel || !key.channelOnly) {
            j[key.key] = row[key.column];
        }
    }
    return j;
}

// This is declared ahead because JsonValue and fieldsJson call each other for nested records.
ConfigJson fieldsJson(const ShownFields& fields);

// A shown value as JSON: a gap in a list is null, a record an object.
struct JsonValue {
    ConfigJson operator()(const std::vector<std::optional<std::string>>& items) const {
        ConfigJson j = ConfigJson::array();
        for (const auto& item : items) {
            j.push_back(item ? ConfigJson(*item) : ConfigJson());
        }
        return j;
    }
    ConfigJson operator()(const std::vector<ShownRecord>& records) const {
        ConfigJson j = ConfigJson::array();
        for (const ShownRecord& record : records) {
            j.push_back(fieldsJson(record.fields));
        }
        return j;
    }
    // Any other alternative goes through ConfigJson's own conversion from that type.
    template <class T> ConfigJson operator()(const T& value) const { return value; }
};

ConfigJson fieldsJson(const ShownFields& fields) {
    ConfigJson j = ConfigJson::object();
    for (const auto& [key, value] : fields) {
        j[key] = std::visit(JsonValue{}, value);
    }
    return j;
}

// The bits behind a row's cells, as the column table places them.
void addRowCoverage(ShownCoverages& coverage, const std::string& path, int r, bool isChannel) {
    // path ends in a slash, so "/vfos/0/" with "rx" gives "/vfos/0/rx", the same form the
    // document's rows are addressed by.
    for (const RowKey& key : rowKeys()) {
        if (isChannel || !key.channelOnly) {
            coverage.push_back({path + key.key, columnBits(columnInfo(key.column), r)});
        }
    }
}

} // namespace

const std::vector<RowKey>& rowKeys() {
    // The keys follow ChannelColumns order and include only columns that have a jsonKey. The list
    // is built once.
    static const std::vector<RowKey> keys = [] {
        std::vector<RowKey> all;
        for (const ColumnInfo& info : ChannelColumns) {
            if (info.jsonKey) {
                all.push_back({info.column, info.jsonKey, info.channelOnly});
            }
        }
        return all;
    }();
    return keys;
}

ShownConfig shownConfig(RadioImage& image, const ToneTable& tones, int lang) {
    ShownConfig config;
    // The band limits are read first because both repairChannels and channelRows take them.
    // repairChannels may change the image before the rows are read from it, which is why the image
    // is not const.
    config.band = readBandLimits(image);
    repairChannels(image, config.band);
    config.rows = channelRows(image, config.band, tones, lang);
    for (const ConfigSection& section : configSections()) {
        config.sections.push_back(section.shown(image, lang));
    }
    return config;
}

ConfigJson configJson(const ShownConfig& config) {
    const BandState& band = config.band;
    ConfigJson j;
    j["band"] = {{"code", band.code},
                 {"band1", {band.limits.lower[0], band.limits.upper[0]}},
                 {"band2", {band.limits.lower[1], band.limits.upper[1]}},
                 {"span", band.span}};
    j["vfos"] = ConfigJson::array();
    for (const RowTexts& row : config.rows.vfos) {
        j["vfos"].push_back(rowJson(row, false));
    }
    j["channels"] = ConfigJson::array();
    for (const RowTexts& row : config.rows.channels) {
        // A channel whose rx text is empty is left out of the list. That is why diffImages treats
        // a missing channel as empty cells.
        if (!row[ColumnRx].empty()) {
            j["channels"].push_back(rowJson(row, true));
        }
    }
    for (const ShownSection& section : config.sections) {
        j[section.name] = fieldsJson(section.fields);
    }
    return j;
}

const ShownCoverages& configCoverage() {
    static const ShownCoverages all = [] {
        // The coverage is built once, in this order: the six band bytes, both VFO rows, every
        // channel number whether in use or not, then each section's coverage in section order.
        ShownCoverages coverage{{"/band", wholeBytes(BandLimitAddress, 6)}};
        addRowCoverage(coverage, "/vfos/0/", Vfo0Record, false);
        addRowCoverage(coverage, "/vfos/1/", Vfo1Record, false);
        for (int n = 0; n < ChannelCount; ++n) {
            addRowCoverage(coverage, "/channels/" + std::to_string(n) + "/", n, true);
        }
        for (const ConfigSection& section : configSections()) {
            for (ShownCoverage& c : section.coverage()) {
                coverage.push_back(std::move(c));
            }
        }
        return coverage;
    }();
    return all;
}

} // namespace radio
