// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/config_document.h"
#include "core/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace radio {

// A value of a document that cannot be set, by its path: "/options/squelch", "/dtmf/call_list/2";
// a channel is named by its number, wherever it stands in the list ("/channels/12/rx").
struct ApplyError {
    std::string path;
    std::string message;
    friend bool operator==(const ApplyError&, const ApplyError&) = default;
};

struct ApplyOptions {
    // Channels in use that the document does not list are deleted. A whole document (every
    // section show --json prints) always replaces the channels, so that it makes the image
    // show exactly as the one it was printed from; a part of one only sets what it names.
    bool replaceChannels = false;
};

// Sets the values a document of the shape show --json prints names, any part of it, through
// the rules of the grid and the dialogs: a list value by its text in either language, a
// frequency limited and rounded as typed into its cell (out of range: refused), a text typed
// character by character into its field; a value exactly as show prints it (a frequency with
// its five decimals where show prints one, an FSK ID, a 2-Tone tone) is stored as it is. A
// value equal to what is shown changes nothing; a null in a list keeps its entry. Unknown
// keys, values of the wrong kind, entries no list offers and texts a field refuses are errors:
// the first hundred are listed, then one error without a path counts the rest. On any error
// image is left as it was.
std::vector<ApplyError> applyConfig(const ConfigJson& document, RadioImage& image, int lang,
                                    const ApplyOptions& options = {});

// The errors applyConfig would give, without the work of making the image: for trying many
// documents on one image.
std::vector<ApplyError> checkConfig(const ConfigJson& document, const RadioImage& image, int lang,
                                    const ApplyOptions& options = {});

// Reads a document from its text; a syntax error names its line and column, a key given twice
// in one object its path.
Status parseConfig(std::string_view text, ConfigJson& document);

} // namespace radio
