// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/config_apply.h"
#include "config/config_diff.h"
#include "support/random_config.h"

#include <QtTest>

#include <map>

using namespace radio;

namespace {

// The sections show prints beside the grid's rows.
const char* const RadioWideSections[] = {"options",  "fm",        "am", "dtmf",
                                         "two_tone", "five_tone", "fsk"};
// The grid's rows.
const char* const RowSections[] = {"vfos", "channels"};

QString differences(const ConfigJson& expected, const ConfigJson& actual) {
    QStringList lines;
    const ConfigJson patch = ConfigJson::diff(expected, actual);
    for (const auto& op : patch) {
        lines << QString::fromStdString(op.dump());
        if (lines.size() == 10) {
            break;
        }
    }
    return lines.join('\n');
}

QString errorText(const std::vector<ApplyError>& errors) {
    QStringList lines;
    for (const ApplyError& error : errors) {
        lines << QString::fromStdString(error.path + ": " + error.message);
    }
    return lines.join('\n');
}

// The bits behind the values under a path of the document.
ImageBits bitsUnder(const std::string& prefix) {
    ImageBits bits{};
    for (const ShownCoverage& c : configCoverage()) {
        if (c.path.starts_with(prefix)) {
            for (const BitField& f : c.bits) {
                bits[f.offset] |= static_cast<std::uint8_t>(f.largest() << f.lo);
            }
        }
    }
    return bits;
}

// The bytes of the channels beyond the bits their values are read from: a channel the
// document lists new is started with the grid's defaults and takes its place in the channel
// maps, and the grid's repairs (a record out of band erased, the scramble group cleared) are
// made on every channel it lists.
ImageBits channelArea() {
    ImageBits bits{};
    const auto all = [&bits](std::size_t from, std::size_t to) {
        for (std::size_t a = from; a < to; ++a) {
            bits[a] = 0xFF;
        }
    };
    all(recordAddress(0), recordAddress(ChannelCount));
    all(ChannelUsedMapBase, ChannelUsedMapBase + ChannelCount / 8);
    all(ChannelScanMapBase, ChannelScanMapBase + ChannelCount / 8);
    all(ChannelNameBase, channelNameAddress(ChannelCount));
    return bits;
}

// The channels of before with those of from in their places: what a list of channels alone
// makes of an image, the channels it does not list left as they are.
ConfigJson channelsOver(const ConfigJson& before, const ConfigJson& from) {
    std::map<int, ConfigJson> rows;
    for (const ConfigJson& row : before) {
        rows[row["channel"].get<int>()] = row;
    }
    for (const ConfigJson& row : from) {
        rows[row["channel"].get<int>()] = row;
    }
    ConfigJson list = ConfigJson::array();
    for (const auto& entry : rows) {
        list.push_back(entry.second);
    }
    return list;
}

} // namespace

// show --json A | apply B makes B show exactly as A, over images whose radio-wide bytes, and
// channel and VFO records, names and map bits, hold anything a radio or another program can
// leave there; every value show prints is one apply takes, and none is changed on the way.
class TestConfigExact : public QObject {
    Q_OBJECT

private slots:
    void wholeDocument_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("records");
        QTest::addColumn<int>("lang");
        for (unsigned seed = 1; seed <= 60; ++seed) {
            const double share = seed % 3 == 0 ? 1.0 : seed % 3 == 1 ? 0.5 : 0.1;
            QTest::addRow("seed %u", seed) << seed << share << false << 0;
            const int lang = seed % 4 == 0 ? 1 : 0;
            QTest::addRow("records seed %u lang %d", seed, lang) << seed << share << true << lang;
        }
    }
    void wholeDocument() {
        QFETCH(unsigned, seed);
        QFETCH(double, share);
        QFETCH(bool, records);
        QFETCH(int, lang);
        const auto scrambled = records ? test::scrambledRecordsImage : test::scrambledConfigImage;
        const RadioImage from = scrambled(seed, share);
        RadioImage image = scrambled(seed + 1000, share);
        const ToneTable tones(lang);
        const ConfigJson document = configDocument(from, tones, lang);
        const auto errors = applyConfig(document, image, lang);
        QVERIFY2(errors.empty(), qPrintable(errorText(errors)));
        const ConfigJson shown = configDocument(image, tones, lang);
        QVERIFY2(shown == document, qPrintable(differences(document, shown)));
    }

    // One section alone sets exactly that section: every other value shows as before, and no
    // bit outside the section's values changes.
    void oneSection_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<QString>("section");
        for (unsigned seed = 1; seed <= 12; ++seed) {
            for (const char* section : RadioWideSections) {
                QTest::addRow("%s seed %u", section, seed) << seed << QString(section);
            }
            for (const char* section : RowSections) {
                QTest::addRow("%s seed %u", section, seed) << seed << QString(section);
            }
        }
    }
    void oneSection() {
        QFETCH(unsigned, seed);
        QFETCH(QString, section);
        const std::string key = section.toStdString();
        const double share = seed % 2 ? 1.0 : 0.3;
        const bool rows = key == "vfos" || key == "channels";
        const auto scrambled = rows ? test::scrambledRecordsImage : test::scrambledConfigImage;
        const ToneTable tones;
        const ConfigJson from = configDocument(scrambled(seed, share), tones, 0);
        const RadioImage before = scrambled(seed + 500, share);
        RadioImage image = before;
        const auto errors = applyConfig({{key, from[key]}}, image, 0);
        QVERIFY2(errors.empty(), qPrintable(errorText(errors)));
        ConfigJson expected = configDocument(before, tones, 0);
        expected[key] = key == "channels" ? channelsOver(expected[key], from[key]) : from[key];
        const ConfigJson shown = configDocument(image, tones, 0);
        QVERIFY2(shown == expected, qPrintable(differences(expected, shown)));
        const ImageBits own = key == "channels" ? channelArea() : bitsUnder("/" + key + "/");
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            const auto outside = static_cast<std::uint8_t>((before.at(a) ^ image.at(a)) & ~own[a]);
            QVERIFY2(outside == 0, qPrintable(QString("0x%1: %2 -> %3")
                                                  .arg(a, 4, 16, QChar('0'))
                                                  .arg(before.at(a), 2, 16, QChar('0'))
                                                  .arg(image.at(a), 2, 16, QChar('0'))));
        }
    }
};

QTEST_GUILESS_MAIN(TestConfigExact)
#include "test_config_exact.moc"
