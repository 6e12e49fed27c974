// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_apply.h"

#include "config/config_diff.h"
#include "config/config_sections.h"
#include "config/value_setter.h"

#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "core/plain_text.h"
#include "core/rule_typing.h"
#include "core/texts.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

namespace radio {
namespace {

// The largest value the four BCD bytes of a frequency field hold: 999.99999 MHz.
constexpr std::int64_t LargestStoredFrequency = 99999999;

// Builds the document while it is read, in time and memory linear in the text: a member is
// appended to its object (looking each one up first takes time growing with the square of
// their number), a key given twice is refused by its path (the first value would be lost
// without a word), and nesting stops at MaxDepth (show --json nests four levels).
class DocumentReader {
public:
    using number_integer_t = ConfigJson::number_integer_t;
    using number_unsigned_t = ConfigJson::number_unsigned_t;
    using number_float_t = ConfigJson::number_float_t;
    using string_t = ConfigJson::string_t;
    using binary_t = ConfigJson::binary_t;
    static constexpr std::size_t MaxDepth = 64;

    explicit DocumentReader(ConfigJson& root) : root_(root) {}

    std::string error;

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(number_integer_t value) { return put(value); }
    bool number_unsigned(number_unsigned_t value) { return put(value); }
    bool number_float(number_float_t value, const string_t&) { return put(value); }
    bool string(string_t& value) { return put(std::move(value)); }
    bool binary(binary_t&) { return false; } // JSON text has none
    bool start_object(std::size_t) { return open(ConfigJson::object()); }
    bool start_array(std::size_t) { return open(ConfigJson::array()); }
    bool key(string_t& key) {
        members(*open_.back()).emplace_back(std::move(key), nullptr);
        return true;
    }
    bool end_object() {
        if (const auto twice = repeatedKey(members(*open_.back()))) {
            error = pathOfMember(*twice) + ": the key is given twice";
            return false;
        }
        open_.pop_back();
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const ConfigJson::exception& e) {
        error = "not a JSON document: " + readable(e.what());
        return false;
    }

private:
    // The members of an object as the list they are: a member is appended without a look-up.
    using Members = ConfigJson::object_t::Container;
    static Members& members(ConfigJson& object) { return object.get_ref<ConfigJson::object_t&>(); }
    static const Members& members(const ConfigJson& object) {
        return object.get_ref<const ConfigJson::object_t&>();
    }

    ConfigJson& root_;
    std::vector<ConfigJson*> open_; // the lists and objects being read, outermost first

    // Where the next value goes: the root, a new element or the member whose key came last.
    ConfigJson& next() {
        if (open_.empty()) {
            return root_;
        }
        ConfigJson& into = *open_.back();
        if (into.is_array()) {
            ConfigJson::array_t& elements = into.get_ref<ConfigJson::array_t&>();
            elements.emplace_back();
            return elements.back();
        }
        return members(into).back().second;
    }
    bool put(ConfigJson value) {
        next() = std::move(value);
        return true;
    }
    bool open(ConfigJson value) {
        ConfigJson& at = next();
        if (open_.size() >= MaxDepth) {
            error = "not a JSON document: " + path(open_.size()) + " nests deeper than " +
                    std::to_string(MaxDepth) + " levels";
            return false;
        }
        at = std::move(value);
        open_.push_back(&at);
        return true;
    }

