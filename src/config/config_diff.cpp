// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_diff.h"

#include "channels/channel_record.h"
#include "core/memory_map.h"

#include <array>
#include <map>
#include <string_view>

namespace radio {
namespace {

// Differ gathers entries in the order differences are met: compare walks two document values side
// by side, and compareRow compares one row's cells.
class Differ {
public:
    std::vector<DiffEntry> entries;

    // Equal values are skipped whole, however deep they are. Objects recurse over a's keys first,
    // then over the keys only b has; the missing side is null. Arrays recurse index by index only
    // when their lengths match.
    void compare(const std::string& path, const std::string& label, const ConfigJson& a,
                 const ConfigJson& b) {
        if (a == b) {
            return;
        }
        if (a.is_object() && b.is_object()) {
            for (const auto& [key, value] : a.items()) {
                compare(path + "/" + key, label + "." + key, value,
                        b.contains(key) ? b[key] : ConfigJson());
            }
            for (const auto& [key, value] : b.items()) {
                if (!a.contains(key)) {
                    compare(path + "/" + key, label + "." + key, ConfigJson(), value);
                }
            }
            return;
        }
        if (a.is_array() && b.is_array() && a.size() == b.size()) {
            for (std::size_t i = 0; i < a.size(); ++i) {
                const std::string index = std::to_string(i);
                compare(path + "/" + index, label + "[" + index + "]", a[i], b[i]);
            }
            return;
        }
        // A scalar change, a change of kind, or arrays of unequal length end up here as one entry
        // holding both whole values. For example, a list of 3 entries against one of 4 gives a
        // single entry at the list's own path.
        entries.push_back({path, label, a, b});
    }

    // A row's cells under "name rx": a row missing on one side counts as empty texts.
    void compareRow(const std::string& path, const std::string& name, const ConfigJson& a,
                    const ConfigJson& b, const char* labelKey) {
        // The keys come from whichever side has a row. The label key ("name" or "channel") is
        // skipped because it names the row rather than being a cell.
        const ConfigJson& keys = a.is_object() ? a : b;
        for (const auto& item : keys.items()) {
            const std::string& key = item.key();
            if (key == labelKey) {
                continue;
            }
            // A missing row or a missing key reads as the empty text. So a channel in use on one
            // side only shows each of its cells changing from or to "".
            const auto cell = [&](const ConfigJson& row) -> const ConfigJson& {
                static const ConfigJson empty = "";
                if (!row.is_object()) {
                    return empty;
                }
                const auto it = row.find(key);
                return it == row.end() ? empty : *it;
            };
            const ConfigJson& before = cell(a);
            const ConfigJson& after = cell(b);
            if (before != after) {
                // The path and label are built from the row, e.g. "/channels/12/rx" and "channel
                // 12 rx".
                entries.push_back({path + "/" + key, name + " " + key, before, after});
            }
        }
    }
};

// The pointers point into channels and are valid only while it lives. If a number appears twice,
// the later entry wins.
std::map<int, const ConfigJson*> channelsByNumber(const ConfigJson& channels) {
    std::map<int, const ConfigJson*> byNumber;
    for (const ConfigJson& channel : channels) {
        byNumber[channel["channel"].get<int>()] = &channel;
    }
    return byNumber;
}

// The coverage by path, for finding the values a path lies under and the ones under it.
using CoverageMap = std::map<std::string, std::vector<BitField>, std::less<>>;

const CoverageMap& coverageByPath() {
    // The map is built on first use. Coverage entries that share a path have their bits merged,
    // and std::less<> lets string_view paths be looked up without a copy.
    static const CoverageMap byPath = [] {
        CoverageMap map;
        for (const ShownCoverage& c : configCoverage()) {
            auto& bits = map[c.path];
            bits.insert(bits.end(), c.bits.begin(), c.bits.end());
        }
        return map;
    }();
    return byPath;
}

void markBits(ImageBits& mask, const std::vector<BitField>& bits) {
    for (const BitField& f : bits) {
        // The field's largest value, shifted up to its low bit, is ORed into its byte. For
        // example, largest 3 at lo 2 marks 0x0C.
        mask[f.offset] |= static_cast<std::uint8_t>(f.largest() << f.lo);
    }
}

// Marks the bits behind a differing value: the value's own, and those of every value it is
// part of or holds ("/band/band1/0" is read from the bits of "/band").
void markExplained(ImageBits& mask, std::string_view path) {
    const auto& byPath = coverageByPath();
    // The search starts at index 1 to pass the leading slash, so every ancestor is visited. For
    // "/band/band1/0" it checks "/band", then "/band/band1".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (const auto it = byPath.find(path.substr(0, slash)); it != byPath.end()) {
            markBits(mask, it->second);
        }
    }
    if (const auto it = byPath.find(path); it != byPath.end()) {
        markBits(mask, it->second);
    }
    // The trailing slash keeps "/channels/1" from taking in "/channels/12/rx". Because the map is
    // sorted, every path under it follows lower_bound contiguously.
    const std::string under = std::string(path) + "/";
    for (auto it = byPath.lower_bound(under); it != byPath.end() && it->first.starts_with(under);
         ++it) {
        markBits(mask, it->second);
    }
}

