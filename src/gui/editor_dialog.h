#pragma once

#include "core/app_state.h"
#include "core/field_rule.h"
#include "core/prompt.h"
#include "gui/editor_registry.h"

#include <QDialog>

class QBoxLayout;
class QPushButton;

namespace radio::gui {

// The modal editor every dialog of the image is: a title bar with a close box only, the
// program's icon, centred on the screen, OK and Cancel (Escape and the close box are Cancel,
// Enter moves on as Tab does except on a button, which it presses), loaded from the image
// each time it opens and saved to it only by OK. A dialog says what its table cannot: its
// layout, its captions and its links between controls.
class EditorDialog : public QDialog {
    Q_OBJECT
public:
    EditorDialog(EditorContext& context, const char* name);

    // Loads from the image, runs modally and saves on OK. Returns QDialog's result.
    int run();

    AppState& state() const { return state_; }
    Prompter& prompter() const { return prompter_; }
    int lang() const { return state_.lang(); }
    QPushButton& okButton() const { return *ok_; }
    QPushButton& cancelButton() const { return *cancel_; }

protected:
    // The OK and Cancel buttons with their control names, captioned by text ids 1102/1103,
    // in a row aligned to the right; the dialog puts the row into its layout.
    QBoxLayout* buttonRow(const char* okName, const char* cancelName);
    // Captions of the current language (called before loading).
    virtual void retranslate() {}
    virtual void loadFromImage(const RadioImage& image) = 0;
    virtual void saveToImage(RadioImage& image) = 0;
    // Whether OK may close the dialog (a last check that shows its own messages).
    virtual bool okToSave() { return true; }
    void show(const std::vector<Notice>& notices);
    // Changes the image (change gets it to write) as one undoable step under the dialog's own
    // name.
    void editImage(const std::function<void(RadioImage&)>& change);

    void keyPressEvent(QKeyEvent* event) override;

private:
    AppState& state_;
    Prompter& prompter_;
    StepLabel label_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace radio::gui
