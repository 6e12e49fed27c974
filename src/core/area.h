// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/bindings.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/text_fields.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace radio {

// The lists and boxes of an area: their table and the member of the area's model that holds
// the values they show.
template <class Model> struct BoundPart {
    const BindingTable* table = nullptr;
    BoundValues Model::*values = nullptr;
};

// The text fields of an area.
template <class Model> using TextsPart = const std::vector<TextField<Model>>*;

// An area of the image as its dialog edits it and radioprog-cli show prints it under section:
// its parts in the order they are shown, each a table of lists and boxes, of text fields, a
// list of texts or a list of records (Lists names the kinds of the last two the area has).
// Loading, saving, showing and the bits behind the shown values all follow from the parts;
// loaded and saved hold the rules that tie two parts' fields together.
template <class Model, class... Lists> struct Area {
    using Part = std::variant<BoundPart<Model>, TextsPart<Model>, const Lists*...>;
    std::string section;
    std::vector<Part> parts;
    std::function<void(Model& model)> loaded;
    std::function<void(const Model& model, RadioImage& image)> saved;
};

namespace detail {

template <class Model>
void loadPart(const BoundPart<Model>& part, const RadioImage& image, Model& model) {
    model.*part.values = loadBound(*part.table, image);
}
template <class Model>
void loadPart(TextsPart<Model> fields, const RadioImage& image, Model& model) {
    loadTexts(*fields, image, model);
}
template <class Model, class Entries>
void loadPart(const TextList<Model, Entries>* list, const RadioImage& image, Model& model) {
    loadList(*list, image, model);
}
template <class Model, class Records>
void loadPart(const RecordList<Model, Records>* list, const RadioImage& image, Model& model) {
    loadRecords(*list, image, model);
}

template <class Model>
void savePart(const BoundPart<Model>& part, const Model& model, RadioImage& image) {
    saveBound(*part.table, model.*part.values, image);
}
template <class Model>
void savePart(TextsPart<Model> fields, const Model& model, RadioImage& image) {
    saveTexts(*fields, model, image);
}
template <class Model, class Entries>
void savePart(const TextList<Model, Entries>* list, const Model& model, RadioImage& image) {
    saveList(*list, model, image);
}
template <class Model, class Records>
void savePart(const RecordList<Model, Records>* list, const Model& model, RadioImage& image) {
    saveRecords(*list, model, image);
}

template <class Model>
void showPart(const BoundPart<Model>& part, const Model& model, int lang, ShownFields& shown) {
    addBoundFields(shown, *part.table, model.*part.values, lang);
}
template <class Model>
void showPart(TextsPart<Model> fields, const Model& model, int, ShownFields& shown) {
    addShownTexts(shown, *fields, model);
}
template <class Model, class Entries>
void showPart(const TextList<Model, Entries>* list, const Model& model, int, ShownFields& shown) {
    addShownList(shown, *list, model);
}
template <class Model, class Records>
void showPart(const RecordList<Model, Records>* list, const Model& model, int,
              ShownFields& shown) {
    addShownRecords(shown, *list, model);
}

template <class Model>
void coverPart(const BoundPart<Model>& part, const std::string& section,
               ShownCoverages& coverage) {
    for (ShownCoverage& c : boundCoverage(section, *part.table)) {
        coverage.push_back(std::move(c));
    }
}
template <class Model>
void coverPart(TextsPart<Model> fields, const std::string& section, ShownCoverages& coverage) {
    addTextCoverage(coverage, section, *fields);
}
template <class Model, class Entries>
void coverPart(const TextList<Model, Entries>* list, const std::string& section,
               ShownCoverages& coverage) {
    addListCoverage(coverage, section, *list);
}
template <class Model, class Records>
void coverPart(const RecordList<Model, Records>* list, const std::string& section,
               ShownCoverages& coverage) {
    addRecordCoverage(coverage, section, *list);
}

} // namespace detail

// What the area's dialog shows on opening.
template <class Model, class... Lists>
Model loadArea(const Area<Model, Lists...>& area, const RadioImage& image) {
    // Value-initialised, as model{} would be: clang 14 crashes on the braces for a model that
    // holds arrays of arrays of strings.
    Model model = Model();
    for (const auto& part : area.parts) {
        std::visit([&](const auto& p) { detail::loadPart(p, image, model); }, part);
    }
    if (area.loaded) {
        area.loaded(model);
    }
    return model;
}

// Writes every field, changed or not, as the dialog's OK does.
template <class Model, class... Lists>
void saveArea(const Area<Model, Lists...>& area, const Model& model, RadioImage& image) {
    for (const auto& part : area.parts) {
        std::visit([&](const auto& p) { detail::savePart(p, model, image); }, part);
    }
    if (area.saved) {
        area.saved(model, image);
    }
}

// The area's section of radioprog-cli show: its values as the dialog shows them on opening.
template <class Model, class... Lists>
ShownSection shownArea(const Area<Model, Lists...>& area, const RadioImage& image, int lang) {
    const Model model = loadArea(area, image);
    ShownSection section{area.section, {}};
    for (const auto& part : area.parts) {
        std::visit([&](const auto& p) { detail::showPart(p, model, lang, section.fields); }, part);
    }
    return section;
}

// The bits behind each value of the area's section.
template <class Model, class... Lists> ShownCoverages areaCoverage(const Area<Model, Lists...>& area) {
    ShownCoverages coverage;
    for (const auto& part : area.parts) {
        std::visit([&](const auto& p) { detail::coverPart(p, area.section, coverage); }, part);
    }
    return coverage;
}

} // namespace radio