std::string valueText(const ConfigJson& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Strings print bare and other values print as JSON, so the string "5" and the number 5
        // both print as 5. An empty string prints as "" so it stays visible.
        return text.empty() ? "\"\"" : text;
    }
    return value.dump();
}

} // namespace

std::vector<DiffEntry> diffImages(const RadioImage& a, const RadioImage& b, const ToneTable& tones,
                                  int lang) {
    if (a == b) {
        return {}; // the same bytes show the same: no need to make both documents
    }
    const ConfigJson docA = configDocument(a, tones, lang);
    const ConfigJson docB = configDocument(b, tones, lang);
    Differ differ;
    for (const auto& [key, valueA] : docA.items()) {
        const ConfigJson& valueB = docB.at(key);
        if (key == "vfos") {
            // VFO rows are paired by position and labelled with a's name for the row.
            for (std::size_t i = 0; i < valueA.size(); ++i) {
                differ.compareRow("/vfos/" + std::to_string(i),
                                  valueA[i].at("name").get<std::string>(), valueA[i], valueB.at(i),
                                  "name");
            }
        } else if (key == "channels") {
            // Channels are matched by their number rather than their place in the list, so one
            // deleted channel does not shift the ones after it. A number absent on one side maps
            // to the null none, which compareRow reads as empty cells. Only numbers below
            // ChannelCount are visited.
            const auto rowsA = channelsByNumber(valueA);
            const auto rowsB = channelsByNumber(valueB);
            static const ConfigJson none;
            const auto row = [](const auto& rows, int n) {
                const auto it = rows.find(n);
                return it == rows.end() ? &none : it->second;
            };
            for (int n = 0; n < ChannelCount; ++n) {
                const ConfigJson* rowA = row(rowsA, n);
                const ConfigJson* rowB = row(rowsB, n);
                if (rowA != &none || rowB != &none) {
                    differ.compareRow("/channels/" + std::to_string(n),
                                      "channel " + std::to_string(n), *rowA, *rowB, "channel");
                }
            }
        } else {
            differ.compare("/" + key, key, valueA, valueB);
        }
    }

    const ImageBits explained = bitsBehind(differ.entries);
    for (std::size_t address = 0; address < RadioImage::Size; ++address) {
        const std::uint8_t before = a.at(address), after = b.at(address);
        // A byte gets an entry only for changed bits that no differing value is read from. For
        // example, 0x12 to 0x16 changes 0x04; if that bit is already explained, no entry is made.
        if (((before ^ after) & ~explained[address]) != 0) {
            const std::string name = "0x" + memory_map::addressText(address);
            differ.entries.push_back(
                {name, name, memory_map::byteText(before), memory_map::byteText(after)});
        }
    }
    return differ.entries;
}

ImageBits bitsBehind(const std::vector<DiffEntry>& entries) {
    ImageBits bits{};
    for (const DiffEntry& entry : entries) {
        // Byte entries have paths starting with "0x", so only value entries mark bits.
        if (entry.path.starts_with('/')) {
            markExplained(bits, entry.path);
        }
    }
    return bits;
}

const ImageBits& bitsBehindAllValues() {
    // The mask is computed once and covers the bits of every value, whether or not it differs.
    static const ImageBits all = [] {
        ImageBits bits{};
        for (const ShownCoverage& c : configCoverage()) {
            markBits(bits, c.bits);
        }
        return bits;
    }();
    return all;
}

std::string diffLine(const DiffEntry& entry) {
    return entry.label + ": " + valueText(entry.oldValue) + " \u2192 " + valueText(entry.newValue);
}

ConfigJson diffJson(const std::vector<DiffEntry>& entries) {
    ConfigJson list = ConfigJson::array();
    for (const DiffEntry& entry : entries) {
        // The label is not carried into the JSON; only the path identifies the value.
        list.push_back({{"path", entry.path}, {"old", entry.oldValue}, {"new", entry.newValue}});
    }
    return list;
}

} // namespace radio
