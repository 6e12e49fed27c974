// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the document of radioprog-cli apply: read, applied to the default image, and the
// result compared with it. A refused document leaves the image as it was; an accepted one
// leaves an image that shows and compares without a fault.
#include "channels/default_image.h"
#include "config/config_apply.h"
#include "config/config_diff.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radio;
    ConfigJson document;
    if (!parseConfig(std::string(reinterpret_cast<const char*>(data), size), document)) {
        return 0;
    }
    static const RadioImage original = defaultImage();
    RadioImage image = original;
    // The length picks the language of the texts and whether unlisted channels are deleted.
    const int lang = static_cast<int>(size % 2);
    const ApplyOptions options{.replaceChannels = size % 4 >= 2};
    const auto errors = applyConfig(document, image, lang, options);
    if (!errors.empty() && image != original) {
        std::abort();
    }
    static const ToneTable toneTables[] = {ToneTable(0), ToneTable(1)};
    (void)diffImages(original, image, toneTables[lang], lang);
    return 0;
}