    // The position of a key given twice (its second place), if one is.
    static std::optional<std::size_t> repeatedKey(const Members& list) {
        const std::size_t n = list.size();
        if (n <= 16) {
            for (std::size_t i = 1; i < n; ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (list[i].first == list[j].first) {
                        return i;
                    }
                }
            }
            return std::nullopt;
        }
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::tie(list[a].first, a) < std::tie(list[b].first, b);
        });
        std::optional<std::size_t> first;
        for (std::size_t i = 1; i < n; ++i) {
            if (list[order[i]].first == list[order[i - 1]].first && (!first || order[i] < *first)) {
                first = order[i];
            }
        }
        return first;
    }

    // The path of the value the open lists and objects up to depth lead to, as apply names
    // it: a channel by its number when its entry gives one.
    std::string path(std::size_t depth) const {
        std::string out;
        for (std::size_t d = 0; d < depth; ++d) {
            const ConfigJson& into = *open_[d];
            if (into.is_object()) {
                out += "/" + excerpt(members(into).back().first);
                continue;
            }
            const ConfigJson& element = into.back();
            const std::string place = std::to_string(into.size() - 1);
            if (d != 1 || out != "/channels") {
                out += "/" + place;
            } else if (element.is_object() && element.contains("channel") &&
                       element["channel"].is_number_integer()) {
                out += "/" + std::to_string(element["channel"].get<std::int64_t>());
            } else {
                out += "/(entry " + place + ")";
            }
        }
        return out;
    }
    std::string pathOfMember(std::size_t at) const {
        return path(open_.size() - 1) + "/" + excerpt(members(*open_.back())[at].first);
    }

    // The parser's message without its prefix and with the text it last read cut short: that
    // can be a whole 15 MB string or a number of 5,000 digits.
    static std::string readable(const std::string& what) {
        std::string message = what;
        if (const auto at = message.find("at line"); at != std::string::npos) {
            message = message.substr(at);
        } else if (const auto kind = message.find("] "); kind != std::string::npos) {
            message = message.substr(kind + 2);
        }
        for (const char* lead : {"last read: '", "parsing '"}) {
            const auto start = message.find(lead);
            if (start != std::string::npos && message.ends_with('\'')) {
                const std::size_t from = start + std::string_view(lead).size();
                const std::string token = message.substr(from, message.size() - 1 - from);
                return message.substr(0, from) + excerpt(token) + "'";
            }
        }
        return message;
    }
};

class Applier : public ValueSetter {
public:
    Applier(const RadioImage& image, int lang, const ApplyOptions& options)
        : ValueSetter(lang), work(image), options_(options), tones_(lang) {}

    RadioImage work;

    // The channel grid's parts of a document, in the order they are set: the band first, the
    // transmit limits of every channel follow from it. The radio-wide sections come after.
    using GridPart = std::pair<const char*, void (Applier::*)(const ConfigJson&)>;
    static const std::vector<GridPart>& gridParts() {
        static const std::vector<GridPart> parts{
            {"band", &Applier::band}, {"vfos", &Applier::vfos}, {"channels", &Applier::channels}};
        return parts;
    }

    // Whether a document has every part show --json prints.
    static bool isWhole(const ConfigJson& document) {
        bool whole = document.is_object();
        for (const auto& [key, run] : gridParts()) {
            whole = whole && document.contains(key);
        }
        for (const ConfigSection& section : configSections()) {
            whole = whole && document.contains(section.key);
        }
        return whole;
    }

    void apply(const ConfigJson& document) {
        if (!document.is_object()) {
            fail("", "the document must be an object like the one show --json prints");
            return;
        }
        for (const auto& [key, value] : document.items()) {
            bool known = false;
            for (const auto& part : gridParts()) {
                known = known || part.first == key;
            }
            for (const ConfigSection& section : configSections()) {
                known = known || section.key == key;
            }
            if (!known) {
                fail("/" + excerpt(key), "unknown key");
            }
        }
        for (const auto& [key, run] : gridParts()) {
            if (document.contains(key)) {
                (this->*run)(document[key]);
            } else if (std::string_view(key) == "channels" && options_.replaceChannels) {
                (this->*run)(ConfigJson::array());
            }
        }
        for (const ConfigSection& section : configSections()) {
            if (document.contains(section.key)) {
                section.apply(*this, document[section.key], work);
            }
        }
    }

private:
    ApplyOptions options_;
    ToneTable tones_;
    BandState band_;

