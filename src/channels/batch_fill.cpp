// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/batch_fill.h"

#include "channels/channel_columns.h"
#include "channels/channel_record.h"
#include "core/numbers.h"

#include <algorithm>

namespace radio {
namespace {

// A step given in kHz as 10 Hz units.
std::int64_t stepUnits(const std::string& kHz) {
    return scaledValue(kHz, 2);
}

// Frequencies that leave band beta come back in at its other end.
struct Wrap {
    std::int64_t lower;
    std::int64_t upper;
    std::int64_t operator()(std::int64_t x) const {
        if (x >= upper) {
            return lower;
        }
        if (x < lower) {
            return upper - 500; // 5 kHz below the top
        }
        return x;
    }
};

class ToneStepper {
public:
    ToneStepper(int start, int interval, bool descending, bool random)
        : index_(start), step_(descending ? -interval : interval), random_(random) {}

    int next(int i, std::mt19937& generator) {
        if (random_) {
            index_ = std::uniform_int_distribution<int>(0, ToneTable::Count - 1)(generator);
        } else if (i > 0) {
            index_ += step_;
            if (index_ > ToneTable::Count - 1) {
                index_ = 0;
            } else if (index_ < 0) {
                index_ = ToneTable::Count - 1;
            }
        }
        return index_;
    }

private:
    int index_;
    int step_;
    bool random_;
};

// What a list of the dialog stores: its entry's value in the column's bits, or in the bits it
// writes instead (the hidden W/N list lands in byte 13 bit 4, not in the W/N bit the grid
// shows). A position past the entries stores as the last one.
void storeBatchList(RadioImage& image, int n, const ColumnInfo& info, const BatchSettings& s) {
    const BatchList& list = info.batch;
    if (!list.setting) {
        return;
    }
    const std::size_t last = list.entries.size() - 1;
    const unsigned value =
        list.entries[std::min(static_cast<std::size_t>(std::max(s.*list.setting, 0)), last)].value;
    if (list.storedIn) {
        list.storedIn->at(recordAddress(n)).write(image, value);
    } else {
        setOption(image, n, info.field.option, value);
    }
}

} // namespace

BatchSettings defaultBatchSettings(const BandState& band) {
    BatchSettings settings;
    settings.rxStart = formatFrequency(std::int64_t(band.limits.lower[0]) * UnitsPerMHz);
    settings.txStart = settings.rxStart;
    return settings;
}

void applyBatch(RadioImage& image, const BatchSettings& s, const BandState& band,
                const ToneTable& tones, std::mt19937& random) {
    // No message during the run: every computed frequency is corrected silently.
    ScriptedPrompter silent;
    const Messenger quiet{silent, {}, 0};
    auto limited = [&](std::int64_t units) {
        return limitToBand(formatFrequency(units), false, band, quiet);
    };

    std::string rx = s.rxStart;
    std::int64_t f = frequencyUnits(rx);
    const int beta = band.limits.lower[1] != 0 && f >= band.limits.lower[1] * UnitsPerMHz ? 1 : 0;
    const Wrap wrap{band.limits.lower[beta] * UnitsPerMHz, band.limits.upper[beta] * UnitsPerMHz};
    const std::int64_t rxStep = (s.rxDescending ? -1 : 1) * stepUnits(s.rxStepKHz);
    const std::int64_t offset = (s.offsetMinus ? -1 : 1) * frequencyUnits(s.offset);
    std::string tx = s.txStart;
    std::int64_t g = frequencyUnits(tx);
    const std::int64_t txStep = (s.txDescending ? -1 : 1) * stepUnits(s.txStepKHz);
    ToneStepper rxTone(s.rxTone, s.rxInterval, s.rxToneDescending, s.rxRandom);
    ToneStepper txTone(s.txTone, s.txInterval, s.txToneDescending, s.txRandom);

    // The dialog keeps 1 <= first <= last <= 199; memory channel 199 is never batch-filled.
    const int first = std::max(1, s.first);
    const int last = std::min(199, s.last);
    for (int i = 0; i <= last - first; ++i) {
        const int k = first + i;
        const int n = k - 1;
        setMapBit(image, ChannelMap::Used, n, true);
        if (i > 0) {
            rx = limited(wrap(f + rxStep));
            f = frequencyUnits(rx);
        }
        writeFrequency(image, n, Side::Rx, rx);

        std::string transmit = rx;
        if (s.txMode == BatchSettings::TxMode::Offset) {
            transmit = limitDerivedTransmit(formatFrequency(wrap(f + offset)), band);
        } else if (s.txMode == BatchSettings::TxMode::Incept) {
            if (i > 0) {
                tx = limitDerivedTransmit(formatFrequency(wrap(g + txStep)), band);
                g = frequencyUnits(tx);
            }
            transmit = tx;
        }
        // Unlike the grid, the batch leaves byte 15 alone.
        if (transmit.empty()) {
            clearTransmit(image, n);
        } else {
            writeFrequency(image, n, Side::Tx, transmit);
        }

        const int a = rxTone.next(i, random);
        writeTone(image, n, ToneSide::Decode, tones[a]);
        const int b = s.txToneMode == BatchSettings::TxTone::Default ? a : txTone.next(i, random);
        if (!transmit.empty()) {
            writeTone(image, n, ToneSide::Encode, tones[b]);
        }
        for (const ColumnInfo& info : ChannelColumns) {
            storeBatchList(image, n, info, s);
        }

        std::string name = s.name;
        if (s.namedByChannel) {
            std::string number = std::to_string(k);
            number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
            name = name.substr(0, 2) + number;
        }
        writeChName(image, n, name);
    }
}

} // namespace radio
