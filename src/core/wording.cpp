// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wording.h"

#include "core/texts.h"

#include <functional>
#include <mutex>
#include <set>

namespace radio {

Wording Wording::number(std::string_view digits) {
    // The same numbers recur across lists ("0" to "9" in a dozen of them): each is kept once.
    // A set's elements stay where they are as it grows, so the texts handed out stay valid.
    static std::mutex guard;
    static std::set<std::string, std::less<>> kept;
    const std::lock_guard lock(guard);
    auto it = kept.find(digits);
    if (it == kept.end()) {
        it = kept.emplace(digits).first;
    }
    return both(it->c_str());
}

std::string Wording::in(int lang) const {
    if (textId != 0) {
        return text(textId, lang) + suffix;
    }
    return std::string(pick(lang, english, *chinese != '\0' ? chinese : english)) + suffix;
}

} // namespace radio
