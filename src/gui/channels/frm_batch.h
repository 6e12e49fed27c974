// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/batch_fields.h"
#include "channels/batch_fill.h"
#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/editor/editor_dialog.h"
#include "gui/editor/editor_registry.h"
#include <QPointer>

#include <functional>
#include <random>
#include <vector>

namespace radio::gui {

struct EditorContext;

// The batch channel edit: fills a range of memory channels in one go with stepped
// frequencies, stepped or random tones, options and names. Close only hides it, so its
// fields keep their values until the next opening; the title-bar close box discards it.
// It is not an OK/Cancel editor: it is a modal editor of the toolkit with Apply and Close, and
// builds, captions, loads and reads its controls from one table.
class FrmBatch : public ModalEditor {
    Q_OBJECT
public:
    FrmBatch(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Opens the dialog modally, loading it first when it is not loaded (or was discarded).
    static void open(QPointer<FrmBatch>& loaded, EditorContext& context);

    // Every text in the language of the moment; only called while loading.
    void refreshFace();
    // How Apply changes the image: one undoable step called label, the channel grid reloaded
    // within it (without a runner the step is recorded alone).
    void setEdit(EditRunner edit, StepLabel label) {
        edit_ = std::move(edit);
        label_ = std::move(label);
    }

    // What Apply would fill, as the fields stand.
    BatchSettings settings() const;
    int firstChannel() const { return settings().first; }
    int lastChannel() const { return settings().last; }
    // The generator behind the Random boxes: seeded once when the dialog loads.
    std::mt19937& randomGenerator() { return random_; }
    // True once the title-bar close box closed the dialog.
    bool isDiscarded() const { return discarded_; }

    void apply();
    // Close: hides the dialog, which stays loaded with its fields for the next opening.
    void closeKeepingFields();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void load();
    // Shows the settings in the controls: every control, or only those that differ.
    void showSettings(const BatchSettings& settings, bool everyControl);
    // After a choice changed: the controls it leaves unused take their defaults, and every
    // control is enabled as the choices say.
    void linkControls();
    void rangeCommitted(bool first);

    batch::FieldRules rules_;
    EditRunner edit_;
    StepLabel label_;
    std::mt19937 random_;
    bool discarded_ = false;
    bool linking_ = false;
    // The controls, one for each row of the dialog's table, in its order.
    std::vector<QWidget*> controls_;
};

} // namespace radio::gui
