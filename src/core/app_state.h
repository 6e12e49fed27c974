#pragma once

#include "core/data_file.h"
#include "core/edit_history.h"
#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/tones.h"

#include <functional>
#include <string>

namespace radio {

inline constexpr const char* VersionText = RADIOPROG_VERSION;
inline constexpr const char* DefaultImageName = "Default_144420.dat";
inline constexpr const char* UntitledFileName = "Untitled";
// The firmware and hardware versions until a transfer brings the radio's own.
inline constexpr const char* InitialVersion = "1.0.0";

// Everything the product treats as process-wide: the image and its snapshot, the settings,
// the band values and the tone table. Windows, commands and tests each get one by reference.
struct AppState {
    RadioImage image;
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

    void takeSnapshot() { snapshot.take(image); }
    bool isImageModified() const { return snapshot.differsFrom(image); }

    // Loads a data file into the image and takes the snapshot; on failure image and snapshot
    // stay as they were.
    Status loadImageFile(const std::string& path) {
        Status status = radio::loadImageFile(path, image);
        if (status) {
            takeSnapshot();
        }
        return status;
    }
    Status saveImageFile(const std::string& path) const {
        return radio::saveImageFile(path, image);
    }

    void readBandLimits() { band = radio::readBandLimits(image); }

    // The one way a window changes the image: change runs, and whatever it changed (the
    // repairs of a refresh it makes included) becomes one step of the history called label.
    // A change that fails half-way still records what it wrote before failing.
    template <typename Change> void edit(const StepLabel& label, Change&& change) {
        if (!history.started()) {
            history.start(image.bytes());
        }
        try {
            change();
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
            history.start(image.bytes());
        } else if (history.record(label, image.bytes())) {
            notifyHistory();
        }
    }
    bool undo() { return changedHistory(history.undo(image)); }
    bool redo() { return changedHistory(history.redo(image)); }
    // A newly loaded image starts a history of its own.
    void startHistory() {
        history.start(image.bytes());
        notifyHistory();
    }

private:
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
