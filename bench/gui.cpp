// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's two speed figures, printed with their ratio to the goal:
// - RefreshData of the channel editor on a full image (200 channels in use), every cell's
//   text changing from one refresh to the next (goal 5 ms);
// - start-up to the first shown main window, as a separate process started from scratch
//   (goal 0.5 s), measured from the moment the process is started until the window is
//   exposed.
// Headless (offscreen) unless a display is set.
#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/prompt.h"
#include "gui/application.h"
#include "gui/channels/frm_channel.h"
#include "gui/editor/dialogs.h"
#include "gui/message_box_prompter.h"
#include "gui/shell/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace radio;
using namespace radio::gui;
using Clock = std::chrono::steady_clock;

namespace {

// Every channel in use, each with its own frequencies, tones, options and name.
RadioImage fullImage(int variant) {
    RadioImage image = defaultImage();
    const ToneTable tones(0);
    for (int n = 0; n < ChannelCount; ++n) {
        const double mhz = (n % 2 ? 400.0 : 136.0) + n * 0.025 + variant * 0.0125;
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", mhz);
        writeFrequency(image, n, Side::Rx, text);
        createChannel(image, n);
        writeTransmit(image, n, text);
        writeTone(image, n, ToneSide::Decode, tones[1 + (n + variant) % 200]);
        writeTone(image, n, ToneSide::Encode, tones[1 + (n + 7 + variant) % 200]);
        setOption(image, n, ChannelField::TxPower, static_cast<unsigned>((n + variant) % 3));
        setOption(image, n, ChannelField::WideNarrow, static_cast<unsigned>((n + variant) % 2));
        setOption(image, n, ChannelField::CallGroup, static_cast<unsigned>((n + variant) % 16));
        writeChName(image, n, (variant ? "B" : "A") + std::to_string(n));
    }
    return image;
}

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void benchRefreshData() {
    AppState state;
    state.settings.softName = "RadioProg";
    const RadioImage images[2] = {fullImage(0), fullImage(1)};
    state.loadImage(images[0]);
    state.readBandLimits();
    ScriptedPrompter prompter;
    FrmChannel window(state, prompter);
    window.resize(1280, 800);
    window.show();
    window.refreshDisplay();
    window.refreshData();
    QApplication::processEvents();

    std::vector<double> ms;
    for (int run = 0; run < 400; ++run) {
        state.loadImage(images[(run + 1) % 2]);
        const auto start = Clock::now();
        window.refreshData();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        QApplication::processEvents(); // the repaint the refresh causes, outside the figure
    }
    const double m = median(ms);
    std::printf("RefreshData, 200 channels in use, every cell changing: median %.3f ms, "
                "worst %.3f ms over %zu runs; goal 5 ms, ratio %.3f\n",
                m, *std::max_element(ms.begin(), ms.end()), ms.size(), m / 5.0);
}

// The child: the program's start-up, then one line when the window is on screen.
int startupChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("radioprog");
    AppState state;
    if (const Status status = setUpState(state, RADIOPROG_BIN_DIR "/", ""); !status) {
        std::fprintf(stderr, "%s\n", status.error().c_str());
        return 1;
    }
    MessageBoxPrompter prompter;
    NoDialogs dialogs;
    MainForm window(state, prompter, dialogs);
    prompter.setMainWindow(&window);
    window.showMaximized();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    std::printf("shown\n");
    std::fflush(stdout);
    std::_Exit(0); // the figure ends here; tearing down is not part of start-up
}

void benchStartup(const QString& self) {
    std::vector<double> ms;
    for (int run = 0; run < 10; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = Clock::now();
        child.start(self, {"--startup-child"});
        if (!child.waitForReadyRead(30000)) {
            std::printf("start-up: the program did not show its window\n");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        child.waitForFinished(30000);
    }
    const double m = median(ms);
    std::printf("start-up to the first shown window (new process): median %.1f ms, "
                "worst %.1f ms over %zu runs; goal 500 ms, ratio %.3f\n",
                m, *std::max_element(ms.begin(), ms.end()), ms.size(), m / 500.0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc > 1 && std::string(argv[1]) == "--startup-child") {
        return startupChild(argc, argv);
    }
    QApplication app(argc, argv);
    benchRefreshData();
    benchStartup(QApplication::applicationFilePath());
    return 0;
}
