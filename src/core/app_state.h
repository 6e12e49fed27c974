// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/data_file.h"
#include "core/edit_history.h"
#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/tones.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace radio {


inline constexpr const char* VersionText = RADIOPROG_VERSION;
inline constexpr const char* DefaultImageName = "Default_144420.dat";
inline constexpr const char* UntitledFileName = "Untitled";
// The firmware and hardware versions until a transfer brings the radio's own.
inline constexpr const char* InitialVersion = "1.0.0";

// Everything the product treats as process-wide: the image and its snapshot, the settings,
// the band values and the tone table. Windows, commands and tests each get one by reference.
// The image is read-only outside edit() and the few named operations below, so a change no
// Undo could take back does not compile.
struct AppState {
    ImageSnapshot snapshot;
    Settings settings;
    SettingsLocation settingsLocation;
    BandState band;
    ToneTable tones;
    std::string appFolder = "./";
    std::string currentFileName = UntitledFileName;
    std::string firmwareVersion = InitialVersion;
    std::string hardwareVersion = InitialVersion;
    bool radioReadActive = false;
    // Every change of the image a user made since the image was last loaded.
    EditHistory history;
    // Told after every recorded step, Undo, Redo and fresh start of the history.
    std::function<void()> historyChanged;

    int lang() const { return settings.lang; }
    std::string text(int id) const { return radio::text(id, settings.lang); }
    void setLanguage(int lang) {
        settings.lang = lang == 1 ? 1 : 0;
        tones.setLanguage(settings.lang);
    }

    const RadioImage& image() const { return image_; }

    void takeSnapshot() { snapshot.take(image_); }
    bool isImageModified() const { return snapshot.differsFrom(image_); }

    // Loads a data file into the image and takes the snapshot; on failure image and snapshot
    // stay as they were.
    Status loadImageFile(const std::string& path) {
        Status status = radio::loadImageFile(path, image_);
        if (status) {
            takeSnapshot();
        }
        return status;
    }
    // Takes an image made in memory (the built-in default image, a file made ready to send)
    // as a loaded file is taken: the snapshot is of it; the history is the caller's to start.
    void loadImage(const RadioImage& image) {
        image_ = image;
        takeSnapshot();
    }
    Status saveImageFile(const std::string& path) const {
        return radio::saveImageFile(path, image_);
    }

    // One block a read from the radio brought. The read is recorded as one step once it has
    // completed and been shown (recordStep), not block by block.
    void storeReadBlock(int k, std::span<const std::uint8_t, RadioImage::RecordSize> block) {
        image_.setRecord(k, block);
    }

    void readBandLimits() { band = radio::readBandLimits(image_); }

    // The one way a window changes the image: change(image) runs, and whatever it changed
    // (the repairs of a refresh it makes included) becomes one step of the history called
    // label. A change that fails half-way still records what it wrote before failing.
    template <typename Change> void edit(const StepLabel& label, Change&& change) {
        if (!history.started()) {
            history.start(image_.bytes());
        }
        try {
            change(image_);
        } catch (...) {
            recordStep(label);
            throw;
        }
        recordStep(label);
    }
    // Records what changed since the last step as one (a change that has already happened,
    // such as a completed read).
    void recordStep(const StepLabel& label) {
        if (!history.started()) {
            history.start(image_.bytes());
        } else if (history.record(label, image_.bytes())) {
            notifyHistory();
        }
    }
    bool undo() { return changedHistory(history.undo(image_)); }
    bool redo() { return changedHistory(history.redo(image_)); }
    // A newly loaded image starts a history of its own.
    void startHistory() {
        history.start(image_.bytes());
        notifyHistory();
    }

private:
    // The channel grid's repairs when it shows the image (values no record may hold as
    // stored). They are no step of their own: within an edit they are part of its step; after
    // a load, a read or an Undo the snapshot, the history's start or the next step takes them.
    friend void repairChannels(AppState& state);
    // A test's fixture: stored bytes put in place as a radio or another program leaves them,
    // outside the history and the snapshot.
    friend struct ImageFixture;

    RadioImage image_;

    void notifyHistory() const {
        if (historyChanged) {
            historyChanged();
        }
    }
    bool changedHistory(bool changed) {
        if (changed) {
            notifyHistory();
        }
        return changed;
    }
};

} // namespace radio
