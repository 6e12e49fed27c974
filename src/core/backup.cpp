// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/backup.h"

#include "core/file_io.h"
#include "core/texts.h"
#include "core/time_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#ifdef _WIN32
#include "core/win32.h"

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace radio {
namespace fs = std::filesystem;

namespace {
#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif
} // namespace

std::string defaultBackupFolder() {
    return userDataFolder("backups");
}

#ifdef _WIN32
std::string userDataFolder(const std::string& name) {
    // The user's own local data folder (%LOCALAPPDATA%): never roamed to another machine.
    const std::string local = win32::environment(L"LOCALAPPDATA");
    if (local.empty()) {
        return {};
    }
    return local + "\\radioprog\\" + name;
}
#else
std::string userDataFolder(const std::string& name) {
    // A relative XDG_DATA_HOME is to be ignored, and without a home there is no folder of the
    // user's own: a shared one (/tmp) would show a radio's contents to everyone.
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        data = fs::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return (data / "radioprog" / name).string();
}
#endif

std::string backupFileName(std::time_t time, const std::string& esn) {
    std::string name = fileTimeStamp(time);
    if (!esn.empty()) {
        name += '-';
        for (const char c : esn) {
            const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                               (c >= 'a' && c <= 'z') || c == '-' || c == '_';
            name += plain ? c : '_';
        }
    }
    return name + ".dat";
}

#ifdef _WIN32
Status createPrivateFolders(const std::string& folder, const std::string& kind) {
    // Under the user's profile a new folder is the user's alone already.
    std::wstring path = win32::systemPath(folder);
    const auto cannot = [&](unsigned long err) {
        return Status::failure("The " + kind + " folder \"" + folder +
                               "\" cannot be created: " + win32::errorText(err) + ".");
    };
    // Each folder of the path from the top ("\\?\C:\" and "C:\" exist already).
    for (std::size_t end = path.find_first_of(L"\\/", 3);;
         end = path.find_first_of(L"\\/", end + 1)) {
        const std::wstring part = path.substr(0, end);
        if (!part.empty() && part.back() != L'\\' && part.back() != L':' && part != L"\\\\?" &&
            !::CreateDirectoryW(part.c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_ACCESS_DENIED) {
            return cannot(::GetLastError());
        }
        if (end == std::wstring::npos) {
            break;
        }
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return cannot(::GetLastError());
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return cannot(ERROR_DIRECTORY);
    }
    return Status::success();
}
#else
Status createPrivateFolders(const std::string& folder, const std::string& kind) {
    const auto cannot = [&](int err) {
        return Status::failure("The " + kind + " folder \"" + folder +
                               "\" cannot be created: " + std::strerror(err) + ".");
    };
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return cannot(errno);
        }
        if (end == std::string::npos) {
            break;
        }
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return cannot(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return cannot(ENOTDIR);
    }
    return Status::success();
}
#endif

SavedBackup keepNewFile(const std::string& folder, const std::string& kind, const std::string& name,
                        std::string_view data) {
    if (folder.empty()) {
        return {Status::failure("There is no home folder to keep it in: HOME does not name one."),
                {}};
    }
    if (Status created = createPrivateFolders(folder, kind); !created) {
        return {created, {}};
    }
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // The name is taken with an exclusive create, so two files in the same second (even by two
    // programs) never go into one.
    for (int n = 1; n < 1000; ++n) {
        const std::string path =
            folder + PathSeparator + (n == 1 ? name : stem + "-" + std::to_string(n) + extension);
        bool taken = false;
        if (Status saved = saveNewFile(path, data, taken); !saved) {
            if (taken) {
                continue;
            }
            return {saved, {}};
        }
        // What was kept stays as it was: opened and saved again by mistake, it is refused as
        // any write-protected file is. (A mode that cannot be set leaves a kept file all the
        // same.)
#ifdef _WIN32
        ::SetFileAttributesW(win32::systemPath(path).c_str(), FILE_ATTRIBUTE_READONLY);
#else
        [[maybe_unused]] const int protectedNow = ::chmod(path.c_str(), 0400);
#endif
        return {Status::success(), path};
    }
    return {Status::failure("The " + kind + " folder \"" + folder + "\" holds too many " + kind +
                            " of " + stem + "."),
            {}};
}

SavedBackup saveBackup(const RadioImage& image, const std::string& esn, const std::string& folder,
                       std::time_t time) {
    const auto& bytes = image.bytes();
    return keepNewFile(folder, "backups", backupFileName(time, esn),
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string backupText(int lang, const SavedBackup& backup) {
    if (backup.status) {
        return pick(lang, "Backup saved: ", "已保存备份：") + backup.path;
    }
    return pick(lang, "No backup was saved (the read is not affected): ",
                "无法保存备份（读取不受影响）：") +
           backup.status.error();
}

} // namespace radio
