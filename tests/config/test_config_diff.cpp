// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_diff.h"
#include "support/random_config.h"

#include <QtTest>

#include <functional>

using namespace radio;

Q_DECLARE_METATYPE(std::function<void(radio::RadioImage&)>)

namespace {

using Change = std::function<void(RadioImage&)>;

QStringList lines(const std::vector<DiffEntry>& entries) {
    QStringList list;
    for (const DiffEntry& entry : entries) {
        list << QString::fromStdString(diffLine(entry));
    }
    return list;
}

// An address no value is read from: the end of the image is not used by the radio.
constexpr std::size_t UnusedAddress = 0x1F00;

// The places of the image the bit sweep visits: all but the records and names of channels
// 2-197, which repeat the layout of channels 0, 1, 198 and 199.
bool swept(std::size_t address) {
    const std::size_t names = ChannelNameBase + ChannelNameLength * ChannelCount;
    std::size_t n = ChannelCount;
    if (address < recordAddress(ChannelCount)) {
        n = address / RadioImage::RecordSize;
    } else if (address >= ChannelNameBase && address < names) {
        n = (address - ChannelNameBase) / ChannelNameLength;
    }
    return n < 2 || n >= ChannelCount - 2;
}

QString bitName(std::size_t address, std::uint8_t change) {
    return QStringLiteral("0x%1 ^ %2")
        .arg(address, 4, 16, QChar('0'))
        .arg(change, 2, 16, QChar('0'));
}

// Full images (every value present and as long as its field), with the VFOs on either band,
// so that between them every bit behind a value shows in it.
std::vector<RadioImage> fullImages() {
    std::vector<RadioImage> images;
    for (unsigned seed = 21; seed <= 24; ++seed) {
        images.push_back(test::randomConfigImage(seed, 1.0, true));
    }
    return images;
}

} // namespace

class TestConfigDiff : public QObject {
    Q_OBJECT

private slots:
    void equalImagesHaveNoDifference() {
        const RadioImage image = test::randomConfigImage(5);
        QVERIFY(diffImages(image, image, ToneTable(), 0).empty());
        QVERIFY(diffImages(defaultImage(), defaultImage(), ToneTable(), 0).empty());
    }

