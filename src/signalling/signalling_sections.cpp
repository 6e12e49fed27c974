#include "signalling/signalling_sections.h"

#include "signalling/dtmf.h"
#include "signalling/five_tone.h"
#include "signalling/fsk.h"
#include "signalling/two_tone.h"

namespace radio {

std::vector<ShownSection> signallingSections(const RadioImage& image, int lang) {
    return {dtmfSection(image, lang), twoToneSection(image, lang), fiveToneSection(image, lang),
            fskSection(image, lang)};
}

} // namespace radio
