// SPDX-License-Identifier: GPL-3.0-or-later
// Files on Windows: the same promises as the POSIX side (core/file_io.h), kept with the
// system's own calls. Paths are UTF-8 and may be of any length; a save writes beside the file
// and replaces it atomically, flushed through to the disk.
#include "core/file_io.h"

#include "core/plain_text.h"
#include "core/win32.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <random>

namespace radio {
namespace {

using win32::errorText;
using win32::systemPath;

// Owns one Win32 handle and closes it when it goes out of scope or is reset. INVALID_HANDLE_VALUE
// means "holds nothing", which is also what CreateFileW returns on failure, so a failed open can
// be wrapped directly and tested with valid().
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) {
        if (valid()) {
            ::CloseHandle(h_);
        }
        h_ = h;
    }
    // Closes, saying whether the close itself succeeded.
    bool close() { return ::CloseHandle(release()) != 0; }

private:
    HANDLE h_;
};

// Every handle opened with this lets other processes keep reading, writing, renaming or deleting
// the file, so looking at a file never blocks them.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Every save refusal starts with "Cannot save", the quoted path and a colon.
Status refusal(const std::string& path, const std::string& why) {
    return Status::failure("Cannot save " + inQuotes(path) + ": " + why);
}

std::string deviceText() {
    return "it is not a regular file but a device, pipe or socket, and it was left as it is.";
}

// The three save strategies that planSave picks between. saveFile dispatches on them.
enum class SaveWay { Create, Replace, InPlace };

// Filled by planSave. info is only read when the way is Replace or InPlace, because only then did
// a file exist to describe.
struct SavePlan {
    SaveWay way = SaveWay::Create;
    std::wstring target;               // the file written, in the system's form
    BY_HANDLE_FILE_INFORMATION info{}; // the file as it was, when it exists
};

