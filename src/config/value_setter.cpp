// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/value_setter.h"

#include "core/plain_text.h"
#include "core/rule_typing.h"

#include <cstdint>
#include <cstdio>

namespace radio {

std::string quoted(const std::string& text) {
    return inQuotes(excerpt(text));
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        // The separator is added only when text is already non-empty, so an empty list gives an
        // empty string and one item gives just its quoted form.
        text += (text.empty() ? "" : ", ") + quoted(item);
    }
    return text;
}

// Once errors holds MaxListed entries, each later failure only raises unlisted and its message is
// dropped, so this path never pushes errors past 100.
void ValueSetter::fail(const std::string& path, std::string message) {
    if (listing()) {
        errors.push_back({path, std::move(message)});
    } else {
        ++unlisted;
    }
}

void ValueSetter::forKeys(const std::string& path, const ConfigJson& object,
                          const std::map<std::string, Keyed>& handlers) {
    // Anything other than an object, null included, is one error for the whole path, and none of
    // its keys are read.
    if (!object.is_object()) {
        fail(path, "expects an object");
        return;
    }
    // Keys are visited in the document's order, which ordered_json keeps. An unknown key's path is
    // shortened by excerpt so that a huge key is not copied whole into the message.
    for (const auto& [key, value] : object.items()) {
        const auto handler = handlers.find(key);
        if (handler == handlers.end()) {
            fail(path + "/" + excerpt(key), "unknown key");
        } else {
            handler->second(path + "/" + key, value);
        }
    }
}

void ValueSetter::forElements(
    const std::string& path, const ConfigJson& list, std::size_t count,
    const std::function<void(std::size_t, const std::string&, const ConfigJson&)>& each) {
    if (!list.is_array()) {
        fail(path, "expects a list");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        // Only the first surplus index is reported, and then the loop stops. With count 3 and five
        // entries, entries 0 to 2 are applied and one error at path/3 says the list has 3 entries.
        if (i >= count) {
            fail(at, "the list has " + std::to_string(count) + " entries");
            break;
        }
        if (!list[i].is_null()) {
            each(i, at, list[i]);
        }
    }
}

const std::string* ValueSetter::text(const std::string& path, const ConfigJson& value) {
    if (!value.is_string()) {
        fail(path, "expects a text");
        return nullptr;
    }
    // The pointer refers into value itself, so it stays valid only as long as that JSON value
    // lives.
    return &value.get_ref<const std::string&>();
}

std::optional<std::string> ValueSetter::typed(const std::string& path, const FieldRule& rule,
                                              const std::string& text) {
    const TypedText keyed =
        typeThroughRule(rule, text, TypingPolicy{.stopAtCut = true, .asciiOnly = true});
    if (keyed.firstCut == TypingCut::TooLong) {
        fail(path, quoted(text) + ": longer than " + std::to_string(rule.maxLength) + " characters");
        return std::nullopt;
    }
    if (keyed.firstCut != TypingCut::None) {
        const std::optional<Utf8Char> c = decodeUtf8(text, keyed.stop);
        // fits is true only when the character was refused yet would be accepted at the start of
        // an empty field. In that case the refusal came from where the character stood, so it is
        // reported as too long rather than as a bad character.
        const bool fits = keyed.firstCut == TypingCut::Refused && rule.accepts({}, false, c->code);
        fail(path, quoted(text) + (fits ? ": too long"
                                        : ": the " + refusedCharacter(text, keyed.stop, c) +
                                              " is not accepted"));
        return std::nullopt;
    }
    const std::string& field = keyed.taken;
    RuleOutcome outcome = rule.committed(field, lang_);
    // A commit that only warns counts as an error too, with its first notice as the message, so
    // apply does not store a value its dialog would question.
    if (outcome.refused || !outcome.notices.empty()) {
        fail(path, quoted(text) + ": " +
                       (outcome.notices.empty() ? "not accepted" : outcome.notices[0].text));
        return std::nullopt;
    }
    return outcome.text;
}

std::string ValueSetter::refusedCharacter(const std::string& text, std::size_t i,
                                          const std::optional<Utf8Char>& c) {
    if (!c) {
        char hex[8];
        // A byte that starts no UTF-8 character is named by its value, e.g. byte 0xFF for the byte
        // 255.
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[i]));
        return std::string("byte ") + hex;
    }
    const std::string name = characterName(c->code);
    // A name that characterName gives as a U+ code stands bare; any other name is quoted like a
    // document value.
    return "character " + (name.starts_with("U+") ? name : quoted(name));
}

