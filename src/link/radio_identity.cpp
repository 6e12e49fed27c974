#include "link/radio_identity.h"

namespace radio {

std::string identityText(const RadioImage& image, std::size_t address) {
    std::string out;
    for (std::size_t i = 0; i < IdentityTextLength; ++i) {
        const std::uint8_t b = image.at(address + i);
        if (b != 0xFF) {
            out += static_cast<char>(b);
        }
    }
    return out;
}

} // namespace radio
