#include "gui/channels/frm_batch.h"

#include "channels/batch_fields.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "gui/editor_registry.h"
#include "gui/modal_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
std::string str(const QLineEdit* edit) {
    return edit->text().toStdString();
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Grid columns: group label, option or caption, field, second caption, second field,
// the two direction options and the Random box.
enum Column { ColGroup, ColCaption, ColField, ColCaption2, ColField2, ColUp, ColDown, ColRandom };
constexpr int ColumnCount = ColRandom + 1;

} // namespace

FrmBatch::FrmBatch(AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), random_(std::random_device{}()) {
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
    loaded->setRefreshData(context.refreshData);
    loaded->exec();
    if (loaded && loaded->isDiscarded()) {
        delete loaded.data();
    }
}

QLabel* FrmBatch::label(const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
}

QRadioButton* FrmBatch::option(const char* name, QButtonGroup* group) {
    auto* o = new QRadioButton(this);
    o->setObjectName(name);
    group->addButton(o);
    o->installEventFilter(this);
    return o;
}

QLineEdit* FrmBatch::field(const char* name, Field kind, int length) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    // Room for the longest text plus the frame; a frequency needs all nine characters.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(length + 1, '0')) + 12);
    fields_.insert(edit, kind);
    edit->installEventFilter(this);
    if (kind == Field::Name) {
        // Input methods would bypass the key filter.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    connect(edit, &QLineEdit::textChanged, this, [this, edit, kind] { fieldChanged(edit, kind); });
    return edit;
}

