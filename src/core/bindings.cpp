// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bindings.h"

#include "core/texts.h"

namespace radio {

// Linear search in table order, so when two rows name the same control the first one wins; nullptr
// when none does.
const Binding* BindingTable::find(const std::string& control) const {
    for (const Binding& row : rows) {
        if (row.control == control) {
            return &row;
        }
    }
    return nullptr;
}

BoundValues loadBound(const BindingTable& table, const RadioImage& image) {
    // One value per row in table order, so values[i] always belongs to rows[i], even for fixed
    // rows, which never read the image.
    BoundValues values;
    values.reserve(table.rows.size());
    for (const Binding& row : table.rows) {
        if (row.fixed) {
            values.push_back(*row.fixed);
            continue;
        }
        const unsigned stored = row.field.read(image);
        if (row.kind == Binding::Kind::Check) {
            // A multi-bit check field counts as checked for any nonzero value, or for zero when
            // inverted.
            values.push_back(row.inverted ? !stored : stored != 0);
        } else {
            // The stored >= offset test comes first so the unsigned subtraction cannot wrap; with
            // offset 1 and 3 entries, stored 0 gives the fallback and stored 3 gives position 2.
            const bool inList = stored >= row.offset && stored - row.offset < row.entries.size();
            // firstStored wins over the offset rule: with firstStored 0xFF and offset 1, a stored
            // 0xFF shows position 0 instead of the fallback.
            if (row.firstStored && stored == *row.firstStored) {
                values.push_back(0);
            } else {
                values.push_back(inList ? stored - row.offset : row.fallback);
            }
        }
    }
    return values;
}

void saveBound(const BindingTable& table, const BoundValues& values, RadioImage& image) {
    // The cleared fields go first so that any row sharing their bits writes its own value over the
    // zero afterwards.
    for (const BitField& cleared : table.clearedOnSave) {
        cleared.write(image, 0);
    }
    // Stops at the shorter of the two, so rows without a value keep their bits in the image.
    for (std::size_t i = 0; i < table.rows.size() && i < values.size(); ++i) {
        saveBoundRow(table.rows[i], values[i], image);
    }
}

void saveBoundRow(const Binding& row, unsigned value, RadioImage& image) {
    // A fixed row stores its own value whatever the caller passes.
    value = row.fixed.value_or(value);
    if (row.kind == Binding::Kind::Check && row.inverted) {
        value = value ? 0 : 1;
    } else if (row.kind == Binding::Kind::List) {
        // Position 0 stores firstStored where there is one, any other position p stores p +
        // offset: with offset 1 and firstStored 0xFF, position 0 stores 0xFF and position 2 stores
        // 3; write then cuts this to the field's width.
        value = value == 0 && row.firstStored ? *row.firstStored : value + row.offset;
    }
    row.field.write(image, value);
}

ShownCoverages boundCoverage(const std::string& section, const BindingTable& table) {
    ShownCoverages coverage;
    for (const Binding& row : table.rows) {
        if (row.key.empty()) {
            continue;
        }
        const std::string path = "/" + section + "/" + row.key;
        // Only adjacent rows with the same key share one entry; the same key after another key
        // starts a second entry.
        if (coverage.empty() || coverage.back().path != path) {
            coverage.push_back({path, {}});
        }
        coverage.back().bits.push_back(row.field);
    }
    return coverage;
}

void addBoundFields(ShownFields& fields, const BindingTable& table, const BoundValues& values,
                    int lang) {
    for (std::size_t i = 0; i < table.rows.size() && i < values.size(); ++i) {
        const Binding& row = table.rows[i];
        if (row.key.empty()) {
            continue;
        }
        if (row.gathered) {
            // The list is started even when no box is checked, so a gathered key is always shown,
            // possibly with an empty list.
            if (fields.empty() || fields.back().first != row.key) {
                fields.emplace_back(row.key, std::vector<std::string>{});
            }
            if (values[i] != 0) {
                std::get<std::vector<std::string>>(fields.back().second)
                    .push_back(shownText(row, values[i], lang));
            }
        } else if (row.kind == Binding::Kind::Check) {
            fields.emplace_back(row.key, values[i] != 0);
        } else {
            fields.emplace_back(row.key, shownText(row, values[i], lang));
        }
    }
}

std::string shownText(const Binding& binding, unsigned value, int lang) {
    if (binding.kind == Binding::Kind::Check) {
        // A box's text is its caption whatever its value; the state is carried separately as a
        // bool.
        return binding.caption.in(lang);
    }
    // A list value past the last entry shows as empty text.
    return value < binding.entries.size() ? binding.entries[value].in(lang) : std::string();
}

std::vector<Wording> offOnEntries() {
    // Id 1101 sits at position 0, the same first entry withOff puts in front.
    return {Wording::id(1101), Wording::id(1100)};
}

std::vector<Wording> withFirst(Wording first, std::vector<Wording> entries) {
    entries.insert(entries.begin(), first);
    return entries;
}

std::vector<Wording> withOff(std::vector<Wording> entries) {
    return withFirst(Wording::id(1101), std::move(entries));
}

// Entry i is first + i * step, left-padded with '0' to digits characters: first 30, count 9, step
// 30 gives "30" ... "270"; first 0, digits 2 gives "00", "01" ...
std::vector<Wording> numberEntries(int first, int count, int step, int digits) {
    std::vector<Wording> entries;
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(first + i * step);
        if (static_cast<int>(number.size()) < digits) {
            number.insert(0, static_cast<std::size_t>(digits) - number.size(), '0');
        }
        entries.push_back(Wording::number(number));
    }
    return entries;
}

std::vector<Wording> tenthsEntries(int first, int last) {
    std::vector<Wording> entries;
    for (int i = first; i <= last; ++i) {
        // Integer division and remainder split the tenths: 5 gives "0.5", 50 gives "5.0".
        entries.push_back(Wording::number(std::to_string(i / 10) + "." + std::to_string(i % 10)));
    }
    return entries;
}

} // namespace radio
