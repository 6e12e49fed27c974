// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ini_file.h"
#include "core/status.h"

#include <string>

namespace radio {

inline constexpr const char* SettingsFileName = "Radio.INI";
inline constexpr const char* SettingsSection = "Setup";

// Values of the settings file's section Setup. The key names "Date " and "ComRecvCount "
// end in a blank, as the shipped file spells them.
struct Settings {
    std::string softName;
    std::string releaseDate;
    int lang = 0; // 0 English, 1 Chinese
    int port = 0; // COM port number
    // Pause before each frame, ms. The radio answers at once and takes the next frame at
    // once, so by default a frame goes out as soon as the reply before it is in; the optional
    // key ComSendDelay[ms] gives a cable or radio that needs a turnaround its pause.
    int sendDelay = 0;
    std::string portName;  // serial device path (systems without COM numbers)
    int recvInterval = 10; // receive poll interval, ms
    int tickCountMax = 50; // receive polls allowed per reply
    // A reply that has begun and then brings no byte for this long has failed. USB serial
    // adapters deliver in bursts (16 ms apart by default), so this spans a few polls; the
    // optional key ComStallTime[ms] sets it.
    int stallTime = 50;
    // Read back every block after a write and compare (key VerifyAfterWrite, 1 or 0).
    bool verifyAfterWrite = true;

    static constexpr int DefaultRecvInterval = 10;
    static constexpr int DefaultTickCountMax = 50;
    static constexpr int DefaultStallTime = 50;
};

// Radio.INI keeps the COM number in Port; where ports are device paths (/dev/ttyUSB0) the
// key PortName holds the path as well.
#ifdef _WIN32
inline constexpr bool PortNameInSettings = false;
#else
inline constexpr bool PortNameInSettings = true;
#endif

Settings readSettings(const IniFile& ini);
// Writes Lang and Port back (and PortName where it is kept, and VerifyAfterWrite once it was
// turned off or is in the file); every other line of the file stays as it was.
void writeSettings(IniFile& ini, const Settings& settings);
// The port the clone engine opens: COMn on Windows, the device path elsewhere.
std::string portToOpen(const Settings& settings);

// Where the settings are read from and written to. A settings file next to the executable
// that can be written is used in place; when it cannot be written (an installed program),
// the settings go to a per-user copy, which is read from then on. --config names one file
// for both. Without a writable file beside the executable and without a home folder the
// settings are not written (writePath is empty).
struct SettingsLocation {
    std::string readPath;
    std::string writePath;
    bool named = false; // the file was named with --config
};

SettingsLocation locateSettings(const std::string& appFolder, const std::string& explicitPath,
                                const std::string& userConfigFolder);
// $XDG_CONFIG_HOME/radioprog, or ~/.config/radioprog (a relative XDG_CONFIG_HOME is
// ignored); empty without a home.
std::string defaultUserConfigFolder();

// A settings file named with --config must exist: the user meant that file, so the defaults
// would be a silent surprise. Any other location may be missing.
Status checkNamedSettings(const SettingsLocation& location);

// Reads the settings from readPath; a missing file gives the defaults, unless --config named
// it (then the status says so). A file that cannot be
// used (a device, a FIFO, far too large, unreadable) is refused: settings get the defaults and
// the status says why.
Status loadSettings(const SettingsLocation& location, Settings& settings);
// Writes Lang and Port into the file at writePath, which starts as a copy of the file at
// readPath when it does not exist yet. Nothing is written when readPath cannot be read.
Status storeSettings(const SettingsLocation& location, const Settings& settings);

// Writes the settings file at writePath when there is none yet (the first start of an installed
// program): the shipped file's lines with the settings read, so that the user has a file of
// their own to find. It is read from then on. Nothing is written for a file named with
// --config, a file that is there already, or where there is no place for one.
Status createSettingsFile(SettingsLocation& location, const Settings& settings);

// The folder of an executable, ending in the path separator.
std::string appFolderOf(const std::string& executablePath);

} // namespace radio