void FrmBatch::build() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    auto separator = [&] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, row++, 0, 1, ColumnCount);
    };

    // Range. Widgets are made in the order the Tab key visits them.
    auto* rangeGroup = new QButtonGroup(this);
    lblBatch1_[0] = label("lblBatch1(0)");
    optAll_ = option("OptBatch1(0)", rangeGroup);
    optFrom_ = option("OptBatch1(1)", rangeGroup);
    txtFirst_ = field("TxtBatch0(0)", Field::Range, 3);
    lblBatch1_[1] = label("lblBatch1(1)");
    txtLast_ = field("TxtBatch0(1)", Field::Range, 3);
    grid->addWidget(lblBatch1_[0], row, ColGroup);
    grid->addWidget(optAll_, row++, ColCaption);
    grid->addWidget(optFrom_, row, ColCaption);
    grid->addWidget(txtFirst_, row, ColField);
    grid->addWidget(lblBatch1_[1], row, ColCaption2);
    grid->addWidget(txtLast_, row++, ColField2);
    separator();

    // Receive frequency.
    lblBatch2_[0] = label("lblBatch2(0)");
    lblBatch2_[1] = label("lblBatch2(1)");
    txtRxStart_ = field("TxtBatch1(1)", Field::Start, 9);
    lblBatch2_[2] = label("lblBatch2(2)");
    txtRxStep_ = field("TxtBatch2(1)", Field::Step, 6);
    auto* rxDirection = new QButtonGroup(this);
    optRxAsc_ = option("OptBatch2A(0)", rxDirection);
    optRxDesc_ = option("OptBatch2A(1)", rxDirection);
    grid->addWidget(lblBatch2_[0], row, ColGroup);
    grid->addWidget(lblBatch2_[1], row, ColCaption);
    grid->addWidget(txtRxStart_, row, ColField);
    grid->addWidget(lblBatch2_[2], row, ColCaption2);
    grid->addWidget(txtRxStep_, row, ColField2);
    grid->addWidget(optRxAsc_, row, ColUp);
    grid->addWidget(optRxDesc_, row++, ColDown);
    separator();

    // Transmit frequency.
    auto* txMode = new QButtonGroup(this);
    auto* plusMinus = new QButtonGroup(this);
    auto* txDirection = new QButtonGroup(this);
    lblTxFreq_ = label("lblBatch3(0)");
    optTxDefault_ = option("OptBatch3(0)", txMode);
    optTxOffset_ = option("OptBatch3(1)", txMode);
    txtOffset_ = field("TxtBatch1(2)", Field::Offset, 9);
    optPlus_ = option("OptBatch3A(0)", plusMinus);
    optMinus_ = option("OptBatch3A(1)", plusMinus);
    optTxIncept_ = option("OptBatch3(2)", txMode);
    txtTxStart_ = field("TxtBatch1(3)", Field::Start, 9);
    lblTxStep_ = label("lblBatch3(3)");
    txtTxStep_ = field("TxtBatch2(2)", Field::Step, 6);
    optTxAsc_ = option("OptBatch3B(0)", txDirection);
    optTxDesc_ = option("OptBatch3B(1)", txDirection);
    grid->addWidget(lblTxFreq_, row, ColGroup);
    grid->addWidget(optTxDefault_, row++, ColCaption);
    grid->addWidget(optTxOffset_, row, ColCaption);
    grid->addWidget(txtOffset_, row, ColField);
    grid->addWidget(optPlus_, row, ColUp);
    grid->addWidget(optMinus_, row++, ColDown);
    grid->addWidget(optTxIncept_, row, ColCaption);
    grid->addWidget(txtTxStart_, row, ColField);
    grid->addWidget(lblTxStep_, row, ColCaption2);
    grid->addWidget(txtTxStep_, row, ColField2);
    grid->addWidget(optTxAsc_, row, ColUp);
    grid->addWidget(optTxDesc_, row++, ColDown);
    separator();

    // Receive tone, then transmit tone.
    auto toneRow = [&](int side, QWidget* caption, const char* list, const char* interval,
                       const char* up, const char* down, const char* random) {
        auto* direction = new QButtonGroup(this);
        cboTone_[side] = new QComboBox(this);
        cboTone_[side]->setObjectName(list);
        cboTone_[side]->installEventFilter(this);
        QLabel* intervalLabel = label(side == 0 ? "lblBatch4(2)" : "lblBatch5(2)");
        txtInterval_[side] = field(interval, Field::Interval, 2);
        optToneAsc_[side] = option(up, direction);
        optToneDesc_[side] = option(down, direction);
        chkRandom_[side] = new QCheckBox(this);
        chkRandom_[side]->setObjectName(random);
        chkRandom_[side]->installEventFilter(this);
        connect(chkRandom_[side], &QCheckBox::toggled, this,
                [this, side](bool on) { randomToggled(side, on); });
        grid->addWidget(caption, row, ColCaption);
        grid->addWidget(cboTone_[side], row, ColField);
        grid->addWidget(intervalLabel, row, ColCaption2);
        grid->addWidget(txtInterval_[side], row, ColField2);
        grid->addWidget(optToneAsc_[side], row, ColUp);
        grid->addWidget(optToneDesc_[side], row, ColDown);
        grid->addWidget(chkRandom_[side], row++, ColRandom);
        return intervalLabel;
    };
    lblBatch4_[0] = label("lblBatch4(0)");
    lblBatch4_[1] = label("lblBatch4(1)");
    grid->addWidget(lblBatch4_[0], row, ColGroup);
    lblBatch4_[2] = toneRow(0, lblBatch4_[1], "CboBatch(0)", "TxtBatch3(1)", "OptBatch4A(0)",
                            "OptBatch4A(1)", "ChkBatch4");
    separator();

    auto* txToneGroup = new QButtonGroup(this);
    lblEncode_ = label("lblBatch5(0)");
    optTxToneDefault_ = option("OptBatch5(0)", txToneGroup);
    optTxToneIncept_ = option("OptBatch5(1)", txToneGroup);
    grid->addWidget(lblEncode_, row, ColGroup);
    grid->addWidget(optTxToneDefault_, row++, ColCaption);
    lblTxInterval_ = toneRow(1, optTxToneIncept_, "CboBatch(1)", "TxtBatch3(2)", "OptBatch5A(0)",
                             "OptBatch5A(1)", "ChkBatch5");
    separator();

    // Options: scan, power and busy lock shown; W/N, Opt Signal and PTT ID held hidden.
    static const char* const optionLabels[] = {"lblBatch6(0)", "lblBatch6(1)", "lblBatch6(2)",
                                               "lblBatch6(3)", "lblBatch6(4)", "lblBatch6(5)"};
    static const char* const optionLists[] = {"CboBatch6(0)", "CboBatch6(1)", "CboBatch6(2)",
                                              "CboBatch6(3)", "CboBatch6(4)", "CboBatch6(5)"};
    auto* options = new QHBoxLayout;
    options->setSpacing(8);
    for (int i = 0; i < 6; ++i) {
        lblBatch6_[i] = label(optionLabels[i]);
        cboBatch6_[i] = new QComboBox(this);
        cboBatch6_[i]->setObjectName(optionLists[i]);
        cboBatch6_[i]->installEventFilter(this);
        lblBatch6_[i]->setBuddy(cboBatch6_[i]);
        const bool shown = i >= 1 && i <= 3;
        if (shown) {
            options->addWidget(lblBatch6_[i]);
            options->addWidget(cboBatch6_[i]);
            options->addSpacing(12);
        } else {
            lblBatch6_[i]->hide();
            cboBatch6_[i]->hide();
        }
    }
    options->addStretch(1);
    grid->addLayout(options, row++, ColCaption, 1, ColumnCount - ColCaption);
    separator();

    // Name.
    lblBatch7_ = label("lblBatch7");
    txtName_ = field("TxtBatch7", Field::Name, 6);
    chkCHName_ = new QCheckBox(this);
    chkCHName_->setObjectName("ChkCHName");
    chkCHName_->installEventFilter(this);
    grid->addWidget(lblBatch7_, row, ColGroup);
    grid->addWidget(txtName_, row, ColField);
    grid->addWidget(chkCHName_, row++, ColCaption2, 1, ColumnCount - ColCaption2);
    grid->setColumnStretch(ColumnCount, 1);

    cmdApply_ = new QPushButton(this);
    cmdApply_->setObjectName("Command1(0)");
    cmdClose_ = new QPushButton(this);
    cmdClose_->setObjectName("Command1(1)");
    connect(cmdApply_, &QPushButton::clicked, this, &FrmBatch::apply);
    // Close hides the dialog; it stays loaded with its fields.
    connect(cmdClose_, &QPushButton::clicked, this, [this] { done(0); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdClose_);

    auto* layout = new QVBoxLayout(this);
    // A fixed size: no window manager offers to maximise it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(optAll_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            rangeMode(true);
        }
    });
    connect(optFrom_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            rangeMode(false);
        }
    });
    const std::pair<QRadioButton*, BatchSettings::TxMode> txModes[] = {
        {optTxDefault_, BatchSettings::TxMode::Default},
        {optTxOffset_, BatchSettings::TxMode::Offset},
        {optTxIncept_, BatchSettings::TxMode::Incept}};
    for (const auto& [button, mode] : txModes) {
        connect(button, &QRadioButton::toggled, this, [this, m = mode](bool on) {
            if (on) {
                txFrequencyMode(m);
            }
        });
    }
    connect(optTxToneDefault_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            txToneMode(BatchSettings::TxTone::Default);
        }
    });
    connect(optTxToneIncept_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            txToneMode(BatchSettings::TxTone::Incept);
        }
    });
}

