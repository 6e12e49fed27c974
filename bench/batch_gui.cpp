// SPDX-License-Identifier: GPL-3.0-or-later
// Batch Apply over all 199 channels in the real dialog, followed by RefreshData of the real
// channel editor: prints the median time and its ratio to the 20 ms goal. Every run changes
// every filled cell (the start frequency and the name alternate), with random receive tones
// copied to the transmit side. Then Undo and Redo of those steps with the same refresh, against
// a 10 ms goal, and a paste of 200 channels from spreadsheet text against 50 ms. Headless
// (offscreen) unless a display is set.
#include "channels/channel_block.h"
#include "channels/channel_edit.h"
#include "channels/default_image.h"
#include "core/prompt.h"
#include "gui/channels/frm_batch.h"
#include "gui/channels/frm_channel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace radio;
using namespace radio::gui;
using Clock = std::chrono::steady_clock;

namespace {

template <class T> T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no widget %s\n", name);
        std::exit(1);
    }
    return found;
}

void report(const char* what, std::vector<double> ms, double goal) {
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%s: median %.3f ms, best %.3f ms, worst %.3f ms over %zu runs; goal %.0f ms, "
                "ratio %.3f\n",
                what, median, ms.front(), ms.back(), ms.size(), goal, median / goal);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    AppState state;
    state.settings.softName = "RadioProg";
    RadioImage image = defaultImage();
    state.band.setCode(2);
    writeBandLimits(image, state.band.limits);
    state.loadImage(image);
    state.readBandLimits();
    state.startHistory();
    ScriptedPrompter prompter;

    FrmChannel window(state, prompter);
    window.resize(1280, 800);
    window.show();
    window.refreshDisplay();
    window.refreshData();

    FrmBatch batch(state, prompter);
    batch.setEdit(
        [&](const StepLabel& label, const ImageChange& change) {
            state.edit(label, [&](RadioImage& image) {
                change(image);
                window.refreshData();
            });
        },
        {"Batch Edit", "信道批量编辑"});
    batch.randomGenerator().seed(1);
    QLineEdit* start = child<QLineEdit>(&batch, "TxtBatch1(1)");
    QLineEdit* name = child<QLineEdit>(&batch, "TxtBatch7");
    child<QLineEdit>(&batch, "TxtBatch2(1)")->setText("12.5");
    child<QRadioButton>(&batch, "OptBatch3(1)")->click();
    child<QLineEdit>(&batch, "TxtBatch1(2)")->setText("5.00000");
    child<QCheckBox>(&batch, "ChkBatch4")->click();
    child<QCheckBox>(&batch, "ChkCHName")->click();
    child<QComboBox>(&batch, "CboBatch6(3)")->setCurrentIndex(2);
    QApplication::processEvents();

    std::vector<double> ms;
    for (int run = 0; run < 300; ++run) {
        start->setText(run % 2 ? "145.00000" : "435.00000");
        name->setText(run % 2 ? "AB" : "CD");
        const auto begin = Clock::now();
        batch.apply();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        QApplication::processEvents(); // the repaint the refresh causes, outside the figure
    }
    report("batch Apply (199 channels) + channel grid RefreshData", ms, 20.0);

    // Undo and Redo of those Apply steps, each with the refresh the main window makes.
    std::vector<double> undoMs;
    std::vector<double> redoMs;
    const auto timed = [&](std::vector<double>& into, bool (AppState::*step)()) {
        const auto begin = Clock::now();
        if (!(state.*step)()) {
            std::fprintf(stderr, "nothing to undo or redo\n");
            std::exit(1);
        }
        state.readBandLimits();
        window.refreshData();
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        QApplication::processEvents();
    };
    for (int run = 0; run < 100; ++run) {
        timed(undoMs, &AppState::undo);
    }
    for (int run = 0; run < 100; ++run) {
        timed(redoMs, &AppState::redo);
    }
    report("Undo of a batch Apply + channel grid RefreshData", undoMs, 10.0);
    report("Redo of a batch Apply + channel grid RefreshData", redoMs, 10.0);
    // Paste of 200 channels from spreadsheet text at channel 0, with the refresh.
    std::vector<int> allRows;
    for (int n = 0; n < ChannelCount; ++n) {
        allRows.push_back(FirstChannelRow + n);
    }
    const std::string table = channelsAsTable(state.image(), allRows, state.band, state.tones, 0);
    std::vector<double> pasteMs;
    for (int run = 0; run < 50; ++run) {
        const auto begin = Clock::now();
        state.edit({"Paste 200 Channels", "粘贴200个信道"}, [&](RadioImage& image) {
            pasteTable(image, 0, table, state.band, state.tones, 0);
            window.refreshData();
        });
        pasteMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        QApplication::processEvents();
    }
    report("Paste of 200 channels from text + channel grid RefreshData", pasteMs, 50.0);
    std::printf("history after %zu steps: %zu bytes\n", state.history.stepCount(),
                state.history.bytesUsed());
    return 0;
}
