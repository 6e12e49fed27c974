// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_columns.h"
#include "channels/channel_record.h"
#include "core/frequency.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;

class TestChannelRecord : public QObject {
    Q_OBJECT

private slots:
    void addresses() {
        RadioImage image = test::erasedImage();
        // Records are 16 bytes each: channel 199 starts at 199 * 16 = 0x0C70. 145.025 is stored as
        // 14502500 in little-endian BCD, giving 0x00 at the first byte and 0x14 at the fourth.
        writeFrequency(image, 199, Side::Rx, "145.025");
        QCOMPARE(image.at(0x0C70), std::uint8_t(0x00));
        QCOMPARE(image.at(0x0C73), std::uint8_t(0x14));
        // VFO1's record is at 0x0FB0, so its transmit field is at 0x0FB4.
        writeFrequency(image, Vfo1Record, Side::Tx, "155");
        QCOMPARE(readFrequencyField(image, 0x0FB4), std::string("155.00000"));
        // Names are 6 bytes each from 0x1000: 0x1000 + 6 * 199 = 0x14AA, and the last character
        // '9' lands at 0x14AF.
        writeChName(image, 199, "NAME99");
        QCOMPARE(image.at(0x14AA), std::uint8_t('N'));
        QCOMPARE(image.at(0x14AF), std::uint8_t('9'));
        // The used map is one bit per channel from 0x0E20, low bit first: channel 9 is bit 1 of
        // 0x0E21, so 0xFF becomes 0xFD.
        setMapBit(image, ChannelMap::Used, 9, false);
        QCOMPARE(image.at(0x0E21), std::uint8_t(0xFD));
        // The scan map starts at 0x0E40: channel 199 is bit 7 of 0x0E40 + 24 = 0x0E58.
        setMapBit(image, ChannelMap::Scan, 199, false);
        QCOMPARE(image.at(0x0E58), std::uint8_t(0x7F));
        QVERIFY(!mapBit(image, ChannelMap::Scan, 199));
        QVERIFY(mapBit(image, ChannelMap::Scan, 198));
    }

    void erasedRecordIsNotInUse() {
        const RadioImage image = test::erasedImage();
        // All-0xFF frequency bytes read as 0.00000, and such a record counts as not in use.
        QCOMPARE(readFrequency(image, 0, Side::Rx), std::string("0.00000"));
        QVERIFY(!isChannelInUse(image, 0));
    }

    void optionsOfFullBytes() {
        RadioImage image = test::erasedImage();
        const ToneTable tones;
        // Reads option f of channel 3 and converts it to the text of language lang (0 English, 1
        // Chinese).
        auto textOf = [&](ChannelField f, int lang = 0) {
            return optionText(f, readOption(image, 3, f), lang);
        };
        // 0xFF everywhere: High, Wide, Add, BCL (bit 1 before bit 2), Opt Signal, BOTH,
        // group 16, Opt Signal none (7), scramble 15 = Off.
        QCOMPARE(textOf(ChannelField::TxPower), std::string("High"));
        QCOMPARE(textOf(ChannelField::WideNarrow), std::string("Wide"));
        QCOMPARE(textOf(ChannelField::Scan), std::string("Add"));
        QCOMPARE(textOf(ChannelField::BusyLock), std::string("BCL"));
        QCOMPARE(textOf(ChannelField::MuteType), std::string("Opt Signal"));
        QCOMPARE(textOf(ChannelField::PttId), std::string("BOTH"));
        QCOMPARE(textOf(ChannelField::CallGroup), std::string("16"));
        QCOMPARE(textOf(ChannelField::OptSignal), std::string("None"));
        QCOMPARE(textOf(ChannelField::OptSignal, 1), std::string("无"));
        QCOMPARE(textOf(ChannelField::ScrambleGroup), std::string("Off"));
        // With bit 5 of byte 12 clear and byte 13 still 0xFF, power reads Mid.
        image.setBit(recordAddress(3) + 12, 5, 0);
        QCOMPARE(textOf(ChannelField::TxPower, 1), std::string("中"));
        // Scramble values above the shown groups read Off, like 15; 5 reads as group 5.
        image.set(recordAddress(3) + 15, 0x0C);
        QCOMPARE(textOf(ChannelField::ScrambleGroup), std::string("Off"));
        image.set(recordAddress(3) + 15, 0x05);
        QCOMPARE(textOf(ChannelField::ScrambleGroup), std::string("5"));
        // Bits 2..1 are 10 (BTL), bit 5 is clear and byte 13 is 0, so bit 3 of byte 13 selects
        // Low.
        image.set(recordAddress(3) + 12, 0x04); // BTL, Narrow, Del, low power
        image.set(recordAddress(3) + 13, 0x00);
        QCOMPARE(textOf(ChannelField::BusyLock), std::string("BTL"));
        QCOMPARE(textOf(ChannelField::TxPower), std::string("Low"));
        QCOMPARE(textOf(ChannelField::WideNarrow, 1), std::string("窄"));
        QCOMPARE(textOf(ChannelField::PttId, 1), std::string("无"));
        // The same PTT-ID value can have a different text while editing than when displayed.
        QCOMPARE(optionText(ChannelField::PttId, 0, 1, TextUse::Editing), std::string("关"));
    }

