// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port on Windows: opened by name (COM3; \\.\COM10 and above), set to 9600 8N1
// without flow control, and read by polling. A read returns at once with what has arrived
// (read timeouts MAXDWORD, 0, 0), so a poll never waits and the event loop never blocks on
// the line. Windows gives a port to one program at a time: another program's port fails to
// open with "access denied", which is said as "in use by another program"; and a port one
// radioprog has open is refused to another alike where the system lets a second program in.
#include "qtlink/qt_serial_port.h"

#include "core/win32.h"

#include <windows.h>

namespace radio {
namespace {

HANDLE handleOf(void* handle) {
    return static_cast<HANDLE>(handle);
}

// The name the system opens: COM10 and above only in the device namespace.
std::wstring deviceName(const std::string& name) {
    if (name.starts_with("\\\\.\\") || name.starts_with("//./")) {
        return win32::widen(name);
    }
    return L"\\\\.\\" + win32::widen(name);
}

QSerialPort::SerialPortError errorOfOpen(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return QSerialPort::DeviceNotFoundError;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return QSerialPort::PermissionError;
    default:
        return QSerialPort::OpenError;
    }
}

// Whether the port is still known to the system (an unplugged adapter takes it away).
bool portExists(const std::string& name) {
    std::string plain = name;
    if (plain.starts_with("\\\\.\\") || plain.starts_with("//./")) {
        plain.erase(0, 4);
    }
    wchar_t target[1024];
    return ::QueryDosDeviceW(win32::widen(plain).c_str(), target, std::size(target)) != 0;
}

} // namespace

QtSerialPort::QtSerialPort() = default;

QtSerialPort::~QtSerialPort() {
    release();
}

bool QtSerialPort::isOpen() const {
    return handle_ != nullptr;
}

Status QtSerialPort::open(const std::string& name) {
    if (held_ && handle_ && fault_.empty() && name == name_) {
        ::PurgeComm(handleOf(handle_), PURGE_RXCLEAR | PURGE_TXCLEAR);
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
    const std::string device = resolvePortName(name);
    if (Status locked = lock_.acquire(device, name, lang); !locked) {
        openFailure = OpenFailure::InUse;
        return locked;
    }
    const auto fail = [&](DWORD code, HANDLE opened) {
        if (opened != INVALID_HANDLE_VALUE) {
            ::CloseHandle(opened);
        }
        lock_.release();
        const QSerialPort::SerialPortError error = errorOfOpen(code);
        openFailure = openFailureKind(device, error);
        return Status::failure(openFailureText(name, device, error, win32::errorText(code), lang));
    };
    HANDLE port = ::CreateFileW(deviceName(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return fail(::GetLastError(), port);
    }
    // A file or a pipe is no serial port: only a port has a line to set.
    DCB line{};
    line.DCBlength = sizeof line;
    if (!::GetCommState(port, &line)) {
        return fail(::GetLastError(), port);
    }
    line.BaudRate = CBR_9600;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    // DTR raised (the cable may draw its power from it); RTS as Qt leaves it, on.
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    if (!::SetCommState(port, &line)) {
        return fail(::GetLastError(), port);
    }
    // Reads return at once with what has come; writes wait until the system has the bytes.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 5000;
    if (!::SetCommTimeouts(port, &timeouts)) {
        return fail(::GetLastError(), port);
    }
    ::SetupComm(port, 4096, 4096);
    ::PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    handle_ = port;
    name_ = name;
    device_ = device;
    openLang_ = lang;
    fault_.clear();
    inSession_ = true;
    return Status::success();
}

std::string QtSerialPort::faultText(const std::string& reason) const {
    const bool gone = !device_.empty() && !portExists(device_);
    return portFaultText(openLang_, name_, gone, reason);
}

void QtSerialPort::close() {
    inSession_ = false;
    if (held_ && handle_ && fault_.empty()) {
        return;
    }
    release();
}

void QtSerialPort::release() {
    inSession_ = false;
    if (handle_) {
        ::CloseHandle(handleOf(handle_));
        handle_ = nullptr;
    }
    lock_.release();
    fault_.clear();
}

void QtSerialPort::hold(bool on) {
    held_ = on;
    if (!on && !inSession_) {
        release();
    }
}

Status QtSerialPort::write(std::span<const std::uint8_t> bytes) {
    if (!handle_) {
        return Status::failure(notOpenText());
    }
    if (!fault_.empty()) {
        return Status::failure(fault_);
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handleOf(handle_), bytes.data(), static_cast<DWORD>(bytes.size()),
                         &written, nullptr)) {
            fault_ = faultText(win32::errorText(::GetLastError()));
            return Status::failure(fault_);
        }
        if (written == 0) {
            fault_ = faultText(win32::errorText(ERROR_TIMEOUT));
            return Status::failure(fault_);
        }
        bytes = bytes.subspan(written);
    }
    return Status::success();
}

void QtSerialPort::discardInput() {
    if (handle_) {
        ::PurgeComm(handleOf(handle_), PURGE_RXCLEAR);
    }
}

Status QtSerialPort::readAll(std::vector<std::uint8_t>& out) {
    if (!handle_) {
        return Status::failure(notOpenText());
    }
    std::uint8_t chunk[512];
    while (fault_.empty()) {
        DWORD got = 0;
        if (!::ReadFile(handleOf(handle_), chunk, sizeof chunk, &got, nullptr)) {
            fault_ = faultText(win32::errorText(::GetLastError()));
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            break;
        }
    }
    if (!fault_.empty()) {
        return Status::failure(fault_);
    }
    return Status::success();
}

void QtSerialPort::awaitBytes(std::size_t) {}

} // namespace radio
