// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/per_radio.h"

#include "config/config_apply.h"
#include "config/config_document.h"
#include "core/delimited_text.h"
#include "core/plain_text.h"
#include "core/texts.h"
#include "core/tones.h"
#include "core/utf8.h"
#include "link/port_device.h"

#include <algorithm>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace radio {
namespace {

// Where in the table a message is about: a line of the file, or for a table typed in a window
// its row as the window numbers it (0: the header).
std::string lineText(int line, int lang, bool typed = false) {
    if (typed && line == 0) {
        return std::string(pick(lang, "The header: ", "标题："));
    }
    return std::string(pick(lang, typed ? "Row " : "Line ", "第 ")) + std::to_string(line) +
           std::string(pick(lang, ": ", " 行："));
}

Status lineFailure(int line, int lang, std::string_view english, std::string_view chinese,
                   bool typed = false) {
    return Status::failure(lineText(line, lang, typed) + std::string(pick(lang, english, chinese)));
}

// The character device a port name (resolved as the port dialog resolves it) is, when there is
// one now: two names of it (a link under /dev/serial/by-id, "ttyUSB0" for "/dev/ttyUSB0") are
// one port.
std::optional<dev_t> deviceOf(const std::string& resolved) {
    // stat follows symbolic links, so a link under /dev/serial/by-id and the node it points to
    // report the same st_rdev; a name that does not exist now, or is not a character device, gives
    // no device and so is never matched by device.
    struct stat st {};
    if (::stat(resolved.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
        return st.st_rdev;
    }
    return std::nullopt;
}

// The keys of a path: "/channels/12/name" is channels, 12, name.
std::optional<std::vector<std::string>> pathKeys(std::string_view path) {
    // A path needs a leading slash and at least one key; an empty key is refused anywhere, so "/",
    // "/a//b" and "/a/" all give nothing.
    if (path.size() < 2 || path[0] != '/') {
        return std::nullopt;
    }
    std::vector<std::string> keys;
    std::size_t from = 1;
    while (true) {
        const std::size_t end = path.find('/', from);
        // When no further slash is found, end is npos and the count wraps to a huge value; substr
        // clamps it to the rest of the text, so the last key is taken whole.
        const std::string_view key = path.substr(from, end - from);
        if (key.empty()) {
            return std::nullopt;
        }
        keys.emplace_back(key);
        if (end == std::string_view::npos) {
            return keys;
        }
        from = end + 1;
    }
}

std::optional<std::size_t> place(const std::string& key) {
    // Only plain decimal digits, at most six, so stoul cannot overflow; signs and spaces are
    // refused, and leading zeros are accepted ("012" is 12).
    if (key.empty() || key.size() > 6 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(key));
}

// A channel's entry in a list of channels, by its number.
const ConfigJson* channelEntry(const ConfigJson& channels, std::size_t number) {
    // Matches on the entry's "channel" number, not its position: "/channels/12" finds the entry
    // numbered 12 even when it is the fourth in the list. Entries without an integer "channel" are
    // skipped, and the first match wins.
    for (const ConfigJson& entry : channels) {
        if (entry.is_object() && entry.contains("channel") &&
            entry["channel"].is_number_integer() && entry["channel"].get<std::size_t>() == number) {
            return &entry;
        }
    }
    return nullptr;
}

// The value show prints at a path, as apply names it: a channel by its number, any other list
// entry by its place.
const ConfigJson* shownAt(const ConfigJson& shown, const std::vector<std::string>& keys) {
    // Objects are walked by key and lists by place, except the step just below "channels", which
    // goes by channel number. Example: "/channels/12/name" takes shown["channels"], then the entry
    // numbered 12, then its "name". Keys left over once a plain value is reached give nullptr.
    const ConfigJson* at = &shown;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (at->is_object()) {
            const auto it = at->find(keys[k]);
            if (it == at->end()) {
                return nullptr;
            }
            at = &*it;
            continue;
        }
        const auto i = at->is_array() ? place(keys[k]) : std::nullopt;
        if (!i) {
            return nullptr;
        }
        if (k == 1 && keys[0] == "channels") {
            at = channelEntry(*at, *i);
            if (!at) {
                return nullptr;
            }
        } else if (*i < at->size()) {
            at = &(*at)[*i];
        } else {
            return nullptr;
        }
    }
    return at;
}

// The part of a document that sets one value, added to document: the value's objects and
// lists around it as show prints them. A list of plain values is given whole (the values
// around are those shown, which set nothing, and a list of boxes is checked as a whole); in a
// list of records the others are null, which keeps them.
void putAt(ConfigJson& document, const ConfigJson& shown, const std::vector<std::string>& keys,
           ConfigJson value) {
    // Walks shown alongside document so the part built has the same shape. It dereferences place()
    // and channelEntry() unchecked, so keys must first have been found by shownAt in this same
    // shown; rowDocument calls it only then.
    ConfigJson* into = &document;
    const ConfigJson* from = &shown;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const bool last = k + 1 == keys.size();
        if (from->is_object()) {
            from = &(*from)[keys[k]];
            ConfigJson& member = (*into)[keys[k]];
            if (member.is_null() && !last) {
                // An intermediate list of plain values is copied whole from shown, so setting one
                // element keeps the others as shown. Example: shown [1,2,3] with key 1 set to 9
                // gives [1,9,3]. Otherwise an empty list or object is started.
                member = from->is_array() && !from->empty() && !from->front().is_object()
                             ? *from
                             : (from->is_array() ? ConfigJson::array() : ConfigJson::object());
            }
            into = &member;
            continue;
        }
        const std::size_t i = *place(keys[k]);
        // Several cells of one channel land in one entry: "/channels/12/name" and
        // "/channels/12/rx" both fill a single {"channel":12,...} record, found here or appended
        // once.
        if (k == 1 && keys[0] == "channels") {
            from = channelEntry(*from, i);
            ConfigJson* entry = nullptr;
            for (ConfigJson& e : *into) {
                if (e["channel"].get<std::size_t>() == i) {
                    entry = &e;
                }
            }
            if (!entry) {
                into->push_back(ConfigJson{{"channel", i}});
                entry = &into->back();
            }
            into = entry;
            continue;
        }
        from = &(*from)[i];
        // Earlier places are padded with null, which keeps those records. Example: place 2 in an
        // empty list gives [null,null,null] before the value or record goes in at 2.
        while (into->size() <= i) {
            into->push_back(nullptr);
        }
        if ((*into)[i].is_null() && !last) {
            (*into)[i] = ConfigJson::object();
        }
        into = &(*into)[i];
    }
    *into = std::move(value);
}

