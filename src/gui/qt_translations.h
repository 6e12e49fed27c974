// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

#include <memory>

namespace radio::gui {

// Qt's own texts (standard buttons, file and print dialogs) in the product's language.
class QtTranslations {
public:
    ~QtTranslations();
    void apply(int lang);

private:
    std::unique_ptr<QTranslator> translator_;
    int lang_ = 0;
};

} // namespace radio::gui
