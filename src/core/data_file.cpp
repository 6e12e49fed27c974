#include "core/data_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace radio {
namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string systemReason(int err) {
    return std::strerror(err);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

Status loadImageFile(const std::string& path, RadioImage& image) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Status::failure("Cannot open " + quoted(path) + ": " + systemReason(errno) + ".");
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return Status::failure("Cannot read " + quoted(path) + ": " + systemReason(errno) + ".");
    }
    if (S_ISDIR(st.st_mode)) {
        return Status::failure("Cannot open " + quoted(path) +
                               ": it is a folder, not a data file.");
    }
    if (!S_ISREG(st.st_mode)) {
        return Status::failure("Cannot open " + quoted(path) + ": it is not a regular file.");
    }
    if (static_cast<unsigned long long>(st.st_size) != RadioImage::Size) {
        return Status::failure(quoted(path) + " is not a data file: it has " +
                               std::to_string(static_cast<long long>(st.st_size)) +
                               " bytes, and a data file has exactly 8192 bytes.");
    }
    RadioImage::Bytes buffer{};
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Status::failure("Cannot read " + quoted(path) + ": " + systemReason(errno) +
                                   ".");
        }
        if (n == 0) {
            return Status::failure(quoted(path) + " is not a data file: it ended after " +
                                   std::to_string(got) +
                                   " bytes, and a data file has exactly 8192 bytes.");
        }
        got += static_cast<std::size_t>(n);
    }
    // The file may have grown while it was read; a longer file is still not a data file.
    std::uint8_t extra = 0;
    if (::read(fd.get(), &extra, 1) > 0) {
        return Status::failure(quoted(path) + " is not a data file: it is longer than 8192 bytes.");
    }
    image.assign(buffer);
    return Status::success();
}

Status saveImageFile(const std::string& path, const RadioImage& image) {
    std::error_code ec;
    fs::path target(path);
    // Replace the file a link points to, not the link.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }
    if (fs::is_directory(target, ec)) {
        return Status::failure("Cannot save " + quoted(path) + ": it is a folder.");
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    mode_t mode = 0666;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::random_device seed;
    std::mt19937 random(seed());
    std::string tempName;
    int rawFd = -1;
    for (int attempt = 0; attempt < 20 && rawFd < 0; ++attempt) {
        tempName = (folder / ("." + target.filename().string() + ".tmp" +
                              std::to_string(random() % 1000000)))
                       .string();
        rawFd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (rawFd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (rawFd < 0) {
        return Status::failure("Cannot save " + quoted(path) + ": " + systemReason(errno) + ".");
    }
    FileDescriptor fd(rawFd);
    auto fail = [&](int err) {
        ::unlink(tempName.c_str());
        return Status::failure("Cannot save " + quoted(path) + ": " + systemReason(err) +
                               ". The previous file is unchanged.");
    };
    if (!writeAll(fd.get(), image.bytes().data(), image.bytes().size())) {
        return fail(errno);
    }
    if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0) {
        return fail(errno);
    }
    if (::close(fd.release()) != 0) {
        return fail(errno);
    }
    if (::rename(tempName.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    return Status::success();
}

} // namespace radio
