#include "gui/channels/frm_batch.h"

#include "core/bindings.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "gui/editor_registry.h"
#include "gui/modal_window.h"
#include "gui/qt_text.h"
#include "gui/rule_field.h"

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
#include <QScreen>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace radio::gui {
namespace {

// Grid columns: group label, option or caption, field, second caption, second field,
// the two direction options and the Random box.
enum Column { ColGroup, ColCaption, ColField, ColCaption2, ColField2, ColUp, ColDown, ColRandom };
constexpr int ColumnCount = ColRandom + 1;
// The grid row of the option lists, which sit side by side.
constexpr int OptionsRow = 14;

enum class Kind { Label, Option, Text, List, Check, Button };
// Where a control goes: a cell of the grid, the row of option lists, nowhere (held hidden), or
// the button row under the grid.
enum class Place { Grid, Options, Hidden, Buttons };

struct Cell {
    int row = 0;
    int column = 0;
    int span = 1;
};

// Where a control's value lives in the settings: a text, a number (a field's value or a
// list's position), a box's flag, or the choice an option stands for.
struct Setting {
    std::string BatchSettings::*text = nullptr;
    int BatchSettings::*number = nullptr;
    bool BatchSettings::*flag = nullptr;
    std::function<bool(const BatchSettings&)> isChosen;
    std::function<void(BatchSettings&)> choose;
};

template <class T> Setting choice(T BatchSettings::*member, T value) {
    return {.isChosen = [member, value](const BatchSettings& s) { return s.*member == value; },
            .choose = [member, value](BatchSettings& s) { s.*member = value; }};
}

// One control of the dialog. Rows are in the order the Tab key visits them; the grid rows
// the table leaves empty hold the rule lines between the parts of the dialog. The defaults
// are those of the settings (defaultBatchSettings).
struct Control {
    const char* name; // the objectName
    Kind kind;
    Caption caption;
    Place place = Place::Grid;
    Cell at;
    const char* exclusive = nullptr; // options of one name exclude each other
    FieldRule batch::FieldRules::*rule = nullptr;
    bool selectsAll = true; // a field selects its whole text when it gets the focus
    // A list's entries; a tone list holds the tone table, its first entry named here.
    std::vector<Caption> entries;
    bool tones = false;
    Setting setting;
    bool (*enabledWhen)(const BatchSettings&) = nullptr;
    void (FrmBatch::*press)() = nullptr;
};

const std::vector<Control>& controls() {
    using K = Kind;
    using R = batch::FieldRules;
    using S = BatchSettings;
    using TxMode = BatchSettings::TxMode;
    using TxTone = BatchSettings::TxTone;
    using batch::offsetChosen, batch::rangeChosen, batch::rxToneStepped, batch::txStartChosen,
        batch::txToneChosen, batch::txToneStepped;
    const Caption asc = Caption::id(1686);
    const Caption desc = Caption::id(1687);
    const Caption interval = Caption::id(1690);
    const Caption random = Caption::id(1691);
    const std::vector<Caption> toneEntries = {Caption::id(1104)};
    static const std::vector<Control> table = {
        // Range.
        {.name = "lblBatch1(0)",
         .kind = K::Label,
         .caption = Caption::id(1681),
         .at = {0, ColGroup}},
        {.name = "OptBatch1(0)",
         .kind = K::Option,
         .caption = Caption::id(1682),
         .at = {0, ColCaption},
         .exclusive = "range",
         .setting = choice(&S::allChannels, true)},
        {.name = "OptBatch1(1)",
         .kind = K::Option,
         .caption = Caption::id(1683),
         .at = {1, ColCaption},
         .exclusive = "range",
         .setting = choice(&S::allChannels, false)},
        {.name = "TxtBatch0(0)",
         .kind = K::Text,
         .at = {1, ColField},
         .rule = &R::range,
         .setting = {.number = &S::first},
         .enabledWhen = rangeChosen},
        {.name = "lblBatch1(1)",
         .kind = K::Label,
         .caption = Caption::id(1684),
         .at = {1, ColCaption2}},
        {.name = "TxtBatch0(1)",
         .kind = K::Text,
         .at = {1, ColField2},
         .rule = &R::range,
         .setting = {.number = &S::last},
         .enabledWhen = rangeChosen},
        // Receive frequency.
        {.name = "lblBatch2(0)",
         .kind = K::Label,
         .caption = Caption::id(1200, ":"),
         .at = {3, ColGroup}},
        {.name = "lblBatch2(1)",
         .kind = K::Label,
         .caption = Caption::id(1685, "(Mhz)"),
         .at = {3, ColCaption}},
        {.name = "TxtBatch1(1)",
         .kind = K::Text,
         .at = {3, ColField},
         .rule = &R::start,
         .setting = {.text = &S::rxStart}},
        {.name = "lblBatch2(2)",
         .kind = K::Label,
         .caption = Caption::id(1201, "(KHz)"),
         .at = {3, ColCaption2}},
        {.name = "TxtBatch2(1)",
         .kind = K::Text,
         .at = {3, ColField2},
         .rule = &R::step,
         .setting = {.text = &S::rxStepKHz}},
        {.name = "OptBatch2A(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {3, ColUp},
         .exclusive = "rxDirection",
         .setting = choice(&S::rxDescending, false)},
        {.name = "OptBatch2A(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {3, ColDown},
         .exclusive = "rxDirection",
         .setting = choice(&S::rxDescending, true)},
        // Transmit frequency.
        {.name = "lblBatch3(0)",
         .kind = K::Label,
         .caption = Caption::id(1202, ":"),
         .at = {5, ColGroup}},
        {.name = "OptBatch3(0)",
         .kind = K::Option,
         .caption = Caption::id(1688),
         .at = {5, ColCaption},
         .exclusive = "txMode",
         .setting = choice(&S::txMode, TxMode::Default)},
        {.name = "OptBatch3(1)",
         .kind = K::Option,
         .caption = Caption::id(1240, "(Mhz)"),
         .at = {6, ColCaption},
         .exclusive = "txMode",
         .setting = choice(&S::txMode, TxMode::Offset)},
        {.name = "TxtBatch1(2)",
         .kind = K::Text,
         .at = {6, ColField},
         .rule = &R::offset,
         .setting = {.text = &S::offset},
         .enabledWhen = offsetChosen},
        {.name = "OptBatch3A(0)",
         .kind = K::Option,
         .caption = Caption::id(1242),
         .at = {6, ColUp},
         .exclusive = "plusMinus",
         .setting = choice(&S::offsetMinus, false),
         .enabledWhen = offsetChosen},
        {.name = "OptBatch3A(1)",
         .kind = K::Option,
         .caption = Caption::id(1243),
         .at = {6, ColDown},
         .exclusive = "plusMinus",
         .setting = choice(&S::offsetMinus, true),
         .enabledWhen = offsetChosen},
        {.name = "OptBatch3(2)",
         .kind = K::Option,
         .caption = Caption::id(1685, "(MHz)"),
         .at = {7, ColCaption},
         .exclusive = "txMode",
         .setting = choice(&S::txMode, TxMode::Incept)},
        {.name = "TxtBatch1(3)",
         .kind = K::Text,
         .at = {7, ColField},
         .rule = &R::start,
         .setting = {.text = &S::txStart},
         .enabledWhen = txStartChosen},
        {.name = "lblBatch3(3)",
         .kind = K::Label,
         .caption = Caption::id(1203, "(KHz)"),
         .at = {7, ColCaption2}},
        {.name = "TxtBatch2(2)",
         .kind = K::Text,
         .at = {7, ColField2},
         .rule = &R::step,
         .setting = {.text = &S::txStepKHz},
         .enabledWhen = txStartChosen},
        {.name = "OptBatch3B(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {7, ColUp},
         .exclusive = "txDirection",
         .setting = choice(&S::txDescending, false),
         .enabledWhen = txStartChosen},
        {.name = "OptBatch3B(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {7, ColDown},
         .exclusive = "txDirection",
         .setting = choice(&S::txDescending, true),
         .enabledWhen = txStartChosen},
        // Receive tone.
        {.name = "lblBatch4(0)",
         .kind = K::Label,
         .caption = Caption::id(1211, ":"),
         .at = {9, ColGroup}},
        {.name = "lblBatch4(1)",
         .kind = K::Label,
         .caption = Caption::id(1689),
         .at = {9, ColCaption}},
        {.name = "CboBatch(0)",
         .kind = K::List,
         .at = {9, ColField},
         .entries = toneEntries,
         .tones = true,
         .setting = {.number = &S::rxTone},
         .enabledWhen = rxToneStepped},
        {.name = "lblBatch4(2)", .kind = K::Label, .caption = interval, .at = {9, ColCaption2}},
        {.name = "TxtBatch3(1)",
         .kind = K::Text,
         .at = {9, ColField2},
         .rule = &R::interval,
         .setting = {.number = &S::rxInterval},
         .enabledWhen = rxToneStepped},
        {.name = "OptBatch4A(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {9, ColUp},
         .exclusive = "rxToneDirection",
         .setting = choice(&S::rxToneDescending, false),
         .enabledWhen = rxToneStepped},
        {.name = "OptBatch4A(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {9, ColDown},
         .exclusive = "rxToneDirection",
         .setting = choice(&S::rxToneDescending, true),
         .enabledWhen = rxToneStepped},
        {.name = "ChkBatch4",
         .kind = K::Check,
         .caption = random,
         .at = {9, ColRandom},
         .setting = {.flag = &S::rxRandom}},
        // Transmit tone.
        {.name = "lblBatch5(0)",
         .kind = K::Label,
         .caption = Caption::id(1212, ":"),
         .at = {11, ColGroup}},
        {.name = "OptBatch5(0)",
         .kind = K::Option,
         .caption = Caption::id(1688),
         .at = {11, ColCaption},
         .exclusive = "txToneMode",
         .setting = choice(&S::txToneMode, TxTone::Default)},
        {.name = "OptBatch5(1)",
         .kind = K::Option,
         .caption = Caption::id(1689),
         .at = {12, ColCaption},
         .exclusive = "txToneMode",
         .setting = choice(&S::txToneMode, TxTone::Incept)},
        {.name = "CboBatch(1)",
         .kind = K::List,
         .at = {12, ColField},
         .entries = toneEntries,
         .tones = true,
         .setting = {.number = &S::txTone},
         .enabledWhen = txToneStepped},
        {.name = "lblBatch5(2)", .kind = K::Label, .caption = interval, .at = {12, ColCaption2}},
        {.name = "TxtBatch3(2)",
         .kind = K::Text,
         .at = {12, ColField2},
         .rule = &R::interval,
         .setting = {.number = &S::txInterval},
         .enabledWhen = txToneStepped},
        {.name = "OptBatch5A(0)",
         .kind = K::Option,
         .caption = asc,
         .at = {12, ColUp},
         .exclusive = "txToneDirection",
         .setting = choice(&S::txToneDescending, false),
         .enabledWhen = txToneStepped},
        {.name = "OptBatch5A(1)",
         .kind = K::Option,
         .caption = desc,
         .at = {12, ColDown},
         .exclusive = "txToneDirection",
         .setting = choice(&S::txToneDescending, true),
         .enabledWhen = txToneStepped},
        {.name = "ChkBatch5",
         .kind = K::Check,
         .caption = random,
         .at = {12, ColRandom},
         .setting = {.flag = &S::txRandom},
         .enabledWhen = txToneChosen},
        // Options: scan, power and busy lock shown; W/N, Opt Signal and PTT ID held hidden.
        {.name = "lblBatch6(0)",
         .kind = K::Label,
         .caption = Caption::id(1216),
         .place = Place::Hidden},
        {.name = "CboBatch6(0)",
         .kind = K::List,
         .place = Place::Hidden,
         .entries = {Caption::id(1217), Caption::id(1218)},
         .setting = {.number = &S::wideNarrowEntry}},
        {.name = "lblBatch6(1)",
         .kind = K::Label,
         .caption = Caption::id(1219),
         .place = Place::Options},
        {.name = "CboBatch6(1)",
         .kind = K::List,
         .place = Place::Options,
         .entries = {Caption::id(1221), Caption::id(1220)},
         .setting = {.number = &S::scanEntry}},
        {.name = "lblBatch6(2)",
         .kind = K::Label,
         .caption = Caption::id(1213),
         .place = Place::Options},
        {.name = "CboBatch6(2)",
         .kind = K::List,
         .place = Place::Options,
         .entries = {Caption::id(1215), Caption::id(1214)},
         .setting = {.number = &S::powerEntry}},
        {.name = "lblBatch6(3)",
         .kind = K::Label,
         .caption = Caption::id(1227),
         .place = Place::Options},
        {.name = "CboBatch6(3)",
         .kind = K::List,
         .place = Place::Options,
         .entries = {Caption::id(1101), Caption::both("BCL"), Caption::both("QT/DQT")},
         .setting = {.number = &S::busyLockEntry}},
        {.name = "lblBatch6(4)",
         .kind = K::Label,
         .caption = Caption::id(1247),
         .place = Place::Hidden},
        {.name = "CboBatch6(4)",
         .kind = K::List,
         .place = Place::Hidden,
         .entries = {Caption::id(1104), Caption::both("DTMF")}},
        {.name = "lblBatch6(5)",
         .kind = K::Label,
         .caption = Caption::both("PTT ID"),
         .place = Place::Hidden},
        {.name = "CboBatch6(5)",
         .kind = K::List,
         .place = Place::Hidden,
         .entries = {Caption::id(1101), Caption::id(1100)}},
        // Name.
        {.name = "lblBatch7",
         .kind = K::Label,
         .caption = Caption::id(1696, ":"),
         .at = {16, ColGroup}},
        {.name = "TxtBatch7",
         .kind = K::Text,
         .at = {16, ColField},
         .rule = &R::name,
         .selectsAll = false,
         .setting = {.text = &S::name}},
        {.name = "ChkCHName",
         .kind = K::Check,
         .caption = Caption::id(1697),
         .at = {16, ColCaption2, ColumnCount - ColCaption2},
         .setting = {.flag = &S::namedByChannel}},
        // Buttons.
        {.name = "Command1(0)",
         .kind = K::Button,
         .caption = Caption::id(1694),
         .place = Place::Buttons,
         .press = &FrmBatch::apply},
        {.name = "Command1(1)",
         .kind = K::Button,
         .caption = Caption::id(1695),
         .place = Place::Buttons,
         .press = &FrmBatch::closeKeepingFields},
    };
    return table;
}

// Puts a control's value into the settings.
void read(const Control& c, const QWidget* w, BatchSettings& s) {
    const Setting& set = c.setting;
    switch (c.kind) {
    case Kind::Text: {
        const std::string text = static_cast<const QLineEdit*>(w)->text().toStdString();
        if (set.text) {
            s.*set.text = text;
        } else if (set.number) {
            s.*set.number = static_cast<int>(numericValue(text));
        }
        break;
    }
    case Kind::List:
        if (set.number) {
            s.*set.number = static_cast<const QComboBox*>(w)->currentIndex();
        }
        break;
    case Kind::Check:
        s.*set.flag = static_cast<const QCheckBox*>(w)->isChecked();
        break;
    case Kind::Option:
        if (static_cast<const QRadioButton*>(w)->isChecked()) {
            set.choose(s);
        }
        break;
    case Kind::Label:
    case Kind::Button:
        break;
    }
}

} // namespace