std::optional<unsigned> ValueSetter::boundValue(const std::string& path, const Binding& binding,
                                                const ConfigJson& value) {
    if (binding.kind == Binding::Kind::Check) {
        if (!value.is_boolean()) {
            fail(path, "expects true or false");
            return std::nullopt;
        }
        // A box's state is its position: true gives 1 and false gives 0. Any other JSON type, a
        // string included, is an error.
        return value.get<bool>() ? 1u : 0u;
    }
    const std::string* wanted = text(path, value);
    if (!wanted) {
        return std::nullopt;
    }
    std::vector<std::string> offered;
    // The first entry matching in language 0 or 1 wins, so either language's wording is accepted.
    // offered is complete only when nothing matched, which is the only case that uses it.
    for (unsigned i = 0; i < binding.entries.size(); ++i) {
        const Wording& entry = binding.entries[i];
        if (entry.in(0) == *wanted || entry.in(1) == *wanted) {
            return i;
        }
        offered.push_back(entry.in(lang_));
    }
    fail(path, quoted(*wanted) + " is not in the list: " + joined(offered));
    return std::nullopt;
}

ValueSetter::Keyed ValueSetter::textField(std::string& shown, const FieldRule& rule,
                                          const TextCodec& codec) {
    // shown, rule and codec are captured by reference and must outlive the handler. A refused text
    // leaves shown unchanged. A text equal to shown is not retyped, so a value as show printed it
    // goes back through even if the rule would refuse it.
    return [this, &shown, &rule, &codec](const std::string& path, const ConfigJson& value) {
        const std::string* wanted = text(path, value);
        if (!wanted || *wanted == shown) {
            return;
        }
        if (codec.shows(*wanted)) {
            shown = *wanted;
        } else if (auto result = typed(path, rule, codec.keys ? codec.keys(*wanted) : *wanted)) {
            shown = *result;
        }
    };
}

void ValueSetter::saveChangedRows(const BindingTable& table, const BoundValues& before,
                                  const BoundValues& after, RadioImage& image) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Only rows whose value changed are saved, so untouched rows keep their bits, including
        // bits the dialog's OK would clear.
        if (after[i] != before[i]) {
            saveBoundRow(table.rows[i], after[i], image);
        }
    }
}

void ValueSetter::addBoundHandlers(std::map<std::string, Keyed>& handlers,
                                   const BindingTable& table, BoundValues& values) {
    std::map<std::string, std::vector<std::size_t>> gathered;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const Binding& row = table.rows[i];
        // A row without a key has no place in the document and gets no handler.
        if (row.key.empty()) {
            continue;
        }
        if (row.gathered) {
            gathered[row.key].push_back(i);
            continue;
        }
        handlers[row.key] = [this, &table, &values, i](const std::string& path,
                                                       const ConfigJson& value) {
            if (const auto position = boundValue(path, table.rows[i], value)) {
                values[i] = *position;
            }
        };
    }
    // A list of boxes: exactly the boxes named by their captions are checked.
    for (const auto& group : gathered) {
        const std::vector<std::size_t>& rows = group.second;
        handlers[group.first] = [this, &table, &values, rows](const std::string& path,
                                                              const ConfigJson& value) {
            // With captions A, B and C and the list ["C"], checked ends as 0, 0, 1, so only C's
            // row is set to 1.
            std::vector<unsigned> checked(rows.size(), 0);
            bool good = true;
            forElements(path, value, SIZE_MAX,
                        [&](std::size_t, const std::string& at, const ConfigJson& item) {
                            const std::string* caption = text(at, item);
                            for (std::size_t k = 0; caption && k < rows.size(); ++k) {
                                const Wording& c = table.rows[rows[k]].caption;
                                if (c.in(0) == *caption || c.in(1) == *caption) {
                                    checked[k] = 1;
                                    return;
                                }
                            }
                            good = false;
                            if (!caption) {
                                return;
                            }
                            if (!listing()) {
                                // Past MaxListed the message would be dropped anyway, so the list
                                // of offered captions is not built.
                                fail(at, {}); // counted only
                                return;
                            }
                            std::vector<std::string> offered;
                            for (const std::size_t row : rows) {
                                offered.push_back(table.rows[row].caption.in(lang_));
                            }
                            fail(at, quoted(*caption) + " is not one of " + joined(offered));
                        });
            // The update is all or nothing: a non-list, a non-text entry or an unknown caption
            // leaves every box as it was.
            if (value.is_array() && good) {
                for (std::size_t k = 0; k < rows.size(); ++k) {
                    values[rows[k]] = checked[k];
                }
            }
        };
    }
}

} // namespace radio
