// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/channels/frm_batch.h"

#include "channels/batch_controls.h"
#include "core/bindings.h"
#include "core/texts.h"
#include "gui/editor/editor_registry.h"
#include "gui/editor/rule_field.h"
#include "gui/qt_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace radio::gui {
namespace {

using namespace batch;
using Kind = ControlKind;

// Reads what a control holds.
ControlValue valueOf(const Control& c, const QWidget* w) {
    // The widget is cast by the table's kind, so each widget must be the one build made for that
    // row; the fields that do not apply to the kind stay at their defaults.
    ControlValue value;
    switch (c.kind) {
    case Kind::Text:
        value.text = static_cast<const QLineEdit*>(w)->text().toStdString();
        break;
    case Kind::List:
        value.index = static_cast<const QComboBox*>(w)->currentIndex();
        break;
    case Kind::Check:
    case Kind::Option:
        value.checked = static_cast<const QAbstractButton*>(w)->isChecked();
        break;
    case Kind::Label:
    case Kind::Button:
        break;
    }
    return value;
}

} // namespace

// The field rules follow the current band, and the generator is seeded once here, so Random fills
// differ between Apply presses but not between openings of the same dialog.
FrmBatch::FrmBatch(AppState& state, Prompter& prompter, QWidget* parent)
    : ModalEditor(state, prompter, parent, "frmBatch"), rules_(state.band),
      random_(std::random_device{}()) {
    build();
    load();
    fitAndCentre();
}

void FrmBatch::open(QPointer<FrmBatch>& loaded, EditorContext& context) {
    if (!loaded) {
        loaded = new FrmBatch(context.state, context.prompter, context.owner);
    }
    // The edit runner and step label are set again at each opening, from the context of that
    // opening.
    loaded->setEdit(context.edit, context.label);
    loaded->exec();
    // After exec, a dialog closed by the close box is deleted; the pointer then reads null, so the
    // next opening builds a new dialog with default fields.
    if (loaded && loaded->isDiscarded()) {
        delete loaded.data();
    }
}

void FrmBatch::build() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    auto* options = new QHBoxLayout;
    options->setSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // One button group per exclusive name, so only the options that share a name exclude each
    // other.
    std::map<std::string, QButtonGroup*> exclusive;
    // OptionsRow is counted as used from the start, so it gets no separator line.
    std::set<int> rows{OptionsRow};

    for (const Control& c : controls()) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::Label:
            w = new QLabel(this);
            break;
        case Kind::Option: {
            auto* option = new QRadioButton(this);
            QButtonGroup*& group = exclusive[c.exclusive];
            if (!group) {
                group = new QButtonGroup(this);
            }
            group->addButton(option);
            connect(option, &QRadioButton::toggled, this, [this](bool on) {
                // Only the option turned on relinks, so switching options within a group relinks
                // once, not once per button.
                if (on) {
                    linkControls();
                }
            });
            w = option;
            break;
        }
        case Kind::Text: {
            RuleField* field = ruleField(rules_.*c.rule, c.name);
            field->setSelectAllOnFocus(c.selectsAll);
            // Room for the longest text plus the frame; a frequency needs all nine characters.
            const int length = field->maxLength();
            // For example, a field of up to 9 characters is as wide as 10 zeros plus 12 pixels of
            // frame.
            field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(length + 1, '0')) +
                                 12);
            if (c.rule == &batch::FieldRules::range) {
                // A range field is the first or the last end according to the setting it stands
                // for; committing it keeps the two ends in order.
                const bool first = c.setting.number == &BatchSettings::first;
                connect(field, &RuleField::committed, this,
                        [this, first] { rangeCommitted(first); });
            }
            w = field;
            break;
        }
        case Kind::List:
            w = new QComboBox(this);
            break;
        case Kind::Check:
            w = new QCheckBox(this);
            connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, &FrmBatch::linkControls);
            break;
        case Kind::Button:
            w = new QPushButton(this);
            connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this,
                    [this, press = c.press] {
                        if (press == Press::Apply) {
                            apply();
                        } else if (press == Press::Close) {
                            closeKeepingFields();
                        }
                    });
            break;
        }
        w->setObjectName(c.name);
        switch (c.place) {
        case Place::Grid:
            grid->addWidget(w, c.at.row, c.at.column, 1, c.at.span);
            rows.insert(c.at.row);
            break;
        case Place::Options:
            options->addWidget(w);
            if (c.kind == Kind::List) {
                options->addSpacing(12);
            }
            break;
        case Place::Hidden:
            w->hide();
            break;
        case Place::Buttons:
            buttons->addWidget(w);
            break;
        }
        // controls_ grows in table order, so controls_[i] is the widget of controls()[i]; load,
        // refreshFace, settings and showSettings all index both with the same i.
        controls_.push_back(w);
    }
    options->addStretch(1);
    grid->addLayout(options, OptionsRow, ColCaption, 1, ColumnCount - ColCaption);
    // Each grid row above the highest used one that holds no control gets a sunken horizontal line
    // as a separator.
    for (int row = 0; row < *rows.rbegin(); ++row) {
        if (!rows.count(row)) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row, 0, 1, ColumnCount);
        }
    }
    // The stretch goes to the column past the last one, so extra width gathers at the right.
    grid->setColumnStretch(ColumnCount, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}

