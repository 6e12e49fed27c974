#include "core/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace radio {
namespace {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string reason(int err) {
    return std::strerror(err);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool mayWrite(const std::string& path, int mode = W_OK) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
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

// The file a chain of symbolic links ends at, when it does not exist yet.
std::string finalLinkTarget(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) {
            return path;
        }
        const std::string next(buffer, static_cast<std::size_t>(n));
        path = next.starts_with('/') ? next : folderOf(path) + "/" + next;
    }
    return path;
}

enum class SaveWay { Create, Replace, InPlace };

struct SavePlan {
    SaveWay way = SaveWay::Create;
    std::string target; // the file written, links followed
    struct stat st {};  // the target as it was, when it exists
};

Status refusal(const std::string& path, const std::string& why) {
    return Status::failure("Cannot save " + quoted(path) + ": " + why);
}

Status planSave(const std::string& path, SavePlan& plan) {
    if (path.empty()) {
        return Status::failure("Cannot save: no file name is given.");
    }
    if (::stat(path.c_str(), &plan.st) == 0) {
        if (S_ISDIR(plan.st.st_mode)) {
            return refusal(path, "it is a folder.");
        }
        if (!S_ISREG(plan.st.st_mode)) {
            return refusal(path, "it is not a regular file but a device, pipe or socket, and it "
                                 "was left as it is.");
        }
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            return refusal(path, reason(errno) + ".");
        }
        plan.target = real;
        std::free(real);
        // Replacing the file would cut it off from its other names or hand it to us; a folder
        // we may not write leaves no room for a replacement.
        const bool replaceable = plan.st.st_nlink == 1 && plan.st.st_uid == ::geteuid() &&
                                 mayWrite(folderOf(plan.target), W_OK | X_OK);
        plan.way = replaceable ? SaveWay::Replace : SaveWay::InPlace;
        return Status::success();
    }
    if (errno != ENOENT) {
        return refusal(path, reason(errno) + ".");
    }
    plan.target = finalLinkTarget(path);
    plan.way = SaveWay::Create;
    return Status::success();
}

Status createFile(const std::string& path, const SavePlan& plan, std::string_view data) {
    FileDescriptor fd(
        ::open(plan.target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        return refusal(path, reason(errno) + ".");
    }
    if (!writeAllAt(fd.get(), data.data(), data.size()) || ::fsync(fd.get()) != 0 ||
        ::close(fd.release()) != 0) {
        const int err = errno;
        ::unlink(plan.target.c_str());
        return refusal(path, reason(err) + ".");
    }
    return Status::success();
}

Status replaceFile(const std::string& path, const SavePlan& plan, std::string_view data) {
    const std::string folder = folderOf(plan.target);
    const std::string base = plan.target.substr(plan.target.rfind('/') + 1);
    std::random_device seed;
    std::mt19937 random(seed());
    std::string tempName;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 20 && fd.get() < 0; ++attempt) {
        tempName = folder + "/." + base + ".tmp" + std::to_string(random() % 1000000);
        fd.reset(::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd.get() < 0) {
        return refusal(path, reason(errno) + ". The previous file is unchanged.");
    }
    const auto fail = [&](int err) {
        ::unlink(tempName.c_str());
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
    if (::lstat(plan.target.c_str(), &now) != 0 || now.st_dev != plan.st.st_dev ||
        now.st_ino != plan.st.st_ino) {
        ::unlink(tempName.c_str());
        return refusal(path, "it changed while it was being saved. Save it again.");
    }
    if (::rename(tempName.c_str(), plan.target.c_str()) != 0) {
        return fail(errno);
    }
    // The rename itself reaches the disk with the folder.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return Status::success();
}

Status rewriteInPlace(const std::string& path, const SavePlan& plan, std::string_view data) {
    const std::string unchanged = " The previous file is unchanged.";
    FileDescriptor fd(::open(plan.target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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
    file.fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd.get() < 0) {
        file.missing = errno == ENOENT;
        return Status::failure("Cannot open " + quoted(path) + ": " + reason(errno) + ".");
    }
    struct stat st {};
    if (::fstat(file.fd.get(), &st) != 0) {
        return Status::failure("Cannot read " + quoted(path) + ": " + reason(errno) + ".");
    }
    if (S_ISDIR(st.st_mode)) {
        return Status::failure("Cannot open " + quoted(path) + ": it is a folder, not a file.");
    }
    if (!S_ISREG(st.st_mode)) {
        return Status::failure("Cannot open " + quoted(path) +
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
            return Status::failure("Cannot read " + quoted(path) + ": " + reason(errno) + ".");
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return Status::success();
}

Status readRegularFile(const std::string& path, std::size_t maxSize, std::string& content,
                       bool& missing) {
    OpenedFile file;
    const Status opened = openRegularFile(path, file);
    missing = file.missing;
    if (!opened) {
        return opened;
    }
    const auto tooLong = [&] {
        return Status::failure(quoted(path) + " is too large: more than " +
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

Status saveFile(const std::string& path, std::string_view data) {
    SavePlan plan;
    if (Status planned = planSave(path, plan); !planned) {
        return planned;
    }
    switch (plan.way) {
    case SaveWay::Create:
        return createFile(path, plan, data);
    case SaveWay::Replace:
        return replaceFile(path, plan, data);
    case SaveWay::InPlace:
        return rewriteInPlace(path, plan, data);
    }
    return Status::failure("Cannot save " + quoted(path) + ".");
}

Status checkSaveTarget(const std::string& path) {
    SavePlan plan;
    if (Status planned = planSave(path, plan); !planned) {
        return planned;
    }
    switch (plan.way) {
    case SaveWay::Create: {
        const std::string folder = folderOf(plan.target);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0) {
            return refusal(path, reason(errno) + ".");
        }
        if (!S_ISDIR(st.st_mode)) {
            return refusal(path, reason(ENOTDIR) + ".");
        }
        if (!mayWrite(folder, W_OK | X_OK)) {
            return refusal(path, reason(errno) + ".");
        }
        return Status::success();
    }
    case SaveWay::Replace:
        return Status::success();
    case SaveWay::InPlace:
        if (!mayWrite(plan.target)) {
            return refusal(path, reason(errno) + ".");
        }
        return Status::success();
    }
    return Status::success();
}

} // namespace radio
