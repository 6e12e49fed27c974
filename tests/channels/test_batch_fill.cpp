// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/batch_fill.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"

#include <QtTest>

#include <set>

using namespace radio;

namespace {

// A blank image (all 0xFF, with the 64-byte used map cleared) and the defaults for its band. The
// fixed seed makes random tones repeat from run to run.
struct Batch {
    RadioImage image;
    BandState band;
    ToneTable tones{0};
    std::mt19937 random{12345};
    BatchSettings settings;

    explicit Batch(int bandCode = 2) {
        image.fill(0, RadioImage::Size, 0xFF);
        image.fill(ChannelUsedMapBase, 64, 0x00);
        band.setCode(bandCode);
        // The span is that of the first band only, from lower[0] to upper[0].
        band.span = band.limits.upper[0] - band.limits.lower[0];
        settings = defaultBatchSettings(band);
    }
    void apply() { applyBatch(image, settings, band, tones, random); }
    // These helpers take 1-based channel numbers; the read functions take 0-based indexes.
    std::string rx(int k) { return readFrequency(image, k - 1, Side::Rx); }
    std::string tx(int k) { return readFrequency(image, k - 1, Side::Tx); }
    std::string decode(int k) { return readTone(image, k - 1, ToneSide::Decode, tones); }
    std::string encode(int k) { return readTone(image, k - 1, ToneSide::Encode, tones); }
};

} // namespace

class TestBatchFill : public QObject {
    Q_OBJECT

private slots:
    void defaultsFillChannels1To199() {
        Batch batch;
        batch.apply();
        QCOMPARE(batch.rx(1), std::string("136.00000"));
        QCOMPARE(batch.rx(199), std::string("136.00000"));
        QCOMPARE(batch.tx(199), std::string("136.00000"));
        // Index 199 (channel 200) is beyond the filled range and still reads as 0.00000.
        QCOMPARE(readFrequency(batch.image, 199, Side::Rx), std::string("0.00000"));
        QVERIFY(mapBit(batch.image, ChannelMap::Used, 198));
        QVERIFY(!mapBit(batch.image, ChannelMap::Used, 199));
    }

    void receiveWrap_data() {
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        // Up from 173.95 in 25 kHz steps: after 173.975 the sequence wraps to 136.00000. Down from
        // 136.01 it wraps to 173.995. On the dual band, each direction stays inside the band the
        // start lies in.
        QTest::newRow("VHF up") << 0 << "173.95" << false
                                << QStringList{"173.95000", "173.97500", "136.00000", "136.02500"};
        QTest::newRow("VHF down") << 0 << "136.01" << true
                                  << QStringList{"136.01000", "173.99500", "173.97000"};
        QTest::newRow("dual band down stays in band 2")
            << 2 << "400.02" << true << QStringList{"400.02000", "469.99500"};
        QTest::newRow("dual band up from band 1 stays in band 1")
            << 2 << "173.99" << false << QStringList{"173.99000", "136.00000"};
    }
    void receiveWrap() {
        QFETCH(int, bandCode);
        QFETCH(QString, start);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        Batch batch(bandCode);
        batch.settings.first = 1;
        batch.settings.last = int(expected.size());
        batch.settings.rxStart = start.toStdString();
        batch.settings.rxStepKHz = "25";
        batch.settings.rxDescending = descending;
        batch.apply();
        for (int k = 1; k <= expected.size(); ++k) {
            QCOMPARE(QString::fromStdString(batch.rx(k)), expected[k - 1]);
            QCOMPARE(batch.tx(k), batch.rx(k)); // transmit Default
        }
        QCOMPARE(readFrequency(batch.image, int(expected.size()), Side::Rx),
                 std::string("0.00000"));
    }

    void transmitOffsetAndIncept() {
        Batch batch;
        batch.settings.last = 2;
        batch.settings.rxStart = "435";
        batch.settings.rxStepKHz = "12.5";
        batch.settings.txMode = BatchSettings::TxMode::Offset;
        batch.settings.offset = "5";
        batch.settings.offsetMinus = true;
        batch.apply();
        // 435 minus 5 gives 430. Channel 2's 435.0125 gives 430.0125.
        QCOMPARE(batch.tx(1), std::string("430.00000"));
        QCOMPARE(batch.tx(2), std::string("430.01250"));

        Batch incept;
        incept.settings.last = 3;
        incept.settings.txMode = BatchSettings::TxMode::Incept;
        incept.settings.txStart = "145.6";
        incept.settings.txStepKHz = "6.25";
        incept.settings.txDescending = true;
        incept.apply();
        QCOMPARE(incept.tx(1), std::string("145.60000"));
        // Descending 6.25 kHz steps: channel 3 is 145.6 − 2 × 0.00625 = 145.5875, while receive
        // stays at the 136.00000 default.
        QCOMPARE(incept.tx(3), std::string("145.58750"));
        QCOMPARE(incept.rx(3), std::string("136.00000"));
    }

