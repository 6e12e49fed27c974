// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/channel_rows.h"
#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/shown_section.h"
#include "core/tones.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace radio {

// A configuration as text: the JSON document of radioprog-cli show --json, which diff
// compares and apply reads back.
using ConfigJson = nlohmann::ordered_json;

// Everything show prints of an image: the band, the VFO and channel rows as the channel grid
// shows them (its repairs made on image, which is the caller's copy) and the radio-wide
// sections as their dialogs show them on opening.
struct ShownConfig {
    BandState band;
    ChannelRows rows;
    std::vector<ShownSection> sections;
};
ShownConfig shownConfig(RadioImage& image, const ToneTable& tones, int lang);

// The keys of a grid row's cells in the document, in the order show prints them; the label
// (a channel's "channel" number, a VFO's "name") comes first. A VFO has no scan and no name.
struct RowKey {
    int column;
    const char* key;
    bool channelOnly = false;
};
const std::vector<RowKey>& rowKeys();

// The document: "band", "vfos", "channels" (those in use, each with its number) and the
// sections by name.
ConfigJson configJson(const ShownConfig& config);
inline ConfigJson configDocument(RadioImage image, const ToneTable& tones, int lang) {
    return configJson(shownConfig(image, tones, lang));
}

// The bits behind every value of the document, a channel named by its number
// ("/channels/12/rx"), a VFO by its place ("/vfos/0/tx"). The band's values all come from its
// six bytes ("/band"); labels (a channel's number, a VFO's name) are read from no bits.
const ShownCoverages& configCoverage();

} // namespace radio
