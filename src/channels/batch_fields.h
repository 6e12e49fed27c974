// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channels/batch_fill.h"
#include "core/field_rule.h"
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

// The rules above as the dialog's text fields use them: keys, length, the correction of every
// change, the arrows and the commit, which returns the out-of-range message instead of showing
// it. The start and offset rules read the band in force at each commit.
struct FieldRules {
    explicit FieldRules(const BandState& band);

    FieldRule range;    // first and last channel, 3 characters
    FieldRule start;    // start frequencies in MHz, 9 characters
    FieldRule offset;   // transmit offset in MHz, 9 characters
    FieldRule step;     // steps in kHz, 6 characters
    FieldRule interval; // tone intervals, 2 characters
    FieldRule name;     // 6 characters
};

// Linked controls. A choice that leaves controls unused gives them back their defaults: All
// Channel the range 1-199; transmit frequency Default the offset, the transmit start (the lower
// limit of band 1), step, Plus and ASC; transmit tone Default the transmit tone's list, interval,
// Random and ASC. Other choices keep what the fields hold.
BatchSettings settled(BatchSettings settings, const BandState& band);
// After the first (firstCommitted) or the last channel was committed, the other one follows it
// where needed, so that first <= last.
void keepRangeOrder(BatchSettings& settings, bool firstCommitted);

// Whether the controls of a part of the dialog are in use, as the choices stand.
bool rangeChosen(const BatchSettings& s);   // From Channel: the two range fields
bool offsetChosen(const BatchSettings& s);  // transmit Offset: offset and Plus/Minus
bool txStartChosen(const BatchSettings& s); // transmit Incept: start, step and ASC/DESC
bool rxToneStepped(const BatchSettings& s); // receive tone not Random: list, interval, ASC/DESC
bool txToneChosen(const BatchSettings& s);  // transmit tone Incept: its Random box
bool txToneStepped(const BatchSettings& s); // ... and not Random: list, interval, ASC/DESC

} // namespace radio::batch
