// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

#include "core/file_io.h"
#include "core/numbers.h"
#include "core/path_text.h"
#ifdef _WIN32
#include "core/win32.h"
#endif

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace radio {
namespace fs = std::filesystem;

namespace {

// An unsigned byte as the numeric value of a text, rounded; empty or non-numeric is 0.
std::optional<int> byteValue(const std::string& text) {
    const double v = std::round(numericValue(text));
    if (v < 0 || v > 255) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<int> shortValue(const std::string& text) {
    const auto v = leadingNumber(text);
    if (!v || std::round(*v) < -32768 || std::round(*v) > 32767) {
        return std::nullopt;
    }
    return static_cast<int>(std::round(*v));
}

#ifndef _WIN32
// Writable by the rules every save follows (a write-protected file is not, even for root).
bool writable(const fs::path& path) {
    return checkSaveTarget(pathText(path)).ok();
}
#endif

} // namespace

Settings readSettings(const IniFile& ini) {
    Settings s;
    s.softName = ini.value(SettingsSection, "SoftName");
    s.releaseDate = ini.value(SettingsSection, "Date ");
    const auto lang = byteValue(ini.value(SettingsSection, "Lang"));
    s.lang = lang && *lang <= 1 ? *lang : 0;
    s.port = byteValue(ini.value(SettingsSection, "Port")).value_or(1);
    const auto delay = shortValue(ini.value(SettingsSection, "ComSendDelay[ms]"));
    s.sendDelay = delay && *delay >= 0 ? *delay : 0;
    if (PortNameInSettings) {
        s.portName = ini.value(SettingsSection, "PortName");
    }
    // The poll interval must be a running timer; the poll count may be 0 (no wait at all).
    const auto interval = shortValue(ini.value(SettingsSection, "ComInterval[ms]"));
    s.recvInterval = interval && *interval >= 1 ? *interval : Settings::DefaultRecvInterval;
    const auto count = shortValue(ini.value(SettingsSection, "ComRecvCount "));
    s.tickCountMax = count && *count >= 0 ? *count : Settings::DefaultTickCountMax;
    const auto stall = shortValue(ini.value(SettingsSection, "ComStallTime[ms]"));
    s.stallTime = stall && *stall >= 0 ? *stall : Settings::DefaultStallTime;
    // On unless the file says 0.
    const auto verify = ini.find(SettingsSection, "VerifyAfterWrite");
    s.verifyAfterWrite = !verify || leadingNumber(*verify).value_or(1) != 0;
    return s;
}

void writeSettings(IniFile& ini, const Settings& settings) {
    ini.setValue(SettingsSection, "Lang", std::to_string(settings.lang));
    ini.setValue(SettingsSection, "Port", std::to_string(settings.port));
    // A file that never named a device gains no empty key.
    if (PortNameInSettings &&
        (!settings.portName.empty() || ini.find(SettingsSection, "PortName"))) {
        ini.setValue(SettingsSection, "PortName", settings.portName);
    }
    // Like PortName: a file gains the key only once the default was changed.
    if (!settings.verifyAfterWrite || ini.find(SettingsSection, "VerifyAfterWrite")) {
        ini.setValue(SettingsSection, "VerifyAfterWrite", settings.verifyAfterWrite ? "1" : "0");
    }
}

std::string portToOpen(const Settings& settings) {
    if (PortNameInSettings) {
        return settings.portName;
    }
    return "COM" + std::to_string(settings.port);
}

SettingsLocation locateSettings(const std::string& appFolder, const std::string& explicitPath,
                                const std::string& userConfigFolder) {
    if (!explicitPath.empty()) {
        return {explicitPath, explicitPath, true};
    }
    const fs::path shipped = pathOf(appFolder) / SettingsFileName;
#ifndef _WIN32
    // (Windows keeps a user's settings in the user's application data, never beside the
    // program: the file there is only the first start's copy.)
    if (writable(shipped)) {
        return {pathText(shipped), pathText(shipped)};
    }
#endif
    if (userConfigFolder.empty()) {
        return {pathText(shipped), {}};
    }
    const fs::path user = pathOf(userConfigFolder) / SettingsFileName;
    std::error_code ec;
    return {fs::exists(user, ec) ? pathText(user) : pathText(shipped), pathText(user)};
}

std::string defaultUserConfigFolder() {
#ifdef _WIN32
    // The user's roaming application data (%APPDATA%), as Windows programs keep settings.
    const std::string appData = win32::environment(L"APPDATA");
    return appData.empty() ? std::string() : appData + "\\radioprog";
#endif
    // A relative XDG_CONFIG_HOME is to be ignored; without a home there is no folder of the
    // user's own (a shared one like /tmp would let others plant settings).
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        return (fs::path(xdg) / "radioprog").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return (fs::path(home) / ".config" / "radioprog").string();
    }
    return {};
}

Status checkNamedSettings(const SettingsLocation& location) {
    if (!location.named) {
        return Status::success();
    }
    struct stat st {};
    if (::stat(location.readPath.c_str(), &st) != 0 && errno == ENOENT) {
        return Status::failure("The settings file \"" + location.readPath +
                               "\" named with --config does not exist.");
    }
    return Status::success();
}

namespace {

Status loadSettingsFile(const std::string& path, IniFile& ini) {
    if (Status loaded = IniFile::load(path, ini); !loaded) {
        return Status::failure("The settings file cannot be used. " + loaded.error());
    }
    return Status::success();
}

} // namespace

Status loadSettings(const SettingsLocation& location, Settings& settings) {
    if (Status named = checkNamedSettings(location); !named) {
        settings = readSettings(IniFile::fromText({}));
        return named;
    }
    IniFile ini;
    const Status loaded = loadSettingsFile(location.readPath, ini);
    settings = readSettings(ini);
    return loaded;
}

Status storeSettings(const SettingsLocation& location, const Settings& settings) {
    IniFile ini;
    // A file that could not be read is not overwritten with the few keys we know.
    if (Status loaded = loadSettingsFile(location.readPath, ini); !loaded) {
        return loaded;
    }
    writeSettings(ini, settings);
    std::error_code ec;
    const fs::path folder = pathOf(location.writePath).parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
    }
    return ini.save(location.writePath);
}

Status createSettingsFile(SettingsLocation& location, const Settings& settings) {
    std::error_code ec;
    if (location.named || location.writePath.empty() ||
        fs::exists(fs::symlink_status(pathOf(location.writePath), ec))) {
        return Status::success();
    }
    if (Status stored = storeSettings(location, settings); !stored) {
        return stored;
    }
    location.readPath = location.writePath;
    return Status::success();
}

std::string appFolderOf(const std::string& executablePath) {
    const std::string folder = pathText(pathOf(executablePath).parent_path());
    if (folder.empty()) {
        return "./";
    }
    return folder.ends_with('/') || folder.ends_with('\\') ? folder : folder + "/";
}

} // namespace radio
