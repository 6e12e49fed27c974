// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/five_tone.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;
using radio::test::Bytes;
using radio::test::bytesAt;
using namespace radio::five_tone;

// Lets std::vector<std::uint8_t> be held in a QVariant, which QTest::addColumn needs for a column
// type.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

namespace {

// Six 0xFF bytes, the value of an erased ID record: five code bytes and one standard byte.
const Bytes Erased(6, 0xFF);

} // namespace

class TestFiveTone : public QObject {
    Q_OBJECT
private slots:
    // Each record is five codes, 0x00 to 0x0D read as 0 to 9 and A to D, followed by a standard
    // byte. The standard runs from 0 (CCIR1) to 7 (ZVEI2). A code above 0x0D, or an erased first
    // code, makes the whole ID absent, and saving an absent ID writes six 0xFF. A standard past 7
    // shows CCIR1 and saves as 0.
    void ids_data() {
        QTest::addColumn<Bytes>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<Bytes>("saved");
        QTest::newRow("12AD0 in ZVEI1") << Bytes{0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06} << "12AD0"
                                        << "ZVEI1" << Bytes{0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06};
        QTest::newRow("one code past D: the whole ID is absent")
            << Bytes{0x01, 0x02, 0x03, 0x04, 0x0E, 0x00} << ""
            << "" << Erased;
        QTest::newRow("first code erased") << Bytes{0xFF, 0x02, 0x03, 0x04, 0x05, 0x01} << ""
                                           << "" << Erased;
        QTest::newRow("standard past the list shows CCIR1")
            << Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x08} << "00000"
            << "CCIR1" << Bytes{0, 0, 0, 0, 0, 0};
        QTest::newRow("ZVEI2 is the last") << Bytes{0x09, 0x0B, 0x0C, 0x0D, 0x09, 0x07} << "9BCD9"
                                           << "ZVEI2" << Bytes{0x09, 0x0B, 0x0C, 0x0D, 0x09, 0x07};
        QTest::newRow("erased") << Erased << ""
                                << "" << Erased;
    }
    void ids() {
        QFETCH(Bytes, stored);
        QFETCH(QString, id);
        QFETCH(QString, standard);
        QFETCH(Bytes, saved);
        RadioImage image = test::erasedImage();
        // Records start at 0x1670, six bytes apart, so entry 4 sits at 0x1688.
        test::putBytes(image, 0x1670 + 6 * 4, stored);
        const Data data = load(image);
        QCOMPARE(QString::fromStdString(data.entries[4].id), id);
        QCOMPARE(QString::fromStdString(data.entries[4].standard), standard);
        save(data, image);
        QCOMPARE(bytesAt(image, 0x1670 + 6 * 4, 6), saved);
    }

    // Uses a default image. Fixed digits are at 0x1660. Auto reset time is at 0x1661 in tenths, so
    // 0x12 = 18 shows 1.8. Side tone is bit 0 of 0x1662. 0x1663 is none of these and must survive
    // the save.
    void listsLoadAndSave() {
        RadioImage image;
        image.set(0x1660, 5); // past the list: 0
        image.set(0x1661, 0x12);
        image.set(0x1662, 0xFF);
        image.set(0x1663, 0x77);
        Data data = load(image);
        QCOMPARE(data.lists, (BoundValues{0, 1, 0x12}));
        const ShownSection section = shownArea(five_tone::area(), image, 0);
        QCOMPARE(std::get<std::string>(section.fields[0].second), std::string("0"));
        QCOMPARE(std::get<std::string>(section.fields[1].second), std::string("On"));
        QCOMPARE(std::get<std::string>(section.fields[2].second), std::string("1.8"));
        // Turning side tone off clears bit 0 only, so 0xFF becomes 0xFE.
        data.lists[1] = 0;
        save(data, image);
        QCOMPARE(image.at(0x1660), std::uint8_t(0));
        QCOMPARE(image.at(0x1662), std::uint8_t(0xFE));
        QCOMPARE(image.at(0x1663), std::uint8_t(0x77));
    }

    // Names are six bytes each from 0x16D0. A shorter name is padded with zero bytes. A
    // six-character name fills its field with no terminator; entry 15 sits at 0x16D0 + 15 * 6 =
    // 0x172A.
    void names() {
        RadioImage image = test::erasedImage();
        Data data = load(image);
        QCOMPARE(data.entries[0].name, std::string());
        data.entries[0].name = "Al 1";
        data.entries[15].name = "zzzzzz";
        save(data, image);
        QCOMPARE(bytesAt(image, 0x16D0, 6), (Bytes{0x41, 0x6C, 0x20, 0x31, 0x00, 0x00}));
        QCOMPARE(bytesAt(image, 0x172A, 6), Bytes(6, 'z'));
        QCOMPARE(load(image).entries[0].name, std::string("Al 1"));
    }

    // The ID rule upper-cases a to d and takes 0 to 9 and A to D. It refuses e, E and *, and caps
    // the ID at five characters.
    void idKeys() {
        const FieldRule& rule = idRule();
        QCOMPARE(rule.accepts("", false, U'a'), std::optional<char32_t>(U'A'));
        QCOMPARE(rule.accepts("", false, U'd'), std::optional<char32_t>(U'D'));
        QCOMPARE(rule.accepts("", false, U'D'), std::optional<char32_t>(U'D'));
        QCOMPARE(rule.accepts("", false, U'9'), std::optional<char32_t>(U'9'));
        QVERIFY(!rule.accepts("", false, U'e'));
        QVERIFY(!rule.accepts("", false, U'E'));
        QVERIFY(!rule.accepts("", false, U'*'));
        QCOMPARE(rule.maxLength, std::size_t(5));
    }

    // A five-character ID is stored, and gets CCIR1 when the entry had no standard. An empty ID
    // empties the standard too. Any other length is refused: the entry stays unchanged and one
    // notice asks for 5 characters.
    void idCommits_data() {
        QTest::addColumn<QString>("standardBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("standard");
        QTest::addColumn<bool>("refused");
        QTest::newRow("new ID gets CCIR1") << ""
                                           << "123AB"
                                           << "123AB"
                                           << "CCIR1" << false;
        QTest::newRow("standard kept") << "EIA"
                                       << "00000"
                                       << "00000"
                                       << "EIA" << false;
        QTest::newRow("emptied ID empties the standard") << "EIA"
                                                         << ""
                                                         << ""
                                                         << "" << false;
        QTest::newRow("four characters refused") << "EIA"
                                                 << "1234"
                                                 << "99999"
                                                 << "EIA" << true;
        QTest::newRow("one character refused") << "EIA"
                                               << "1"
                                               << "99999"
                                               << "EIA" << true;
    }
    void idCommits() {
        QFETCH(QString, standardBefore);
        QFETCH(QString, typed);
        QFETCH(QString, id);
        QFETCH(QString, standard);
        QFETCH(bool, refused);
        // The name "N" must come through each commit unchanged.
        const Entry before{"99999", standardBefore.toStdString(), "N"};
        const IdCommit commit = commitId(before, typed.toStdString(), 0);
        QCOMPARE(commit.entry, (Entry{id.toStdString(), standard.toStdString(), "N"}));
        QCOMPARE(commit.refused, refused);
        const std::vector<Notice> five{
            Notice{PromptIcon::None, "Please input 5 characters!", false}};
        QCOMPARE(commit.notices, refused ? five : std::vector<Notice>{});
    }

    // An ID emptied through commitId is saved as six 0xFF bytes, not as the old codes.
    void emptiedIdIsWrittenErased() {
        RadioImage image;
        test::putBytes(image, 0x1670, {1, 2, 3, 4, 5, 2});
        Data data = load(image);
        data.entries[0] = commitId(data.entries[0], "", 0).entry;
        save(data, image);
        QCOMPARE(bytesAt(image, 0x1670, 6), Erased);
    }

    // An edit in column 2 goes to column 1 while the entry's ID is empty. With an ID set, or for
    // column 3, the column is kept.
    void standardWithoutIdEditsTheId() {
        QCOMPARE(editedColumn(Entry{}, 2), 1);
        QCOMPARE(editedColumn(Entry{"12345", "EEA", ""}, 2), 2);
        QCOMPARE(editedColumn(Entry{}, 3), 3);
    }

    // Entry 1's record is at 0x1676 and its name at 0x16D6. The erased auto reset byte 0xFF shows
    // 25.5. An erased entry exports three empty strings rather than leaving its fields out.
    void shownSection() {
        RadioImage image = test::erasedImage();
        test::putBytes(image, 0x1670 + 6, {0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06});
        test::putBytes(image, 0x16D6, {'A', 'B', 0, 0, 0, 0});
        const ShownSection section = shownArea(five_tone::area(), image, 1);
        QCOMPARE(section.name, std::string("five_tone"));
        QCOMPARE(section.fields.size(), std::size_t(4));
        QCOMPARE(section.fields[0].first, std::string("fixed_digits"));
        QCOMPARE(section.fields[1].first, std::string("side_tone"));
        QCOMPARE(section.fields[2].first, std::string("auto_reset_time"));
        QCOMPARE(section.fields[3].first, std::string("entries"));
        QCOMPARE(std::get<std::string>(section.fields[2].second), std::string("25.5")); // erased
        const auto& entries = std::get<std::vector<ShownRecord>>(section.fields[3].second);
        QCOMPARE(entries.size(), std::size_t(16));
        const ShownFields second{{"id", "12AD0"}, {"standard", "ZVEI1"}, {"name", "AB"}};
        QVERIFY(entries[1].fields == second);
        const ShownFields first{{"id", ""}, {"standard", ""}, {"name", ""}};
        QVERIFY(entries[0].fields == first);
    }
};

QTEST_APPLESS_MAIN(TestFiveTone)
#include "test_five_tone.moc"
