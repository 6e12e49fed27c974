#pragma once

#include "core/frequency.h"
#include "core/prompt.h"

#include <optional>
#include <string>

namespace radio::batch {

// Rules of the batch dialog's fields: what a key may add, how a change corrects the text at
// once, and how validation (Enter, or leaving the field) settles it.

// Channel range fields (1-199; first <= last is kept by the dialog).
bool rangeAcceptsDigit(const std::string& current);
std::optional<std::string> rangeCorrected(const std::string& text); // > 199 -> "199"
std::string rangeValidated(const std::string& text);                // 0/empty -> 1, max 199
int rangeUp(int value);   // lowers by 1; from 1 or 0 to 199
int rangeDown(int value); // raises by 1; from 199 to 1

// Step fields in kHz (at most 1000, on the 2.5 / 6.25 kHz grid once validated).
bool stepAccepts(const std::string& current, char32_t c);
std::optional<std::string> stepCorrected(const std::string& text); // > 1000 -> "1000"
std::string stepValidated(const std::string& text);                // 7 -> "7.5"

// Tone interval fields (0-20).
bool intervalAcceptsDigit(const std::string& current);
std::optional<std::string> intervalCorrected(const std::string& text); // > 20 -> "20"
std::string intervalValidated(const std::string& text);
int intervalUp(int value);   // lowers by 1; below 0 to 20
int intervalDown(int value); // raises by 1; above 20 to 0

// Frequency and offset fields take digits and "."; start frequencies are limited to the band
// and offsets below the band span, each with the out-of-range message.
bool frequencyAccepts(char32_t c);
std::string startValidated(const std::string& text, const BandState& band,
                           const Messenger& messenger);
std::string offsetValidated(const std::string& text, const BandState& band,
                            const Messenger& messenger);

// The name field: codes 32-122 while shorter than 6 characters (or replacing a selection),
// letters turned to capitals. Returns the character to insert, or nothing.
std::optional<char> nameChar(const std::string& current, bool hasSelection, char32_t c);

} // namespace radio::batch