    void setOptionTouchesOnlyItsBits() {
        RadioImage image = test::erasedImage();
        // Power values 0, 1 and 2 are Low, Mid and High: 1 clears bit 5 of byte 12 (0x5C, channel
        // 5's byte 12) and leaves byte 13 alone.
        setOption(image, 5, ChannelField::TxPower, 1);
        QCOMPARE(image.at(0x5C), std::uint8_t(0xDF));
        QCOMPARE(image.at(0x5D), std::uint8_t(0xFF));
        // High sets bit 5 again and clears bit 3 of byte 13.
        setOption(image, 5, ChannelField::TxPower, 2);
        QCOMPARE(image.at(0x5C), std::uint8_t(0xFF));
        QCOMPARE(image.at(0x5D), std::uint8_t(0xF7));
        // Low clears bit 5 and keeps bit 3 of byte 13 clear, touching nothing else.
        setOption(image, 5, ChannelField::TxPower, 0);
        QCOMPARE(image.at(0x5C), std::uint8_t(0xDF));
        QCOMPARE(image.at(0x5D), std::uint8_t(0xF7));
        // Scan Del clears bit 3 of byte 12 (0xDF becomes 0xD7) and the scan map bit together.
        setOption(image, 5, ChannelField::Scan, 0);
        QCOMPARE(image.at(0x5C), std::uint8_t(0xD7));
        QVERIFY(!mapBit(image, ChannelMap::Scan, 5));
        setOption(image, 5, ChannelField::Scan, 1);
        QVERIFY(mapBit(image, ChannelMap::Scan, 5));
        // BTL is value 2, i.e. bits 2..1 = 10.
        setOption(image, 5, ChannelField::BusyLock, 2);
        QCOMPARE(image.at(0x5C) & 0x06, 0x04);
        setOption(image, 5, ChannelField::CallGroup, 0);
        // Group 0 zeroes the high nibble of byte 14 and signal 3 fills bits 2..0, giving 0x0B with
        // bit 3 still set.
        setOption(image, 5, ChannelField::OptSignal, 3);
        QCOMPARE(image.at(0x5E), std::uint8_t(0x0B)); // bit 3 kept
        // A VFO's scan bit belongs to no map.
        RadioImage vfo = test::erasedImage();
        // 0x0E40 + 249 / 8 is where a scan bit for record 249 would lie; it stays 0xFF.
        setOption(vfo, Vfo0Record, ChannelField::Scan, 0);
        QCOMPARE(vfo.at(0x0E40 + 249 / 8), std::uint8_t(0xFF));
    }

