// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/features/frm_opt_features.h"

#include "core/texts.h"
#include "features/optional_features.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace radio::gui {

namespace of = optional_features;

FrmOptFeatures::FrmOptFeatures(EditorContext& context)
    : EditorDialog(context, "frmOptFeatures"), controls_(of::table(), this) {
    // Creates one group box per frame, keyed by frame name in frames_. This must happen before
    // frameGrid runs, because frameGrid looks each box up by that name.
    for (const of::Frame& frame : of::frames()) {
        auto* box = new QGroupBox(this);
        box->setObjectName(frame.name);
        frames_[frame.name] = box;
    }
    // The new grid becomes the box's layout, and controls_ places the named frame's controls into
    // it in the given number of columns.
    auto frameGrid = [this](const char* name, int columns) {
        auto* grid = new QGridLayout(frames_[name]);
        controls_.layOut(name, *grid, columns);
        return grid;
    };
    // The general lists with their labels, and under them its boxes two to a row.
    frameGrid(of::GeneralFrame, 2)->setColumnStretch(1, 1);
    frameGrid(of::MenuFrame, 2);
    frameGrid(of::VoxFrame, 1)->setColumnStretch(1, 1);

    // The menu and VOX frames stack on the right; the stretch keeps them at the top when the
    // general frame is taller.
    auto* right = new QVBoxLayout;
    right->addWidget(frames_[of::MenuFrame]);
    right->addWidget(frames_[of::VoxFrame]);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(frames_[of::GeneralFrame]);
    columns->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow("cmdOK", "cmdCancel"));

    // Tab and Enter go through the frames as they are read: down the general settings, then
    // the menu items row by row, then VOX.
    QWidget* previous = nullptr;
    for (const of::Frame& frame : of::frames()) {
        for (const std::size_t row : controls_.group(frame.name)) {
            if (previous) {
                setTabOrder(previous, controls_.control(row));
            }
            previous = controls_.control(row);
        }
    }
    setTabOrder(previous, &okButton());
    setTabOrder(&okButton(), &cancelButton());

    // Every change of the VOX switch re-runs followVoxFunction, so the VOX lists follow the switch
    // while the user edits.
    connect(controls_.list(of::VoxFunction), &QComboBox::currentIndexChanged, this,
            &FrmOptFeatures::followVoxFunction);
}

void FrmOptFeatures::retranslate() {
    setWindowTitle(QString::fromStdString(text(1400, lang())));
    // Frame titles come from each frame's caption in the current language.
    for (const of::Frame& frame : of::frames()) {
        frames_[frame.name]->setTitle(QString::fromStdString(frame.caption.in(lang())));
    }
    controls_.retranslate(lang());
}

void FrmOptFeatures::loadFromImage(const RadioImage& image) {
    controls_.load(image);
    // The VOX lists follow the loaded switch, whatever they showed before.
    followVoxFunction();
}

void FrmOptFeatures::saveToImage(RadioImage& image) {
    controls_.save(image);
}

void FrmOptFeatures::followVoxFunction() {
    const QComboBox* voxFunction = controls_.list(of::VoxFunction);
    // Only index 1 counts as on. Any other index, including -1 when nothing is chosen, greys the
    // VOX lists.
    const bool on = voxFunction->currentIndex() == 1;
    for (const std::size_t row : controls_.group(of::VoxFrame)) {
        // The switch is itself one of the VOX frame's controls. It is skipped so it never greys
        // itself out.
        if (controls_.control(row) != voxFunction) {
            controls_.control(row)->setEnabled(on);
        }
    }
}

} // namespace radio::gui
