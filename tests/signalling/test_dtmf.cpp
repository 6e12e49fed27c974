// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/dtmf.h"

#include "channels/channel_record.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;

namespace {

using namespace radio::test;

// Image offsets where the tests below put the bot, ANI and stun code bytes. The call-entry test
// also writes the bot field as the literal 0x0D20.
constexpr std::size_t Bot = 0x0D20;
constexpr std::size_t Ani = 0x14BD;
constexpr std::size_t Stun = 0x14C0;

// Scans the dtmfLists() rows in order and returns the index of the first row whose control
// matches. It returns rows.size() when no row matches.
std::size_t listRow(const char* control) {
    const auto& rows = dtmfLists().rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].control == control) {
            return i;
        }
    }
    return rows.size();
}

// Types text into a field by its rule, as a window would.
std::string typed(const FieldRule& rule, const std::string& keys) {
    // Feeds keys one at a time. It stops once maxLength characters are held; a zero maxLength
    // means no limit. A refused key is dropped. An accepted key may come back changed, such as 'b'
    // becoming 'B' in the code field, and it is narrowed back to one char before being appended.
    std::string text;
    for (char c : keys) {
        if (rule.maxLength && text.size() >= rule.maxLength) {
            break;
        }
        if (const auto accepted = rule.accepts(text, false, static_cast<char32_t>(c))) {
            text += static_cast<char>(*accepted);
        }
    }
    return text;
}

} // namespace

