// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace radio {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// A file opened for reading by openRegularFile.
struct OpenedFile {
    FileDescriptor fd;
    std::uint64_t size = 0;
    bool missing = false; // nothing at the path (the status says so too)
};

// Opens path for reading. The open never waits (a FIFO without a writer would block for ever),
// and a folder, device, FIFO or socket is refused before a byte is read.
Status openRegularFile(const std::string& path, OpenedFile& file);

// Reads up to size bytes of file into data, fewer only at its end; got tells how many.
Status readFrom(const OpenedFile& file, const std::string& path, void* data, std::size_t size,
                std::size_t& got);

// Reads the regular file at path whole; a longer file than maxSize is refused unread.
Status readRegularFile(const std::string& path, std::size_t maxSize, std::string& content,
                       bool& missing);

// Writes data to the file at path without destroying what is there:
// - a folder, device, FIFO or socket is refused and left as it is;
// - so is a file whose permissions do not let the user write it (chmod 444), although the
//   folder would let a replacement in; for root, who may write anything, a file it owns
//   without the owner's write bit, or another's without any write bit, counts as such;
// - a symbolic link is followed and the file it names is written (a dangling link creates it);
// - a new file is created, and removed again when it cannot be written whole;
// - a file with other hard links, of another owner, or in a folder we may not write is
//   rewritten in place and flushed, so its owner, mode and links stay;
// - any other file is replaced atomically (written beside it, flushed, renamed over it) with
//   its mode and, where permitted, its owner, so a failed save leaves it intact.
// Paths longer than PATH_MAX and names up to the folder's longest name are saved alike.
Status saveFile(const std::string& path, std::string_view data);

// Writes data to a new file at path; nothing that is there already is touched or followed
// (taken then tells that the name is in use). A file that cannot be written whole is
// removed again.
Status saveNewFile(const std::string& path, std::string_view data, bool& taken);

// Checks, without creating or changing anything, that saveFile(path, ...) may write there.
Status checkSaveTarget(const std::string& path);

} // namespace radio