    void band(const ConfigJson& object) {
        const BandState before = readBandLimits(work);
        std::optional<int> code;
        std::map<std::string, Keyed> handlers;
        handlers["code"] = [&](const std::string& path, const ConfigJson& value) {
            for (int c = 0; c <= 2; ++c) {
                if ((value.is_number_integer() && value.get<int>() == c) ||
                    (value.is_string() && value.get<std::string>() == bandListText(c))) {
                    code = c;
                    return;
                }
            }
            fail(path, "expects 0 (136-174), 1 (400-470) or 2 (136-174 & 400-470)");
        };
        // The limits and the span follow from the configuration: given, they must agree.
        std::vector<std::pair<std::string, ConfigJson>> derived;
        for (const char* key : {"band1", "band2", "span"}) {
            handlers[key] = [&derived](const std::string& path, const ConfigJson& value) {
                derived.emplace_back(path, value);
            };
        }
        forKeys("/band", object, handlers);
        if (code && *code != before.code) {
            // As the band selector does: the limits and the channels every radio of the band has.
            writeBandLimits(work, bandLimitsOfCode(*code));
            writeBandDefaultChannels(work, *code);
        }
        const ConfigJson shown = configJson({readBandLimits(work), {}, {}})["band"];
        for (const auto& [path, value] : derived) {
            const ConfigJson& expected = shown[path.substr(path.rfind('/') + 1)];
            if (value != expected) {
                fail(path, "follows from the band code: " + expected.dump());
            }
        }
    }

