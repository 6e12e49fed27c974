// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/texts.h"
#include "core/tones.h"

#include <QtTest>

using namespace radio;

class TestTones : public QObject {
    Q_OBJECT

private slots:
    // Each table has 261 entries: index 0 means none, 1 to 50 are analog tones, 51 to 155 are
    // digital codes, and 156 to 260 are the same 105 codes inverted.
    void table() {
        const ToneTable tones(0);
        QCOMPARE(tones[0], std::string("None"));
        QCOMPARE(tones[1], std::string("67.0"));
        QCOMPARE(tones[50], std::string("254.1"));
        QCOMPARE(tones[51], std::string("D023N"));
        QCOMPARE(tones[155], std::string("D754N"));
        QCOMPARE(tones[156], std::string("D023I"));
        QCOMPARE(tones[260], std::string("D754I"));
        // The language chosen at construction changes only the label for none, and setLanguage
        // switches that label in place.
        ToneTable chinese(1);
        QCOMPARE(chinese[0], std::string("无"));
        chinese.setLanguage(0);
        QCOMPARE(chinese[0], std::string("None"));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        // Analog tones are stored one decimal digit per nibble: 88.5 gives the digits 0 8 8 5, so
        // the high byte is 0x08 and the low byte 0x85.
        QTest::newRow("88.5") << "88.5" << 0x85 << 0x08;
        QTest::newRow("100.0") << "100.0" << 0x00 << 0x10;
        QTest::newRow("67.0") << "67.0" << 0x70 << 0x06;
        QTest::newRow("254.1") << "254.1" << 0x41 << 0x25;
        QTest::newRow("D023N") << "D023N" << 0x23 << 0x80;
        QTest::newRow("D023I") << "D023I" << 0x23 << 0xC0;
        QTest::newRow("D754I") << "D754I" << 0x54 << 0xC7;
        QTest::newRow("None") << "None" << 0xFF << 0xFF;
    }
    void roundTrip() {
        QFETCH(QString, text);
        QFETCH(int, low);
        QFETCH(int, high);
        const ToneTable tones(0);
        RadioImage image;
        // The two bytes at offset 8 are written low byte first, and decoding them again must give
        // back the same text.
        encodeTone(image, 8, text.toStdString());
        QCOMPARE(int(image.at(8)), low);
        QCOMPARE(int(image.at(9)), high);
        QCOMPARE(QString::fromStdString(decodeTone(image, 8, tones)), text);
    }

    void chineseNoneIsStoredAsNone() {
        RadioImage image;
        // The Chinese label for none is stored as 0xFF 0xFF, just like "None", and it reads back
        // in the language of the table used.
        encodeTone(image, 0, "无");
        QCOMPARE(image.at(0), std::uint8_t(0xFF));
        QCOMPARE(image.at(1), std::uint8_t(0xFF));
        QCOMPARE(decodeTone(image, 0, ToneTable(1)), std::string("无"));
    }

    void unlistedCodesReadAsNone_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QString>("text");
        // These pairs read as None: high 0xFF, top bits 01, codes absent from the table, and
        // nibbles that are not digits. 0x90 reads like 0x80, since bits 13-12 do not count.
        QTest::newRow("high 0xFF any low") << 0x12 << 0xFF << "None";
        QTest::newRow("bits 01") << 0x23 << 0x40 << "None";
        QTest::newRow("bits 01 top") << 0x23 << 0x7F << "None";
        QTest::newRow("67.1 not listed") << 0x71 << 0x06 << "None";
        QTest::newRow("D024N not listed") << 0x24 << 0x80 << "None";
        QTest::newRow("bits 13-12 ignored") << 0x23 << 0x90 << "D023N";
        QTest::newRow("non-digit nibble") << 0xA5 << 0x08 << "None";
    }
    void unlistedCodesReadAsNone() {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(QString, text);
        RadioImage image;
        image.set(0, std::uint8_t(low));
        image.set(1, std::uint8_t(high));
        QCOMPARE(QString::fromStdString(decodeTone(image, 0, ToneTable(0))), text);
    }

    void texts() {
        // text looks up an id for a language, where any language other than 1 gives English and an
        // unknown id gives an empty string; pick returns its second text for 1, otherwise the
        // first.
        QCOMPARE(text(1111, 0), std::string("File hasn't been saved, save it now?"));
        QCOMPARE(text(1111, 1), std::string("文件尚未保存，是否现在保存？"));
        QCOMPARE(text(1690, 0), std::string("Inteval")); // the product's own spelling
        QCOMPARE(text(1102, 1), std::string("确定(&O)"));
        QCOMPARE(text(1229, 2), std::string("Frequency is out of range.")); // other values: English
        QCOMPARE(text(1999, 0), std::string());
        QCOMPARE(text(1000, 1), std::string());
        QCOMPARE(std::string(pick(1, "Mid", "中")), std::string("中"));
        QCOMPARE(std::string(pick(7, "Mid", "中")), std::string("Mid"));
    }
};

QTEST_GUILESS_MAIN(TestTones)
#include "test_tones.moc"
