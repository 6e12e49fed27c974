// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data_file.h"

#include "core/file_io.h"
#include "core/plain_text.h"

#include <algorithm>
#include <array>

namespace radio {

Status loadImageFile(const std::string& path, RadioImage& image) {
    OpenedFile file;
    // Opening comes first so the size checked below is the one measured on the opened file.
    if (Status opened = openRegularFile(path, file); !opened) {
        return opened;
    }
    if (file.size != RadioImage::Size) {
        return Status::failure(inQuotes(path) + " is not a data file: it has " +
                               std::to_string(file.size) +
                               " bytes, and a data file has exactly 8192 bytes.");
    }
    // One byte more than a data file has: the file may have grown since it was measured.
    std::array<std::uint8_t, RadioImage::Size + 1> buffer{};
    std::size_t got = 0;
    // Asking for Size + 1 bytes lets a file that grew after it was measured show up as got > Size.
    if (Status read = readFrom(file, path, buffer.data(), buffer.size(), got); !read) {
        return read;
    }
    if (got < RadioImage::Size) {
        return Status::failure(inQuotes(path) + " is not a data file: it ended after " +
                               std::to_string(got) +
                               " bytes, and a data file has exactly 8192 bytes.");
    }
    if (got > RadioImage::Size) {
        return Status::failure(inQuotes(path) +
                               " is not a data file: it is longer than 8192 bytes.");
    }
    // The image is assigned only after every check has passed, so any failure leaves it as it was.
    RadioImage::Bytes bytes{};
    std::copy_n(buffer.begin(), RadioImage::Size, bytes.begin());
    image.assign(bytes);
    return Status::success();
}

Status saveImageFile(const std::string& path, const RadioImage& image) {
    const auto& bytes = image.bytes();
    // The bytes are passed in address order with nothing added.
    return saveFile(path,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace radio
