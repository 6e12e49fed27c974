// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/config_apply.h"
#include "config/config_document.h"
#include "core/area.h"
#include "core/field_rule.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace radio {

// A value the document gives, quoted as a message shows it: cut short, never raw control
// characters; and a list of them.
std::string quoted(const std::string& text);
std::string joined(const std::vector<std::string>& items);

// Sets the values of a document on an image through the rules its dialogs type and pick them
// by, and lists what it refuses.
class ValueSetter {
public:
    using Keyed = std::function<void(const std::string& path, const ConfigJson& value)>;

    explicit ValueSetter(int lang) : lang_(lang) {}

    std::vector<ApplyError> errors;
    // Errors past the first MaxListed are only counted: a document of a million wrong values
    // would otherwise take gigabytes to tell about.
    static constexpr std::size_t MaxListed = 100;
    std::size_t unlisted = 0;

    // Sets the values of an area's section that object gives, each part's keys by its rules,
    // and saves the area as its dialog's OK does; but where the OK clears bits no control
    // keeps, which are not the document's to change, only the lists and boxes that change.
    template <class Model, class... Lists>
    void setArea(const Area<Model, Lists...>& area, const ConfigJson& object, RadioImage& image) {
        const Model shown = loadArea(area, image);
        Model model = shown;
        std::map<std::string, Keyed> handlers;
        for (const auto& part : area.parts) {
            std::visit([&](const auto& p) { addHandlers(handlers, p, model); }, part);
        }
        forKeys("/" + area.section, object, handlers);
        for (const auto& part : area.parts) {
            std::visit(
                [&](const auto& p) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(p)>, BoundPart<Model>>) {
                        if (!p.table->clearedOnSave.empty()) {
                            saveChangedRows(*p.table, shown.*p.values, model.*p.values, image);
                            return;
                        }
                    }
                    detail::savePart(p, model, image);
                },
                part);
        }
        if (area.saved) {
            area.saved(model, image);
        }
    }

protected:
    int lang_;

    void fail(const std::string& path, std::string message);
    // Whether a new error is still listed: where a long list can be wrong in every entry, its
    // message is built only then.
    bool listing() const { return errors.size() < MaxListed; }

    // Calls each key's handler; a key without one is an error.
    void forKeys(const std::string& path, const ConfigJson& object,
                 const std::map<std::string, Keyed>& handlers);
    // The elements of a list of at most count entries; a null keeps its entry.
    void forElements(
        const std::string& path, const ConfigJson& list, std::size_t count,
        const std::function<void(std::size_t, const std::string&, const ConfigJson&)>& each);
    const std::string* text(const std::string& path, const ConfigJson& value);

    // The text as typing it into a field of rule leaves it once committed: each character
    // through the field's key filter, then the commit; a refused character, a text beyond the
    // field's length or a commit that refuses or warns is an error.
    std::optional<std::string> typed(const std::string& path, const FieldRule& rule,
                                     const std::string& text);

