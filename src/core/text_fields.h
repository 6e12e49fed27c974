// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bindings.h"
#include "core/field_rule.h"
#include "core/radio_image.h"
#include "core/shown_section.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace radio {

// How the bytes of a text field read as its text and how a text is written to them: a code
// of an alphabet in so many bytes, digits, an ID, a name.
struct TextCodec {
    std::size_t capacity = 0; // the field's bytes
    std::function<std::string(const RadioImage& image, std::size_t address)> read;
    // Writes all capacity bytes.
    std::function<void(RadioImage& image, std::size_t address, const std::string& text)> write;
    // The keys that type a text as reading shows it, where they are not its own characters
    // (an FSK ID shows the "*" typed into it as the E it is stored as); empty: its characters.
    std::function<std::string(const std::string& text)> keys;

    // Whether reading can give text: written and read again, it is the same text. Such a
    // text, given back, is stored as it is; any other is typed through the field's rule.
    bool shows(const std::string& text) const;
};

// One text field of an area: its key in radioprog-cli show, its control and label with the
// caption, where it lies and how it is coded, the rule it is typed by and the member of the
// area's model that holds its text.
template <class Model> struct TextField {
    std::string key;
    std::string control;
    std::string labelControl;
    Wording caption;
    std::size_t address = 0;
    TextCodec codec;
    const FieldRule* rule = nullptr;
    std::string Model::*value = nullptr;
};

// A list of text fields of one codec, entry n (from 0) at address + n * stride, shown as a
// list under key and edited in the grid named control. Entries kept() refuses are left to
// other data: not read, not written, shown as gaps (null), with why as the reason.
template <class Model, class Entries> struct TextList {
    std::string key;
    std::string control;
    std::size_t address = 0;
    std::size_t stride = 0;
    TextCodec codec;
    const FieldRule* rule = nullptr;
    Entries Model::*values = nullptr;
    std::function<bool(int entry)> kept; // empty: every entry
    std::string why;                     // why an entry kept() refuses is not kept

    static constexpr int count() { return static_cast<int>(std::tuple_size_v<Entries>); }
    std::size_t entryAddress(int entry) const {
        return address + stride * static_cast<std::size_t>(entry);
    }
    bool keeps(int entry) const { return !kept || kept(entry); }
};

template <class Model>
void loadTexts(const std::vector<TextField<Model>>& fields, const RadioImage& image, Model& model) {
    for (const TextField<Model>& field : fields) {
        model.*field.value = field.codec.read(image, field.address);
    }
}

template <class Model>
void saveTexts(const std::vector<TextField<Model>>& fields, const Model& model, RadioImage& image) {
    for (const TextField<Model>& field : fields) {
        field.codec.write(image, field.address, model.*field.value);
    }
}

template <class Model>
void addShownTexts(ShownFields& shown, const std::vector<TextField<Model>>& fields,
                   const Model& model) {
    for (const TextField<Model>& field : fields) {
        shown.emplace_back(field.key, model.*field.value);
    }
}

template <class Model>
void addTextCoverage(ShownCoverages& coverage, const std::string& section,
                     const std::vector<TextField<Model>>& fields) {
    for (const TextField<Model>& field : fields) {
        coverage.push_back(
            {"/" + section + "/" + field.key, wholeBytes(field.address, field.codec.capacity)});
    }
}

namespace detail {
inline std::string& entryText(std::string& text) {
    return text;
}
inline std::string& entryText(std::optional<std::string>& text) {
    if (!text) {
        text.emplace();
    }
    return *text;
}
inline std::string entryText(const std::string& text) {
    return text;
}
inline std::string entryText(const std::optional<std::string>& text) {
    return text.value_or("");
}
} // namespace detail

template <class Model, class Entries>
void loadList(const TextList<Model, Entries>& list, const RadioImage& image, Model& model) {
    auto& values = model.*list.values;
    for (int n = 0; n < list.count(); ++n) {
        if (list.keeps(n)) {
            detail::entryText(values[static_cast<std::size_t>(n)]) =
                list.codec.read(image, list.entryAddress(n));
        }
    }
}

template <class Model, class Entries>
void saveList(const TextList<Model, Entries>& list, const Model& model, RadioImage& image) {
    const auto& values = model.*list.values;
    for (int n = 0; n < list.count(); ++n) {
        if (list.keeps(n)) {
            list.codec.write(image, list.entryAddress(n),
                             detail::entryText(values[static_cast<std::size_t>(n)]));
        }
    }
}

// A list with gaps shows them as null; a list of plain texts as texts.
template <class Model, class Entries>
void addShownList(ShownFields& shown, const TextList<Model, Entries>& list, const Model& model) {
    const auto& values = model.*list.values;
    using Entry = typename Entries::value_type;
    shown.emplace_back(list.key, std::vector<Entry>(values.begin(), values.end()));
}

