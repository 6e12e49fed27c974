// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/frm_about.h"

#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/qt_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace radio::gui {

// Builds the About text as lines joined by newlines: the software name with text 1323, text 1324
// with the name, a blank line, the version line, the release-date line, another blank line, then
// the two licence sentences in the current language. It is static and needs only the state, so the
// text can be built without creating the dialog.
QString FrmAbout::aboutText(const AppState& state) {
    const std::string& soft = state.settings.softName;
    const int lang = state.lang();
    QStringList lines;
    lines << qs(soft + " " + state.text(1323));
    lines << qs(state.text(1324) + " " + soft);
    lines << QString();
    lines << qs(state.text(1325) + " " + VersionText);
    lines << qs(state.text(1326) + " " + state.settings.releaseDate);
    lines << QString();
    lines << qpick(lang, "Free software: you may copy, change and share it.",
                   "自由软件：您可以复制、修改和分发。");
    lines << qpick(lang, "It comes with no warranty of any kind.", "本软件不提供任何担保。");
    return lines.join('\n');
}

// Lays out the icon beside the text, a sunken horizontal rule, then the OK button pushed to the
// right by a stretch. The title joins text 1334 with the software name.
FrmAbout::FrmAbout(const AppState& state, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    makeAccessible(*this);
    setModalTitleBar(*this);
    setWindowTitle(qs(state.text(1334) + " " + state.settings.softName));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/icons/radioprog.svg").pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    auto* lblAbout = new QLabel(aboutText(state), this);
    lblAbout->setObjectName("lblAbout");
    // Plain text keeps the newlines from aboutText as line breaks. It also stops Qt from guessing
    // that the text is rich text and reading markup in the name or the texts.
    lblAbout->setTextFormat(Qt::PlainText);

    auto* image1 = new QFrame(this);
    image1->setObjectName("Image1");
    image1->setFrameShape(QFrame::HLine);
    image1->setFrameShadow(QFrame::Sunken);

    auto* cmdOK = new QPushButton(qs(state.text(1102)), this);
    cmdOK->setObjectName("cmdOK");
    // As the default button, OK also accepts the dialog on Enter, whatever has the focus.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(lblAbout, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(image1);
    layout->addLayout(buttons);
    // A fixed size constraint sizes the dialog to its contents and keeps the user from resizing
    // it, so no extra space appears around the text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace radio::gui
