// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/link/typed_port.h"

#include "gui/qt_text.h"
#include "link/port_device.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace radio::gui {

TypedPortRow::TypedPortRow(QWidget* parent) : QWidget(parent) {
    label_ = new QLabel(this);
    label_->setObjectName("lblOtherPort");
    field_ = new QLineEdit(this);
    field_->setObjectName("txtOtherPort");
    field_->setPlaceholderText(QStringLiteral("ttyUSB0, /dev/ttyACM0, /tmp/radio"));
    field_->setMinimumWidth(200);
    label_->setBuddy(field_);
    add_ = new QPushButton(this);
    add_->setObjectName("cmdAddPort");
    add_->setAutoDefault(false);
    add_->setEnabled(false);
    // Add is enabled only while the field holds text that is not blank.
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { add_->setEnabled(!text.trimmed().isEmpty()); });
    connect(add_, &QPushButton::clicked, this, [this] {
        // take empties the field, and the textChanged signal that follows disables Add again.
        const std::string port = take();
        if (!port.empty() && added) {
            added(port);
        }
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(field_, 1);
    layout->addWidget(add_);
    // In a wide window the button stays beside the field.
    field_->setMaximumWidth(420);
    // The zero stretch takes the width the capped field leaves over, so Add stays beside the
    // field.
    layout->addStretch(0);
}

void TypedPortRow::retranslate(int lang) {
    label_->setText(qpick(lang, "Ot&her port:", "其他端口(&H)："));
    add_->setText(qpick(lang, "A&dd", "添加(&D)"));
}

std::string TypedPortRow::take() {
    const std::string typed = field_->text().trimmed().toStdString();
    field_->clear();
    // Only a non-empty name goes through portNameToKeep; blank input returns empty, and added is
    // not called.
    return typed.empty() ? typed : portNameToKeep(typed);
}

} // namespace radio::gui
