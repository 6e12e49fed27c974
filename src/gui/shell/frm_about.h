// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"

#include <QDialog>

namespace radio::gui {

// The About box: software title, version and release date, in the language of the moment.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    FrmAbout(const AppState& state, QWidget* parent = nullptr);

    static QString aboutText(const AppState& state);
};

} // namespace radio::gui
