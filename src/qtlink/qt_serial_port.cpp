// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtlink/qt_serial_port.h"

#include "core/settings.h"
#include "core/texts.h"

#include <algorithm>

#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace radio {

std::string QtSerialPort::noPortText() const {
    if (!PortNameInSettings) {
        return pick(lang, "No serial port is chosen.", "未选择串口。");
    }
    return pick(lang,
                "No serial port is chosen. Set PortName in the settings file "
                "Radio.INI to the cable's device, such as /dev/ttyUSB0.",
                "未选择串口。请在设置文件 Radio.INI 中将 PortName 设为写频线"
                "的设备，例如 /dev/ttyUSB0。");
}

std::string portFaultText(int lang, const std::string& name, bool gone, const std::string& reason) {
    return pick(
        lang, "Serial port " + name + (gone ? " is gone (unplugged?): " : " failed: ") + reason + ".",
        "串口 " + name + (gone ? " 已不存在（是否已拔出？）：" : " 出错：") + reason + "。");
}

std::string QtSerialPort::notOpenText() const {
    return pick(openLang_, "The serial port is not open.", "串口未打开。");
}

// The POSIX side; qt_serial_port_windows.cpp is the Windows one.
#ifndef _WIN32
namespace {

// The port's own read came after a poll had already read the line dry in the same pass of the
// event loop: it found nothing, which is no fault (the next read turns its notice on again).
bool nothingToRead(const QSerialPort& port) {
    return port.errorString() == QString::fromLocal8Bit(std::strerror(EAGAIN));
}

} // namespace

QtSerialPort::QtSerialPort() {
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
        if (bytesArrived) {
            inNotice_ = true;
            bytesArrived();
            inNotice_ = false;
        }
    });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) {
                         switch (error) {
                         case QSerialPort::ResourceError:
                         case QSerialPort::ReadError:
                         case QSerialPort::WriteError:
                             if (nothingToRead(port_)) {
                                 port_.clearError();
                                 break;
                             }
                             if (port_.isOpen() && fault_.empty()) {
                                 fault_ = faultText(port_.errorString().toStdString());
                             }
                             break;
                         default:
                             break;
                         }
                     });
}

Status QtSerialPort::open(const std::string& name) {
    if (held_ && port_.isOpen() && fault_.empty() && name == name_) {
        port_.clear(QSerialPort::AllDirections);
        openLang_ = lang;
        inSession_ = true;
        return Status::success();
    }
    release();
    openFailure = OpenFailure::None;
    if (name.empty()) {
        openFailure = OpenFailure::NotFound;
        return Status::failure(noPortText());
    }
    // One path for the lock, the terminal check and the open: a name the lock looked up in one
    // place and the serial library in another would let a second program onto the radio.
    const std::string device = resolvePortName(name);
    if (Status locked = lock_.acquire(device, name, lang); !locked) {
        openFailure = locked.error() == portInUseText(name, lang) ? OpenFailure::InUse
                                                                  : OpenFailure::Other;
        return locked;
    }
    port_.setPortName(QString::fromStdString(device));
    name_ = name;
    device_ = device;
    openLang_ = lang;
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        openFailure = openFailureKind(device, port_.error());
        const std::string text =
            openFailureText(name, device, port_.error(), port_.errorString().toStdString(), lang);
        port_.clearError();
        lock_.release();
        return Status::failure(text);
    }
    port_.clear(QSerialPort::AllDirections);
    // A pseudo-terminal (the virtual radio) has no modem lines: no DTR is no fault.
    if (!port_.setDataTerminalReady(true)) {
        port_.clearError();
    }
    fault_.clear();
    wakeAfter_ = 0;
    inSession_ = true;
    line_.reset();
    if (termios tio{}; ::tcgetattr(port_.handle(), &tio) == 0) {
        line_ = tio;
    }
    return Status::success();
}

std::string QtSerialPort::faultText(const std::string& reason) const {
    // An unplugged adapter takes its device node with it; the system's words for that vary.
    struct stat st {};
    const bool gone = !device_.empty() && ::stat(device_.c_str(), &st) != 0;
    return portFaultText(openLang_, name_, gone, reason);
}

void QtSerialPort::close() {
    inSession_ = false;
    // A port that failed is closed whatever holds it: the next open must find out afresh.
    if (held_ && port_.isOpen() && fault_.empty()) {
        awaitBytes(0);
        return;
    }
    release();
}

void QtSerialPort::release() {
    inSession_ = false;
    if (port_.isOpen()) {
        port_.close();
    }
    lock_.release();
    port_.clearError();
    fault_.clear();
}

void QtSerialPort::hold(bool on) {
    held_ = on;
    if (!on && !inSession_) {
        release();
    }
}

Status QtSerialPort::write(std::span<const std::uint8_t> bytes) {
    if (!port_.isOpen()) {
        return Status::failure(notOpenText());
    }
    if (!fault_.empty()) {
        return Status::failure(fault_);
    }
    // Straight onto the line when nothing waits before it: the frame leaves now, not on the
    // event loop's next pass, and no write notice wakes the loop twice more.
    if (port_.bytesToWrite() == 0) {
        for (;;) {
            const ssize_t put = ::write(port_.handle(), bytes.data(), bytes.size());
            if (put >= 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(put));
            } else if (errno == EINTR) {
                continue;
            } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
                fault_ = faultText(std::strerror(errno));
                return Status::failure(fault_);
            }
            break;
        }
        if (bytes.empty()) {
            return Status::success();
        }
    }
    // The rest goes when the line takes it.
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        return Status::failure(port_.errorString().toStdString());
    }
    return Status::success();
}

