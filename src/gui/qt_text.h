// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

namespace radio::gui {

// The product's texts are UTF-8 std::strings; Qt shows QStrings.
inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace radio::gui
