// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/frm_port.h"

#include "core/settings.h"
#include "gui/editor/editor_registry.h"
#include "gui/editor/modal_window.h"
#include "gui/link/port_finder.h"
#include "gui/link/typed_port.h"
#include "gui/qt_text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace radio::gui {

// Builds the widgets only; the port list stays empty until loadFromImage calls probe with the port
// the settings name.
FrmPort::FrmPort(EditorContext& context, Lister lister)
    : EditorDialog(context, "frmPort"), lister_(std::move(lister)) {
    setNoWindowIcon(*this);
    frame1_ = new QGroupBox(this);
    frame1_->setObjectName("Frame1");
    auto* inner = new QWidget;
    list_ = new QVBoxLayout(inner);
    list_->setContentsMargins(4, 4, 4, 4);
    // The stretch stays last: probe inserts row i at index i ahead of it, so the options stack
    // from the top of the scroll area.
    list_->addStretch(1);
    auto* scroll = new QScrollArea(frame1_);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumSize(460, 240);
    auto* frameLayout = new QVBoxLayout(frame1_);
    frameLayout->addWidget(scroll);
    group_ = new QButtonGroup(this);
    // Exclusive, so checking one option clears the others; each button's id is its index in
    // ports_, which selectedPort depends on.
    group_->setExclusive(true);

    findHint_ = new QLabel(this);
    findHint_->setObjectName("lblFind");
    findHint_->setWordWrap(true);
    find_ = new QPushButton(this);
    find_->setObjectName("cmdFind");
    // Not made the default button when it has focus, so Enter does not start Find.
    find_->setAutoDefault(false);
    connect(find_, &QPushButton::clicked, this, &FrmPort::startFind);
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName("lblFindStatus");
    findStatus_->setWordWrap(true);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findHint_, 1);
    findRow->addWidget(find_);

    // The finder uses the same lister as probe, so Find watches the same list the options are
    // built from.
    finder_ = new PortFinder(lister_, this);
    finder_->ended = [this](const std::string& found, const std::string& message) {
        endFind(found, message);
    };

    typed_ = new TypedPortRow(this);
    typed_->added = [this](const std::string& port) { addTyped(port); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1_);
    layout->addWidget(typed_);
    layout->addLayout(findRow);
    // The status of Find stands apart from the row above it, not flush on its caption.
    findStatus_->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(findStatus_);
    layout->addLayout(buttonRow("Command1(0)", "Command1(1)"));
}

void FrmPort::retranslate() {
    setWindowTitle(qpick(lang(), "Port Select", "端口选择"));
    findHint_->setText(qpick(lang(), "Unplug the cable, press Find, then plug it in",
                             "拔下写频线，按“查找”，然后插上"));
    find_->setText(qpick(lang(), "&Find", "查找(&F)"));
    typed_->retranslate(lang());
}

void FrmPort::loadFromImage(const RadioImage&) {
    probe(portToOpen(state().settings));
}

void FrmPort::probe(const std::string& selected) {
    for (QWidget* row : rows_) {
        // The radio buttons are children of their rows, so they go with them; options_ is cleared
        // right after, leaving no dangling pointers.
        delete row;
    }
    rows_.clear();
    options_.clear();
    // The current port is listed even when the system does not list it (a device the system
    // does not know, or a cable unplugged since), and so are the ports typed.
    std::vector<std::string> extra{portToOpen(state().settings), selected};
    extra.insert(extra.end(), typedPorts_.begin(), typedPorts_.end());
    // ports_ follows probePorts' order: entry i becomes option i and button id i.
    ports_ = probePorts(lister_(), extra, lang());
    bool chosen = false;
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const ProbedPort& port = ports_[i];
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 2);
        rowLayout->setSpacing(0);
        auto* option = new QRadioButton(qs(portLabel(port.port, lang())), row);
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
        // A virtual radio is selected by its link or its terminal alike.
        if (!chosen && !selected.empty() && namesPort(port.port, selected)) {
            option->setChecked(true);
            chosen = true;
        }
    }
    // Any other status text is left in place, so after a typed port it has already been cleared.
    if (ports_.empty()) {
        findStatus_->setText(
            qpick(lang(), "This computer has no serial port now.", "本机目前没有串口。"));
    }
    // Reading order: the list (made anew by every probe) before the controls under it.
    std::vector<QWidget*> order{&typed_->field(), &typed_->addButton(), find_, &okButton(),
                                &cancelButton()};
    if (!options_.empty()) {
        // Only the last option is chained in: tabbing out of the list goes to the typed field,
        // then Add, Find, OK and Cancel.
        order.insert(order.begin(), options_.back());
    }
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

std::string FrmPort::selectedPort() const {
    const int id = group_->checkedId();
    // checkedId is -1 while no option is checked.
    return id < 0 ? std::string{} : ports_[static_cast<std::size_t>(id)].port.name;
}

void FrmPort::addTyped(const std::string& port) {
    // A name typed twice is stored once, but it is still probed and selected again.
    if (std::find(typedPorts_.begin(), typedPorts_.end(), port) == typedPorts_.end()) {
        typedPorts_.push_back(port);
    }
    // What Find said last is about another port.
    findStatus_->clear();
    probe(port);
}

bool FrmPort::okToSave() {
    // A name typed but not added is what the user chose.
    if (const std::string port = typed_->take(); !port.empty()) {
        addTyped(port);
    }
    return true;
}

// The image is not touched; only the settings change, and only when an option is selected.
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
    // Find stays disabled until endFind, so a second press cannot restart a look that is still
    // running.
    find_->setEnabled(false);
    findStatus_->setText(qs(PortFinder::plugInText(lang())));
    finder_->start(findWaitMs, findPollMs, lang());
}

void FrmPort::endFind(const std::string& found, const std::string& message) {
    // Only a found port causes a new probe, and that port is then selected; the message is set
    // afterwards, so it replaces any text probe wrote.
    if (!found.empty()) {
        probe(found);
    }
    find_->setEnabled(true);
    findStatus_->setText(qs(message));
}

} // namespace radio::gui