void FrmBatch::load() {
    for (int i = 0; i < 6; ++i) {
        cboBatch6_[i]->clear();
    }
    // Entries are placeholders until refreshFace names them; only their count matters here.
    const int entries[6] = {2, 2, 2, 3, 2, 2};
    for (int i = 0; i < 6; ++i) {
        for (int e = 0; e < entries[i]; ++e) {
            cboBatch6_[i]->addItem(QString());
        }
    }
    for (QComboBox* list : cboTone_) {
        list->clear();
        for (const std::string& tone : state_.tones.entries()) {
            list->addItem(qs(tone));
        }
        list->setCurrentIndex(0);
    }
    for (QComboBox* list : cboBatch6_) {
        list->setCurrentIndex(0);
    }
    refreshFace();

    const BatchSettings defaults = defaultBatchSettings(state_.band);
    txtFirst_->setText("1");
    txtLast_->setText("199");
    txtRxStart_->setText(qs(defaults.rxStart));
    txtTxStart_->setText(qs(defaults.txStart));
    txtOffset_->setText(qs(defaults.offset));
    txtRxStep_->setText("0");
    txtTxStep_->setText("0");
    txtInterval_[0]->setText("0");
    txtInterval_[1]->setText("0");
    chkRandom_[0]->setChecked(false);
    chkRandom_[1]->setChecked(false);

    // Each selection with its effects, even where the option is already the checked one.
    optAll_->setChecked(true);
    rangeMode(true);
    optRxAsc_->setChecked(true);
    optTxDefault_->setChecked(true);
    txFrequencyMode(BatchSettings::TxMode::Default);
    optPlus_->setChecked(true);
    optTxAsc_->setChecked(true);
    optToneAsc_[0]->setChecked(true);
    optTxToneDefault_->setChecked(true);
    txToneMode(BatchSettings::TxTone::Default);
    optToneAsc_[1]->setChecked(true);
}

