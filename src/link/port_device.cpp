// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_device.h"

#include "core/path_text.h"
#include "core/texts.h"

#include <filesystem>

#ifdef _WIN32
#include "core/win32.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#endif
#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace radio {

std::string portInUseText(const std::string& portName, int lang) {
    return pick(lang,
                "Serial port " + portName +
                    " is in use by another program. Close that program and try again.",
                "串口 " + portName + " 正被其他程序占用。请关闭该程序后重试。");
}

std::string resolvePortName(const std::string& name) {
#ifdef _WIN32
    return name;
#else
    if (name.empty() || name.starts_with('/') || name.starts_with("./") ||
        name.starts_with("../")) {
        return name;
    }
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) {
        return "./" + name;
    }
    return "/dev/" + name;
#endif
}

std::string portNameToKeep(const std::string& typed) {
    const std::string resolved = resolvePortName(typed);
    if (resolved.starts_with("./") || resolved.starts_with("../")) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(pathOf(resolved), ec);
        return ec ? resolved : pathText(absolute.lexically_normal());
    }
    return resolved;
}

#ifdef _WIN32
// Windows opens a port for one program at a time, but not every system that runs Windows
// programs does (Wine does not): a mutex named after the port keeps a second radioprog off a
// port the first one has open. It goes with the program, however the program ends.
Status DeviceLock::acquire(const std::string& path, const std::string& portName, int lang) {
    release();
    std::string port = path.starts_with("\\\\.\\") ? path.substr(4) : path;
    std::transform(port.begin(), port.end(), port.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    HANDLE mutex =
        ::CreateMutexW(nullptr, FALSE, win32::widen("Local\\radioprog-port-" + port).c_str());
    if (!mutex) {
        return Status::success(); // the open itself still says what is wrong
    }
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return Status::failure(portInUseText(portName, lang));
    }
    handle_ = mutex;
    return Status::success();
}

void DeviceLock::release() {
    if (handle_) {
        ::ReleaseMutex(static_cast<HANDLE>(handle_));
        ::CloseHandle(static_cast<HANDLE>(handle_));
        handle_ = nullptr;
    }
}
#else
namespace {

// A folder every user may create files in, shared by every program on the system.
std::string lockFolder() {
    struct stat st {};
    if (::stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode) &&
        ::access("/run/lock", W_OK | X_OK) == 0) {
        return "/run/lock";
    }
    return "/tmp";
}

// The terminal this program runs in (/dev/tty, the console, or the terminal of its standard
// streams): never a radio, and the handshake would land on the user's screen.
bool isOwnTerminal(dev_t device) {
    if (device == makedev(5, 0) || device == makedev(5, 1)) {
        return true;
    }
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st {};
        if (::isatty(fd) && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) {
            return true;
        }
    }
    return false;
}

} // namespace

Status DeviceLock::acquire(const std::string& path, const std::string& portName, int lang) {
    release();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) {
        return Status::success();
    }
    if (isOwnTerminal(st.st_rdev)) {
        return Status::failure(pick(lang,
                                    "Serial port " + portName +
                                        " is the terminal this program runs in, not a serial port.",
                                    "串口 " + portName + " 是本程序所在的终端，不是串口。"));
    }
    const std::string lockPath = lockFolder() + "/radioprog-tty-" +
                                 std::to_string(major(st.st_rdev)) + "-" +
                                 std::to_string(minor(st.st_rdev)) + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Without a lock folder the device is still opened; its own checks still apply.
        return Status::success();
    }
    // Every user's programs share the one lock file.
    ::fchmod(fd, 0666);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Status::failure(portInUseText(portName, lang)) : Status::success();
    }
    fd_ = fd;
    return Status::success();
}

void DeviceLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
#endif

} // namespace radio
