// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/virtual_radios.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace radio {
namespace fs = std::filesystem;

std::string virtualRadioFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        return (fs::path(runtime) / "radioprog").string();
    }
#ifdef _WIN32
    return {};
#else
    return "/tmp/radioprog-" + std::to_string(::geteuid());
#endif
}

#ifdef _WIN32
std::vector<RunningVirtualRadio> runningVirtualRadios(const std::string&) {
    return {};
}
Status VirtualRadioNotice::announce(const std::string&, const std::string&, const std::string&) {
    return Status::failure("Virtual radios run only where there are pseudo-terminals.");
}
void VirtualRadioNotice::withdraw() {}
#else
namespace {

constexpr const char* FilePrefix = "radio-";
// Far more than the three lines of a notice.
constexpr off_t MaxNoticeSize = 8192;

// A folder only this user can write into: anyone else could plant a notice that sends the
// programs to a terminal of theirs.
bool ownFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool processRuns(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Whether the notice open at fd is held by its radio: a radio locks its notice for as long as
// it runs, and the lock ends with the process however it ends.
bool heldByItsRadio(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

std::string valueOf(const std::string& text, const std::string& key) {
    const std::string start = key + "=";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, start.size(), start) == 0) {
            return text.substr(at + start.size(), end - at - start.size());
        }
        at = end + 1;
    }
    return {};
}

std::vector<std::string> noticesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.starts_with(FilePrefix)) {
            names.push_back(folder + "/" + name);
        }
    }
    ::closedir(dir);
    return names;
}

// The notice at path when its radio still runs on its terminal.
bool readNotice(const std::string& path, RunningVirtualRadio& radio) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxNoticeSize &&
        heldByItsRadio(fd)) {
        text.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    radio.terminal = valueOf(text, "terminal");
    radio.pid = std::strtol(valueOf(text, "pid").c_str(), nullptr, 10);
    if (!processRuns(radio.pid) || !radio.terminal.starts_with("/dev/") ||
        !isCharacterDevice(radio.terminal)) {
        return false;
    }
    const std::string link = valueOf(text, "link");
    std::error_code ec;
    const bool linked = !link.empty() && fs::read_symlink(link, ec) == radio.terminal && !ec;
    radio.port = linked ? link : radio.terminal;
    return true;
}

} // namespace

std::vector<RunningVirtualRadio> runningVirtualRadios(const std::string& folder) {
    std::vector<RunningVirtualRadio> radios;
    if (folder.empty() || !ownFolder(folder)) {
        return radios;
    }
    for (const std::string& path : noticesIn(folder)) {
        RunningVirtualRadio radio;
        if (readNotice(path, radio)) {
            radios.push_back(radio);
        }
    }
    std::ranges::sort(radios, {}, &RunningVirtualRadio::port);
    return radios;
}

Status VirtualRadioNotice::announce(const std::string& folder, const std::string& terminal,
                                    const std::string& link) {
    withdraw();
    const auto refused = [&](const std::string& why) {
        return Status::failure("The port lists will not offer this virtual radio: " + why);
    };
    if (folder.empty()) {
        return refused("there is no folder for it.");
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) {
        fs::create_directories(fs::path(folder).parent_path(), ec);
        ::mkdir(folder.c_str(), 0700);
    }
    if (!ownFolder(folder)) {
        return refused(folder + " is not a folder of this user's alone.");
    }
    // Notices of radios that were killed (nobody holds their lock) go; a radio that starts
    // holds its lock before its notice has its name.
    for (const std::string& path : noticesIn(folder)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    std::string text = "pid=" + std::to_string(::getpid()) + "\nterminal=" + terminal + "\n";
    // A link is named as an absolute path: the readers run in other folders.
    const std::string absoluteLink = link.empty() ? link : fs::absolute(link, ec).string();
    if (!absoluteLink.empty() && absoluteLink.find('\n') == std::string::npos) {
        text += "link=" + absoluteLink + "\n";
    }
    // One process may run several radios (the tests do): each terminal has its own notice.
    const std::string name = std::string(FilePrefix) + std::to_string(::getpid()) + "-" +
                             fs::path(terminal).filename().string();
    const std::string partial = folder + "/." + name;
    const int fd =
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return refused(partial + ": " + std::strerror(errno) + ".");
    }
    const bool written = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    const std::string path = folder + "/" + name;
    if (!written || ::rename(partial.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(partial.c_str());
        return refused(path + ": " + why + ".");
    }
    fd_ = fd;
    path_ = path;
    return Status::success();
}

void VirtualRadioNotice::withdraw() {
    if (fd_ < 0) {
        return;
    }
    // Only while the name is still this notice's.
    struct stat mine {
    }, there{};
    if (::fstat(fd_, &mine) == 0 && ::lstat(path_.c_str(), &there) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
        ::unlink(path_.c_str());
    }
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}
#endif

} // namespace radio
