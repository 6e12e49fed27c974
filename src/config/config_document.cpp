#include "config/config_document.h"

#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "features/feature_sections.h"
#include "signalling/signalling_sections.h"

#include <optional>
#include <string>

namespace radio {
namespace {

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
    template <class T> ConfigJson operator()(const T& value) const { return value; }
};

ConfigJson fieldsJson(const ShownFields& fields) {
    ConfigJson j = ConfigJson::object();
    for (const auto& [key, value] : fields) {
        j[key] = std::visit(JsonValue{}, value);
    }
    return j;
}

// The bits behind a row's cells: the frequencies and tones are whole bytes of the record; a
// VFO's transmit frequency is its receive frequency moved by the shift direction bits and an
// offset of the record after it.
void addRowCoverage(ShownCoverages& coverage, const std::string& path, int r, bool isChannel) {
    const std::size_t a = recordAddress(r);
    for (const RowKey& key : rowKeys()) {
        if (key.channelOnly && !isChannel) {
            continue;
        }
        std::vector<BitField> bits;
        switch (key.column) {
        case ColumnRx:
            bits = wholeBytes(a, 4);
            break;
        case ColumnTx:
            if (isChannel) {
                bits = wholeBytes(a + 4, 4);
            } else {
                bits = wholeBytes(recordAddress(r + 1), 8);
                bits.push_back({a + 12, 7, 6});
            }
            break;
        case ColumnDecode:
            bits = wholeBytes(a + 8, 2);
            break;
        case ColumnEncode:
            bits = wholeBytes(a + 10, 2);
            break;
        case ColumnName:
            bits = wholeBytes(ChannelNameBase + ChannelNameLength * static_cast<std::size_t>(r),
                              ChannelNameLength);
            break;
        default:
            bits = optionFields(r, fieldOfColumn(key.column));
        }
        coverage.push_back({path + key.key, std::move(bits)});
    }
}

} // namespace

const std::vector<RowKey>& rowKeys() {
    static const std::vector<RowKey> keys{
        {ColumnRx, "rx"},
        {ColumnTx, "tx"},
        {ColumnDecode, "decode"},
        {ColumnEncode, "encode"},
        {ColumnWideNarrow, "wide_narrow"},
        {ColumnBusyLock, "bcl"},
        {ColumnScan, "scan", true},
        {ColumnTxPower, "power"},
        {ColumnMuteType, "mute"},
        {ColumnPttId, "ptt_id"},
        {ColumnOptSignal, "opt_signal"},
        {ColumnCallGroup, "call_group"},
        {ColumnName, "name", true},
    };
    return keys;
}

ShownConfig shownConfig(RadioImage& image, const ToneTable& tones, int lang) {
    ShownConfig config;
    config.band = readBandLimits(image);
    config.rows = refreshChannelRows(image, config.band, tones, lang);
    config.sections = featureSections(image, lang);
    for (ShownSection& section : signallingSections(image, lang)) {
        config.sections.push_back(std::move(section));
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
        ShownCoverages coverage{{"/band", wholeBytes(BandLimitAddress, 6)}};
        addRowCoverage(coverage, "/vfos/0/", Vfo0Record, false);
        addRowCoverage(coverage, "/vfos/1/", Vfo1Record, false);
        for (int n = 0; n < ChannelCount; ++n) {
            addRowCoverage(coverage, "/channels/" + std::to_string(n) + "/", n, true);
        }
        for (auto part : {featureCoverage, signallingCoverage}) {
            for (ShownCoverage& c : part()) {
                coverage.push_back(std::move(c));
            }
        }
        return coverage;
    }();
    return all;
}

} // namespace radio