    void createEraseAndTransmit() {
        RadioImage image = test::erasedImage();
        // Clearing the maps first makes the used and scan bits written by createChannel visible.
        image.fill(0x0E20, 64, 0x00);
        writeFrequency(image, 9, Side::Rx, "145.5");
        // On erased memory, bytes 12-15 become F9 00 00 F0 and the decode byte stays erased.
        createChannel(image, 9);
        const auto r = image.record(9);
        QCOMPARE(r[12], std::uint8_t(0xF9));
        QCOMPARE(r[13], std::uint8_t(0x00));
        QCOMPARE(r[14], std::uint8_t(0x00));
        QCOMPARE(r[15], std::uint8_t(0xF0));
        QCOMPARE(r[8], std::uint8_t(0xFF));
        QVERIFY(mapBit(image, ChannelMap::Used, 9) && mapBit(image, ChannelMap::Scan, 9));
        // Channel 9 sets bit 1 of 0x0E21.
        QCOMPARE(image.at(0x0E21), std::uint8_t(0x02));

        // Setting the low bits of byte 15 shows that writeTransmit clears them again, back to
        // 0xF0.
        image.set(recordAddress(9) + 15, 0xF2);
        writeTransmit(image, 9, "146.1");
        QCOMPARE(image.record(9)[15], std::uint8_t(0xF0));
        QCOMPARE(readFrequency(image, 9, Side::Tx), std::string("146.10000"));
        writeTone(image, 9, ToneSide::Encode, "88.5");
        // clearTransmit erases the transmit frequency (bytes 4-7) and the encode tone (10-11) but
        // keeps the receive side.
        clearTransmit(image, 9);
        for (int i : {4, 5, 6, 7, 10, 11}) {
            QCOMPARE(image.record(9)[i], std::uint8_t(0xFF));
        }
        QCOMPARE(readFrequency(image, 9, Side::Rx), std::string("145.50000"));

        writeChName(image, 9, "AB");
        // eraseChannel sets all 16 record bytes and the name to erased.
        eraseChannel(image, 9);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(image.record(9)[i], std::uint8_t(0xFF));
        }
        QCOMPARE(readChName(image, 9), std::string());
        QVERIFY(mapBit(image, ChannelMap::Used, 9)); // erase leaves the maps alone
    }

    // A new channel keeps byte 12 but for its busy lock and starts bytes 13-15 as a new record
    // (Mid power, the hidden W/N bit and the spare bits included), whatever they held.
    void createChannelKeepsByte12ButTheBusyLock_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Byte 12 keeps every bit except busy lock bits 2..1, e.g. 0xA6 & ~0x06 = 0xA0; bytes
        // 13-15 always become 00 00 F0.
        QTest::newRow("erased") << QByteArray::fromHex("FFFFFFFF")
                                << QByteArray::fromHex("F90000F0");
        QTest::newRow("clear") << QByteArray::fromHex("00000000")
                               << QByteArray::fromHex("000000F0");
        QTest::newRow("mixed") << QByteArray::fromHex("A65A3C0F")
                               << QByteArray::fromHex("A00000F0");
        QTest::newRow("busy lock only")
            << QByteArray::fromHex("06FF0000") << QByteArray::fromHex("000000F0");
    }
    void createChannelKeepsByte12ButTheBusyLock() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        RadioImage image = test::erasedImage();
        for (int i = 0; i < 4; ++i) {
            // OptionOffset is the record offset of byte 12, so four bytes cover bytes 12-15.
            image.set(recordAddress(17) + OptionOffset + i, static_cast<std::uint8_t>(before[i]));
        }
        createChannel(image, 17);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(image.record(17)[OptionOffset + i], static_cast<std::uint8_t>(after[i]));
        }
    }

    // On erased memory a new channel holds what a started row shows in every option column,
    // the columns it keeps included.
    void newChannelHoldsTheNewRowValues() {
        RadioImage image = test::erasedImage();
        createChannel(image, 30);
        // Each option column's newRow value is compared with what createChannel stored, so the
        // column table and createChannel must be changed together.
        for (const ColumnInfo& info : ChannelColumns) {
            if (info.field.kind == RecordField::Kind::Option) {
                QCOMPARE(readOption(image, 30, info.field.option), info.newRow.value);
            }
        }
    }

    void names() {
        RadioImage image = test::erasedImage();
        writeChName(image, 0, "AB");
        // A short name is padded with 0xFF up to six bytes.
        const std::uint8_t expected[] = {0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(image.at(0x1000 + i), expected[i]);
        }
        // Channel 1's name at 0x1006: the spaces at both ends and 0x7B, the '{' that
        // acceptsNameChar refuses, are not read back.
        const std::uint8_t stored[] = {0x20, 0x41, 0x7B, 0x42, 0x20, 0xFF};
        for (int i = 0; i < 6; ++i) {
            image.set(0x1006 + i, stored[i]);
        }
        QCOMPARE(readChName(image, 1), std::string("AB"));
        // Longer names are cut to six characters.
        writeChName(image, 2, "TOOLONGNAME");
        QCOMPARE(readChName(image, 2), std::string("TOOLON"));
    }

    void vfoShift_data() {
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<int>("bits"); // byte 12 bits 7..6
        QTest::addColumn<int>("offsetAt");
        QTest::addColumn<QString>("offset");
        // Bits 7..6 of byte 12: 2 is plus, 1 is minus, 0 simplex. The VHF offset is at 0x0FA4 and
        // the UHF one at 0x0FA0.
        QTest::newRow("plus on VHF") << "145.5"
                                     << "146.1" << 2 << 4 << "0.60000";
        QTest::newRow("minus on UHF") << "435"
                                      << "430" << 1 << 0 << "5.00000";
        // Simplex still writes a zero offset into the VHF field.
        QTest::newRow("simplex") << "145.5"
                                 << "145.5" << 0 << 4 << "0.00000";
    }
    void vfoShift() {
        QFETCH(QString, rx);
        QFETCH(QString, tx);
        QFETCH(int, bits);
        QFETCH(int, offsetAt);
        QFETCH(QString, offset);
        RadioImage image = test::erasedImage();
        updateVfoShift(image, Vfo0Record, rx.toStdString(), tx.toStdString());
        QCOMPARE(int(image.field(0x0F90 + 12, 7, 6)), bits);
        QCOMPARE(QString::fromStdString(readFrequencyField(image, 0x0FA0 + offsetAt)), offset);
        // The other band's offset is untouched.
        QCOMPARE(image.at(0x0FA0 + (4 - offsetAt)), std::uint8_t(0xFF));
        QCOMPARE(frequencyText(vfoTransmit(image, Vfo0Record, rx.toStdString())),
                 frequencyText(tx.toStdString()));
        if (offsetAt == 4 && bits == 2) {
            // 0.6 MHz is 60000 in little-endian BCD: 00 00 06 00 from 0x0FA4.
            QCOMPARE(image.at(0x0FA4), std::uint8_t(0x00));
            QCOMPARE(image.at(0x0FA6), std::uint8_t(0x06));
        }
    }

    void vfoTransmitMinusWinsAndSimplexIgnoresOffset() {
        RadioImage image = test::erasedImage();
        // VFO1's VHF offset field is at 0x0FC4, 0x20 above VFO0's.
        writeFrequencyField(image, 0x0FC4, "0.6");
        // With both shift bits set, minus wins: 145.5 - 0.6 = 144.9.
        image.set(0x0FB0 + 12, 0xC0);
        QCOMPARE(vfoTransmit(image, Vfo1Record, "145.50000"), std::string("144.90000"));
        // With both bits clear, the stored offset is ignored.
        image.set(0x0FB0 + 12, 0x00);
        QCOMPARE(vfoTransmit(image, Vfo1Record, "145.50000"), std::string("145.50000"));
    }

    void bandDefaultChannels() {
        RadioImage image = test::erasedImage();
        writeFrequency(image, 3, Side::Rx, "150");
        // The UHF-only defaults fill channels 0-2 and leave channel 3 and the VFOs as they were.
        writeBandDefaultChannels(image, 1);
        QCOMPARE(readFrequency(image, 0, Side::Rx), std::string("400.02500"));
        QCOMPARE(readFrequency(image, 2, Side::Tx), std::string("469.98750"));
        QCOMPARE(image.record(1)[12], std::uint8_t(0xF9));
        QCOMPARE(image.record(1)[13], std::uint8_t(0xFF));
        QCOMPARE(readFrequency(image, 3, Side::Rx), std::string("150.00000"));
        QCOMPARE(readFrequency(image, Vfo0Record, Side::Rx), std::string("0.00000"));

        // The dual-band defaults also write both VFOs and more channels, up to channel 5; channel
        // 6 stays empty.
        writeBandDefaultChannels(image, 2);
        QCOMPARE(readFrequency(image, Vfo0Record, Side::Rx), std::string("456.00000"));
        QCOMPARE(readFrequency(image, Vfo1Record, Side::Tx), std::string("155.00000"));
        QCOMPARE(readFrequency(image, 1, Side::Rx), std::string("145.02500"));
        QCOMPARE(readFrequency(image, 5, Side::Rx), std::string("469.98750"));
        QCOMPARE(image.record(4)[13], std::uint8_t(0xF8));
        QCOMPARE(image.record(4)[14], std::uint8_t(0x0F));
        QCOMPARE(readFrequency(image, 6, Side::Rx), std::string("0.00000"));
    }
};

QTEST_GUILESS_MAIN(TestChannelRecord)
#include "test_channel_record.moc"