void FrmBatch::refreshFace() {
    auto t = [this](int id) { return qs(state_.text(id)); };
    setWindowTitle(t(1693));

    lblBatch1_[0]->setText(t(1681));
    optAll_->setText(t(1682));
    optFrom_->setText(t(1683));
    lblBatch1_[1]->setText(t(1684));

    lblBatch2_[0]->setText(t(1200) + ":");
    lblBatch2_[1]->setText(t(1685) + "(Mhz)");
    lblBatch2_[2]->setText(t(1201) + "(KHz)");
    optRxAsc_->setText(t(1686));
    optRxDesc_->setText(t(1687));

    lblTxFreq_->setText(t(1202) + ":");
    optTxDefault_->setText(t(1688));
    optTxOffset_->setText(t(1240) + "(Mhz)");
    optPlus_->setText(t(1242));
    optMinus_->setText(t(1243));
    optTxIncept_->setText(t(1685) + "(MHz)");
    lblTxStep_->setText(t(1203) + "(KHz)");
    optTxAsc_->setText(t(1686));
    optTxDesc_->setText(t(1687));

    lblBatch4_[0]->setText(t(1211) + ":");
    lblBatch4_[1]->setText(t(1689));
    lblBatch4_[2]->setText(t(1690));
    lblEncode_->setText(t(1212) + ":");
    optTxToneDefault_->setText(t(1688));
    optTxToneIncept_->setText(t(1689));
    lblTxInterval_->setText(t(1690));
    for (int side = 0; side < 2; ++side) {
        cboTone_[side]->setItemText(0, t(1104));
        optToneAsc_[side]->setText(t(1686));
        optToneDesc_[side]->setText(t(1687));
        chkRandom_[side]->setText(t(1691));
    }

    const QString optionTexts[6][4] = {
        {t(1216), t(1217), t(1218)},
        {t(1219), t(1221), t(1220)},
        {t(1213), t(1215), t(1214)},
        {t(1227), t(1101), QStringLiteral("BCL"), QStringLiteral("QT/DQT")},
        {t(1247), t(1104), QStringLiteral("DTMF")},
        {QStringLiteral("PTT ID"), t(1101), t(1100)},
    };
    for (int i = 0; i < 6; ++i) {
        lblBatch6_[i]->setText(optionTexts[i][0]);
        for (int e = 0; e < cboBatch6_[i]->count(); ++e) {
            cboBatch6_[i]->setItemText(e, optionTexts[i][e + 1]);
        }
    }

    lblBatch7_->setText(t(1696) + ":");
    chkCHName_->setText(t(1697));
    cmdApply_->setText(t(1694));
    cmdClose_->setText(t(1695));
}

QString FrmBatch::bandStart() const {
    return qs(defaultBatchSettings(state_.band).txStart);
}

void FrmBatch::rangeMode(bool all) {
    if (all) {
        txtFirst_->setText("1");
        txtLast_->setText("199");
    }
    txtFirst_->setEnabled(!all);
    txtLast_->setEnabled(!all);
}

void FrmBatch::txFrequencyMode(BatchSettings::TxMode mode) {
    using Mode = BatchSettings::TxMode;
    if (mode == Mode::Default) {
        txtOffset_->setText("0.00000");
        txtTxStart_->setText(bandStart());
        txtTxStep_->setText("0");
        optPlus_->setChecked(true);
        optTxAsc_->setChecked(true);
    }
    const bool offset = mode == Mode::Offset;
    const bool incept = mode == Mode::Incept;
    for (QWidget* w : std::initializer_list<QWidget*>{txtOffset_, optPlus_, optMinus_}) {
        w->setEnabled(offset);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtTxStart_, txtTxStep_, optTxAsc_, optTxDesc_}) {
        w->setEnabled(incept);
    }
}

