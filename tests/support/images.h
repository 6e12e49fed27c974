#pragma once

#include "core/radio_image.h"

namespace radio::test {

// Memory as a radio leaves it unprogrammed: every byte 0xFF.
inline RadioImage erasedImage() {
    RadioImage image;
    image.fill(0, RadioImage::Size, 0xFF);
    return image;
}

} // namespace radio::test