FrmBatch::FrmBatch(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), rules_(state.band),
      random_(std::random_device{}()) {
    setObjectName("frmBatch");
    setModalTitleBar(*this);
    setWindowIcon(QIcon(":/icons/radioprog.svg"));
    build();
    load();
    // Centred on the screen, not over the owner.
    adjustSize();
    if (const QScreen* s = screen()) {
        move(s->availableGeometry().center() - rect().center());
    }
}

void FrmBatch::open(QPointer<FrmBatch>& loaded, EditorContext& context) {
    if (!loaded) {
        loaded = new FrmBatch(context.state, context.prompter, context.owner);
    }
    loaded->setEdit(context.edit, context.label);
    loaded->exec();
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
    std::map<std::string, QButtonGroup*> exclusive;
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
                if (on) {
                    linkControls();
                }
            });
            w = option;
            break;
        }
        case Kind::Text: {
            auto* field = new RuleField(
                rules_.*c.rule, [this] { return state_.lang(); },
                [this](const std::vector<Notice>& notices) {
                    if (!discarded_) {
                        showNotices(prompter_, state_.settings.softName, notices);
                    }
                },
                this);
            field->setSelectAllOnFocus(c.selectsAll);
            // Room for the longest text plus the frame; a frequency needs all nine characters.
            const int length = field->maxLength();
            field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(length + 1, '0')) +
                                 12);
            if (c.rule == &batch::FieldRules::range) {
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
                    [this, press = c.press] { (this->*press)(); });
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
        controls_.push_back(w);
    }
    options->addStretch(1);
    grid->addLayout(options, OptionsRow, ColCaption, 1, ColumnCount - ColCaption);
    for (int row = 0; row < *rows.rbegin(); ++row) {
        if (!rows.count(row)) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, row, 0, 1, ColumnCount);
        }
    }
    grid->setColumnStretch(ColumnCount, 1);

    auto* layout = new QVBoxLayout(this);
    // A fixed size: no window manager offers to maximise it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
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
            if (table[i].tones) {
                for (const std::string& tone : state_.tones.entries()) {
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
    showSettings(defaultBatchSettings(state_.band), true);
}

void FrmBatch::refreshFace() {
    const int lang = state_.lang();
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
        read(table[i], controls_[i], s);
    }
    return s;
}