// A volume serial number plus a file index identify one file whatever name reaches it. replaceFile
// and rewriteInPlace use this to notice a file swapped out after planSave looked at it.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Opens what is at target to look at it, without reading or locking it; a folder opens too.
Handle openToLookAt(const std::wstring& target) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW return a handle to a directory. Asking
    // only for FILE_READ_ATTRIBUTES requests no access to the contents.
    return Handle(::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Decides how saveFile will write path, and refuses before any byte is written. The checks run in
// order: empty name, device name, existence, file type, folder, read-only attribute, then a trial
// open for writing.
Status planSave(const std::string& path, SavePlan& plan) {
    if (path.empty()) {
        return Status::failure("Cannot save: no file name is given.");
    }
    // A device name is the device in every folder: opening it could start a port.
    if (win32::isDeviceName(path)) {
        return refusal(path, deviceText());
    }
    plan.target = systemPath(path);
    Handle found = openToLookAt(plan.target);
    if (!found.valid()) {
        const DWORD err = ::GetLastError();
        // Only "file not found" leads to creating a file. Any other failure, such as a folder on
        // the way that does not exist, is refused with the system's text.
        if (err == ERROR_FILE_NOT_FOUND) {
            plan.way = SaveWay::Create;
            return Status::success();
        }
        return refusal(path, errorText(err) + ".");
    }
    // Character devices and pipes report a type other than FILE_TYPE_DISK, so only disk files get
    // past this check.
    if (::GetFileType(found.get()) != FILE_TYPE_DISK) {
        return refusal(path, deviceText());
    }
    if (!::GetFileInformationByHandle(found.get(), &plan.info)) {
        return refusal(path, errorText(::GetLastError()) + ".");
    }
    if (plan.info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return refusal(path, "it is a folder.");
    }
    // The read-only attribute protects a file as mode 0444 does on Linux.
    if (plan.info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        return refusal(path, errorText(ERROR_ACCESS_DENIED) +
                                 " (the file is write-protected), and it was left as it is.");
    }
    // This trial open proves that the file's security lets this user write it, without changing
    // the file. The handle closes when planSave returns.
    Handle writable(::CreateFileW(plan.target.c_str(), GENERIC_WRITE, ShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writable.valid()) {
        return refusal(path, errorText(::GetLastError()) + ", and it was left as it is.");
    }
    // A file with other names would be cut off from them by a replacement.
    plan.way = plan.info.nNumberOfLinks > 1 ? SaveWay::InPlace : SaveWay::Replace;
    return Status::success();
}

// WriteFile takes a DWORD count, so the data goes out in chunks of at most 1 GiB (1 << 30).
// written == 0 counts as a failure, so the loop cannot spin for ever without progress.
bool writeAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

// CREATE_NEW fails if anything already has the name, and share mode 0 keeps others out while the
// file is written. taken, when given, becomes true only when that failure was an existing name.
Status createAt(const std::string& path, const std::wstring& target, std::string_view data,
                bool* taken = nullptr) {
    Handle file(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD err = ::GetLastError();
        if (taken) {
            *taken = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS;
        }
        return refusal(path, errorText(err) + ".");
    }
    if (!writeAll(file.get(), data) || !::FlushFileBuffers(file.get()) || !file.close()) {
        // The error is read before reset and DeleteFileW, because either call could replace the
        // thread's last error. When close() itself failed, the handle is already released, and
        // reset does nothing.
        const DWORD err = ::GetLastError();
        file.reset();
        ::DeleteFileW(target.c_str());
        return refusal(path, errorText(err) + ".");
    }
    return Status::success();
}

// A name beside the target for the new contents.
std::wstring temporaryBeside(const std::wstring& target, unsigned number) {
    // Splits at the last backslash or slash; the folder part keeps its separator. For example,
    // L"C:\\a\\b.txt" with number 42 gives L"C:\\a\\~b.txt.tmp42".
    const auto slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    const std::wstring suffix = L".tmp" + std::to_wstring(number);
    // A name fits in 255 UTF-16 units; a long one is shortened, never inside a surrogate pair.
    if (name.size() + 1 + suffix.size() > 255) {
        // The 1 is the "~". With the suffix ".tmp123456" (10 units), the name is cut to 244 units.
        std::size_t cut = 255 - 1 - suffix.size();
        // A high surrogate (D800 to DBFF) as the last kept unit would be half a character, so it
        // is dropped as well.
        if (cut > 0 && name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF) {
            --cut;
        }
        name.resize(cut);
    }
    return folder + L"~" + name + suffix;
}

Status replaceFile(const std::string& path, const SavePlan& plan, std::string_view data) {
    const std::string unchanged = " The previous file is unchanged.";
    // Seeded afresh on each call; the numbers range from 0 to 999999.
    std::random_device seed;
    std::mt19937 random(seed());
    std::wstring temp;
    Handle file;
    DWORD err = 0;
    // At most 20 names are tried, and only a name clash moves on to another one. Any other
    // failure, such as access denied, stops at once. The temporary file is created hidden.
    for (int attempt = 0; attempt < 20 && !file.valid(); ++attempt) {
        temp = temporaryBeside(plan.target, static_cast<unsigned>(random() % 1000000));
        file.reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr));
        // The error is taken right after each attempt, so the message names the last failure.
        err = ::GetLastError();
        if (!file.valid() && err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (!file.valid()) {
        return refusal(path, errorText(err) + "." + unchanged);
    }
    // Closes and deletes the temporary file. The target has not been touched at any point where
    // this runs.
    const auto fail = [&](DWORD code) {
        file.reset();
        ::DeleteFileW(temp.c_str());
        return refusal(path, errorText(code) + "." + unchanged);
    };
    // A full disk stops the write here, before the file is touched.
    if (!writeAll(file.get(), data) || !::FlushFileBuffers(file.get()) || !file.close()) {
        return fail(::GetLastError());
    }
    // The file may have been swapped for something else while we wrote.
    BY_HANDLE_FILE_INFORMATION now{};
    // The target is opened again and its identity is compared with what planSave saw. A missing
    // file or a different file ends the save, and the temporary file is deleted.
    Handle again = openToLookAt(plan.target);
    if (!again.valid() || !::GetFileInformationByHandle(again.get(), &now) ||
        !sameFile(now, plan.info)) {
        again.reset();
        ::DeleteFileW(temp.c_str());
        return refusal(path, "it changed while it was being saved. Save it again.");
    }
    // Closed before the replacement, so this process holds no handle on the file being replaced.
    again.reset();
    // The replacement takes the file's attributes and security from the file it replaces.
    if (::ReplaceFileW(plan.target.c_str(), temp.c_str(), nullptr,
                       REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr)) {
        ::SetFileAttributesW(plan.target.c_str(),
                             plan.info.dwFileAttributes & ~FILE_ATTRIBUTE_TEMPORARY);
        return Status::success();
    }
    // Fallback when ReplaceFileW fails: a plain rename over the target. Its attributes are then
    // set to the old file's, which also clears the hidden flag the temporary file was created
    // with, unless the old file had that flag too.
    if (::MoveFileExW(temp.c_str(), plan.target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::SetFileAttributesW(plan.target.c_str(), plan.info.dwFileAttributes);
        return Status::success();
    }
    // Both replacements failed, so the temporary file is deleted and the old file stays as it was.
    return fail(::GetLastError());
}

// Writes the new contents into the existing file through one handle, so its identity, links and
// security stay. Once writing has begun, a failure can leave the file partly written, which the
// message says.
Status rewriteInPlace(const std::string& path, const SavePlan& plan, std::string_view data) {
    const std::string unchanged = " The previous file is unchanged.";
    Handle file(::CreateFileW(plan.target.c_str(), GENERIC_WRITE | GENERIC_READ, ShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return refusal(path, errorText(::GetLastError()) + "." + unchanged);
    }
    BY_HANDLE_FILE_INFORMATION now{};
    if (!::GetFileInformationByHandle(file.get(), &now) || !sameFile(now, plan.info)) {
        // The identity check guards against a different file having taken the name since planSave;
        // the handle closes on return.
        return refusal(path, "it changed while it was being saved." + unchanged);
    }
    // Room for a longer file is taken before a byte is overwritten, so a full disk is found
    // while the old contents are still whole.
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(data.size());
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize = size;
    // Only a full disk stops the save here. Other failures to reserve room are passed over, and
    // the write that follows reports any real problem.
    if (!::SetFileInformationByHandle(file.get(), FileAllocationInfo, &room, sizeof room)) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL) {
            return refusal(path, errorText(err) + "." + unchanged);
        }
    }
    // The end is set at exactly data.size(), so a shorter save cuts off the rest. For example, 10
    // old bytes and 4 new ones leave a 4-byte file.
    if (!writeAll(file.get(), data) || !::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file.get()) || !::FlushFileBuffers(file.get()) || !file.close()) {
        return refusal(path, errorText(::GetLastError()) +
                                 ". The file may be incomplete now; save it again.");
    }
    return Status::success();
}

} // namespace