    void toneSteppingWrapsAndDefaultCopies() {
        Batch batch;
        batch.settings.last = 4;
        batch.settings.rxTone = 258;
        batch.settings.rxInterval = 2;
        batch.apply();
        // From 258 in steps of 2 the sequence runs 258, 260, "None", then wraps to entry 2.
        QCOMPARE(batch.decode(1), batch.tones[258]);
        QCOMPARE(batch.decode(2), batch.tones[260]);
        QCOMPARE(batch.decode(3), std::string("None"));
        QCOMPARE(batch.decode(4), batch.tones[2]);
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(batch.encode(k), batch.decode(k));
        }

        Batch down;
        down.settings.last = 2;
        down.settings.rxTone = 1;
        down.settings.rxInterval = 3;
        down.settings.rxToneDescending = true;
        down.settings.txToneMode = BatchSettings::TxTone::Incept;
        down.settings.txTone = 51;
        down.settings.txInterval = 1;
        down.apply();
        // Descending from 1 by 3 wraps to entry 260 on channel 2. The transmit tones step from 51
        // by 1 on their own.
        QCOMPARE(down.decode(2), down.tones[260]);
        QCOMPARE(down.encode(1), std::string("D023N"));
        QCOMPARE(down.encode(2), down.tones[52]);
    }

    void randomTonesAreSeededAndCopiedByDefault() {
        Batch first, second;
        for (Batch* b : {&first, &second}) {
            b->settings.last = 20;
            b->settings.rxRandom = true;
            b->apply();
        }
        std::set<std::string> seen;
        for (int k = 1; k <= 20; ++k) {
            // The fixtures are separate but share seed 12345, so the draws match channel for
            // channel. With the encode tone left at Default, it copies the decode tone.
            QCOMPARE(first.decode(k), second.decode(k)); // same seed, same tones
            QCOMPARE(first.encode(k), first.decode(k));
            seen.insert(first.decode(k));
        }
        // More than 5 distinct tones among 20 channels shows the tones really vary.
        QVERIFY(seen.size() > 5);
    }

    void names() {
        Batch batch;
        batch.settings.first = 5;
        batch.settings.last = 7;
        batch.settings.name = "AB12";
        batch.settings.namedByChannel = true;
        batch.apply();
        // Naming by channel keeps "AB" and ends with the channel number in three digits, so
        // channel 5 becomes AB005.
        QCOMPARE(readChName(batch.image, 4), std::string("AB005"));
        QCOMPARE(readChName(batch.image, 6), std::string("AB007"));

        writeChName(batch.image, 5, "KEEP");
        batch.settings.name.clear();
        batch.settings.namedByChannel = false;
        batch.apply();
        // Index 5 lies within channels 5 to 7, and an empty name with naming off clears the name
        // written there.
        QCOMPARE(readChName(batch.image, 5), std::string());
    }

    void optionsOnAnEmptyRecord() {
        Batch batch;
        batch.settings.last = 1;
        batch.settings.scanEntry = 0;
        batch.settings.powerEntry = 1;
        batch.settings.busyLockEntry = 0;
        batch.apply();
        auto r = batch.image.record(0);
        QCOMPARE(r[12], std::uint8_t(0xD9));
        QCOMPARE(r[13], std::uint8_t(0xF7));
        QCOMPARE(r[14], std::uint8_t(0xFF));
        QCOMPARE(r[15], std::uint8_t(0xFF));
        repairChannel(batch.image, 0, batch.band);
        const RowTexts row = channelRow(batch.image, 0, batch.band, batch.tones, 0);
        QCOMPARE(row[ColumnWideNarrow], std::string("Wide"));
        QCOMPARE(row[ColumnMuteType], std::string("Opt Signal"));
        QCOMPARE(row[ColumnPttId], std::string("BOTH"));
        QCOMPARE(row[ColumnOptSignal], std::string("None"));
        QCOMPARE(row[ColumnCallGroup], std::string("16"));
        QCOMPARE(batch.image.record(0)[15], std::uint8_t(0xF0));

        batch.settings.busyLockEntry = 2; // QT/DQT
        batch.settings.scanEntry = 1;
        batch.apply();
        QCOMPARE(optionText(ChannelField::BusyLock,
                            readOption(batch.image, 0, ChannelField::BusyLock), 0),
                 std::string("BTL"));
        // scanEntry 1 clears the scan bit of the channel.
        QVERIFY(!mapBit(batch.image, ChannelMap::Scan, 0));
    }

    void lowReplacesMid() {
        Batch batch;
        batch.settings.last = 1;
        // An existing power option of 1, with powerEntry 1, ends up as 0.
        setOption(batch.image, 0, ChannelField::TxPower, 1);
        batch.settings.powerEntry = 1;
        batch.apply();
        QCOMPARE(readOption(batch.image, 0, ChannelField::TxPower), 0u);
    }
};

QTEST_GUILESS_MAIN(TestBatchFill)
#include "test_batch_fill.moc"
