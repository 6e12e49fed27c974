// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_record.h"
#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "support/image_fixture.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

// The channel editor window over an image built in code, as the channel window tests use it.
namespace radio::gui::test {

// Prompts answered in advance; failure makes the next prompt throw instead, as an unexpected
// failure in the middle of an edit would.
class TestPrompter : public ScriptedPrompter {
public:
    std::optional<std::string> failure;
    PromptAnswer ask(const Prompt& prompt) override {
        if (failure) {
            const std::string what = *failure;
            failure.reset();
            throw std::runtime_error(what);
        }
        return ScriptedPrompter::ask(prompt);
    }
};

// An image with every channel erased, both VFOs set and the dual-band limits.
inline RadioImage emptyImage() {
    RadioImage image;
    image.fill(0, RadioImage::Size, 0xFF);
    writeBandLimits(image, bandLimitsOfCode(2));
    writeFrequency(image, Vfo0Record, Side::Rx, "145.50000");
    writeFrequency(image, Vfo1Record, Side::Rx, "435.00000");
    image.fill(recordAddress(Vfo0Record) + 12, 4, 0x00);
    image.fill(recordAddress(Vfo1Record) + 12, 4, 0x00);
    image.fill(recordAddress(Vfo0Record + 1), 16, 0x00);
    image.fill(recordAddress(Vfo1Record + 1), 16, 0x00);
    return image;
}

inline void putChannel(RadioImage& image, int n, const char* rx, const char* tx) {
    writeFrequency(image, n, Side::Rx, rx);
    createChannel(image, n);
    if (tx) {
        writeTransmit(image, n, tx);
    }
}

struct ChannelWindow {
    AppState state;
    TestPrompter prompter;
    FrmChannel* window = nullptr;

    explicit ChannelWindow(const RadioImage& image, int lang = 0) {
        state.settings.softName = "TestSoft";
        state.setLanguage(lang);
        fixtureImage(state) = image;
        state.readBandLimits();
        window = new FrmChannel(state, prompter);
        QObject::connect(window, &FrmChannel::dataRefreshRequested, window,
                         &FrmChannel::refreshData);
        window->resize(1200, 600);
        window->refreshDisplay();
        window->refreshData();
    }
    ~ChannelWindow() { delete window; }
    Grid& grid() { return window->grid(); }
    QString cell(int row, int col) { return grid().textMatrix(row, col); }
    QByteArray bytes(std::size_t address, std::size_t count) const {
        QByteArray out;
        for (std::size_t i = 0; i < count; ++i) {
            out.append(static_cast<char>(state.image().at(address + i)));
        }
        return out;
    }
};

} // namespace radio::gui::test