void QtSerialPort::discardInput() {
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Input);
    }
}

Status QtSerialPort::readAll(std::vector<std::uint8_t>& out) {
    if (!port_.isOpen()) {
        return Status::failure(notOpenText());
    }
    // What the port's notifier buffered came first; then whatever the system holds for us,
    // read straight from the line: with VMIN raised the notifier does not see a part of a
    // reply, and a poll must not mistake bytes that are already here for a stalled reply.
    const QByteArray data = port_.readAll();
    out.insert(out.end(), data.begin(), data.end());
    std::uint8_t chunk[256];
    while (!inNotice_) {
        const ssize_t got = ::read(port_.handle(), chunk, sizeof chunk);
        if (got > 0) {
            out.insert(out.end(), chunk, chunk + got);
            if (static_cast<std::size_t>(got) == sizeof chunk) {
                continue;
            }
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && fault_.empty()) {
            fault_ = faultText(std::strerror(errno));
        }
        break;
    }
    if (!fault_.empty()) {
        return Status::failure(fault_);
    }
    return Status::success();
}

void QtSerialPort::awaitBytes(std::size_t count) {
    // In raw mode with VTIME 0 the line discipline reports the port readable only once VMIN
    // characters wait: the event loop wakes once per reply instead of once per character.
    const int wake = static_cast<int>(std::clamp<std::size_t>(count, 1, 255));
    if (!port_.isOpen() || wake == wakeAfter_) {
        return;
    }
    if (!line_) {
        return;
    }
    line_->c_cc[VMIN] = static_cast<cc_t>(wake);
    line_->c_cc[VTIME] = 0;
    if (::tcsetattr(port_.handle(), TCSANOW, &*line_) == 0) {
        wakeAfter_ = wake;
    }
}

QtSerialPort::~QtSerialPort() = default;

bool QtSerialPort::isOpen() const {
    return port_.isOpen();
}
#endif

SerialPort::OpenFailure openFailureKind(const std::string& device,
                                       QSerialPort::SerialPortError error) {
    using F = SerialPort::OpenFailure;
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return F::NotFound;
    case QSerialPort::PermissionError:
#ifdef _WIN32
        (void)device;
        return F::InUse; // Windows opens a port for one program only
#else
        // Qt reports a port locked by another program as a permission error too: a device
        // we may read and write is busy.
        return ::access(device.c_str(), R_OK | W_OK) == 0 ? F::InUse : F::NoPermission;
#endif
    default:
        return F::Other;
    }
}

std::string openFailureText(const std::string& name, const std::string& device,
                            QSerialPort::SerialPortError error, const std::string& detail,
                            int lang) {
    const std::string port = pick(lang, "Serial port ", "串口 ") + name;
    switch (error) {
    case QSerialPort::DeviceNotFoundError: {
        // A short name is looked for elsewhere ("ttyUSB0" is /dev/ttyUSB0): say where.
        const bool elsewhere = !device.empty() && device != name;
        return pick(lang,
                    port + " does not exist" + (elsewhere ? " (looked for " + device + ")" : "") +
                        ". Check that the cable is plugged in and the port name is right.",
                    port + (elsewhere ? "（" + device + "）" : "") +
                        " 不存在。请检查写频线是否已插好、端口名称是否正确。");
    }
    case QSerialPort::PermissionError: {
        if (openFailureKind(device, error) == SerialPort::OpenFailure::InUse) {
            return portInUseText(name, lang);
        }
#ifndef _WIN32
        // The device a link (serial/by-id/..., a link of the user's own) points to is the one
        // whose group grants access; the link itself belongs to whoever made it.
        std::string owned = device;
        if (char* real = ::realpath(device.c_str(), nullptr)) {
            owned = real;
            std::free(real);
        }
        std::string group;
        struct stat info {};
        if (::stat(owned.c_str(), &info) == 0) {
            if (const struct group* g = ::getgrgid(info.st_gid); g && info.st_gid != 0) {
                group = g->gr_name;
            }
        }
        if (group.empty()) {
            return pick(lang,
                        port +
                            " cannot be opened: no permission. Ask for read and write access "
                            "to " +
                            owned + ".",
                        port + " 无法打开：没有权限。请申请对 " + owned + " 的读写权限。");
        }
        return pick(lang,
                    port + " cannot be opened: no permission. Add your user to the group \"" +
                        group + "\" that owns " + owned + " (sudo usermod -aG " + group +
                        " $USER), then log out and in again.",
                    port + " 无法打开：没有权限。请把您的用户加入拥有 " + owned + " 的用户组“" +
                        group + "”（sudo usermod -aG " + group + " $USER），然后注销并重新登录。");
#else
        [[fallthrough]];
#endif
    }
    default:
        return port +
               pick(lang, " cannot be opened: " + detail + ".", " 无法打开：" + detail + "。");
    }
}

} // namespace radio
