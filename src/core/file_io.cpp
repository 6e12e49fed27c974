// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_io.h"

#include "core/plain_text.h"

#include <algorithm>

// The POSIX side; file_io_windows.cpp is the Windows one.
#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace radio {
#ifndef _WIN32
namespace {

#ifdef O_PATH
constexpr int FolderOnly = O_PATH;
#else
constexpr int FolderOnly = O_RDONLY;
#endif

std::string reason(int err) {
    return std::strerror(err);
}

// A folder held open and the name of an entry in it. Everything a save does happens relative
// to the folder, so neither a path longer than PATH_MAX nor a folder renamed meanwhile gets in
// the way.
struct Place {
    FileDescriptor folder;
    std::string name; // one component: never empty, never holds a '/'
};

// Opens the folder at path (relative to start unless absolute). A path the kernel takes
// whole is opened at once; a longer one is walked in pieces short enough for it.
int openFolder(int start, std::string path, FileDescriptor& folder) {
    FileDescriptor walked;
    int at = start;
    while (path.size() >= PATH_MAX) {
        const std::size_t cut = path.rfind('/', PATH_MAX - 2);
        if (cut == std::string::npos) {
            return ENAMETOOLONG; // one name longer than any file system allows
        }
        const std::string piece = cut == 0 ? std::string("/") : path.substr(0, cut);
        FileDescriptor next(::openat(at, piece.c_str(), FolderOnly | O_DIRECTORY | O_CLOEXEC));
        if (next.get() < 0) {
            return errno;
        }
        walked = std::move(next);
        at = walked.get();
        path.erase(0, cut + 1);
        if (path.empty()) {
            path = ".";
        }
    }
    // Readable when possible: only such a descriptor can be flushed after a rename.
    FileDescriptor opened(::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0 && errno == EACCES) {
        opened.reset(::openat(at, path.c_str(), FolderOnly | O_DIRECTORY | O_CLOEXEC));
    }
    if (opened.get() < 0) {
        return errno;
    }
    folder = std::move(opened);
    return 0;
}

// The folder of path and the last name in it; a path that ends in a folder name ("a/", ".")
// gives the name ".", which is that folder.
int openPlace(int start, const std::string& path, Place& place) {
    const auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (slash == 0) {
        folder = "/";
    }
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "..") {
        folder = path;
        name = ".";
    }
    if (const int err = openFolder(start, folder, place.folder); err != 0) {
        return err;
    }
    place.name = name;
    return 0;
}

bool mayAccess(const Place& place, int mode) {
    return ::faccessat(place.folder.get(), place.name.c_str(), mode, AT_EACCESS) == 0;
}