private:
    // A list control's position for the entry with this text in either language, or a box's
    // state from true or false.
    std::optional<unsigned> boundValue(const std::string& path, const Binding& binding,
                                       const ConfigJson& value);

    // A text field: a value equal to the shown one stays as it is, one its bytes can show is
    // stored as it is, any other is typed (by the keys that give it).
    Keyed textField(std::string& shown, const FieldRule& rule, const TextCodec& codec);

    // The lists and boxes of a table, by their keys; boxes gathered under one key are a list
    // of the captions of exactly the boxes that are checked.
    void addBoundHandlers(std::map<std::string, Keyed>& handlers, const BindingTable& table,
                          BoundValues& values);

    static void saveChangedRows(const BindingTable& table, const BoundValues& before,
                                const BoundValues& after, RadioImage& image);

    template <class Model>
    void addHandlers(std::map<std::string, Keyed>& handlers, const BoundPart<Model>& part,
                     Model& model) {
        addBoundHandlers(handlers, *part.table, model.*part.values);
    }

    template <class Model>
    void addHandlers(std::map<std::string, Keyed>& handlers, TextsPart<Model> fields,
                     Model& model) {
        for (const TextField<Model>& field : *fields) {
            handlers[field.key] = textField(model.*field.value, *field.rule, field.codec);
        }
    }

    // A list of text fields: its entries by place, a null keeping its entry.
    template <class Model, class Entries>
    void addHandlers(std::map<std::string, Keyed>& handlers, const TextList<Model, Entries>* list,
                     Model& model) {
        handlers[list->key] = [this, list, &model](const std::string& path,
                                                   const ConfigJson& value) {
            forElements(path, value, static_cast<std::size_t>(list->count()),
                        [&](std::size_t i, const std::string& at, const ConfigJson& entry) {
                            if (!list->keeps(static_cast<int>(i))) {
                                fail(at, list->why);
                                return;
                            }
                            std::string& shown = detail::entryText((model.*list->values)[i]);
                            textField(shown, *list->rule, list->codec)(at, entry);
                        });
        };
    }

    // A record list: each record by place, a null keeping it. Each cell goes through the
    // list's rules that tie a record's cells together (a tone A bringing its B, an ID its
    // standard); a cell as show prints it then stands as given.
    template <class Model, class Records>
    void addHandlers(std::map<std::string, Keyed>& handlers,
                     const RecordList<Model, Records>* records, Model& model) {
        using Record = typename Records::value_type;
        const RecordList<Model, Records>& list = *records;
        handlers[list.key] = [this, &list, &model](const std::string& path,
                                                   const ConfigJson& value) {
            forElements(
                path, value, static_cast<std::size_t>(list.count()),
                [&](std::size_t i, const std::string& at, const ConfigJson& object) {
                    std::vector<std::pair<int, std::pair<std::string, const ConfigJson*>>> given;
                    std::map<std::string, Keyed> cells;
                    for (int c = 0; c < list.columnCount(); ++c) {
                        cells[list.columns[static_cast<std::size_t>(c)].key] =
                            [&given, c](const std::string& p, const ConfigJson& v) {
                                given.push_back({c, {p, &v}});
                            };
                    }
                    forKeys(at, object, cells);
                    // A picked cell can hang on its record's typed ones (an ID brings its
                    // standard): those go first, each kind in the document's order.
                    std::stable_sort(given.begin(), given.end(),
                                     [&list](const auto& a, const auto& b) {
                                         const auto picked = [&list](int c) {
                                             return !list.columns[static_cast<std::size_t>(c)].rule;
                                         };
                                         return !picked(a.first) && picked(b.first);
                                     });
                    Record& record = (model.*list.values)[i];
                    std::vector<std::pair<int, std::string>> exact;
                    for (const auto& [c, cell] : given) {
                        const auto& [p, v] = cell;
                        const RecordColumn<Record>& column =
                            list.columns[static_cast<std::size_t>(c)];
                        const std::string* wanted = text(p, *v);
                        if (!wanted || *wanted == list.text(record, c)) {
                            continue;
                        }
                        std::optional<std::string> result = *wanted;
                        if (column.rule) {
                            result = typed(p, *column.rule, *wanted);
                        }
                        if (!result) {
                            continue;
                        }
                        RecordCommit<Record> commit = list.committed(record, c, *result, lang_);
                        if (commit.refused) {
                            fail(p,
                                 commit.notices.empty() ? "not accepted" : commit.notices[0].text);
                            continue;
                        }
                        if (!column.rule && std::find(column.entries.begin(), column.entries.end(),
                                                      *wanted) == column.entries.end()) {
                            fail(p, quoted(*wanted) +
                                        " is not in the list: " + joined(column.entries));
                            continue;
                        }
                        record = std::move(commit.record);
                        if (column.codec.shows(*wanted)) {
                            exact.emplace_back(c, *wanted);
                        }
                    }
                    for (const auto& [c, shown] : exact) {
                        list.text(record, c) = shown;
                    }
                });
        };
    }

    // A refused character as itself, or by its code where it would not print, or a byte that
    // is no character by its value.
    static std::string refusedCharacter(const std::string& text, std::size_t i,
                                        const std::optional<Utf8Char>& c);
};

} // namespace radio
