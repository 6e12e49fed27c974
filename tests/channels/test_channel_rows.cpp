// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "channels/default_image.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;

namespace {

// Builds a channel in the order the record tests use: receive frequency, then createChannel for
// options and map bits, then the transmit side.
void startChannel(RadioImage& image, int n, const char* rx, const char* tx) {
    writeFrequency(image, n, Side::Rx, rx);
    createChannel(image, n);
    writeTransmit(image, n, tx);
}

// Helper that returns a BandState set to the given band code.
BandState band(int code) {
    BandState b;
    b.setCode(code);
    return b;
}

} // namespace

class TestChannelRows : public QObject {
    Q_OBJECT

private slots:
    // 135.5 lies below the 136 MHz lower receive limit of the dual-band radio, so repair erases
    // the channel.
    void channelOutsideReceiveRangesIsErased() {
        RadioImage image = test::erasedImage();
        image.fill(0x0E20, 64, 0x00);
        startChannel(image, 7, "135.5", "135.5");
        writeChName(image, 7, "GONE");
        repairChannel(image, 7, band(2));
        // Passing 0 as the last argument gives English texts, as in the other tests.
        const RowTexts row = channelRow(image, 7, band(2), ToneTable(), 0);
        QCOMPARE(row[ColumnRx], std::string());
        QCOMPARE(row[ColumnName], std::string());
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(image.record(7)[i], std::uint8_t(0xFF));
        }
        QCOMPARE(readChName(image, 7), std::string());
        // Repair erases the record and name but keeps the used bit set.
        QVERIFY(mapBit(image, ChannelMap::Used, 7)); // the maps stay as they were
    }

    void transmitSideOutsideTheBandIsCleared() {
        RadioImage image = test::erasedImage();
        // No transmit frequency is written, so the erased transmit side reads 0.00000 and repair
        // clears it together with the encode tone.
        writeFrequency(image, 0, Side::Rx, "145");
        createChannel(image, 0);
        writeTone(image, 0, ToneSide::Encode, "88.5");
        repairChannel(image, 0, band(2));
        RowTexts row = channelRow(image, 0, band(2), ToneTable(), 0);
        QCOMPARE(row[ColumnRx], std::string("145.00000"));
        QCOMPARE(row[ColumnDecode], std::string("None"));
        QCOMPARE(row[ColumnTx], std::string());
        QCOMPARE(row[ColumnEncode], std::string());
        QCOMPARE(image.record(0)[10], std::uint8_t(0xFF));
        QCOMPARE(image.record(0)[11], std::uint8_t(0xFF));

        // VHF only: a UHF channel stays in use but loses its transmit side.
        startChannel(image, 1, "435", "435");
        // On the VHF-only radio, a 435 MHz channel keeps its receive side.
        repairChannel(image, 1, band(0));
        row = channelRow(image, 1, band(0), ToneTable(), 0);
        QCOMPARE(row[ColumnRx], std::string("435.00000"));
        QCOMPARE(row[ColumnTx], std::string());
        QCOMPARE(readFrequency(image, 1, Side::Tx), std::string("0.00000"));

        // Single band: an erased transmit side (reading 0) is no transmit frequency either.
        for (const int code : {0, 1}) {
            const char* rx = code == 0 ? "145" : "435";
            writeFrequency(image, 2, Side::Rx, rx);
            createChannel(image, 2);
            // Re-erases bytes 4-7 after createChannel, so the transmit side reads 0.
            image.fill(recordAddress(2) + 4, 4, 0xFF);
            writeTone(image, 2, ToneSide::Encode, "88.5");
            repairChannel(image, 2, band(code));
            row = channelRow(image, 2, band(code), ToneTable(), 0);
            QCOMPARE(row[ColumnRx], std::string(rx) + ".00000");
            QCOMPARE(row[ColumnTx], std::string());
            QCOMPARE(row[ColumnEncode], std::string());
            QCOMPARE(image.record(2)[10], std::uint8_t(0xFF));
        }
    }

    void scrambleBitsAreClearedAndTextsFollowTheLanguage() {
        RadioImage image = test::erasedImage();
        startChannel(image, 2, "145", "145");
        // 0x35 sets low-nibble bits that repair clears (0x35 becomes 0x30), so the scramble cell
        // reads Off.
        image.set(recordAddress(2) + 15, 0x35);
        writeChName(image, 2, "AB");
        repairChannel(image, 2, band(2));
        // A ToneTable(1) and language 1 give the Chinese texts.
        const RowTexts row = channelRow(image, 2, band(2), ToneTable(1), 1);
        QCOMPARE(image.record(2)[15], std::uint8_t(0x30));
        QCOMPARE(row[ColumnScramble], std::string("关"));
        QCOMPARE(row[ColumnPttId], std::string("无"));
        QCOMPARE(row[ColumnWideNarrow], std::string("宽"));
        QCOMPARE(row[ColumnScan], std::string("添加"));
        QCOMPARE(row[ColumnTxPower], std::string("高"));
        QCOMPARE(row[ColumnMuteType], std::string("载波"));
        QCOMPARE(row[ColumnCallGroup], std::string("1"));
        QCOMPARE(row[ColumnName], std::string("AB"));
        // The label is the channel number as passed to channelRow.
        QCOMPARE(row[ColumnLabel], std::string("2"));
    }

    // The image as the main window shows it, whoever brings it in: the band read from the
    // image and the grid's repairs made in it; the rows then only read it.
    void imageAsTheWindowShowsIt() {
        RadioImage image = test::erasedImage();
        // loadImage takes the band from these stored limits, hence band code 0 below.
        writeBandLimits(image, bandLimitsOfCode(0));
        startChannel(image, 3, "135.5", "135.5");
        startChannel(image, 4, "145", "435");
        // Bits in the low nibble of byte 15 that repair must clear.
        image.set(recordAddress(4) + 15, 0x35);
        startChannel(image, 5, "146", "146");
        AppState state;
        state.loadImage(image);
        makeImageAsShown(state);
        QCOMPARE(state.band.code, 0);
        // Channel 3 is out of range and erased; channel 4 stays in use but loses its UHF transmit
        // side on the VHF-only radio.
        QVERIFY(!isChannelInUse(state.image(), 3));
        QVERIFY(isChannelInUse(state.image(), 4));
        QCOMPARE(readFrequency(state.image(), 4, Side::Tx), std::string("0.00000"));
        QCOMPARE(state.image().record(4)[15], std::uint8_t(0x30));
        QCOMPARE(readFrequency(state.image(), 5, Side::Tx), std::string("146.00000"));

        const RadioImage shown = state.image();
        // Building the rows must leave the repaired image unchanged.
        const ChannelRows rows = channelRows(state);
        QVERIFY(state.image() == shown);
        QCOMPARE(rows.channels[3][ColumnRx], std::string());
        QCOMPARE(rows.channels[4][ColumnRx], std::string("145.00000"));
        QCOMPARE(rows.channels[4][ColumnTx], std::string());
        QCOMPARE(rows.channels[5][ColumnTx], std::string("146.00000"));
        // The repair is idempotent: a second pass finds nothing to change.
        makeImageAsShown(state);
        QVERIFY2(state.image() == shown, "a shown image needs no second repair");
    }

    void vfoRowsAreShownAsStored() {
        RadioImage image = test::erasedImage();
        // VFO rows show erased frequencies as 0.00000 rather than empty, and have no Scan or name
        // text.
        const RowTexts empty = vfoRow(image, Vfo0Record, ToneTable(), 0);
        QCOMPARE(empty[ColumnLabel], std::string("VFO0"));
        QCOMPARE(empty[ColumnRx], std::string("0.00000"));
        QCOMPARE(empty[ColumnTx], std::string("0.00000"));
        QCOMPARE(empty[ColumnDecode], std::string("None"));
        QCOMPARE(empty[ColumnScan], std::string());
        QCOMPARE(empty[ColumnName], std::string());
        writeFrequency(image, Vfo1Record, Side::Rx, "145.5");
        updateVfoShift(image, Vfo1Record, "145.5", "146.1");
        // A VFO's byte 15 keeps bits that repair clears on channels, and its scramble group is
        // shown as stored.
        image.set(0x0FB0 + 15, 0x35);
        const RowTexts shifted = vfoRow(image, Vfo1Record, ToneTable(), 0);
        QCOMPARE(shifted[ColumnTx], std::string("146.10000"));
        QCOMPARE(shifted[ColumnScramble], std::string("5"));
        QCOMPARE(image.at(0x0FB0 + 15), std::uint8_t(0x35));
    }

    void currentChannelIsTheLowestInUse() {
        RadioImage image = test::erasedImage();
        // With no channel in use, setCurrentChannel leaves the byte as it was.
        image.set(CurrentChannelAddress, 0x33);
        setCurrentChannel(image);
        QCOMPARE(image.at(CurrentChannelAddress), std::uint8_t(0x33));
        startChannel(image, 5, "446", "446");
        startChannel(image, 9, "145", "145");
        // Channels 5 and 9 are in use, so the lowest, 5, is stored.
        setCurrentChannel(image);
        QCOMPARE(image.at(CurrentChannelAddress), std::uint8_t(5));
    }

    void defaultImageIsARealisticDualBandRadio() {
        RadioImage image = defaultImage();
        const BandState b = readBandLimits(image);
        QCOMPARE(b.code, 2);
        QCOMPARE(image.at(0x0F80), std::uint8_t(0x13));
        QCOMPARE(image.at(0x1FFF), std::uint8_t(0xFF));
        const RadioImage before = image;
        // The default image must already be in repaired form, so both repair and row building
        // leave it unchanged.
        repairChannels(image, b);
        const ChannelRows rows = channelRows(image, b, ToneTable(), 0);
        QVERIFY2(image == before, "the default image needs no repair");
        int inUse = 0;
        for (const RowTexts& row : rows.channels) {
            inUse += !row[ColumnRx].empty();
        }
        QVERIFY(inUse >= 6);
        QCOMPARE(rows.vfos[0][ColumnRx], std::string("456.00000"));
        // The used map must agree with isChannelInUse for every channel.
        for (int n = 0; n < ChannelCount; ++n) {
            QCOMPARE(mapBit(image, ChannelMap::Used, n), isChannelInUse(image, n));
        }
    }

    // The radio-wide options of the default image, byte for byte as the radio ships them:
    // display frequency, FM radio on, lamp auto, beep, voice and battery save on, scan mode TO,
    // squelch 3, time-out 60 s, VOX gain 6 and delay 0.5 s, 1750 Hz, every menu item and every
    // receiver; the REPEAT bit and the Tx prohibition as erased memory leaves them, the bits no
    // control keeps 0.
    void defaultImageOptionBytes() {
        const RadioImage image = defaultImage();
        QCOMPARE(test::bytesAt(image, 0x0FD0, 25),
                 (test::Bytes{0x10, 0x04, 0xD1, 0x03, 0x02, 0x05, 0x01, 0xFF, 0xFF,
                              0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0x00, 0x03}));
        QCOMPARE(image.at(0x1556), std::uint8_t(0xFF));
    }
};

QTEST_GUILESS_MAIN(TestChannelRows)
#include "test_channel_rows.moc"