// _close on a descriptor made by _open_osfhandle also closes the Win32 handle beneath it.
void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::_close(fd_);
    }
    fd_ = fd;
}

// Opens path for reading, checking first that it is no device name and no folder. Once opened, the
// Win32 handle is handed to the C runtime as a read-only binary descriptor, and the size is
// recorded at that moment.
Status openRegularFile(const std::string& path, OpenedFile& file) {
    file = OpenedFile{};
    const auto cannot = [&](const std::string& why) {
        return Status::failure("Cannot open " + inQuotes(path) + ": " + why);
    };
    if (win32::isDeviceName(path)) {
        return cannot("it is not a regular file but a device, pipe or socket.");
    }
    const std::wstring target = systemPath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // Checked before opening because CreateFileW without backup semantics cannot open a directory,
    // and its error would not say the path is a folder.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return cannot("it is a folder, not a file.");
    }
    Handle handle(::CreateFileW(target.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        const DWORD err = ::GetLastError();
        // A missing folder on the way counts as missing too, not only a missing file.
        file.missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
        return cannot(errorText(err) + ".");
    }
    if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
        return cannot("it is not a regular file but a device, pipe or socket.");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle.get(), &size)) {
        return Status::failure("Cannot read " + inQuotes(path) + ": " +
                               errorText(::GetLastError()) + ".");
    }
    // On success the C runtime owns the handle, so release() keeps Handle from closing it a second
    // time. On failure, Handle still closes it.
    const int fd =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        return cannot("too many files are open.");
    }
    handle.release();
    file.fd.reset(fd);
    file.size = static_cast<std::uint64_t>(size.QuadPart);
    return Status::success();
}

// Reads from the descriptor's current position through its Win32 handle, in chunks of at most 1
// GiB. A read of 0 bytes means the end of the file, so got < size only there.
Status readFrom(const OpenedFile& file, const std::string& path, void* data, std::size_t size,
                std::size_t& got) {
    got = 0;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.fd.get()));
    while (got < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(handle, static_cast<char*>(data) + got, chunk, &n, nullptr)) {
            return Status::failure("Cannot read " + inQuotes(path) + ": " +
                                   errorText(::GetLastError()) + ".");
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    return Status::success();
}

// Plans first, so every refusal happens before anything is written, then writes in the way the
// plan chose.
Status saveFile(const std::string& path, std::string_view data) {
    SavePlan plan;
    if (Status planned = planSave(path, plan); !planned) {
        return planned;
    }
    switch (plan.way) {
    case SaveWay::Create:
        return createAt(path, plan.target, data);
    case SaveWay::Replace:
        return replaceFile(path, plan, data);
    case SaveWay::InPlace:
        return rewriteInPlace(path, plan, data);
    }
    // Reached only if plan.way holds a value outside the three enumerators.
    return Status::failure("Cannot save " + inQuotes(path) + ".");
}

// Skips planSave entirely. CREATE_NEW alone keeps whatever is at the name untouched, and createAt
// sets taken when the name is in use.
Status saveNewFile(const std::string& path, std::string_view data, bool& taken) {
    taken = false;
    if (path.empty()) {
        return Status::failure("Cannot save: no file name is given.");
    }
    if (win32::isDeviceName(path)) {
        return refusal(path, deviceText());
    }
    return createAt(path, systemPath(path), data, &taken);
}

// planSave already refuses an existing target that cannot be written, through its trial open. So
// only a file still to be created needs its folder checked here.
Status checkSaveTarget(const std::string& path) {
    SavePlan plan;
    if (Status planned = planSave(path, plan); !planned) {
        return planned;
    }
    if (plan.way == SaveWay::Create) {
        // The folder must be there to take the file.
        const auto slash = plan.target.find_last_of(L"\\/");
        // A name without a separator is looked up in the current folder ("."). "C:\\x\\n.txt"
        // checks "C:\\x\\".
        const std::wstring folder =
            slash == std::wstring::npos ? std::wstring(L".") : plan.target.substr(0, slash + 1);
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return refusal(path, errorText(::GetLastError()) + ".");
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return refusal(path, errorText(ERROR_DIRECTORY) + ".");
        }
    }
    return Status::success();
}

} // namespace radio
