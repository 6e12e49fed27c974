#include "channels/channel_rows.h"

#include "channels/channel_record.h"
#include "core/numbers.h"
#include "core/texts.h"

namespace radio {
namespace {

// Column headers: a text id, or an English / Chinese pair for the three without one.
struct Header {
    int id;
    const char* english;
    const char* chinese;
};
constexpr Header headers[ChannelColumnCount] = {
    {1239, "", ""},
    {1200, "", ""},
    {1202, "", ""},
    {1211, "", ""},
    {1212, "", ""},
    {1216, "", ""},
    {1227, "", ""},
    {1219, "", ""},
    {1213, "", ""},
    {0, "Mute Type", "静噪方式"},
    {1458, "", ""},
    {1247, "", ""},
    {0, "Call Group", "呼叫组别"},
    {0, "Scramble Group", "扰频组别"},
    {1255, "", ""},
};

void fillOptions(RowTexts& row, const RadioImage& image, int r, int lang, bool withScan) {
    auto put = [&](int column, ChannelField field) {
        row[column] = optionText(field, readOption(image, r, field), lang);
    };
    put(ColumnWideNarrow, ChannelField::WideNarrow);
    put(ColumnBusyLock, ChannelField::BusyLock);
    if (withScan) {
        put(ColumnScan, ChannelField::Scan);
    }
    put(ColumnTxPower, ChannelField::TxPower);
    put(ColumnMuteType, ChannelField::MuteType);
    put(ColumnPttId, ChannelField::PttId);
    put(ColumnOptSignal, ChannelField::OptSignal);
    put(ColumnCallGroup, ChannelField::CallGroup);
}

} // namespace

std::string columnHeader(int column, int lang) {
    const Header& h = headers[column];
    return h.id ? text(h.id, lang) : std::string(pick(lang, h.english, h.chinese));
}

RowTexts vfoRow(const RadioImage& image, int v, const ToneTable& tones, int lang) {
    RowTexts row;
    row[ColumnLabel] = v == Vfo0Record ? "VFO0" : "VFO1";
    row[ColumnRx] = readFrequency(image, v, Side::Rx);
    row[ColumnDecode] = readTone(image, v, ToneSide::Decode, tones);
    row[ColumnTx] = vfoTransmit(image, v, row[ColumnRx]);
    row[ColumnEncode] = readTone(image, v, ToneSide::Encode, tones);
    fillOptions(row, image, v, lang, false);
    row[ColumnScramble] = optionText(ChannelField::ScrambleGroup,
                                     readOption(image, v, ChannelField::ScrambleGroup), lang);
    return row;
}

RowTexts refreshChannelRow(RadioImage& image, int n, const BandState& band, const ToneTable& tones,
                           int lang) {
    RowTexts row;
    row[ColumnLabel] = std::to_string(n);
    const std::string rx = readFrequency(image, n, Side::Rx);
    if (fixedBandCheck(numericValue(rx)) != 0) {
        eraseChannel(image, n);
        return row;
    }
    row[ColumnRx] = rx;
    row[ColumnDecode] = readTone(image, n, ToneSide::Decode, tones);
    const std::string tx = readFrequency(image, n, Side::Tx);
    if (bandCheck(band, numericValue(tx)) != 0) {
        clearTransmit(image, n);
    } else {
        row[ColumnTx] = tx;
        row[ColumnEncode] = readTone(image, n, ToneSide::Encode, tones);
    }
    fillOptions(row, image, n, lang, true);
    setOption(image, n, ChannelField::ScrambleGroup, 0);
    row[ColumnScramble] = optionText(ChannelField::ScrambleGroup, 0, lang);
    row[ColumnName] = readChName(image, n);
    return row;
}

ChannelRows refreshChannelRows(RadioImage& image, const BandState& band, const ToneTable& tones,
                               int lang) {
    ChannelRows rows;
    rows.vfos[0] = vfoRow(image, Vfo0Record, tones, lang);
    rows.vfos[1] = vfoRow(image, Vfo1Record, tones, lang);
    for (int n = 0; n < ChannelCount; ++n) {
        rows.channels[n] = refreshChannelRow(image, n, band, tones, lang);
    }
    return rows;
}

int lowestChannelInUse(const RadioImage& image) {
    for (int n = 0; n < ChannelCount; ++n) {
        if (isChannelInUse(image, n)) {
            return n;
        }
    }
    return -1;
}

void setCurrentChannel(RadioImage& image) {
    if (const int n = lowestChannelInUse(image); n >= 0) {
        image.set(CurrentChannelAddress, static_cast<std::uint8_t>(n));
    }
}

} // namespace radio
