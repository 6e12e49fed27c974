// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/frequency.h"
#include "core/radio_image.h"
#include "core/tones.h"

#include <random>
#include <string>

namespace radio {

// What the batch channel edit fills: channels first..last (counted from 1: channel k is
// memory channel k - 1), with receive frequencies from a start and step, a transmit side,
// stepped or random tones, scan, power, busy lock and names.
struct BatchSettings {
    enum class TxMode { Default, Offset, Incept };
    enum class TxTone { Default, Incept };

    bool allChannels = true; // the dialog's All Channel: first and last are then 1 and 199
    int first = 1;
    int last = 199;

    std::string rxStart = "136.00000";
    std::string rxStepKHz = "0";
    bool rxDescending = false;

    TxMode txMode = TxMode::Default;
    std::string offset = "0.00000";
    bool offsetMinus = false;
    std::string txStart = "136.00000";
    std::string txStepKHz = "0";
    bool txDescending = false;

    int rxTone = 0; // index into the tone table
    int rxInterval = 0;
    bool rxToneDescending = false;
    bool rxRandom = false;

    TxTone txToneMode = TxTone::Default;
    int txTone = 0;
    int txInterval = 0;
    bool txToneDescending = false;
    bool txRandom = false;

    // Positions in the option lists, whose entries are the batch lists of the channel columns.
    int scanEntry = 0;       // 0 Add, 1 Del
    int powerEntry = 0;      // 0 High, 1 Low
    int busyLockEntry = 0;   // 0 Off, 1 BCL, 2 QT/DQT
    int wideNarrowEntry = 0; // the dialog's hidden list: 0 Wide, 1 Narrow

    std::string name;
    bool namedByChannel = false;
};

// The settings a freshly opened dialog holds: the range 1-199 and both start frequencies on the
// lower limit of band 1.
BatchSettings defaultBatchSettings(const BandState& band);

// Fills the channels into the image. Frequencies that leave the band wrap around inside the
// band the receive start lies in; random tones come from random.
void applyBatch(RadioImage& image, const BatchSettings& settings, const BandState& band,
                const ToneTable& tones, std::mt19937& random);

} // namespace radio