void FrmBatch::txToneMode(BatchSettings::TxTone mode) {
    const bool incept = mode == BatchSettings::TxTone::Incept;
    if (!incept) {
        cboTone_[1]->setCurrentIndex(0);
        txtInterval_[1]->setText("0");
        chkRandom_[1]->setChecked(false);
        optToneAsc_[1]->setChecked(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{cboTone_[1], txtInterval_[1], chkRandom_[1],
                                                      optToneAsc_[1], optToneDesc_[1]}) {
        w->setEnabled(incept);
    }
}

void FrmBatch::randomToggled(int side, bool random) {
    for (QWidget* w : std::initializer_list<QWidget*>{cboTone_[side], txtInterval_[side],
                                                      optToneAsc_[side], optToneDesc_[side]}) {
        w->setEnabled(!random);
    }
}

BatchSettings FrmBatch::settings() const {
    BatchSettings s;
    s.first = first_;
    s.last = last_;
    s.rxStart = str(txtRxStart_);
    s.rxStepKHz = str(txtRxStep_);
    s.rxDescending = optRxDesc_->isChecked();
    s.txMode = optTxOffset_->isChecked()   ? BatchSettings::TxMode::Offset
               : optTxIncept_->isChecked() ? BatchSettings::TxMode::Incept
                                           : BatchSettings::TxMode::Default;
    s.offset = str(txtOffset_);
    s.offsetMinus = optMinus_->isChecked();
    s.txStart = str(txtTxStart_);
    s.txStepKHz = str(txtTxStep_);
    s.txDescending = optTxDesc_->isChecked();
    s.rxTone = cboTone_[0]->currentIndex();
    s.rxInterval = static_cast<int>(numericValue(str(txtInterval_[0])));
    s.rxToneDescending = optToneDesc_[0]->isChecked();
    s.rxRandom = chkRandom_[0]->isChecked();
    s.txToneMode = optTxToneIncept_->isChecked() ? BatchSettings::TxTone::Incept
                                                 : BatchSettings::TxTone::Default;
    s.txTone = cboTone_[1]->currentIndex();
    s.txInterval = static_cast<int>(numericValue(str(txtInterval_[1])));
    s.txToneDescending = optToneDesc_[1]->isChecked();
    s.txRandom = chkRandom_[1]->isChecked();
    s.wideNarrowEntry = cboBatch6_[0]->currentIndex();
    s.scanEntry = cboBatch6_[1]->currentIndex();
    s.powerEntry = cboBatch6_[2]->currentIndex();
    s.busyLockEntry = cboBatch6_[3]->currentIndex();
    s.name = str(txtName_);
    s.namedByChannel = chkCHName_->isChecked();
    return s;
}

void FrmBatch::apply() {
    applyBatch(state_.image, settings(), state_.band, state_.tones, random_);
    if (refreshData_) {
        refreshData_();
    }
}

void FrmBatch::closeEvent(QCloseEvent* event) {
    // The close box unloads the dialog: the next opening starts from the defaults.
    discarded_ = true;
    QDialog::closeEvent(event);
}

void FrmBatch::keyPressEvent(QKeyEvent* event) {
    // Escape is Close, from whichever control has the focus: the fields stay for the next
    // opening (rejecting would count as the close box, which discards them).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdClose_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmBatch::fieldChanged(QLineEdit* edit, Field kind) {
    std::optional<std::string> corrected;
    switch (kind) {
    case Field::Range:
        corrected = batch::rangeCorrected(str(edit));
        break;
    case Field::Step:
        corrected = batch::stepCorrected(str(edit));
        break;
    case Field::Interval:
        corrected = batch::intervalCorrected(str(edit));
        break;
    default:
        break;
    }
    if (corrected) {
        edit->setText(qs(*corrected));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
    if (kind == Field::Range) {
        // One byte each, as the radio's channel numbers are.
        first_ = static_cast<int>(numericValue(str(txtFirst_))) & 0xFF;
        last_ = static_cast<int>(numericValue(str(txtLast_))) & 0xFF;
    }
}

void FrmBatch::validate(QLineEdit* edit, Field kind) {
    if (validating_ || discarded_) {
        return;
    }
    validating_ = true;
    const Messenger messenger{prompter_, state_.settings.softName, state_.lang()};
    std::string text = str(edit);
    switch (kind) {
    case Field::Range:
        text = batch::rangeValidated(text);
        break;
    case Field::Start:
        text = batch::startValidated(text, state_.band, messenger);
        break;
    case Field::Offset:
        text = batch::offsetValidated(text, state_.band, messenger);
        break;
    case Field::Step:
        text = batch::stepValidated(text);
        break;
    case Field::Interval:
        text = batch::intervalValidated(text);
        break;
    case Field::Name:
        break;
    }
    if (qs(text) != edit->text()) {
        edit->setText(qs(text));
    }
    if (kind == Field::Range) {
        // The range always reads first <= last.
        if (edit == txtFirst_ && last_ < first_) {
            txtLast_->setText(txtFirst_->text());
        } else if (edit == txtLast_ && first_ > last_) {
            txtFirst_->setText(txtLast_->text());
        }
    }
    validating_ = false;
}

bool FrmBatch::filterFieldKey(QLineEdit* edit, Field kind, QKeyEvent* key) {
    if (isEnter(key)) {
        // Validation follows as the focus leaves the field.
        focusNextChild();
        return true;
    }
    if ((kind == Field::Range || kind == Field::Interval) &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        const int value = static_cast<int>(numericValue(str(edit)));
        const bool up = key->key() == Qt::Key_Up;
        const int next = kind == Field::Range
                             ? (up ? batch::rangeUp(value) : batch::rangeDown(value))
                             : (up ? batch::intervalUp(value) : batch::intervalDown(value));
        edit->setText(QString::number(next));
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab: // focus moves on as from every control
    case Qt::Key_Backtab:
    case Qt::Key_Escape: // reaches the dialog
        return false;
    default:
        break;
    }
    const QString typed = key->text();
    if (typed.isEmpty()) {
        return false; // caret movement and the like
    }
    const char32_t c = typed.toUcs4().value(0);
    const std::string current = str(edit);
    std::optional<char> accepted;
    const bool digit = c >= U'0' && c <= U'9';
    switch (kind) {
    case Field::Range:
        if (digit && batch::rangeAcceptsDigit(current)) {
            accepted = static_cast<char>(c);
        }
        break;
    case Field::Start:
    case Field::Offset:
        if (batch::frequencyAccepts(c)) {
            accepted = static_cast<char>(c);
        }
        break;
    case Field::Step:
        if (batch::stepAccepts(current, c)) {
            accepted = static_cast<char>(c);
        }
        break;
    case Field::Interval:
        if (digit && batch::intervalAcceptsDigit(current)) {
            accepted = static_cast<char>(c);
        }
        break;
    case Field::Name:
        accepted = batch::nameChar(current, edit->hasSelectedText(), c);
        break;
    }
    if (accepted) {
        edit->insert(QString(QChar(*accepted)));
    }
    return true;
}

bool FrmBatch::eventFilter(QObject* watched, QEvent* event) {
    const auto found = fields_.constFind(watched);
    if (found != fields_.constEnd()) {
        auto* edit = static_cast<QLineEdit*>(watched);
        const Field kind = *found;
        switch (event->type()) {
        case QEvent::KeyPress:
            return filterFieldKey(edit, kind, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (kind != Field::Name) {
                // After the click that gave the focus has placed the caret.
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
            }
            break;
        case QEvent::FocusOut: {
            // A message box or a list's popup taking the focus is not leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                validate(edit, kind);
            }
            break;
        }
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        // Enter on an option, a list or a box moves on as Tab does; after the naming box
        // comes Apply.
        if (watched == chkCHName_) {
            cmdApply_->setFocus(Qt::TabFocusReason);
        } else {
            focusNextChild();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace radio::gui