    // The cells of a grid row, in the order the grid takes them: the frequencies first (a new
    // channel gets its defaults from its receive frequency), then the lists, then the name.
    void row(const std::string& path, int gridRow, const ConfigJson& object) {
        const bool isChannel = gridRow >= FirstChannelRow;
        const int r = recordOfRow(gridRow);
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, {}, lang_};
        ChannelEditContext context{work, band_, tones_, messenger};
        if (isChannel) {
            repairChannel(work, r, band_);
        }
        RowTexts cells = isChannel ? channelRow(work, r, band_, tones_, lang_)
                                   : vfoRow(work, r, tones_, lang_);
        if (!object.is_object()) {
            fail(path, "expects an object");
            return;
        }
        const std::string txBefore = cells[ColumnTx];
        const char* labelKey = isChannel ? "channel" : "name";
        // Each key looked up in the row's few (the reader refuses a key given twice), so that
        // an object of a million keys takes a million steps.
        const auto known = [&](const std::string& key) {
            if (key == labelKey) {
                return true;
            }
            for (const RowKey& k : rowKeys()) {
                if (key == k.key && (isChannel || !k.channelOnly)) {
                    return true;
                }
            }
            return false;
        };
        if (const auto label = object.find(labelKey); label != object.end()) {
            if (isChannel ? *label != r : *label != cells[ColumnLabel]) {
                fail(path + "/" + labelKey, "names the row; it cannot be changed");
            }
        }
        for (const RowKey& key : rowKeys()) {
            const auto it = object.find(key.key);
            if (it == object.end() || (key.channelOnly && !isChannel)) {
                continue;
            }
            const ConfigJson& value = *it;
            const std::string at = path + "/" + key.key;
            const std::string* wanted = text(at, value);
            if (!wanted || *wanted == cells[key.column]) {
                continue;
            }
            if (key.column != ColumnRx && cells[ColumnRx].empty()) {
                fail(at, "the channel is not in use: give its rx first");
                continue;
            }
            if (key.column == ColumnEncode && cells[ColumnTx].empty()) {
                fail(at, "the channel has no tx");
                continue;
            }
            cell(at, context, prompter, cells, gridRow, key.column, *wanted);
        }
        // A VFO's new receive frequency keeps its transmit frequency where its offset reaches
        // it; where not, the document must give the tx.
        if (!isChannel && object.contains("rx") && !object.contains("tx") &&
            vfoRow(work, r, tones_, lang_)[ColumnTx] != txBefore) {
            fail(path + "/rx", quoted(object["rx"].is_string() ? object["rx"].get<std::string>()
                                                               : object["rx"].dump()) +
                                   ": the tx " + txBefore +
                                   " is beyond the offset's reach from it; give the tx too");
        }
        for (const auto& [key, value] : object.items()) {
            if (!known(key)) {
                fail(path + "/" + excerpt(key), "unknown key");
            }
        }
    }

    void cell(const std::string& path, ChannelEditContext& context, ScriptedPrompter& prompter,
              RowTexts& cells, int gridRow, int column, const std::string& wanted) {
        switch (editorOfColumn(column)) {
        case EditorKind::Text: {
            if (wanted.empty() && gridRow < FirstChannelRow && column != ColumnName) {
                fail(path, "a VFO always has its frequencies");
                return;
            }
            if (column != ColumnName &&
                exactFrequency(path, context, prompter, cells, gridRow, column, wanted)) {
                return;
            }
            const FieldRule& rule = column == ColumnName ? nameFieldRule() : frequencyFieldRule();
            const auto result =
                wanted.empty() ? std::optional<std::string>("") : typed(path, rule, wanted);
            if (!result) {
                return;
            }
            const std::size_t asked = prompter.asked.size();
            commitTextEdit(context, cells, gridRow, column, cells[column], *result);
            if (prompter.asked.size() > asked) {
                fail(path, quoted(wanted) + ": " + prompter.asked[asked].text);
            }
            return;
        }
        case EditorKind::ToneList: {
            int index = tones_.indexOf(wanted);
            if (index < 0 && ToneTable(pick(lang_, 1, 0)).indexOf(wanted) == 0) {
                index = 0; // "None" in the other language
            }
            if (index < 0) {
                fail(path, quoted(wanted) + " is not in the tone list");
                return;
            }
            chooseListEntry(context, cells, gridRow, column, tones_[index],
                            static_cast<unsigned>(index));
            return;
        }
        default:
            break;
        }
        const ChannelField field = fieldOfColumn(column);
        std::vector<std::string> offered;
        for (const ListEntry& entry : optionListEntries(column, lang_)) {
            offered.push_back(entry.text);
            for (const int l : {0, 1}) {
                if (wanted == optionText(field, entry.value, l, TextUse::Display) ||
                    wanted == optionText(field, entry.value, l, TextUse::Editing)) {
                    chooseListEntry(context, cells, gridRow, column, entry.text, entry.value);
                    return;
                }
            }
        }
        fail(path, quoted(wanted) + " is not in the list: " + joined(offered));
    }

    // A frequency exactly as show prints it in its cell stands as stored, where typing it would
    // round it to the grid's steps or refuse it: a channel's receive frequency within 136-174
    // or 400-470 MHz and its transmit frequency within the band (those the grid shows), a
    // VFO's receive frequency anything its four BCD bytes hold and its transmit frequency
    // anything its direction and offset reach from there. Any other text is typed: whether
    // this took it.
    bool exactFrequency(const std::string& path, ChannelEditContext& context,
                        ScriptedPrompter& prompter, RowTexts& cells, int gridRow, int column,
                        const std::string& wanted) {
        if (!isFrequencyText(wanted)) {
            return false;
        }
        const std::int64_t units = frequencyUnits(wanted);
        const bool stored = units >= 0 && units <= LargestStoredFrequency;
        const int r = recordOfRow(gridRow);
        if (gridRow < FirstChannelRow) {
            const bool rx = column == ColumnRx;
            const std::string& other = cells[rx ? ColumnTx : ColumnRx];
            const std::int64_t offset = std::llabs(units - frequencyUnits(other));
            if (rx && !stored) {
                return false;
            }
            if (rx) {
                writeFrequency(work, r, Side::Rx, wanted);
                // The transmit frequency kept, as typing the rx keeps it, where the offset of
                // the new receive frequency's band reaches it.
                if (offset <= LargestStoredFrequency) {
                    updateVfoShift(work, r, wanted, other);
                }
            } else if (offset <= LargestStoredFrequency) {
                // As the transmit edit does: the transmit bytes as well as the direction and
                // offset the cell is shown from.
                if (stored) {
                    writeTransmit(work, r, wanted);
                }
                updateVfoShift(work, r, other, wanted);
            } else {
                return false;
            }
            cells = vfoRow(work, r, tones_, lang_);
            return true;
        }
        const double mhz = static_cast<double>(units) / UnitsPerMHz;
        const bool shown =
            stored && (column == ColumnRx ? fixedBandCheck(mhz) == 0 : bandCheck(band_, mhz) == 0);
        if (!shown) {
            return false;
        }
        // The grid's commit (a new channel's defaults, the Encode a new transmit side shows),
        // then the frequency as given rather than on the grid's steps.
        const std::size_t asked = prompter.asked.size();
        commitTextEdit(context, cells, gridRow, column, cells[column], wanted);
        if (prompter.asked.size() > asked) {
            fail(path, quoted(wanted) + ": " + prompter.asked[asked].text);
            return true;
        }
        writeFrequency(work, r, column == ColumnRx ? Side::Rx : Side::Tx, wanted);
        cells[column] = wanted;
        return true;
    }

    void vfos(const ConfigJson& list) {
        band_ = readBandLimits(work);
        forElements("/vfos", list, 2,
                    [this](std::size_t i, const std::string& path, const ConfigJson& object) {
                        row(path, static_cast<int>(i) + 1, object);
                    });
    }

    void channels(const ConfigJson& list) {
        band_ = readBandLimits(work);
        if (!list.is_array()) {
            fail("/channels", "expects a list");
            return;
        }
        std::set<int> listed;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ConfigJson& object = list[i];
            const ConfigJson* number =
                object.is_object() && object.contains("channel") ? &object["channel"] : nullptr;
            if (!number || !number->is_number_integer() || number->get<std::int64_t>() < 0 ||
                number->get<std::int64_t>() >= ChannelCount) {
                fail("/channels", listing() ? "entry " + std::to_string(i) +
                                                  " needs its channel number 0-199 as \"channel\""
                                            : std::string());
                continue;
            }
            const int n = number->get<int>();
            const std::string path = "/channels/" + std::to_string(n);
            if (!listed.insert(n).second) {
                fail(path, "channel " + std::to_string(n) + " is given twice");
                continue;
            }
            row(path, n + FirstChannelRow, object);
        }
        if (!options_.replaceChannels) {
            return;
        }
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, {}, lang_};
        ChannelEditContext context{work, band_, tones_, messenger};
        for (int n = 0; n < ChannelCount; ++n) {
            if (!listed.contains(n) && isChannelInUse(work, n)) {
                repairChannel(work, n, band_);
                RowTexts cells = channelRow(work, n, band_, tones_, lang_);
                commitTextEdit(context, cells, n + FirstChannelRow, ColumnRx, cells[ColumnRx], "");
            }
        }
    }

};

} // namespace

