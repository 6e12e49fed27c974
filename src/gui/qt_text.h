// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/texts.h"

#include <QString>

#include <string>
#include <string_view>

namespace radio::gui {

// The product's texts are UTF-8 std::strings; Qt shows QStrings.
inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A text that has no number, chosen in place (see pick) as Qt shows it.
inline QString qpick(int lang, std::string_view english, std::string_view chinese) {
    const std::string_view text = pick(lang, english, chinese);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace radio::gui
