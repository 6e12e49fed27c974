// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/editor/bound_controls.h"
#include "gui/editor/editor_dialog.h"
#include "signalling/two_tone.h"

class QLineEdit;
class QTabWidget;

namespace radio::gui {

class Grid;
class GridEditController;

// The 2-Tone dialog (Frm2Tone): the six lists Cbo2Tone(0)..(5) and the tab pane Tab2T with the
// Encode list GridData(0) and the Decode list GridData(1), each edited in place in its
// TxtInput. A tone outside 400-2550 Hz is refused and its field stays open.
class Frm2Tone : public EditorDialog {
    Q_OBJECT
public:
    explicit Frm2Tone(EditorContext& context);

    Grid& grid(two_tone::ListKind list) const;
    QLineEdit& field(two_tone::ListKind list) const;
    QTabWidget& tabs() const { return *tabs_; }

protected:
    void retranslate() override;
    void loadFromImage(const RadioImage& image) override;
    void saveToImage(RadioImage& image) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        const RecordList<two_tone::Data, two_tone::Data::Rows>* list = nullptr;
        Grid* grid = nullptr;
        QLineEdit* field = nullptr;
        GridEditController* editing = nullptr;
    };
    void setUpEditing(Page& page);
    void finishEdits();
    // Whether a cell editor is open (after a refused tone it stays so).
    bool editing() const;

    BoundControls controls_;
    QTabWidget* tabs_ = nullptr;
    std::array<Page, 2> pages_;
};

} // namespace radio::gui