namespace {

// The values of document set on a copy of image by the rules; errors lists what was refused.
Applier runApplier(const ConfigJson& document, const RadioImage& image, int lang,
                   const ApplyOptions& options) {
    // A whole document, every section show --json prints, describes the whole radio: its
    // channels are all the channels there are, so show --json A | apply B makes B show as A.
    ApplyOptions effective = options;
    effective.replaceChannels = effective.replaceChannels || Applier::isWhole(document);
    Applier applier(image, lang, effective);
    applier.apply(document);
    if (applier.unlisted > 0) {
        applier.errors.push_back(
            {"", "and " + std::to_string(applier.unlisted) + " more values that cannot be set"});
    }
    return applier;
}

} // namespace

std::vector<ApplyError> checkConfig(const ConfigJson& document, const RadioImage& image, int lang,
                                    const ApplyOptions& options) {
    return runApplier(document, image, lang, options).errors;
}

std::vector<ApplyError> applyConfig(const ConfigJson& document, RadioImage& image, int lang,
                                    const ApplyOptions& options) {
    Applier applier = runApplier(document, image, lang, options);
    if (!applier.errors.empty()) {
        return applier.errors;
    }
    // Saving a dialog rewrites all its fields, some of them to the same shown value with other
    // bytes (a stored value past a list's end shows, and is saved, as its fallback). Only the
    // values that changed take their new bits; bits no value is read from (the channel maps)
    // keep the rules' changes. Should that show otherwise, the rules' image stands.
    const ToneTable tones(lang);
    const ImageBits changed = bitsBehind(diffImages(image, applier.work, tones, lang));
    const ImageBits& values = bitsBehindAllValues();
    RadioImage merged = applier.work;
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        const auto kept = static_cast<std::uint8_t>(values[a] & ~changed[a]);
        merged.set(a, static_cast<std::uint8_t>((merged.at(a) & ~kept) | (image.at(a) & kept)));
    }
    const bool same = merged == applier.work ||
                      configDocument(merged, tones, lang) == configDocument(applier.work, tones, lang);
    image = same ? merged : applier.work;
    return {};
}

Status parseConfig(std::string_view text, ConfigJson& document) {
    DocumentReader reader(document);
    if (!ConfigJson::sax_parse(text, &reader) && reader.error.empty()) {
        reader.error = "not a JSON document";
    }
    if (!reader.error.empty()) {
        document = ConfigJson();
        return Status::failure(reader.error);
    }
    return Status::success();
}

} // namespace radio
