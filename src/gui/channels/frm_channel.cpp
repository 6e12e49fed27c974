#include "gui/channels/frm_channel.h"

#include "channels/channel_record.h"
#include "core/texts.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace radio::gui {
namespace {

// Column headers: a text id, or an English / Chinese pair for the two without one.
struct Header {
    int id;
    const char* english;
    const char* chinese;
};
constexpr Header Headers[ChannelColumnCount] = {
    {1239, nullptr, nullptr},      {1200, nullptr, nullptr},          {1202, nullptr, nullptr},
    {1211, nullptr, nullptr},      {1212, nullptr, nullptr},          {1216, nullptr, nullptr},
    {1227, nullptr, nullptr},      {1219, nullptr, nullptr},          {1213, nullptr, nullptr},
    {0, "Mute Type", "静噪方式"},  {1458, nullptr, nullptr},          {1247, nullptr, nullptr},
    {0, "Call Group", "呼叫组别"}, {0, "Scramble Group", "扰频组别"}, {1255, nullptr, nullptr},
};

// Grid geometry in twips.
constexpr int LabelColumnWidth = 550;
constexpr int ColumnWidth = 1000;

// The hidden memory-map gesture: Alt + right button released over this part of the header row.
constexpr int GestureLeft = 4100;
constexpr int GestureRight = 4900;
constexpr int GestureBottom = 240;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

FrmChannel::FrmChannel(AppState& state, Prompter& prompter, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter) {
    setObjectName("frmChannel");
    QFont font("Arial");
    font.setPointSizeF(8.25);
    setFont(font);

    fraGeneral_ = new QGroupBox(this);
    fraGeneral_->setObjectName("fraGeneral");
    lblGeneral_ = new QLabel(fraGeneral_);
    lblGeneral_->setObjectName("lblGeneral(1)");
    cboGenFreq_ = new QComboBox(fraGeneral_);
    cboGenFreq_->setObjectName("cboGenFreq");
    for (int code = 0; code < 3; ++code) {
        cboGenFreq_->addItem(qs(bandListText(code)));
    }
    cboGenFreq_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblGeneral_->setBuddy(cboGenFreq_);
    cboGenFreq_->installEventFilter(this);
    auto* frameLayout = new QHBoxLayout(fraGeneral_);
    frameLayout->addWidget(lblGeneral_);
    frameLayout->addWidget(cboGenFreq_);
    frameLayout->addStretch(1);

    grid_ = new Grid(this);
    grid_->setObjectName("ChannelGrid");
    grid_->setRows(GridRowCount); // header, VFO0, VFO1, channels 0-199
    grid_->setCols(ChannelColumnCount);
    grid_->setRowHeightMin(0);
    for (int c = 0; c < ChannelColumnCount; ++c) {
        grid_->setColAlignment(c, Qt::AlignCenter);
        grid_->setColWidth(c, c == ColumnLabel ? LabelColumnWidth : ColumnWidth);
    }
    grid_->setTextMatrix(1, ColumnLabel, "VFO0");
    grid_->setTextMatrix(2, ColumnLabel, "VFO1");
    for (int n = 0; n < ChannelCount; ++n) {
        grid_->setTextMatrix(FirstChannelRow + n, ColumnLabel, QString::number(n));
    }
    // The VFOs have no scan flag and no name: those cells are greyed and never edited.
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int r : {1, 2}) {
        grid_->setCellBackColor(r, ColumnScan, grey);
        grid_->setCellBackColor(r, ColumnName, grey);
    }
    grid_->setCurrent(1, ColumnRx);
    grid_->setColWidth(ColumnScramble, 0);

    connect(grid_, &Grid::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint twips) {
                const auto held =
                    modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
                if (button == Qt::RightButton && held == Qt::AltModifier &&
                    twips.x() > GestureLeft && twips.x() < GestureRight && twips.y() > 0 &&
                    twips.y() < GestureBottom) {
                    emit memoryMapRequested();
                }
            });
    connect(cboGenFreq_, &QComboBox::currentIndexChanged, this, &FrmChannel::bandChosen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fraGeneral_);
    layout->addWidget(grid_, 1);
}

QString FrmChannel::bandText() const {
    return cboGenFreq_->currentText();
}

void FrmChannel::refreshDisplay() {
    const int lang = state_.lang();
    fraGeneral_->setTitle(qs(state_.text(1250)));
    lblGeneral_->setText(qs(state_.text(1252)));
    for (int c = 0; c < ChannelColumnCount; ++c) {
        const Header& h = Headers[c];
        const std::string caption =
            h.id ? state_.text(h.id) : std::string(pick(lang, h.english, h.chinese));
        grid_->setTextMatrix(0, c, qs(caption));
    }
}

void FrmChannel::putRow(int row, const RowTexts& texts, bool withLabel) {
    for (int c = withLabel ? 0 : 1; c < ChannelColumnCount; ++c) {
        grid_->setTextMatrix(row, c, qs(texts[static_cast<std::size_t>(c)]));
    }
}

void FrmChannel::refreshData() {
    {
        // Showing the band in force is not a band change.
        const QSignalBlocker blocker(cboGenFreq_);
        cboGenFreq_->setCurrentIndex(state_.band.code);
    }
    const ChannelRows rows =
        refreshChannelRows(state_.image, state_.band, state_.tones, state_.lang());
    putRow(1, rows.vfos[0], false);
    putRow(2, rows.vfos[1], false);
    for (int n = 0; n < ChannelCount; ++n) {
        putRow(FirstChannelRow + n, rows.channels[static_cast<std::size_t>(n)], false);
    }
}

void FrmChannel::setCurrentCH() {
    for (int n = 0; n < ChannelCount; ++n) {
        if (!grid_->textMatrix(FirstChannelRow + n, ColumnRx).isEmpty()) {
            state_.image.set(CurrentChannelAddress, static_cast<std::uint8_t>(n));
            return;
        }
    }
}

void FrmChannel::transferFocus() {
    grid_->editor().finish();
}

void FrmChannel::bandChosen(int index) {
    const int old = state_.band.code;
    if (index < 0 || index == old) {
        return;
    }
    if (state_.radioReadActive) {
        // During a read the band comes from the radio's data.
        state_.band.setCode(index);
        return;
    }
    const PromptAnswer answer =
        prompter_.ask({PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Ok,
                       state_.settings.softName, state_.text(1329)});
    if (answer != PromptAnswer::Ok) {
        const QSignalBlocker blocker(cboGenFreq_);
        cboGenFreq_->setCurrentIndex(old);
        return;
    }
    state_.band.setCode(index);
    writeBandLimits(state_.image, state_.band.limits);
    writeBandDefaultChannels(state_.image, index);
    emit dataRefreshRequested();
}

void FrmChannel::closeEvent(QCloseEvent* event) {
    event->ignore();
}

bool FrmChannel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboGenFreq_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Typed characters would pick entries by their first letters; only the cursor keys
        // change the band from the keyboard.
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint()) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace radio::gui