    void knownChange_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("channel rx")
            << Change([](RadioImage& image) { writeFrequency(image, 0, Side::Rx, "145.525"); })
            << QStringList{"channel 0 rx: 136.02500 → 145.52500"};
        QTest::newRow("option") << Change([](RadioImage& image) { image.set(0x0FD3, 5); })
                                << QStringList{"options.squelch: 3 → 5"};
        QTest::newRow("call list entry") << Change([](RadioImage& image) {
            writeDtmfCode(image, dtmfCallAddress(3), DtmfCodeCapacity, "1234");
        }) << QStringList{"dtmf.call_list[2]: \"\" → 1234"};
        QTest::newRow("byte no value covers")
            << Change([](RadioImage& image) { image.set(UnusedAddress, 0x00); })
            << QStringList{"0x1F00: FF → 00"};
        // The REPEAT menu bit shares its byte with shown menu items.
        QTest::newRow("bit no value shows")
            << Change([](RadioImage& image) { image.set(0x0FDF, 0x07); })
            << QStringList{"0x0FDF: 0F → 07"};
        // Past the list's end the squelch shows its fallback, 3, as before.
        QTest::newRow("value's bytes showing the same")
            << Change([](RadioImage& image) { image.set(0x0FD3, 0x83); })
            << QStringList{"0x0FD3: 03 → 83"};
        QTest::newRow("channel deleted")
            << Change([](RadioImage& image) { eraseChannel(image, 1); })
            << QStringList{"channel 1 rx: 145.50000 → \"\"", "channel 1 tx: 145.50000 → \"\"",
                           "channel 1 decode: None → \"\"", "channel 1 encode: None → \"\"",
                           "channel 1 wide_narrow: Wide → \"\"", "channel 1 bcl: Off → \"\"",
                           "channel 1 scan: Add → \"\"", "channel 1 power: High → \"\"",
                           "channel 1 mute: Carrier → \"\"", "channel 1 ptt_id: Off → \"\"",
                           "channel 1 opt_signal: None → \"\"", "channel 1 call_group: 1 → \"\"",
                           "channel 1 name: CALL2M → \"\"",
                           // Bits of the record no column shows.
                           "0x001D: 00 → FF", "0x001E: 00 → FF", "0x001F: F0 → FF"};
    }
    void knownChange() {
        QFETCH(Change, change);
        QFETCH(QStringList, expected);
        const RadioImage before = defaultImage();
        RadioImage after = before;
        change(after);
        QCOMPARE(lines(diffImages(before, after, ToneTable(), 0)).join('\n'), expected.join('\n'));
    }

    // Lists of other lengths (the checked menu items) are one value; values keep their JSON
    // kinds.
    void json() {
        RadioImage after = defaultImage();
        after.set(0x0FDD, 0x01);
        after.set(0x0FDE, 0x00);
        after.set(0x0FD2, static_cast<std::uint8_t>(after.at(0x0FD2) ^ 0x01));
        writeFrequency(after, 0, Side::Rx, "145.525");
        after.set(UnusedAddress, 0x12);
        const ConfigJson list = diffJson(diffImages(defaultImage(), after, ToneTable(), 0));
        QCOMPARE(list.size(), 4u);
        QCOMPARE(
            list[0],
            (ConfigJson{{"path", "/channels/0/rx"}, {"old", "136.02500"}, {"new", "145.52500"}}));
        QCOMPARE(list[1]["path"], "/options/menu");
        QCOMPARE(list[1]["new"], ConfigJson::array({"R-CDC", "SAVE", "SCAN-M", "SQL"}));
        QCOMPARE(list[2]["path"], "/options/reset_prohibition");
        QVERIFY(list[2]["new"].is_boolean());
        QCOMPARE(list[3], (ConfigJson{{"path", "0x1F00"}, {"old", "FF"}, {"new", "12"}}));
    }

    // Every bit no value claims, flipped at once: not one value changes, every byte is listed.
    void bitsNoValueClaimsShowAsBytes() {
        const ImageBits& claimed = bitsBehindAllValues();
        for (const RadioImage& base : fullImages()) {
            RadioImage flipped = base;
            std::size_t flippedBytes = 0;
            for (std::size_t a = 0; a < RadioImage::Size; ++a) {
                flipped.set(a, static_cast<std::uint8_t>(base.at(a) ^ ~claimed[a]));
                flippedBytes += claimed[a] != 0xFF;
            }
            const std::vector<DiffEntry> entries = diffImages(base, flipped, ToneTable(), 0);
            for (const DiffEntry& entry : entries) {
                QVERIFY2(!entry.path.starts_with('/'), diffLine(entry).c_str());
            }
            QCOMPARE(entries.size(), flippedBytes);
        }
    }

    // Every byte behind a value changes a value that claims it (for one of a few changes, in
    // one of the full images): a whole byte as a whole, a byte shared with other bits or values
    // bit by bit. A change never shows as a byte besides a value.
    void bytesBehindValuesShowInThem() {
        const ImageBits& claimed = bitsBehindAllValues();
        const std::vector<RadioImage> bases = fullImages();
        QStringList unseen, doubled;
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            if (!swept(a) || claimed[a] == 0) {
                continue;
            }
            std::vector<std::uint8_t> changes{0xFF, 0x0F, 0xF0};
            if (claimed[a] != 0xFF) {
                changes.clear();
                for (int bit = 0; bit < 8; ++bit) {
                    if (claimed[a] >> bit & 1) {
                        changes.push_back(static_cast<std::uint8_t>(1 << bit));
                    }
                }
            }
            for (const std::uint8_t change : changes) {
                bool seen = false;
                for (std::size_t i = 0; i < bases.size() && !seen; ++i) {
                    RadioImage flipped = bases[i];
                    flipped.set(a, static_cast<std::uint8_t>(flipped.at(a) ^ change));
                    bool value = false, byte = false;
                    for (const DiffEntry& entry : diffImages(bases[i], flipped, ToneTable(), 0)) {
                        (entry.path.starts_with('/') ? value : byte) = true;
                    }
                    seen = value && !byte;
                    if (value && byte) {
                        doubled << bitName(a, change);
                    }
                }
                if (!seen && (claimed[a] != 0xFF || change == changes.back())) {
                    unseen << bitName(a, change);
                }
                if (seen && claimed[a] == 0xFF) {
                    break;
                }
            }
        }
        QCOMPARE(doubled.join(", "), QString());
        QCOMPARE(unseen.join(", "), QString());
    }

    void valuesInTheLanguageAsked() {
        RadioImage after = defaultImage();
        setOption(after, 0, ChannelField::TxPower, 0);
        QCOMPARE(lines(diffImages(defaultImage(), after, ToneTable(1), 1)),
                 QStringList{QString::fromStdString(
                     "channel 0 power: " + optionText(ChannelField::TxPower, 2, 1) + " → " +
                     optionText(ChannelField::TxPower, 0, 1))});
    }
};

QTEST_GUILESS_MAIN(TestConfigDiff)
#include "test_config_diff.moc"
