#pragma once

#include "core/radio_image.h"
#include "core/status.h"

#include <string>

namespace radio {

// A data file holds exactly the 8192 image bytes in address order: no header, no trailer.

// Reads the file at path into image. The size is checked before anything is read; a file of
// any other length, a directory or an unreadable file is refused and image stays as it was.
Status loadImageFile(const std::string& path, RadioImage& image);

// Replaces the file at path with the image: written to a temporary file in the same folder,
// flushed to disk and renamed over the old file, so a failed save leaves the old file intact.
Status saveImageFile(const std::string& path, const RadioImage& image);

} // namespace radio