void FrmBatch::showSettings(const BatchSettings& s, bool everyControl) {
    const BatchSettings shown = settings();
    const bool wasLinking = linking_;
    linking_ = true;
    const std::vector<Control>& table = controls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Control& c = table[i];
        const Setting& set = c.setting;
        QWidget* w = controls_[i];
        switch (c.kind) {
        case Kind::Text: {
            auto* field = static_cast<QLineEdit*>(w);
            if (set.text && (everyControl || shown.*set.text != s.*set.text)) {
                field->setText(qs(s.*set.text));
            } else if (set.number && (everyControl || shown.*set.number != s.*set.number)) {
                field->setText(QString::number(s.*set.number));
            }
            break;
        }
        case Kind::List:
            if (set.number) {
                static_cast<QComboBox*>(w)->setCurrentIndex(s.*set.number);
            }
            break;
        case Kind::Check:
            static_cast<QCheckBox*>(w)->setChecked(s.*set.flag);
            break;
        case Kind::Option:
            if (set.isChosen(s)) {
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
        showSettings(batch::settled(settings(), state_.band), false);
    }
}

void FrmBatch::rangeCommitted(bool first) {
    BatchSettings s = settings();
    batch::keepRangeOrder(s, first);
    showSettings(s, false);
}

void FrmBatch::apply() {
    const auto change = [this](RadioImage& image) {
        applyBatch(image, settings(), state_.band, state_.tones, random_);
    };
    runEdit(edit_, state_, label_, change);
}

void FrmBatch::closeKeepingFields() {
    done(0);
}

void FrmBatch::closeEvent(QCloseEvent* event) {
    // The close box unloads the dialog: the next opening starts from the defaults.
    discarded_ = true;
    QDialog::closeEvent(event);
}

void FrmBatch::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Close, from whichever control has the focus: the fields stay for the next opening
        // (rejecting would count as the close box, which discards them).
        closeKeepingFields();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a field, an option, a list or a box moves on as Tab does (a field is
        // committed as the focus leaves it); a button takes its own Enter.
        focusNextChild();
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace radio::gui
