#include "gui/link/frm_port.h"

#include "core/settings.h"
#include "core/texts.h"
#include "gui/editor/editor_registry.h"
#include "gui/editor/modal_window.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace radio::gui {
namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A USB serial adapter that vanishes right after it appears has been taken by the braille
// display service, which claims some adapters' ids; where that service is installed it is
// the likely cause.
bool brailleServiceInstalled() {
    for (const char* path : {"/usr/bin/brltty", "/bin/brltty", "/usr/sbin/brltty"}) {
        if (QFileInfo::exists(path)) {
            return true;
        }
    }
    return false;
}

} // namespace

FrmPort::FrmPort(EditorContext& context, Lister lister)
    : EditorDialog(context, "frmPort"), lister_(std::move(lister)) {
    setNoWindowIcon(*this);
    frame1_ = new QGroupBox(this);
    frame1_->setObjectName("Frame1");
    auto* inner = new QWidget;
    list_ = new QVBoxLayout(inner);
    list_->setContentsMargins(4, 4, 4, 4);
    list_->addStretch(1);
    auto* scroll = new QScrollArea(frame1_);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumSize(460, 240);
    auto* frameLayout = new QVBoxLayout(frame1_);
    frameLayout->addWidget(scroll);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);

    findHint_ = new QLabel(this);
    findHint_->setObjectName("lblFind");
    findHint_->setWordWrap(true);
    find_ = new QPushButton(this);
    find_->setObjectName("cmdFind");
    find_->setAutoDefault(false);
    connect(find_, &QPushButton::clicked, this, &FrmPort::startFind);
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName("lblFindStatus");
    findStatus_->setWordWrap(true);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findHint_, 1);
    findRow->addWidget(find_);

    findTimer_ = new QTimer(this);
    findTimer_->setSingleShot(true);
    connect(findTimer_, &QTimer::timeout, this, &FrmPort::findTick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1_);
    layout->addLayout(findRow);
    layout->addWidget(findStatus_);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

void FrmPort::retranslate() {
    setWindowTitle(qs(pick(lang(), "Port Select", "端口选择")));
    findHint_->setText(qs(pick(lang(), "Unplug the cable, press Find, then plug it in",
                               "拔下写频线，按“查找”，然后插上")));
    find_->setText(qs(pick(lang(), "&Find", "查找(&F)")));
}

void FrmPort::loadFromImage(const RadioImage&) {
    probe(portToOpen(state().settings));
}

void FrmPort::probe(const std::string& selected) {
    for (QWidget* row : rows_) {
        delete row;
    }
    rows_.clear();
    options_.clear();
    // The current port is listed even when the system does not list it (a virtual radio's
    // pseudo-terminal, or a cable unplugged since).
    ports_ = probePorts(lister_(), {portToOpen(state().settings), selected}, lang());
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const ProbedPort& port = ports_[i];
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 2);
        rowLayout->setSpacing(0);
        const std::string details = portDetails(port.port);
        auto* option =
            new QRadioButton(qs(port.port.name + (details.empty() ? "" : "   " + details)), row);
        option->setObjectName(QStringLiteral("optPort(%1)").arg(i));
        option->setEnabled(port.usable);
        group_->addButton(option, static_cast<int>(i));
        rowLayout->addWidget(option);
        if (!port.usable) {
            auto* reason = new QLabel(qs(port.reason), row);
            reason->setObjectName(QStringLiteral("lblReason(%1)").arg(i));
            reason->setWordWrap(true);
            reason->setEnabled(false);
            reason->setContentsMargins(22, 0, 0, 0);
            option->setToolTip(reason->text());
            rowLayout->addWidget(reason);
        }
        list_->insertWidget(static_cast<int>(i), row);
        rows_.push_back(row);
        options_.push_back(option);
        if (!selected.empty() && port.port.name == selected) {
            option->setChecked(true);
        }
    }
    if (ports_.empty()) {
        findStatus_->setText(
            qs(pick(lang(), "This computer has no serial port now.", "本机目前没有串口。")));
    }
}

std::string FrmPort::selectedPort() const {
    const int id = group_->checkedId();
    return id < 0 ? std::string{} : ports_[static_cast<std::size_t>(id)].port.name;
}

void FrmPort::saveToImage(RadioImage&) {
    const std::string name = selectedPort();
    if (name.empty()) {
        return;
    }
    Settings& settings = state().settings;
    settings.portName = name;
    // COMn is also kept as its number, which the settings file has always held.
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = com.match(qs(name)); match.hasMatch()) {
        settings.port = match.captured(1).toInt();
    }
}

void FrmPort::startFind() {
    beforeFind_ = lister_();
    candidate_.clear();
    vanished_.clear();
    findElapsedMs_ = 0;
    find_->setEnabled(false);
    findStatus_->setText(qs(pick(lang(), "Plug the cable in now...", "请现在插上写频线...")));
    findTimer_->start(findPollMs);
}

void FrmPort::findTick() {
    findElapsedMs_ += findPollMs;
    const std::vector<PortEntry> now = lister_();
    const bool listed = std::any_of(now.begin(), now.end(),
                                    [&](const PortEntry& p) { return p.name == candidate_; });
    // A new port counts once it is still there at the next look: an adapter taken by
    // another service comes and goes at once.
    if (!candidate_.empty() && listed) {
        const std::string found = candidate_;
        probe(found);
        endFind(qs(std::string(pick(lang(), "Found the cable on ", "写频线在 ")) + found +
                   std::string(pick(lang(), ".", "。"))));
        return;
    }
    if (!candidate_.empty()) {
        vanished_.insert(candidate_);
        candidate_.clear();
    }
    if (const std::optional<std::string> appeared = appearedPort(beforeFind_, now)) {
        candidate_ = *appeared;
    }
    if (findElapsedMs_ < findWaitMs || !candidate_.empty()) {
        findTimer_->start(findPollMs);
        return;
    }
    if (!vanished_.empty()) {
        const std::string name = *vanished_.begin();
        std::string message =
            std::string(
                pick(lang(), "A port appeared and went away again: ", "端口出现后又消失了：")) +
            name + std::string(pick(lang(), ".", "。"));
        if (brailleServiceInstalled()) {
            message += std::string(
                pick(lang(),
                     " The braille display service (brltty) takes some USB serial "
                     "adapters; if you use no braille display, remove it (sudo apt remove "
                     "brltty) and plug the cable in again.",
                     "盲文显示服务（brltty）会占用部分 USB 串口适配器；如不使用盲文显示器，"
                     "请将其卸载（sudo apt remove brltty）后重新插上写频线。"));
        }
        endFind(qs(message));
        return;
    }
    endFind(
        qs(pick(lang(), "No port appeared. Check the cable and its driver, then try Find again.",
                "没有出现新端口。请检查写频线及其驱动后再次查找。")));
}

void FrmPort::endFind(const QString& message) {
    find_->setEnabled(true);
    findStatus_->setText(message);
}

} // namespace radio::gui