void FrmBatch::load() {
    // The lists first, their first entry selected; refreshFace names the entries.
    const std::vector<Control>& table = controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (auto* list = qobject_cast<QComboBox*>(controls_[i])) {
            list->clear();
            // A tone list takes the tone table's entries; any other list gets one blank entry per
            // table entry, which refreshFace then names by index.
            if (table[i].tones) {
                for (const std::string& tone : state().tones.entries()) {
                    list->addItem(qs(tone));
                }
            } else {
                for (std::size_t e = 0; e < table[i].entries.size(); ++e) {
                    list->addItem(QString());
                }
            }
            list->setCurrentIndex(0);
        }
    }
    refreshFace();
    // At load every control is written, text fields included, with the band's defaults.
    showSettings(defaultBatchSettings(state().band), true);
}

void FrmBatch::refreshFace() {
    const int lang = state().lang();
    setWindowTitle(qs(text(1693, lang)));
    const std::vector<Control>& table = controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Control& c = table[i];
        const QString caption = qs(c.caption.in(lang));
        if (auto* label = qobject_cast<QLabel*>(controls_[i])) {
            label->setText(caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(controls_[i])) {
            button->setText(caption);
        } else if (auto* list = qobject_cast<QComboBox*>(controls_[i])) {
            // List entries are renamed in place by index, so the current selection is kept.
            for (std::size_t e = 0; e < c.entries.size(); ++e) {
                list->setItemText(static_cast<int>(e), qs(c.entries[e].in(lang)));
            }
        }
    }
}

BatchSettings FrmBatch::settings() const {
    BatchSettings s;
    const std::vector<Control>& table = controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // store writes each control's value into the setting its table row stands for.
        store(table[i], valueOf(table[i], controls_[i]), s);
    }
    return s;
}

void FrmBatch::showSettings(const BatchSettings& s, bool everyControl) {
    // The settings as the controls show them now, before any change, so text fields can be
    // compared.
    const BatchSettings shown = settings();
    const bool wasLinking = linking_;
    // While controls are written their signals fire; linking_ keeps linkControls from re-entering,
    // and the old value is put back rather than false, so a nested call leaves it set.
    linking_ = true;
    const std::vector<Control>& table = controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Control& c = table[i];
        QWidget* w = controls_[i];
        const ControlValue value = shownValue(c, s);
        // Controls that show no setting are handled like labels: only their enabled state is
        // changed.
        switch (showsSetting(c) ? c.kind : Kind::Label) {
        case Kind::Text:
            // A field keeps its text while the setting it stands for is unchanged.
            if (everyControl || value.text != shownValue(c, shown).text) {
                static_cast<QLineEdit*>(w)->setText(qs(value.text));
            }
            break;
        case Kind::List:
            static_cast<QComboBox*>(w)->setCurrentIndex(value.index);
            break;
        case Kind::Check:
            static_cast<QCheckBox*>(w)->setChecked(value.checked);
            break;
        case Kind::Option:
            // Only the option to be checked is set; its button group unchecks the others.
            if (value.checked) {
                static_cast<QRadioButton*>(w)->setChecked(true);
            }
            break;
        case Kind::Label:
        case Kind::Button:
            break;
        }
        if (c.enabledWhen) {
            w->setEnabled(c.enabledWhen(s));
        }
    }
    linking_ = wasLinking;
}

void FrmBatch::linkControls() {
    if (!linking_) {
        // settled puts the controls a choice leaves unused back to their defaults; texts are
        // rewritten only where they differ, so a field whose setting did not change keeps what was
        // typed.
        showSettings(batch::settled(settings(), state().band), false);
    }
}

void FrmBatch::rangeCommitted(bool first) {
    BatchSettings s = settings();
    // keepRangeOrder is told which end was committed, so the other end is the one that moves.
    batch::keepRangeOrder(s, first);
    showSettings(s, false);
}

void FrmBatch::apply() {
    const auto change = [this](RadioImage& image) {
        // The settings are read when the edit runs, and the same generator advances with every
        // Apply.
        applyBatch(image, settings(), state().band, state().tones, random_);
    };
    runEdit(edit_, state(), label_, change);
}

void FrmBatch::closeKeepingFields() {
    // done(0) ends exec without setting discarded_, so open keeps the dialog and its fields.
    done(0);
}

void FrmBatch::closeEvent(QCloseEvent* event) {
    // The close box unloads the dialog: the next opening starts from the defaults.
    discarded_ = true;
    // A field the closing commits says nothing about its text.
    silenceMessages();
    QDialog::closeEvent(event);
}

void FrmBatch::keyPressEvent(QKeyEvent* event) {
    // Escape is taken here, before the base class sees it, whichever control has the focus.
    if (event->key() == Qt::Key_Escape) {
        // Close, from whichever control has the focus: the fields stay for the next opening
        // (rejecting would count as the close box, which discards them).
        closeKeepingFields();
        event->accept();
        return;
    }
    ModalEditor::keyPressEvent(event);
}

} // namespace radio::gui