bool mayWriteFolder(const Place& place) {
    return ::faccessat(place.folder.get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool writeAllAt(int fd, const char* data, std::size_t size) {
    off_t offset = 0;
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names: its folder opened and the last of any chain of symbolic links
// followed (a link to a missing file names the file to create).
int resolve(const std::string& path, Place& place) {
    FileDescriptor linkFolder; // the folder a relative link target starts from
    int start = AT_FDCWD;
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        if (const int err = openPlace(start, current, place); err != 0) {
            return err;
        }
        struct stat st {};
        if (::fstatat(place.folder.get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(st.st_mode)) {
            return 0;
        }
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n =
            ::readlinkat(place.folder.get(), place.name.c_str(), target.data(), target.size());
        if (n < 0) {
            return errno;
        }
        current.assign(target.data(), static_cast<std::size_t>(n));
        linkFolder = std::move(place.folder);
        start = current.starts_with('/') ? AT_FDCWD : linkFolder.get();
    }
    return ELOOP;
}

// Whether the file's permission bits let this user write it. Root may write anything, so for
// root the bits are what a user set on purpose: a file root owns without its owner's write
// bit (chmod 444) is protected, and so is another's that nobody may write.
bool writeProtected(const Place& place, const struct stat& st) {
    if (::geteuid() != 0) {
        return !mayAccess(place, W_OK) && errno == EACCES && st.st_uid == ::geteuid();
    }
    return st.st_uid == 0 ? (st.st_mode & S_IWUSR) == 0 : (st.st_mode & 0222) == 0;
}

enum class SaveWay { Create, Replace, InPlace };

struct SavePlan {
    SaveWay way = SaveWay::Create;
    Place place;       // the file written, links followed
    struct stat st {}; // the file as it was, when it exists
};

Status refusal(const std::string& path, const std::string& why) {
    return Status::failure("Cannot save " + inQuotes(path) + ": " + why);
}

Status planSave(const std::string& path, SavePlan& plan) {
    if (path.empty()) {
        return Status::failure("Cannot save: no file name is given.");
    }
    if (const int err = resolve(path, plan.place); err != 0) {
        return refusal(path, reason(err) + ".");
    }
    const Place& place = plan.place;
    if (::fstatat(place.folder.get(), place.name.c_str(), &plan.st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(plan.st.st_mode)) {
            return refusal(path, "it is a folder.");
        }
        if (!S_ISREG(plan.st.st_mode)) {
            return refusal(path, "it is not a regular file but a device, pipe or socket, and it "
                                 "was left as it is.");
        }
        // As cp does: a file its owner made read-only is not written over, even though the
        // folder would allow a replacement.
        if (writeProtected(place, plan.st)) {
            return refusal(path, reason(EACCES) +
                                     " (the file is write-protected), and it was left as it is.");
        }
        if (!mayAccess(place, W_OK)) {
            return refusal(path, reason(errno) + ", and it was left as it is.");
        }
        // Replacing the file would cut it off from its other names or hand it to us; a folder
        // we may not write leaves no room for a replacement.
        const bool replaceable =
            plan.st.st_nlink == 1 && plan.st.st_uid == ::geteuid() && mayWriteFolder(place);
        plan.way = replaceable ? SaveWay::Replace : SaveWay::InPlace;
        return Status::success();
    }
    if (errno != ENOENT) {
        return refusal(path, reason(errno) + ".");
    }
    plan.way = SaveWay::Create;
    return Status::success();
}

Status createAt(const std::string& path, const Place& place, std::string_view data,
                bool* taken = nullptr) {
    FileDescriptor fd(::openat(place.folder.get(), place.name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        if (taken) {
            *taken = errno == EEXIST;
        }
        return refusal(path, reason(errno) + ".");
    }
    if (!writeAllAt(fd.get(), data.data(), data.size()) || ::fsync(fd.get()) != 0 ||
        ::close(fd.release()) != 0) {
        const int err = errno;
        ::unlinkat(place.folder.get(), place.name.c_str(), 0);
        return refusal(path, reason(err) + ".");
    }
    return Status::success();
}

// A hidden name beside the file, within the longest name the folder takes: a long name is
// shortened (never inside a UTF-8 character) rather than left unsaveable.
std::string temporaryName(const Place& place, unsigned number) {
    const long limit = ::fpathconf(place.folder.get(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    const std::string suffix = ".tmp" + std::to_string(number);
    std::string base = place.name;
    const std::size_t room = nameMax > suffix.size() + 1 ? nameMax - suffix.size() - 1 : 0;
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        base.resize(cut);
    }
    return "." + base + suffix;
}

Status replaceFile(const std::string& path, const SavePlan& plan, std::string_view data) {
    const Place& place = plan.place;
    const int folder = place.folder.get();
    std::random_device seed;
    std::mt19937 random(seed());
    std::string tempName;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 20 && fd.get() < 0; ++attempt) {
        tempName = temporaryName(place, static_cast<unsigned>(random() % 1000000));
        fd.reset(::openat(folder, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd.get() < 0) {
        return refusal(path, reason(errno) + ". The previous file is unchanged.");
    }
    const auto fail = [&](int err) {
        ::unlinkat(folder, tempName.c_str(), 0);
        return refusal(path, reason(err) + ". The previous file is unchanged.");
    };
    if (!writeAllAt(fd.get(), data.data(), data.size())) {
        return fail(errno);
    }
    // Only root may give a file away; otherwise the group stays where we are a member of it.
    // The mode comes last: a change of owner clears the set-id bits.
    if (::fchown(fd.get(), plan.st.st_uid, plan.st.st_gid) != 0) {
        [[maybe_unused]] const int ignored =
            ::fchown(fd.get(), static_cast<uid_t>(-1), plan.st.st_gid);
    }
    if (::fchmod(fd.get(), plan.st.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
        return fail(errno);
    }
    // The file may have been swapped for something else while we wrote.
    struct stat now {};
    if (::fstatat(folder, place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        now.st_dev != plan.st.st_dev || now.st_ino != plan.st.st_ino) {
        ::unlinkat(folder, tempName.c_str(), 0);
        return refusal(path, "it changed while it was being saved. Save it again.");
    }
    if (::renameat(folder, tempName.c_str(), folder, place.name.c_str()) != 0) {
        return fail(errno);
    }
    // The rename itself reaches the disk with the folder (a folder we may only search cannot
    // be flushed; the rename stands all the same).
    ::fsync(folder);
    return Status::success();
}

Status rewriteInPlace(const std::string& path, const SavePlan& plan, std::string_view data) {
    const std::string unchanged = " The previous file is unchanged.";
    FileDescriptor fd(::openat(plan.place.folder.get(), plan.place.name.c_str(),
                               O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        return refusal(path, reason(errno) + "." + unchanged);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != plan.st.st_dev ||
        st.st_ino != plan.st.st_ino) {
        return refusal(path, "it changed while it was being saved." + unchanged);
    }
    // Room for a longer file is taken before a byte is overwritten, so a full disk is found
    // while the old contents are still whole.
    const auto size = static_cast<off_t>(data.size());
    if (size > st.st_size) {
        const int err = ::posix_fallocate(fd.get(), st.st_size, size - st.st_size);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            return refusal(path, reason(err) + "." + unchanged);
        }
    }
    if (!writeAllAt(fd.get(), data.data(), data.size()) || ::ftruncate(fd.get(), size) != 0 ||
        ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
        return refusal(path, reason(errno) + ". The file may be incomplete now; save it again.");
    }
    return Status::success();
}

} // namespace

void FileDescriptor::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

Status openRegularFile(const std::string& path, OpenedFile& file) {
    file = OpenedFile{};
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (path.size() < PATH_MAX) {
        file.fd.reset(::open(path.c_str(), flags));
    } else {
        // Too long for the kernel in one piece: opened from its folder.
        Place place;
        if (const int err = openPlace(AT_FDCWD, path, place); err != 0) {
            errno = err;
        } else {
            file.fd.reset(::openat(place.folder.get(), place.name.c_str(), flags));
        }
    }
    if (file.fd.get() < 0) {
        file.missing = errno == ENOENT;
        return Status::failure("Cannot open " + inQuotes(path) + ": " + reason(errno) + ".");
    }
    struct stat st {};
    if (::fstat(file.fd.get(), &st) != 0) {
        return Status::failure("Cannot read " + inQuotes(path) + ": " + reason(errno) + ".");
    }
    if (S_ISDIR(st.st_mode)) {
        return Status::failure("Cannot open " + inQuotes(path) + ": it is a folder, not a file.");
    }
    if (!S_ISREG(st.st_mode)) {
        return Status::failure("Cannot open " + inQuotes(path) +
                               ": it is not a regular file but a device, pipe or socket.");
    }
    // Reads block as usual from here on.
    ::fcntl(file.fd.get(), F_SETFL, ::fcntl(file.fd.get(), F_GETFL) & ~O_NONBLOCK);
    file.size = static_cast<std::uint64_t>(st.st_size);
    return Status::success();
}

Status readFrom(const OpenedFile& file, const std::string& path, void* data, std::size_t size,
                std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.fd.get(), static_cast<char*>(data) + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Status::failure("Cannot read " + inQuotes(path) + ": " + reason(errno) + ".");
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return Status::success();
}

#endif

Status readRegularFile(const std::string& path, std::size_t maxSize, std::string& content,
                       bool& missing) {
    OpenedFile file;
    const Status opened = openRegularFile(path, file);
    missing = file.missing;
    if (!opened) {
        return opened;
    }
    const auto tooLong = [&] {
        return Status::failure(inQuotes(path) + " is too large: more than " +
                               std::to_string(maxSize) + " bytes.");
    };
    if (file.size > maxSize) {
        return tooLong();
    }
    // The file may grow while it is read: room for its size and a byte more, grown as needed
    // up to one byte more than allowed, which is enough to tell.
    std::string buffer;
    std::size_t got = 0;
    for (std::size_t room = static_cast<std::size_t>(file.size) + 1; got == buffer.size();
         room = std::min(room * 2, maxSize + 1)) {
        if (got > maxSize) {
            return tooLong();
        }
        buffer.resize(room);
        std::size_t more = 0;
        if (Status read = readFrom(file, path, buffer.data() + got, room - got, more); !read) {
            return read;
        }
        got += more;
    }
    buffer.resize(got);
    content = std::move(buffer);
    return Status::success();
}

#ifndef _WIN32
Status saveFile(const std::string& path, std::string_view data) {
    SavePlan plan;
    if (Status planned = planSave(path, plan); !planned) {
        return planned;
    }
    switch (plan.way) {
    case SaveWay::Create:
        return createAt(path, plan.place, data);
    case SaveWay::Replace:
        return replaceFile(path, plan, data);
    case SaveWay::InPlace:
        return rewriteInPlace(path, plan, data);
    }
    return Status::failure("Cannot save " + inQuotes(path) + ".");
}

Status saveNewFile(const std::string& path, std::string_view data, bool& taken) {
    taken = false;
    if (path.empty()) {
        return Status::failure("Cannot save: no file name is given.");
    }
    Place place;
    if (const int err = openPlace(AT_FDCWD, path, place); err != 0) {
        return refusal(path, reason(err) + ".");
    }
    return createAt(path, place, data, &taken);
}

Status checkSaveTarget(const std::string& path) {
    SavePlan plan;
    if (Status planned = planSave(path, plan); !planned) {
        return planned;
    }
    if (plan.way == SaveWay::Create && !mayWriteFolder(plan.place)) {
        return refusal(path, reason(errno) + ".");
    }
    return Status::success();
}
#endif

} // namespace radio
