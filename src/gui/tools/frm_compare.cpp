// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tools/frm_compare.h"

#include "gui/editor/keyboard_focus.h"
#include "gui/editor/modal_window.h"
#include "gui/qt_text.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace radio::gui {

// Builds a modal dialog with a summary line, then one list row per DiffEntry in the given order,
// then a Close button.
FrmCompare::FrmCompare(const QString& fileName, const std::vector<DiffEntry>& entries, int lang,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmCompare");
    makeAccessible(*this);
    setModalTitleBar(*this);
    setWindowIcon(QIcon(":/icons/radioprog.svg"));
    setModal(true);
    setWindowTitle(qpick(lang, "Compare With %1", "与 %1 比较").arg(fileName));

    auto* summary = new QLabel(this);
    summary->setObjectName("lblSummary");
    // An empty entries vector gives the "no differences" text and an empty list. Otherwise the
    // count comes first, so three entries read "3 differences (this image → name):".
    if (entries.empty()) {
        summary->setText(
            qpick(lang, "No differences: the image equals %1.", "没有差异：与 %1 完全相同。")
                .arg(fileName));
    } else {
        summary->setText(
            qpick(lang, "%1 differences (this image → %2):", "%1 处差异（当前数据 → %2）：")
                .arg(entries.size())
                .arg(fileName));
    }
    list_ = new QListWidget(this);
    list_->setObjectName("lstDifferences");
    for (const DiffEntry& entry : entries) {
        list_->addItem(qs(diffLine(entry)));
    }
    // The list is at least 560 by 360 pixels.
    list_->setMinimumSize(560, 360);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close =
        buttons->addButton(qpick(lang, "&Close", "关闭(&C)"), QDialogButtonBox::RejectRole);
    close->setObjectName("cmdClose");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

} // namespace radio::gui