// An empty path is allowed; refusalText then gives the reason alone after the line prefix.
struct Refusal {
    std::string path;
    std::string reason;
};

// The paths of every value show prints, as apply names them.
void leafPaths(const ConfigJson& value, const std::string& path, std::vector<std::string>& out) {
    // Names every leaf the way shownAt finds it: channel entries by their number, other list
    // entries by place. A member named "channel" is left out except directly under "/channels",
    // and empty objects or lists add no path.
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (path == "/channels" || key != "channel") {
                leafPaths(member, path + "/" + key, out);
            }
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const ConfigJson& entry = value[i];
            const bool channel = path == "/channels" && entry.is_object() &&
                                 entry.contains("channel") && entry["channel"].is_number_integer();
            leafPaths(
                entry,
                path + "/" +
                    (channel ? std::to_string(entry["channel"].get<int>()) : std::to_string(i)),
                out);
        }
    } else {
        out.push_back(path);
    }
}

// Levenshtein distance with a single row: diagonal carries the previous row's value at j-1.
// Example: "/dtmf/anl" against "/dtmf/ani" is 1. Time is |a|·|b|, memory |b|.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The path show prints that path most likely meant (a letter or two off); empty when none is
// close.
std::string nearestPath(const ConfigJson& shown, std::string_view path) {
    // Long paths are not compared, which bounds the quadratic cost of each comparison.
    if (path.size() > 200) {
        return {};
    }
    std::vector<std::string> paths;
    leafPaths(shown, "", paths);
    // Only the asked-for path is folded to lower case; the candidates are compared as show prints
    // them.
    const std::string wanted = lowerAscii(path);
    std::string best;
    // The strict comparison below accepts a distance up to max(2, length/4): 2 for an 8-character
    // path, 5 for a 20-character one. On equal distances the first candidate found stays.
    std::size_t bestDistance = std::max<std::size_t>(2, path.size() / 4) + 1;
    for (const std::string& candidate : paths) {
        const std::size_t d = editDistance(wanted, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

// The row's document, each value of the kind show prints at its path; what cannot be one is
// refused.
ConfigJson rowDocument(const PerRadioTable& table, const PerRadioRow& row, const ConfigJson& shown,
                       int lang, std::vector<Refusal>& refusals) {
    // Cells past the header's paths are ignored and an empty cell sets nothing, so the radio keeps
    // that value. Every cell is checked before returning, so one call lists all of the row's
    // refusals rather than stopping at the first.
    ConfigJson document = ConfigJson::object();
    for (std::size_t c = 0; c < table.paths.size() && c < row.values.size(); ++c) {
        const std::string& cell = row.values[c];
        if (cell.empty()) {
            continue;
        }
        const std::string& path = table.paths[c];
        const auto keys = pathKeys(path);
        const ConfigJson* at = keys ? shownAt(shown, *keys) : nullptr;
        if (!at) {
            refusals.push_back({path, std::string(pick(lang, "show prints no value at this path",
                                                       "show 在此路径不显示任何值"))});
            continue;
        }
        ConfigJson value;
        if (at->is_object() || at->is_array()) {
            refusals.push_back({path, std::string(pick(lang,
                                                       "the path names a group of values; name "
                                                       "one of them",
                                                       "此路径是一组值；请指定其中一个"))});
            continue;
        }
        if (at->is_number()) {
            // Parsed as JSON without exceptions: "12" and "12.5" become numbers, while "0x10" is
            // discarded and "\"5\"" is a string; both of these are refused.
            value = ConfigJson::parse(cell, nullptr, false);
            if (value.is_discarded() || !value.is_number()) {
                refusals.push_back({path, std::string(pick(lang, "expects a number", "应为数字"))});
                continue;
            }
        } else if (at->is_boolean()) {
            // Case is ignored, so "TRUE" and "False" are taken; "1", "yes" and the like are
            // refused.
            const std::string word = lowerAscii(cell);
            if (word != "true" && word != "false") {
                refusals.push_back(
                    {path, std::string(pick(lang, "expects true or false", "应为 true 或 false"))});
                continue;
            }
            value = word == "true";
        } else {
            // A text, or a place where the window shows no value yet: the cell as typed.
            value = cell;
        }
        putAt(document, shown, *keys, std::move(value));
    }
    return document;
}

std::string refusalText(const PerRadioTable& table, int line, const Refusal& refusal, int lang) {
    const std::string where = refusal.path.empty() ? std::string() : refusal.path + ": ";
    return lineText(line, lang, table.typed) + where + refusal.reason;
}

// Applies the row to image (left as it was on a refusal); the refusals are listed.
std::vector<Refusal> applyRow(const PerRadioTable& table, const PerRadioRow& row, RadioImage& image,
                              int lang, std::vector<std::pair<std::string, std::string>>* applied) {
    // All or nothing: the cells are typed against what the image shows now, then applied to a
    // copy, and image is replaced only when neither stage refuses anything.
    const ToneTable tones(lang);
    const ConfigJson shown = configDocument(image, tones, lang);
    std::vector<Refusal> refusals;
    const ConfigJson document = rowDocument(table, row, shown, lang, refusals);
    if (!refusals.empty()) {
        return refusals;
    }
    RadioImage work = image;
    for (const ApplyError& error : applyConfig(document, work, lang)) {
        refusals.push_back({error.path, error.message});
    }
    if (!refusals.empty()) {
        return refusals;
    }
    image = work;
    if (applied) {
        applied->clear();
        // The applied list reports what each path holds after the apply, read back from the new
        // image, so it shows any form apply gave the value; a path no longer shown falls back to
        // the cell text. Text is given bare and anything else as its JSON.
        const ConfigJson now = configDocument(image, tones, lang);
        for (std::size_t c = 0; c < table.paths.size() && c < row.values.size(); ++c) {
            if (row.values[c].empty()) {
                continue;
            }
            const ConfigJson* at = shownAt(now, *pathKeys(table.paths[c]));
            applied->emplace_back(table.paths[c], !at               ? row.values[c]
                                                  : at->is_string() ? at->get<std::string>()
                                                                    : at->dump());
        }
    }
    return refusals;
}

} // namespace

// table is assigned only at the end, so on any failure the caller's table is left unchanged. The
// text must pass delimitedFileText first; the separator is then detected from the text itself.
Status readPerRadioTable(std::string_view text, PerRadioTable& table, int lang, bool typed) {
    std::string decoded;
    if (Status readable = delimitedFileText(text, decoded, lang); !readable) {
        return readable;
    }
    DelimitedReader reader(text, detectSeparator(text));
    DelimitedRecord header;
    bool found = false;
    // Leading blank rows are skipped; a row with an unclosed quote counts as the header so that
    // its quote is reported.
    while (!found && reader.next(header)) {
        found = !isBlank(header) || header.unclosedQuote;
    }
    if (!found) {
        return Status::failure(std::string(pick(
            lang, "The per-radio table is empty: its first row names esn or port and the paths.",
            "每台对讲机的数值表为空：第一行应为 esn 或 port 以及各路径。")));
    }
    if (header.unclosedQuote) {
        return lineFailure(typed ? 0 : header.quoteLine, lang, "a quote is never closed.",
                           "引号未闭合。", typed);
    }
    // A typed table's rows are named by their place in the window, not by lines of a text.
    const int headerLine = typed ? 0 : header.line;
    int place = 0;
    std::vector<std::string> names = header.fields;
    // A spreadsheet may end every row with a separator.
    while (names.size() > 1 && names.back().empty()) {
        names.pop_back();
    }
    PerRadioTable read;
    read.headerLine = headerLine;
    read.typed = typed;
    const std::string first = lowerAscii(names[0]);
    // The first column's name is compared without regard to case ("ESN", "Port").
    if (first != "esn" && first != "port") {
        return Status::failure(
            lineText(headerLine, lang, typed) +
            std::string(pick(lang, "the first column must be esn or port, not \"",
                             "第一列应为 esn 或 port，而不是“")) +
            excerpt(names[0]) + std::string(pick(lang, "\".", "”。")));
    }
    read.byPort = first == "port";
    for (std::size_t i = 1; i < names.size(); ++i) {
        const std::string& path = names[i];
        // Each further column must be a well-formed path; whether show prints it is checked later
        // against an image by checkPerRadioTable. Duplicates are compared as exact text.
        if (!pathKeys(path)) {
            return Status::failure(
                lineText(headerLine, lang, typed) + std::string(pick(lang, "column ", "第 ")) +
                std::to_string(i + 1) +
                std::string(pick(lang, " is no path of show --json (like /dtmf/ani): \"",
                                 " 列不是 show --json 的路径（如 /dtmf/ani）：“")) +
                excerpt(path) + std::string(pick(lang, "\".", "”。")));
        }
        if (std::find(read.paths.begin(), read.paths.end(), path) != read.paths.end()) {
            return Status::failure(lineText(headerLine, lang, typed) + path +
                                   std::string(pick(lang, " is given twice.", " 出现两次。")));
        }
        read.paths.push_back(path);
    }
    std::map<std::string, int> keys; // the line of each key
    std::map<dev_t, int> devices;    // the line of each port's device, by port
    DelimitedRecord record;
    while (reader.next(record)) {
        // Counts every row after the header, blank ones included, so a typed table's row numbers
        // match the window's.
        ++place;
        const int line = typed ? place : record.line;
        if (record.unclosedQuote) {
            return lineFailure(typed ? place : record.quoteLine, lang, "a quote is never closed.",
                               "引号未闭合。", typed);
        }
        if (isBlank(record)) {
            continue;
        }
        // A row is refused when extraCells finds it has cells beyond the header's columns; the
        // message gives both counts.
        if (extraCells(record, names.size())) {
            return Status::failure(
                lineText(line, lang, typed) + std::string(pick(lang, "the row has ", "该行有 ")) +
                std::to_string(record.fields.size()) +
                std::string(pick(lang, " cells, the header only ", " 个单元格，标题只有 ")) +
                std::to_string(names.size()) + std::string(pick(lang, ".", " 个。")));
        }
        PerRadioRow row;
        row.line = line;
        row.key = record.fields[0];
        if (row.key.empty()) {
            return read.byPort
                       ? lineFailure(line, lang, "the row names no port.", "该行没有端口。", typed)
                       : lineFailure(line, lang, "the row names no ESN.", "该行没有 ESN。", typed);
        }
        // A key given twice is refused, naming the row that has it first.
        if (const auto [at, added] = keys.emplace(row.key, row.line); !added) {
            return Status::failure(
                lineText(line, lang, typed) + "\"" + excerpt(row.key) +
                std::string(
                    pick(lang, typed ? "\" has a row already (row " : "\" has a row already (line ",
                         "\" 已有一行（第 ")) +
                std::to_string(at->second) + std::string(pick(lang, ").", " 行）。")));
        }
        // In a port table, two names of a device that exists now are refused as one port; names
        // with no device now are compared only as text.
        if (read.byPort) {
            if (const auto device = deviceOf(resolvePortName(row.key))) {
                if (const auto [at, added] = devices.emplace(*device, row.line); !added) {
                    return Status::failure(
                        lineText(line, lang, typed) + "\"" + excerpt(row.key) +
                        std::string(
                            pick(lang, typed ? "\" is the port of row " : "\" is the port of line ",
                                 "\" 与第 ")) +
                        std::to_string(at->second) +
                        std::string(pick(lang, " under another name.", " 行是同一个端口。")));
                }
            }
        }
        // Short rows are padded with empty cells, which set nothing.
        row.values.assign(read.paths.size(), std::string());
        for (std::size_t c = 1; c < record.fields.size() && c <= read.paths.size(); ++c) {
            row.values[c - 1] = record.fields[c];
        }
        read.rows.push_back(std::move(row));
    }
    table = std::move(read);
    return Status::success();
}

const PerRadioRow* findRow(const PerRadioTable& table, std::string_view esn,
                           std::string_view port) {
    // Exact ESN match; an empty ESN finds no row, even though every stored key is non-empty.
    if (!table.byPort) {
        for (const PerRadioRow& row : table.rows) {
            if (!esn.empty() && row.key == esn) {
                return &row;
            }
        }
        return nullptr;
    }
    const std::string resolved = resolvePortName(std::string(port));
    const std::optional<dev_t> device = deviceOf(resolved);
    // An exact name wins before any resolving, so a row naming the port as given is preferred over
    // another name of the same device.
    for (const PerRadioRow& row : table.rows) {
        if (row.key == port) {
            return &row;
        }
    }
    // Another name of the same device: a link under /dev/serial/by-id, or "ttyUSB0" for
    // "/dev/ttyUSB0".
    for (const PerRadioRow& row : table.rows) {
        const std::string other = resolvePortName(row.key);
        // A device is compared only when the asked-for port has one now; a row whose port has no
        // device gives no value and does not match.
        if (other == resolved || (device && deviceOf(other) == device)) {
            return &row;
        }
    }
    return nullptr;
}

// Each refusal becomes its own line, prefixed with the row's line or place, so one failure lists
// everything wrong with the row.
Status applyPerRadioRow(const PerRadioTable& table, const PerRadioRow& row, RadioImage& image,
                        int lang, std::vector<std::pair<std::string, std::string>>* applied) {
    const std::vector<Refusal> refusals = applyRow(table, row, image, lang, applied);
    if (refusals.empty()) {
        return Status::success();
    }
    std::string text;
    for (const Refusal& refusal : refusals) {
        text += (text.empty() ? "" : "\n") + refusalText(table, row.line, refusal, lang);
    }
    return Status::failure(text);
}

// Checks a table against an image without changing it: header paths first, then every row's values
// through checkConfig.
Status checkPerRadioTable(const PerRadioTable& table, const RadioImage& image, int lang) {
    const ToneTable tones(lang);
    const ConfigJson shown = configDocument(image, tones, lang);
    // The paths first: a path show does not print is no row's fault.
    std::string text;
    for (const std::string& path : table.paths) {
        const ConfigJson* at = shownAt(shown, *pathKeys(path));
        if (!at) {
            const std::string nearest = nearestPath(shown, path);
            text += (text.empty() ? "" : "\n") + lineText(table.headerLine, lang, table.typed) +
                    path + ": " +
                    std::string(pick(lang, "show prints no value at this path",
                                     "show 在此路径不显示任何值"));
            // The suggestion is added only when nearestPath finds a close printed path.
            if (!nearest.empty()) {
                text += std::string(pick(lang, " (did you mean ", "（是否指 ")) + nearest +
                        std::string(pick(lang, "?)", "？）"));
            }
        } else if (at->is_object() || at->is_array()) {
            text += (text.empty() ? "" : "\n") + lineText(table.headerLine, lang, table.typed) +
                    path + ": " +
                    std::string(pick(lang, "the path names a group of values; name one of them",
                                     "此路径是一组值；请指定其中一个"));
        }
    }
    // Rows are not tried while a path is wrong, since every row would repeat that path's refusal.
    if (!text.empty()) {
        return Status::failure(text);
    }

    // Sections are set apart from each other, so each is tried alone; the band, the VFOs and
    // the channels together (the band limits a channel's transmit frequency).
    std::vector<std::vector<std::size_t>> groups;
    std::map<std::string, std::size_t> groupOf;
    // Columns are grouped by their first key. Example: /band/x, /channels/3/rx and /dtmf/ani make
    // a band group of the first two columns and a dtmf group of the third. pathKeys cannot fail
    // here because readPerRadioTable accepted each path.
    for (std::size_t c = 0; c < table.paths.size(); ++c) {
        std::string section = pathKeys(table.paths[c])->front();
        if (section == "band" || section == "vfos" || section == "channels") {
            section = "band";
        }
        const auto [at, added] = groupOf.emplace(section, groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[at->second].push_back(c);
    }
    // The refusals of each set of values tried, by group.
    std::vector<std::map<std::vector<std::string>, std::vector<Refusal>>> tried(groups.size());
    for (const PerRadioRow& row : table.rows) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            std::vector<std::string> values;
            bool given = false;
            for (const std::size_t c : groups[g]) {
                values.push_back(c < row.values.size() ? row.values[c] : std::string());
                given = given || !values.back().empty();
            }
            // A group whose cells are all empty in this row is not tried.
            if (!given) {
                continue;
            }
            // Rows with the same values in a group share one check: 100 rows with identical band
            // cells are checked once, yet each row still lists the refusals under its own line.
            const auto [at, added] = tried[g].try_emplace(values);
            if (added) {
                // The row is reduced to this group's cells, so refusals from other sections are
                // not mixed in.
                PerRadioRow only;
                only.values.assign(table.paths.size(), std::string());
                for (std::size_t i = 0; i < values.size(); ++i) {
                    only.values[groups[g][i]] = values[i];
                }
                const ConfigJson document = rowDocument(table, only, shown, lang, at->second);
                // checkConfig runs only when every cell was typed, because a refused cell leaves
                // the document incomplete.
                if (at->second.empty()) {
                    for (const ApplyError& error : checkConfig(document, image, lang)) {
                        at->second.push_back({error.path, error.message});
                    }
                }
            }
            for (const Refusal& refusal : at->second) {
                text += (text.empty() ? "" : "\n") + refusalText(table, row.line, refusal, lang);
            }
        }
    }
    return text.empty() ? Status::success() : Status::failure(text);
}

} // namespace radio
