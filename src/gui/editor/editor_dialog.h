// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app_state.h"
#include "core/field_rule.h"
#include "core/prompt.h"
#include "gui/editor/editor_registry.h"

#include <QDialog>

#include <vector>

class QBoxLayout;
class QPushButton;

namespace radio::gui {

class GridEditController;
class RuleField;

// What every modal editor of the program shares, the batch channel edit included: a title bar
// with a close box only, the program's icon, a fixed size centred on the screen (not over the
// owner), Enter moving on as Tab does except on a button, which it presses, and the messages
// of its fields' rules shown in message boxes under the program's name.
class ModalEditor : public QDialog {
    Q_OBJECT
public:
    ModalEditor(AppState& state, Prompter& prompter, QWidget* owner, const char* name);
    using QDialog::show;

    AppState& state() const { return state_; }
    Prompter& prompter() const { return prompter_; }
    int lang() const { return state_.lang(); }

protected:
    // Fixes the size to what the layout needs and centres the window on its screen.
    void fitAndCentre();
    void show(const std::vector<Notice>& notices);
    // From now on the rules' messages are not shown (a closing that discards the fields).
    void silenceMessages() { silenced_ = true; }
    // A text field typed by rule and committed by it as the focus leaves, its messages
    // shown by the dialog; name is its objectName.
    RuleField* ruleField(const FieldRule& rule, const QString& name, QWidget* parent = nullptr);

    void keyPressEvent(QKeyEvent* event) override;

private:
    AppState& state_;
    Prompter& prompter_;
    bool silenced_ = false;
};

// The OK/Cancel editor every dialog of the image is: modal, Escape and the close box are
// Cancel, loaded from the image each time it opens and saved to it only by OK, as one undoable
// step. A dialog says what its table cannot: its layout, its captions and its links between
// controls.
class EditorDialog : public ModalEditor {
    Q_OBJECT
public:
    EditorDialog(EditorContext& context, const char* name);

    // Loads from the image, runs modally and saves on OK. Returns QDialog's result.
    int run();

    QPushButton& okButton() const { return *ok_; }
    QPushButton& cancelButton() const { return *cancel_; }

protected:
    // The OK and Cancel buttons with their control names, captioned by text ids 1102/1103,
    // in a row aligned to the right; the dialog puts the row into its layout.
    QBoxLayout* buttonRow(const char* okName, const char* cancelName);
    // OK commits the grid's open in-place edit first; a text its owner refuses keeps the
    // editor open, and the dialog with it.
    void commitBeforeOk(GridEditController& editing);
    // Captions of the current language (called before loading).
    virtual void retranslate() {}
    virtual void loadFromImage(const RadioImage& image) = 0;
    virtual void saveToImage(RadioImage& image) = 0;
    // Whether OK may close the dialog (a last check that shows its own messages).
    virtual bool okToSave() { return true; }
    // Changes the image (change gets it to write) as one undoable step under the dialog's own
    // name.
    void editImage(const std::function<void(RadioImage&)>& change);

private:
    void ok();

    StepLabel label_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<GridEditController*> gridEdits_;
};

} // namespace radio::gui
