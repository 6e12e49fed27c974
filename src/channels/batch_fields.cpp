// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/batch_fields.h"

#include "core/numbers.h"

#include <cmath>

namespace radio::batch {
namespace {

// Accepts ASCII digits only.
bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The cast drops the fraction toward zero: 12.9 gives "12".
std::string whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// A key rule from a test of the character alone or with the text before it.
std::optional<char32_t> acceptedIf(bool accepted, char32_t c) {
    return accepted ? std::optional<char32_t>(c) : std::nullopt;
}

// The Up and Down arrows of a whole-number field.
FieldRule::Arrow arrows(int (*up)(int), int (*down)(int)) {
    // Parses the current text, applies the up or down function, and returns the result as text.
    // The field's own commit rule clamps it later.
    return [up, down](const std::string& current, bool isUp) {
        const int value = static_cast<int>(numericValue(current));
        return std::to_string(isUp ? up(value) : down(value));
    };
}

} // namespace

// The test looks at the text before the key is added: "20" still accepts a digit, giving "205",
// which rangeCorrected then brings down to "199".
bool rangeAcceptsDigit(const std::string& current) {
    return numericValue(current) <= 200;
}

std::optional<std::string> rangeCorrected(const std::string& text) {
    if (numericValue(text) > 199) {
        return std::string("199");
    }
    return std::nullopt;
}

// Values below 1 become "1" and values above 199 become "199". Anything else is cut to a whole
// number: "12.5" gives "12".
std::string rangeValidated(const std::string& text) {
    const double v = numericValue(text);
    if (v < 1) {
        return "1";
    }
    return v > 199 ? "199" : whole(v);
}

// Up lowers the number and Down raises it, each wrapping at the ends. Up on 1 or less gives 199;
// Down on 199 or more gives 1.
int rangeUp(int value) {
    return value <= 1 ? 199 : value - 1;
}
int rangeDown(int value) {
    return value >= 199 ? 1 : value + 1;
}

// The limit is tested on the text before the key, as for the range field, and stepCorrected brings
// an overshoot back to "1000".
bool stepAccepts(const std::string& current, char32_t c) {
    return (isDigit(c) || c == U'.') && numericValue(current) <= 1000;
}

std::optional<std::string> stepCorrected(const std::string& text) {
    if (numericValue(text) > 1000) {
        return std::string("1000");
    }
    return std::nullopt;
}

// The value is capped at 1000 kHz before it is scaled and rounded to the frequency step.
std::string stepValidated(const std::string& text) {
    // In kHz: on the channel grid it is a frequency of v / 1000 MHz.
    const std::string kHz = std::to_string(std::min(numericValue(text), 1000.0));
    const std::int64_t units = frequencyUnits(roundToStep(formatFrequency(scaledValue(kHz, 2))));
    // 10 Hz units as kHz, written as a plain number: 750 -> "7.5", 1250 -> "12.5".
    std::string result = std::to_string(units / 100);
    // The tens digit of rest is always written and the ones digit only when it is not zero. For
    // example, 1205 gives "12.05", and 1250 gives "12.5".
    if (const std::int64_t rest = units % 100; rest != 0) {
        result += "." + std::to_string(rest / 10);
        if (rest % 10 != 0) {
            result += std::to_string(rest % 10);
        }
    }
    return result;
}

bool intervalAcceptsDigit(const std::string& current) {
    return numericValue(current) <= 20;
}

std::optional<std::string> intervalCorrected(const std::string& text) {
    if (numericValue(text) > 20) {
        return std::string("20");
    }
    return std::nullopt;
}

// Values are clamped to 0..20, then cut to a whole number: "-3" gives "0" and "7.9" gives "7".
std::string intervalValidated(const std::string& text) {
    const double v = numericValue(text);
    return v > 20 ? "20" : whole(std::max(v, 0.0));
}

// Same pattern as the range arrows, on 0..20: Up on 0 wraps to 20, and Down on 20 wraps to 0.
int intervalUp(int value) {
    return value <= 0 ? 20 : value - 1;
}
int intervalDown(int value) {
    return value >= 20 ? 0 : value + 1;
}

bool frequencyAccepts(char32_t c) {
    return isDigit(c) || c == U'.';
}

std::string startValidated(const std::string& text, const BandState& band,
                           const Messenger& messenger) {
    return limitToBand(text, true, band, messenger);
}

std::string offsetValidated(const std::string& text, const BandState& band,
                            const Messenger& messenger) {
    return limitOffset(text, band, messenger);
}

// Characters below 32 or above 'z' are refused, and lowercase letters are turned to uppercase.
// Once the name has 6 characters, a key is taken only when a selection is there to be replaced.
std::optional<char> nameChar(const std::string& current, bool hasSelection, char32_t c) {
    if (c < 32 || c > 122 || (current.size() >= 6 && !hasSelection)) {
        return std::nullopt;
    }
    char ch = static_cast<char>(c);
    if (ch >= 'a' && ch <= 'z') {
        ch = static_cast<char>(ch - 'a' + 'A');
    }
    return ch;
}

// The start and offset commit rules keep a reference to band, so the BandState must outlive this
// FieldRules.
FieldRules::FieldRules(const BandState& band) {
    range.key = [](const std::string& current, bool, char32_t c) {
        return acceptedIf(isDigit(c) && rangeAcceptsDigit(current), c);
    };
    range.change = rangeCorrected;
    range.arrow = arrows(rangeUp, rangeDown);
    range.commit = [](const std::string& text, int) { return RuleOutcome{rangeValidated(text)}; };
    range.maxLength = 3;

    // Start has no change rule and no arrows; only its commit checks the value, against the band.
    start.key = [](const std::string&, bool, char32_t c) {
        return acceptedIf(frequencyAccepts(c), c);
    };
    start.commit = [&band](const std::string& text, int lang) {
        return collectNotices(lang, [&](const Messenger& messenger) {
            return startValidated(text, band, messenger);
        });
    };
    start.maxLength = 9;

    // The offset field reuses the start field's key filter (digits and '.').
    offset.key = start.key;
    offset.commit = [&band](const std::string& text, int lang) {
        return collectNotices(lang, [&](const Messenger& messenger) {
            return offsetValidated(text, band, messenger);
        });
    };
    offset.maxLength = 9;

    step.key = [](const std::string& current, bool, char32_t c) {
        return acceptedIf(stepAccepts(current, c), c);
    };
    step.change = stepCorrected;
    step.commit = [](const std::string& text, int) { return RuleOutcome{stepValidated(text)}; };
    step.maxLength = 6;

    interval.key = [](const std::string& current, bool, char32_t c) {
        return acceptedIf(isDigit(c) && intervalAcceptsDigit(current), c);
    };
    interval.change = intervalCorrected;
    interval.arrow = arrows(intervalUp, intervalDown);
    interval.commit = [](const std::string& text, int) {
        return RuleOutcome{intervalValidated(text)};
    };
    interval.maxLength = 2;

    name.key = [](const std::string& current, bool hasSelection,
                  char32_t c) -> std::optional<char32_t> {
        if (const auto ch = nameChar(current, hasSelection, c)) {
            return static_cast<char32_t>(*ch);
        }
        return std::nullopt;
    };
    name.maxLength = 6;
}

// Fields the chosen modes leave unused are reset to their defaults. With allChannels set, first
// and last come from the defaults; with the Default transmit mode, every transmit frequency field
// is reset; with the Default transmit tone, every transmit tone field is reset. The settings are
// taken by value, so the caller's copy is left unchanged.
BatchSettings settled(BatchSettings s, const BandState& band) {
    const BatchSettings d = defaultBatchSettings(band);
    if (s.allChannels) {
        s.first = d.first;
        s.last = d.last;
    }
    if (s.txMode == BatchSettings::TxMode::Default) {
        s.offset = d.offset;
        s.offsetMinus = d.offsetMinus;
        s.txStart = d.txStart;
        s.txStepKHz = d.txStepKHz;
        s.txDescending = d.txDescending;
    }
    if (s.txToneMode == BatchSettings::TxTone::Default) {
        s.txTone = d.txTone;
        s.txInterval = d.txInterval;
        s.txRandom = d.txRandom;
        s.txToneDescending = d.txToneDescending;
    }
    return s;
}

// When first > last, the bound just committed wins. For example, with first 50 and last 20,
// committing first sets last to 50, and committing last sets first to 20.
void keepRangeOrder(BatchSettings& s, bool firstCommitted) {
    if (s.first <= s.last) {
        return;
    }
    if (firstCommitted) {
        s.last = s.first;
    } else {
        s.first = s.last;
    }
}

bool rangeChosen(const BatchSettings& s) {
    return !s.allChannels;
}
bool offsetChosen(const BatchSettings& s) {
    return s.txMode == BatchSettings::TxMode::Offset;
}
bool txStartChosen(const BatchSettings& s) {
    return s.txMode == BatchSettings::TxMode::Incept;
}
// There is no receive tone mode option, so the receive tone list and interval are disabled only by
// the Random box.
bool rxToneStepped(const BatchSettings& s) {
    return !s.rxRandom;
}
bool txToneChosen(const BatchSettings& s) {
    return s.txToneMode == BatchSettings::TxTone::Incept;
}
// The transmit tone list and interval need the Incept choice and the Random box unchecked.
bool txToneStepped(const BatchSettings& s) {
    return txToneChosen(s) && !s.txRandom;
}

} // namespace radio::batch