template <class Model, class Entries>
void addListCoverage(ShownCoverages& coverage, const std::string& section,
                     const TextList<Model, Entries>& list) {
    for (int n = 0; n < list.count(); ++n) {
        if (list.keeps(n)) {
            coverage.push_back({"/" + section + "/" + list.key + "/" + std::to_string(n),
                                wholeBytes(list.entryAddress(n), list.codec.capacity)});
        }
    }
}

// One column of a record list (an entry grid): its key in a shown record, its grid header,
// where entry n's cell lies (address + n * stride) and how it is coded, and how it is edited:
// typed by its rule, or picked from its entries. value is the record's member that holds its
// text; where the record is an array of texts it is null, and the column's place in the list is
// its place in the array.
template <class Record> struct RecordColumn {
    std::string key;
    Wording header;
    std::size_t address = 0;
    std::size_t stride = 0;
    TextCodec codec;
    const FieldRule* rule = nullptr;  // null: picked from entries
    std::vector<std::string> entries; // a picked column's choices
    std::string Record::*value = nullptr;

    std::size_t cellAddress(int entry) const {
        return address + stride * static_cast<std::size_t>(entry);
    }
};

// What a committed cell does to its record, with the messages it brings; a refused text leaves
// the record as it was.
template <class Record> struct RecordCommit {
    Record record;
    std::vector<Notice> notices;
    bool refused = false;
};

// A list of records, each a row of the grid named control and shown as a list of records under
// key, its cells the columns in order. The rules that tie a record's cells together are the
// list's own: edited() is the column an edit of column opens on, commit() what a committed
// text does to the record. Without them an edit opens on its column and a text goes into its
// cell alone.
template <class Model, class Records> struct RecordList {
    using Record = typename Records::value_type;
    std::string key;
    std::string control;
    std::vector<RecordColumn<Record>> columns;
    Records Model::*values = nullptr;
    std::function<int(const Record& record, int column)> edited;
    std::function<RecordCommit<Record>(const Record& record, int column, const std::string& text,
                                       int lang)>
        commit;

    static constexpr int count() { return static_cast<int>(std::tuple_size_v<Records>); }
    int columnCount() const { return static_cast<int>(columns.size()); }

    // The cell of a record, const or not: by its place in an array, or the column's member.
    template <class R>
    static auto& cell(R& record, const std::vector<RecordColumn<Record>>& of, int column) {
        if constexpr (requires { record[std::size_t{}]; }) {
            return record[static_cast<std::size_t>(column)];
        } else {
            return record.*of[static_cast<std::size_t>(column)].value;
        }
    }
    std::string& text(Record& record, int column) const { return cell(record, columns, column); }
    const std::string& text(const Record& record, int column) const {
        return cell(record, columns, column);
    }
    int editedColumn(const Record& record, int column) const {
        return edited ? edited(record, column) : column;
    }
    RecordCommit<Record> committed(const Record& record, int column, const std::string& typed,
                                   int lang) const {
        if (commit) {
            return commit(record, column, typed, lang);
        }
        RecordCommit<Record> result{record, {}, false};
        text(result.record, column) = typed;
        return result;
    }
};

template <class Model, class Records>
void loadRecords(const RecordList<Model, Records>& list, const RadioImage& image, Model& model) {
    auto& records = model.*list.values;
    for (int n = 0; n < list.count(); ++n) {
        for (int c = 0; c < list.columnCount(); ++c) {
            const auto& column = list.columns[static_cast<std::size_t>(c)];
            list.text(records[static_cast<std::size_t>(n)], c) =
                column.codec.read(image, column.cellAddress(n));
        }
    }
}

template <class Model, class Records>
void saveRecords(const RecordList<Model, Records>& list, const Model& model, RadioImage& image) {
    const auto& records = model.*list.values;
    for (int n = 0; n < list.count(); ++n) {
        for (int c = 0; c < list.columnCount(); ++c) {
            const auto& column = list.columns[static_cast<std::size_t>(c)];
            column.codec.write(image, column.cellAddress(n),
                               list.text(records[static_cast<std::size_t>(n)], c));
        }
    }
}

template <class Model, class Records>
void addShownRecords(ShownFields& shown, const RecordList<Model, Records>& list,
                     const Model& model) {
    std::vector<ShownRecord> records;
    for (const auto& record : model.*list.values) {
        ShownRecord row;
        for (int c = 0; c < list.columnCount(); ++c) {
            row.fields.emplace_back(list.columns[static_cast<std::size_t>(c)].key,
                                    list.text(record, c));
        }
        records.push_back(std::move(row));
    }
    shown.emplace_back(list.key, std::move(records));
}

template <class Model, class Records>
void addRecordCoverage(ShownCoverages& coverage, const std::string& section,
                       const RecordList<Model, Records>& list) {
    for (int n = 0; n < list.count(); ++n) {
        const std::string entry = "/" + section + "/" + list.key + "/" + std::to_string(n) + "/";
        for (const auto& column : list.columns) {
            coverage.push_back(
                {entry + column.key, wholeBytes(column.cellAddress(n), column.codec.capacity)});
        }
    }
}

} // namespace radio
