// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/signalling_sections.h"

#include "signalling/dtmf.h"
#include "signalling/five_tone.h"
#include "signalling/fsk.h"
#include "signalling/two_tone.h"

namespace radio {

// Each section is read from the same image in the same language, so all four show one consistent
// state.
std::vector<ShownSection> signallingSections(const RadioImage& image, int lang) {
    // Braced initialisation evaluates these calls left to right, so each section is built in the
    // same order it is listed.
    return {dtmfSection(image, lang), twoToneSection(image, lang), fiveToneSection(image, lang),
            fskSection(image, lang)};
}

ShownCoverages signallingCoverage() {
    ShownCoverages coverage;
    for (auto part : {dtmfCoverage, twoToneCoverage, fiveToneCoverage, fskCoverage}) {
        // Each part() result lives until its inner loop ends, so its entries are moved out rather
        // than copied; nothing is merged or deduplicated.
        for (ShownCoverage& c : part()) {
            coverage.push_back(std::move(c));
        }
    }
    return coverage;
}

} // namespace radio