class TestDtmf : public QObject {
    Q_OBJECT
private slots:
    // A stored byte of each list, what the list shows, and what OK writes back.
    void lists_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("written");
        QTest::newRow("group code 0xFF is Off and stays 0xFF")
            << "cboDTMF(4)" << 0xFF << "Off" << 0xFF;
        // A group code byte with no matching entry shows Off. OK writes Off's own byte 0xFF, not
        // the stored 0x09, so saving normalises the image.
        QTest::newRow("group code 0x09 is Off, written 0xFF")
            << "cboDTMF(4)" << 0x09 << "Off" << 0xFF;
        QTest::newRow("group code 0x0F") << "cboDTMF(4)" << 0x0F << "#" << 0x0F;
        // A transmitting time outside the list falls back to the entry shown as 50, whose byte is
        // 0x05. This holds both below (0x03) and above (0x40) the range. In range, the shown value
        // is the byte times ten: 0x32 = 50 shows 500.
        QTest::newRow("transmitting time 0x03 shows 50") << "cboDTMF(1)" << 0x03 << "50" << 0x05;
        QTest::newRow("transmitting time 0x40 shows 50") << "cboDTMF(1)" << 0x40 << "50" << 0x05;
        QTest::newRow("transmitting time 0x32") << "cboDTMF(1)" << 0x32 << "500" << 0x32;
        // An end code byte below the list's range shows A and is written back as A's byte 0x0A.
        QTest::newRow("end code 0x00 shows A") << "cboDTMF(3)" << 0x00 << "A" << 0x0A;
        QTest::newRow("end code 0x0E") << "cboDTMF(3)" << 0x0E << "*" << 0x0E;
        // Pretime is also shown as the byte times ten, so 0xFF = 255 shows 2550.
        QTest::newRow("pretime 0xFF") << "cboDTMF(2)" << 0xFF << "2550" << 0xFF;
        // Auto reset counts tenths: 0 shows Off, 10 shows 1.0, 255 shows 25.5, and each is written
        // back unchanged.
        QTest::newRow("auto reset 0 is Off") << "cboDTMF(5)" << 0x00 << "Off" << 0x00;
        QTest::newRow("auto reset 255 tenths") << "cboDTMF(5)" << 0xFF << "25.5" << 0xFF;
        QTest::newRow("auto reset 10 tenths") << "cboDTMF(5)" << 0x0A << "1.0" << 0x0A;
        // Side tone reads bit 0 only, so 0x81 shows On. The save keeps the other seven bits, and
        // the byte comes back as 0x81.
        QTest::newRow("side tone 0x81") << "cboDTMF(0)" << 0x81 << "On" << 0x81;
    }
    // Puts one byte at the row's field offset in an erased image, then loads it. It checks the
    // text shownText gives for the loaded position, saves the unchanged settings and checks the
    // byte. The same row index is used for dtmfLists().rows and settings.lists, so both must
    // follow one order.
    void lists() {
        QFETCH(QString, control);
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(int, written);
        const std::size_t row = listRow(control.toLatin1().constData());
        const std::size_t address = dtmfLists().rows[row].field.offset;
        RadioImage image = test::erasedImage();
        image.set(address, static_cast<std::uint8_t>(stored));
        DtmfSettings settings = loadDtmf(image);
        QCOMPARE(QString::fromStdString(shownText(dtmfLists().rows[row], settings.lists[row], 0)),
                 shown);
        saveDtmf(settings, image);
        QCOMPARE(int(image.at(address)), written);
    }

    void sideToneWritesBitZeroOnly_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<unsigned>("position");
        QTest::addColumn<int>("after");
        QTest::newRow("On over 0x80") << 0x80 << 1u << 0x81;
        QTest::newRow("Off over 0xFF") << 0xFF << 0u << 0xFE;
    }
    // Writes a side-tone position over a byte already at 0x14B0 and checks that only bit 0
    // changes. With On, 0x80 becomes 0x81; with Off, 0xFF becomes 0xFE.
    void sideToneWritesBitZeroOnly() {
        QFETCH(int, before);
        QFETCH(unsigned, position);
        QFETCH(int, after);
        RadioImage image = test::erasedImage();
        image.set(0x14B0, static_cast<std::uint8_t>(before));
        DtmfSettings settings = loadDtmf(image);
        // Positions index the list's entries: 1 gives On and 0 gives Off, as the two rows show.
        settings.lists[listRow("cboDTMF(0)")] = position;
        saveDtmf(settings, image);
        QCOMPARE(int(image.at(0x14B0)), after);
    }

    // DTMF code strings: how bytes read, and what a text writes.
    void codes_data() {
        QTest::addColumn<Bytes>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bytes>("written");
        // Reading stops at the first byte above 0x0F, so the 0x03 after the stop byte is never
        // read. The written field is the codes followed by padding to 14 bytes.
        QTest::newRow("a stop byte ends the code") << Bytes{0x01, 0x02, 0xFF, 0x03} << "12"
                                                   << "12" << padded({0x01, 0x02}, 14);
        // Bytes 0x0A to 0x0F read as A, B, C, D, * and #, and 0x00 to 0x09 as digits. Lower-case a
        // to d in the text are written with the upper-case codes.
        QTest::newRow("every character")
            << Bytes{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x00, 0x09} << "ABCD*#09"
            << "abcd*#09" << padded({0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0, 9}, 14);
        // Stored 05 10 05 reads as "5". Saving an empty text leaves none of the old bytes in the
        // field.
        QTest::newRow("a byte above 0x0F stops") << Bytes{0x05, 0x10, 0x05} << "5"
                                                 << "" << padded({}, 14);
        // Characters without a code never reach the image.
        QTest::newRow("T and g are left out") << Bytes{0xFF} << ""
                                              << "1Tg2x" << padded({0x01, 0x02}, 14);
        // Fifteen digits against a capacity of 14: the fifteenth is dropped. All 14 bytes hold
        // codes, with no stop byte inside the field.
        QTest::newRow("cut at the capacity")
            << Bytes{0xFF} << ""
            << "123456789012345" << Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
    }
    // Round trip of the stun code at Stun: load the stored bytes, compare the shown text, save a
    // new text, and compare the 14 written bytes.
    void codes() {
        QFETCH(Bytes, stored);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(Bytes, written);
        RadioImage image = test::erasedImage();
        putBytes(image, Stun, stored);
        DtmfSettings settings = loadDtmf(image);
        QCOMPARE(QString::fromStdString(settings.stun), shown);
        settings.stun = text.toStdString();
        saveDtmf(settings, image);
        QCOMPARE(bytesAt(image, Stun, 14), written);
        QCOMPARE(image.at(Stun + 14), std::uint8_t(0xFF)); // 0x14CE is not the code's
    }

    // The bot field holds 24 codes, so 24 bytes of 0x03 load as 24 '3's. A cleared bot saves as an
    // empty padded field. Call entry 3 (index 2) is 24 bytes at 0x0D50 + 2 * 24 = 0x0D80, and it
    // loads back as a set optional holding "*#0".
    void callEntryAndEmptyBot() {
        RadioImage image = test::erasedImage();
        putBytes(image, Bot, Bytes(24, 0x03));
        DtmfSettings settings = loadDtmf(image);
        QCOMPARE(settings.bot, std::string(24, '3'));
        settings.bot.clear();
        settings.calls[2] = "*#0";
        saveDtmf(settings, image);
        QCOMPARE(bytesAt(image, 0x0D20, 24), padded({}, 24));
        QCOMPARE(bytesAt(image, 0x0D50 + 2 * 24, 24), padded({0x0E, 0x0F, 0x00}, 24));
        QCOMPARE(loadDtmf(image).calls[2], std::optional<std::string>("*#0"));
    }

    void ani_data() {
        QTest::addColumn<Bytes>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Bytes>("written");
        // The ANI field is three bytes. A one-digit text is written as its code followed by two
        // 0xFF bytes.
        QTest::newRow("7") << Bytes{0xFF, 0xFF, 0xFF} << ""
                           << "7" << Bytes{0x07, 0xFF, 0xFF};
        // Reading stops at the first byte of 0x0A or more, so the 0x02 after it is lost. Saving
        // then writes 01 FF FF.
        QTest::newRow("0x0A stops the reading") << Bytes{0x01, 0x0A, 0x02} << "1"
                                                << "1" << Bytes{0x01, 0xFF, 0xFF};
        QTest::newRow("three digits") << Bytes{0x09, 0x00, 0x05} << "905"
                                      << "905" << Bytes{0x09, 0x00, 0x05};
        QTest::newRow("letters are left out") << Bytes{0xFF} << ""
                                              << "T4g" << Bytes{4, 0xFF, 0xFF};
    }
    // Same round trip as codes() for the three-byte ANI field at Ani.
    void ani() {
        QFETCH(Bytes, stored);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(Bytes, written);
        RadioImage image = test::erasedImage();
        putBytes(image, Ani, stored);
        DtmfSettings settings = loadDtmf(image);
        QCOMPARE(QString::fromStdString(settings.ani), shown);
        settings.ani = text.toStdString();
        saveDtmf(settings, image);
        QCOMPARE(bytesAt(image, Ani, 3), written);
    }

    // The code rule takes 0 to 9, * and #, and A to D, upper-casing a to d. It refuses T, g, e, E
    // and anything else. The ANI rule takes digits only and at most three of them.
    void typing_data() {
        QTest::addColumn<bool>("aniField");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("lower-case b in the kill field") << false << "b"
                                                        << "B";
        QTest::newRow("lower-case b in the ANI field") << true << "b"
                                                       << "";
        QTest::newRow("DTMF set") << false << "0a9D*#"
                                  << "0A9D*#";
        QTest::newRow("T, g, e and others refused") << false << "TgeE x!"
                                                    << "";
        QTest::newRow("ANI digits only") << true << "1*#A2"
                                         << "12";
        QTest::newRow("ANI three at most") << true << "12345"
                                           << "123";
    }
    void typing() {
        QFETCH(bool, aniField);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        // dtmfCodeRule builds the rule from a capacity, and that capacity becomes maxLength: 14
        // for the remote-code capacity and 24 for the code capacity, as the checks below confirm.
        const FieldRule& rule = aniField ? dtmfAniRule() : dtmfCodeRule(DtmfRemoteCapacity);
        QCOMPARE(QString::fromStdString(typed(rule, keys.toStdString())), text);
        QCOMPARE(dtmfCodeRule(DtmfRemoteCapacity).maxLength, std::size_t(14));
        QCOMPARE(dtmfCodeRule(DtmfCodeCapacity).maxLength, std::size_t(24));
    }

    // Call entries 9-12 lie on the channel maps: whatever is loaded and saved, every channel of
    // a full image stays in use with its scan setting, and the current channel stays.
    void savingKeepsTheChannelMaps() {
        // Marks every channel used and every third channel (n % 3 == 0) in scan, and sets the
        // current channel to 42. A stray write into the shared area would then change a checked
        // bit or byte.
        RadioImage image = test::erasedImage();
        for (int n = 0; n < ChannelCount; ++n) {
            setMapBit(image, ChannelMap::Used, n, true);
            setMapBit(image, ChannelMap::Scan, n, n % 3 == 0);
        }
        image.set(CurrentChannelAddress, 42);
        // Snapshot of the four 24-byte entries, 96 bytes, starting at entry 9's address. Save must
        // leave them unchanged.
        const Bytes shared = bytesAt(image, dtmfCallAddress(9), 4 * 24);
        DtmfSettings settings = loadDtmf(image);
        // Entries are numbered from 1 and calls from 0, so entry 9 is calls[8]. These four load as
        // unset over the maps. Setting them to "123" must have no effect on the image.
        for (int entry = 9; entry <= 12; ++entry) {
            QVERIFY(!settings.calls[static_cast<std::size_t>(entry - 1)]);
            settings.calls[static_cast<std::size_t>(entry - 1)] = "123";
        }
        // Entries 8 and 13, which border the shared block, are written normally, so the skip
        // covers 9 to 12 alone.
        for (int entry : {8, 13}) {
            settings.calls[static_cast<std::size_t>(entry - 1)] = "D";
        }
        saveDtmf(settings, image);
        QCOMPARE(bytesAt(image, dtmfCallAddress(9), 4 * 24), shared);
        for (int n = 0; n < ChannelCount; ++n) {
            QVERIFY(mapBit(image, ChannelMap::Used, n));
            QCOMPARE(mapBit(image, ChannelMap::Scan, n), n % 3 == 0);
        }
        QCOMPARE(image.at(CurrentChannelAddress), std::uint8_t(42));
        QCOMPARE(bytesAt(image, dtmfCallAddress(8), 24), padded({0x0D}, 24));
        QCOMPARE(bytesAt(image, dtmfCallAddress(13), 24), padded({0x0D}, 24));
        // With 24-byte entries from 0x0D50, entry 16 starts at 0x0EB8 and ends at 0x0ED0. That is
        // the end of the call range saveWritesOnlyItsFields counts as the dialog's.
        QCOMPARE(dtmfCallAddress(16) + 24, std::size_t(0x0ED0));
    }

    // Saving touches only the dialog's own bytes; loading and saving again changes nothing.
    void saveWritesOnlyItsFields() {
        RadioImage image;
        // Fills byte a with a * 7 + 3, cut to 8 bits, so neighbouring bytes differ: 3, 10, 17 and
        // so on. A write into any untouched address would then change its value.
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            image.set(a, static_cast<std::uint8_t>(a * 7 + 3));
        }
        const RadioImage before = image;
        saveDtmf(loadDtmf(image), image);
        // The dialog's bytes: 0x0D20 up to 0x0ECF for the bot and calls, minus entries 9 to 12 at
        // 0x0E10 to 0x0E6F; the lists at 0x14B0 to 0x14B5; 0x14BD to 0x14CD for ANI and stun; and
        // 0x14D0 to 0x14DD.
        const auto ours = [](std::size_t a) {
            return (a >= 0x0D20 && a < 0x0ED0 && !(a >= 0x0E10 && a < 0x0E70)) ||
                   (a >= 0x14B0 && a <= 0x14B5) || (a >= 0x14BD && a <= 0x14CD) ||
                   (a >= 0x14D0 && a <= 0x14DD);
        };
        for (std::size_t a = 0; a < RadioImage::Size; ++a) {
            if (!ours(a)) {
                QVERIFY2(image.at(a) == before.at(a), qPrintable(QString::number(a, 16)));
            }
        }
        // A second load and save must reproduce the first save's image exactly.
        RadioImage again = image;
        saveDtmf(loadDtmf(again), again);
        QVERIFY(again == image);
    }

    void shownSection() {
        RadioImage image = test::erasedImage();
        putBytes(image, Stun, {0x01, 0x02});
        putBytes(image, dtmfCallAddress(1), {0x0E, 0x0F, 0x00});
        // Transmitting time 0x0A shows as 100, ten times the byte. The erased side tone byte 0xFF
        // has bit 0 set.
        image.set(0x14B1, 0x0A);
        const ShownSection section = shownArea(dtmfArea(), image, 1);
        QCOMPARE(section.name, std::string("dtmf"));
        QStringList keys;
        for (const auto& [key, value] : section.fields) {
            keys << QString::fromStdString(key);
        }
        QCOMPARE(keys, (QStringList{"side_tone", "transmitting_time", "pretime", "end_code",
                                    "group_code", "auto_reset_time", "ani", "stun", "kill", "bot",
                                    "eot", "call_list"}));
        QCOMPARE(std::get<std::string>(section.fields[0].second), std::string("开")); // bit 0 set
        QCOMPARE(std::get<std::string>(section.fields[1].second), std::string("100"));
        QCOMPARE(std::get<std::string>(section.fields[4].second), std::string("关"));
        QCOMPARE(std::get<std::string>(section.fields[7].second), std::string("12"));
        const auto& calls =
            std::get<std::vector<std::optional<std::string>>>(section.fields[11].second);
        // The exported call list holds all 16 entries. Entry 1 reads "*#0", and entry 8, erased,
        // is present but empty.
        QCOMPARE(calls.size(), std::size_t(16));
        QCOMPARE(calls[0], std::optional<std::string>("*#0"));
        QCOMPARE(calls[7], std::optional<std::string>(""));
        // Entries 9 to 12, which overlap the channel maps, are exported as absent.
        for (int i = 8; i < 12; ++i) {
            QVERIFY(!calls[static_cast<std::size_t>(i)]);
        }
    }
};

QTEST_GUILESS_MAIN(TestDtmf)
#include "test_dtmf.moc"
