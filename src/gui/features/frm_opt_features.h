// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/bound_controls.h"
#include "gui/editor/editor_dialog.h"

#include <map>
#include <string>

class QGroupBox;

namespace radio::gui {

// The optional features: the radio-wide settings, every one a list or a box of the optional
// features table. Its own part is the layout of the three frames and the VOX switch, which
// enables the VOX lists (greyed lists still keep and save their values).
class FrmOptFeatures : public EditorDialog {
    Q_OBJECT
public:
    explicit FrmOptFeatures(EditorContext& context);

    const BoundControls& controls() const { return controls_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;

private:
    void followVoxFunction();

    BoundControls controls_;
    std::map<std::string, QGroupBox*> frames_;
};

} // namespace radio::gui
