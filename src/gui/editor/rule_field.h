// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/field_rule.h"

#include <QLineEdit>

#include <functional>

namespace radio::gui {

// The text field of the dialogs: typed by its field rule (its keys, its length, the correction
// of every change and the Up and Down arrows), and committed by it when the focus leaves the
// field (Tab, Enter, a click elsewhere) or by commit(): the text becomes what the rule returns
// and the rule's messages are shown. A message box or a list's popup taking the focus does not
// leave the field.
class RuleField : public QLineEdit {
    Q_OBJECT
public:
    using Show = std::function<void(const std::vector<Notice>&)>;

    RuleField(const FieldRule& rule, std::function<int()> lang, Show show,
              QWidget* parent = nullptr);

    void setRule(const FieldRule& rule);
    const FieldRule& rule() const { return *rule_; }
    // The focus selects the whole text (off for a name typed after its first part).
    void setSelectAllOnFocus(bool on) { selectAllOnFocus_ = on; }
    // The text the field had when it gained the focus comes back on Escape (which then stays
    // in the field instead of closing the dialog) and after a refused commit.
    void setRestoresFocusText(bool on) { restoresFocusText_ = on; }
    // Applies the rule to the text now; false when the rule refused it.
    bool commit();

signals:
    void committed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void correct();

    const FieldRule* rule_;
    std::function<int()> lang_;
    Show show_;
    bool selectAllOnFocus_ = true;
    bool restoresFocusText_ = false;
    bool focusKept_ = false; // the focus went away without leaving the field
    QString focusText_;
    bool committing_ = false;
};

} // namespace radio::gui
