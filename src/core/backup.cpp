#include "core/backup.h"

#include "core/data_file.h"
#include "core/file_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace radio {
namespace fs = std::filesystem;

std::string defaultBackupFolder() {
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = fs::path(home) / ".local" / "share";
    } else {
        data = fs::temp_directory_path();
    }
    return (data / "radioprog" / "backups").string();
}

std::string backupFileName(std::time_t time, const std::string& esn) {
    std::tm local{};
    localtime_r(&time, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = stamp;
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

SavedBackup saveBackup(const RadioImage& image, const std::string& esn, const std::string& folder,
                       std::time_t time) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return {Status::failure("The backups folder \"" + folder +
                                "\" cannot be created: " + ec.message() + "."),
                {}};
    }
    const std::string name = backupFileName(time, esn);
    const std::string stem = name.substr(0, name.size() - 4);
    // The name is taken with an exclusive create, so two reads in the same second (even by two
    // programs) never write into one file.
    for (int n = 1; n < 1000; ++n) {
        const std::string path =
            (fs::path(folder) / (n == 1 ? name : stem + "-" + std::to_string(n) + ".dat")).string();
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd < 0) {
            return {Status::failure("The backup \"" + path +
                                    "\" cannot be created: " + std::strerror(errno) + "."),
                    {}};
        }
        ::close(fd);
        if (Status saved = saveImageFile(path, image); !saved) {
            ::unlink(path.c_str());
            return {saved, {}};
        }
        return {Status::success(), path};
    }
    return {Status::failure("The backups folder \"" + folder + "\" holds too many backups of " +
                            stem + "."),
            {}};
}

std::string backupText(int lang, const SavedBackup& backup) {
    if (backup.status) {
        return (lang == 1 ? "已保存备份：" : "Backup saved: ") + backup.path;
    }
    return (lang == 1 ? "无法保存备份（读取不受影响）："
                      : "No backup was saved (the read is not "
                        "affected): ") +
           backup.status.error();
}

} // namespace radio
