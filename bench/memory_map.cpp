// SPDX-License-Identifier: GPL-3.0-or-later
// The memory map's speed figures on the full 8192-byte image (512 x 16 cells):
// - opening: from the command to the dialog shown and painted (grid built and filled);
// - a jump: an address committed in TxtAddr, the row scrolled to the top, the editor opened
//   and the grid repainted;
// - a refresh: every one of the 8192 cells given a new text and the grid repainted.
// Headless (offscreen) unless a display is set.
#include "core/prompt.h"
#include "gui/editor/dialogs.h"
#include "gui/editor/rule_field.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/shell/main_form.h"
#include "gui/tools/frm_memory_map.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace radio;
using namespace radio::gui;
using Clock = std::chrono::steady_clock;

namespace {

// Every file and folder dialog answers with nothing, and printer setup refuses, so no run can stop
// and wait for a choice.
class NoDialogs : public Dialogs {
public:
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&,
                                        const FileDialogText& = {}) override {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&,
                                        const FileDialogText& = {}) override {
        return std::nullopt;
    }
    std::optional<QString> folderName(QWidget*, const QString&,
                                      const FileDialogText& = {}) override {
        return std::nullopt;
    }
    bool setUpPrinter(QWidget*, QPrinter&) override { return false; }
    void preview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override {}
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the figures by value and sorts them; the median is the element at size / 2, the upper of
// the two middle values for an even count (150 jumps: index 75).
void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.2f ms, worst %.2f ms over %zu runs\n", what, ms[ms.size() / 2],
                ms.back(), ms.size());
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
    RadioImage image;
    // Each byte is a * 13 cut to eight bits, so neighbouring cells hold different values (address
    // 20: 260 becomes 4).
    for (std::size_t a = 0; a < RadioImage::Size; ++a) {
        image.set(a, static_cast<std::uint8_t>(a * 13));
    }
    state.loadImage(image);
    ScriptedPrompter prompter;
    NoDialogs dialogs;
    MainForm form(state, prompter, dialogs);
    form.show();
    QApplication::processEvents();

    std::vector<double> opening;
    std::vector<double> jumps;
    std::vector<double> refreshes;
    // Each of the 15 runs opens the dialog once, makes 10 jumps and one full refresh: 15 openings,
    // 150 jumps and 15 refreshes.
    for (int run = 0; run < 15; ++run) {
        const auto start = Clock::now();
        // The zero-delay timer is queued before openEditor, so it fires only once an event loop
        // runs during that call; if the active modal widget is not a FrmMemoryMap, the run adds no
        // figures.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmMemoryMap*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            QApplication::processEvents(); // the first paint
            opening.push_back(msSince(start));
            RuleField& address = dialog->addressField();
            // Addresses are (run * 977 + jump * 811) mod 0x2000 as four lowercase hex digits; run
            // 1, jump 2 gives 2599, so "0a27".
            for (int jump = 0; jump < 10; ++jump) {
                address.setFocus();
                address.setText(
                    QString("%1").arg((run * 977 + jump * 811) % 0x2000, 4, 16, QChar('0')));
                // The clock starts after setText, so only the commit and what it triggers are
                // timed.
                const auto t = Clock::now();
                address.commit();
                QApplication::processEvents();
                jumps.push_back(msSince(t));
                // Closing the editor lets the next jump open it again, as the jump figure counts.
                dialog->grid().editor().cancel();
            }
            Grid& grid = dialog->grid();
            const auto t = Clock::now();
            // Only rows 1 to 512 and columns 1 to 16 are rewritten; adding run makes each cell's
            // text change between runs (row 1, column 1, run 0 gives "02").
            for (int r = 1; r <= 512; ++r) {
                for (int c = 1; c <= 16; ++c) {
                    grid.setTextMatrix(
                        r, c, QString("%1").arg((r + c + run) & 0xFF, 2, 16, QChar('0')).toUpper());
                }
            }
            // repaint paints at once rather than queueing, so the painting falls inside the
            // figure.
            grid.viewport()->repaint();
            refreshes.push_back(msSince(t));
            dialog->reject();
        });
        form.openEditor("frmMemoryMap");
    }
    // Also keeps report from indexing an empty vector; the jumps and refreshes are recorded only
    // after an opening.
    if (opening.empty()) {
        std::fprintf(stderr, "the memory map did not open\n");
        return 1;
    }
    report("open the memory map (build, fill 8192 cells, first paint)", opening);
    report("jump to an address (scroll, open the editor, repaint)", jumps);
    report("refresh all 8192 cells and repaint", refreshes);
    return 0;
}
