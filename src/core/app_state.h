#pragma once

#include "core/data_file.h"
#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/tones.h"

#include <string>

namespace radio {

inline constexpr const char* VersionText = RADIOPROG_VERSION;
inline constexpr const char* DefaultImageName = "Default_144420.dat";
inline constexpr const char* UntitledFileName = "Untitled";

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
    std::string firmwareVersion = "1.0.0";
    std::string hardwareVersion = "1.0.0";
    bool radioReadActive = false;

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
};

} // namespace radio
