// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/channel_edit.h"
#include "channels/default_image.h"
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

// The bytes of the VFO records that a value's edit writes beside the bits it is read from: a
// transmit edit writes the transmit bytes the cell is not shown from.
ImageBits vfoArea() {
    ImageBits bits{};
    for (const int r : {Vfo0Record, Vfo1Record}) {
        for (const BitField& f : transmitWriteBits(r)) {
            bits[f.offset] |= static_cast<std::uint8_t>(f.largest() << f.lo);
        }
    }
    return bits;
}

RadioImage erasedImage() {
    RadioImage image;
    image.fill(0, RadioImage::Size, 0xFF);
    return image;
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
        ImageBits own = key == "channels" ? channelArea() : bitsUnder("/" + key + "/");
        if (key == "vfos") {
            const ImageBits written = vfoArea();
            for (std::size_t a = 0; a < RadioImage::Size; ++a) {
                own[a] |= written[a];
            }
        }
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            const auto outside = static_cast<std::uint8_t>((before.at(a) ^ image.at(a)) & ~own[a]);
            QVERIFY2(outside == 0, qPrintable(QString("0x%1: %2 -> %3")
                                                  .arg(a, 4, 16, QChar('0'))
                                                  .arg(before.at(a), 2, 16, QChar('0'))
                                                  .arg(image.at(a), 2, 16, QChar('0'))));
        }
    }

    // A VFO frequency given with all its decimals sets the very bytes that typing it into the
    // grid sets: the transmit edit writes the transmit bytes as well as the direction and
    // offset the cell is shown from.
    void vfoFrequencyAsTyped_data() {
        QTest::addColumn<bool>("erased");
        QTest::addColumn<int>("vfo");
        QTest::addColumn<QStringList>("values"); // key=text, in the grid's column order
        QTest::addRow("default VFO0 rx and tx")
            << false << 0 << QStringList{"rx=145.50000", "tx=146.10000"};
        QTest::addRow("default VFO0 tx below rx") << false << 0 << QStringList{"tx=430.00000"};
        QTest::addRow("default VFO1 tx") << false << 1 << QStringList{"tx=155.60000"};
        QTest::addRow("default VFO1 rx") << false << 1 << QStringList{"rx=440.12500"};
        QTest::addRow("erased VFO1 tx") << true << 1 << QStringList{"tx=155.60000"};
        QTest::addRow("erased VFO0 rx and tx")
            << true << 0 << QStringList{"rx=145.50000", "tx=144.90000"};
    }
    void vfoFrequencyAsTyped() {
        QFETCH(bool, erased);
        QFETCH(int, vfo);
        QFETCH(QStringList, values);
        const RadioImage before = erased ? erasedImage() : defaultImage();

        ConfigJson row = ConfigJson::object();
        for (const QString& value : values) {
            row[value.section('=', 0, 0).toStdString()] = value.section('=', 1).toStdString();
        }
        ConfigJson vfos = ConfigJson::array({nullptr, nullptr});
        vfos[static_cast<std::size_t>(vfo)] = row;
        RadioImage applied = before;
        const auto errors = applyConfig({{"vfos", vfos}}, applied, 0);
        QVERIFY2(errors.empty(), qPrintable(errorText(errors)));

        RadioImage typed = before;
        const BandState band = readBandLimits(typed);
        const ToneTable tones;
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, {}, 0};
        ChannelEditContext context{typed, band, tones, messenger};
        const int gridRow = vfo + 1;
        RowTexts cells = vfoRow(typed, recordOfRow(gridRow), tones, 0);
        for (const QString& value : values) {
            const int column = value.startsWith("rx") ? ColumnRx : ColumnTx;
            // The grid's field holds the value as typed: its shortest form.
            QString text = value.section('=', 1);
            while (text.endsWith('0')) {
                text.chop(1);
            }
            commitTextEdit(context, cells, gridRow, column, cells[column], text.toStdString());
        }
        QVERIFY(prompter.asked.empty());
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            QVERIFY2(applied.at(a) == typed.at(a),
                     qPrintable(QString("0x%1: typed %2, applied %3")
                                    .arg(a, 4, 16, QChar('0'))
                                    .arg(typed.at(a), 2, 16, QChar('0'))
                                    .arg(applied.at(a), 2, 16, QChar('0'))));
        }
        if (QTest::currentDataTag() == QByteArray("erased VFO1 tx")) {
            const std::size_t tx = recordAddress(Vfo1Record) + TxFrequencyOffset;
            const std::uint8_t expected[] = {0x00, 0x00, 0x56, 0x15};
            for (std::size_t i = 0; i < 4; ++i) {
                QCOMPARE(applied.at(tx + i), expected[i]);
            }
            QCOMPARE(applied.at(recordAddress(Vfo1Record) + 15), std::uint8_t{0xFD});
        }
    }
};

QTEST_GUILESS_MAIN(TestConfigExact)
#include "test_config_exact.moc"
