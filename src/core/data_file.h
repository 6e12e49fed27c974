// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/radio_image.h"
#include "core/status.h"

#include <string>

namespace radio {

// A data file holds exactly the 8192 image bytes in address order: no header, no trailer.

// Reads the file at path into image. The size is checked before anything is read; a file of
// any other length, anything but a regular file (never waited for) or an unreadable file is
// refused and image stays as it was.
Status loadImageFile(const std::string& path, RadioImage& image);

// Writes the image to the file at path by saveFile's rules: what is there is never destroyed
// (a device or folder is refused), and a failed save leaves a replaced file intact.
Status saveImageFile(const std::string& path, const RadioImage& image);

} // namespace radio
