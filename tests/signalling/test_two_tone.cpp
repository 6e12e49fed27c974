// SPDX-License-Identifier: GPL-3.0-or-later
#include "signalling/two_tone.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;
using radio::test::Bytes;
using radio::test::bytesAt;
using namespace radio::two_tone;

// Registers both types with Qt's metatype system so that commits_data can use them as QTest
// columns.
Q_DECLARE_METATYPE(radio::two_tone::ListKind)
Q_DECLARE_METATYPE(radio::two_tone::Row)

namespace {

// Builds a row of tone A, tone B and the third cell, which is the name in an encode row and the
// group-call tone in a decode row.
Row row(const char* a, const char* b, const char* third) {
    return {a, b, third};
}

} // namespace

class TestTwoTone : public QObject {
    Q_OBJECT
private slots:
    // A tone is a big-endian word in tenths of a hertz: 0x0FA0 is 4000, shown as 400.0, and 0x639C
    // is 25500, shown as 2550.0. Words outside 4000-25500, such as 0x0F9F (3999) or an erased
    // 0xFFFF, show as empty.
    void toneWords_data() {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lowest tone") << 0x0F << 0xA0 << "400.0";
        QTest::newRow("highest tone") << 0x63 << 0x9C << "2550.0";
        QTest::newRow("just below") << 0x0F << 0x9F << "";
        QTest::newRow("just above") << 0x63 << 0x9D << "";
        QTest::newRow("zero") << 0x00 << 0x00 << "";
        QTest::newRow("erased") << 0xFF << 0xFF << "";
        QTest::newRow("1000 Hz") << 0x27 << 0x10 << "1000.0";
    }
    // Every tone cell of both lists reads the word the same way; one out of range is written
    // back as 0x0000.
    void toneWords() {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(QString, shown);
        RadioImage image = test::erasedImage();
        // Encode rows are four bytes each from 0x1560, tone A then tone B, so row 4's tone B sits
        // at 0x1560 + 12 + 2 = 0x156E.
        test::putBytes(image, 0x1560 + 4 * 3 + 2,
                       {std::uint8_t(high), std::uint8_t(low)}); // encode 4 B
        // Decode rows are six bytes each from 0x15A0; row 16's third tone is at 0x15A0 + 90 + 4,
        // the 0x15A0 + 94 checked below.
        test::putBytes(image, 0x15A0 + 6 * 15 + 4,
                       {std::uint8_t(high), std::uint8_t(low)}); // decode 16 group
        const Data data = load(image);
        QCOMPARE(QString::fromStdString(data.encode[3][ToneB]), shown);
        QCOMPARE(QString::fromStdString(data.decode[15][Third]), shown);
        save(data, image);
        // An in-range word is written back unchanged; one shown as empty comes back as 0x0000, not
        // as the stored bytes.
        const Bytes expected =
            shown.isEmpty() ? Bytes{0, 0} : Bytes{std::uint8_t(high), std::uint8_t(low)};
        QCOMPARE(bytesAt(image, 0x1560 + 14, 2), expected);
        QCOMPARE(bytesAt(image, 0x15A0 + 94, 2), expected);
    }

    // The time and reset settings are single bytes at 0x1550-0x1555, each a count of tenths of a
    // second chosen from a list.
    void listsLoadAndSave_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        // A stored value that is off the list is shown as a default and written back in tenths: 0
        // for the first tone time becomes 0.5, saved as 5.
        QTest::newRow("first time below the list shows 0.5") << 0x1550 << 0x00 << 0 << "0.5" << 5;
        QTest::newRow("second time 5.0") << 0x1551 << 50 << 1 << "5.0" << 50;
        QTest::newRow("long time past the list") << 0x1552 << 51 << 0 << "0.5" << 5;
        // Defaults differ by setting: the interval falls back to 0.1 (saved as 1), although 0 is
        // itself a valid interval, shown as "0".
        QTest::newRow("interval past the list shows 0.1") << 0x1553 << 21 << 3 << "0.1" << 1;
        QTest::newRow("interval 0") << 0x1553 << 0 << 3 << "0" << 0;
        // Auto reset 0 shows as "Off"; 255 is the largest byte and shows as 25.5.
        QTest::newRow("auto reset off") << 0x1555 << 0 << 5 << "Off" << 0;
        QTest::newRow("auto reset 25.5") << 0x1555 << 255 << 5 << "25.5" << 255;
    }
    void listsLoadAndSave() {
        QFETCH(int, address);
        QFETCH(int, stored);
        QFETCH(int, index);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        RadioImage image = test::erasedImage();
        image.set(std::size_t(address), std::uint8_t(stored));
        // Language 0, so "Off" is the English text; the shown fields follow the key order checked
        // in shownSection.
        const ShownSection section = shownArea(two_tone::area(), image, 0);
        QCOMPARE(QString::fromStdString(std::get<std::string>(section.fields[index].second)),
                 shown);
        // Loading and then saving must write the normalised value over a stored one that is off
        // the list.
        save(load(image), image);
        QCOMPARE(int(image.at(std::size_t(address))), saved);
    }

    void sideToneKeepsTheOtherBits() {
        RadioImage image;
        // Only bit 0 of 0x1556 is the side tone: 0xF0 loads as 0, and setting it to 1 gives 0xF1
        // with the upper four bits kept.
        image.set(0x1556, 0xF0);
        Data data = load(image);
        QCOMPARE(data.lists[4], 0u);
        data.lists[4] = 1;
        save(data, image);
        QCOMPARE(image.at(0x1556), std::uint8_t(0xF1));
        // Bytes between the fields are not the dialog's.
        image.set(0x1554, 0x5A);
        image.set(0x1557, 0xA5);
        save(data, image);
        QCOMPARE(image.at(0x1554), std::uint8_t(0x5A));
        QCOMPARE(image.at(0x1557), std::uint8_t(0xA5));
    }

    void names() {
        RadioImage image = test::erasedImage();
        // Encode names are six bytes each from 0x1600; loading stops at 0x7B, so the first name is
        // just "A".
        test::putBytes(image, 0x1600, {0x41, 0x7B, 0x42, 0x43, 0x44, 0x45});
        // Row 16's name sits at 0x1606 + 84 = 0x165A; '~' (0x7E) is past 'z', so it reads "z ".
        test::putBytes(image, 0x1606 + 6 * 14, {'z', ' ', '~', 'a', 'b', 'c'});
        Data data = load(image);
        QCOMPARE(data.encode[0][Third], std::string("A"));
        QCOMPARE(data.encode[15][Third], std::string("z "));
        data.encode[0][Third] = "AB";
        data.encode[1][Third] = "Abc12z";
        save(data, image);
        // Names are padded with 0x00, unlike FSK names, which use 0xFF.
        QCOMPARE(bytesAt(image, 0x1600, 6), (Bytes{0x41, 0x42, 0, 0, 0, 0}));
        QCOMPARE(bytesAt(image, 0x1606, 6), (Bytes{'A', 'b', 'c', '1', '2', 'z'}));
        // Row 16 was loaded as "z " and is saved that way, dropping the bytes after the point
        // where reading stopped.
        QCOMPARE(bytesAt(image, 0x165A, 6), (Bytes{'z', ' ', 0, 0, 0, 0}));
    }

    void typedTonesAreStoredInTenths() {
        RadioImage image;
        Data data = load(image);
        // Typed tones are stored in tenths: 1234.5 gives 12345 (0x3039) and 400.0 gives 4000
        // (0x0FA0). The encode name is stored elsewhere, so the row's four bytes hold only the two
        // tones.
        data.encode[0] = row("1234.5", "400.0", "");
        // Decode rows hold three tones: the empty tone B is written as 0x0000, and 1000.0 as 10000
        // (0x2710).
        data.decode[0] = row("2550.0", "", "1000.0");
        save(data, image);
        QCOMPARE(bytesAt(image, 0x1560, 4), (Bytes{0x30, 0x39, 0x0F, 0xA0}));
        QCOMPARE(bytesAt(image, 0x15A0, 6), (Bytes{0x63, 0x9C, 0, 0, 0x27, 0x10}));
    }

    void toneKeys() {
        const FieldRule& rule = toneRule();
        // Digits and a point are taken, letters and a minus sign are not, and six characters are
        // enough for "2550.0".
        QVERIFY(rule.accepts("", false, U'7'));
        QVERIFY(rule.accepts("1", false, U'.'));
        QVERIFY(!rule.accepts("1", false, U'a'));
        QVERIFY(!rule.accepts("1", false, U'-'));
        QCOMPARE(rule.maxLength, std::size_t(6));
        QVERIFY(asciiNameRuleTakesSpaceToZ());
    }

    void commits_data() {
        QTest::addColumn<ListKind>("list");
        QTest::addColumn<int>("column");
        QTest::addColumn<Row>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Row>("after");
        QTest::addColumn<bool>("refused");
        const auto enc = ListKind::Encode;
        const auto dec = ListKind::Decode;
        const Row set = row("1000.0", "1200.0", "1500.0");
        // Tones must lie in 400.0-2550.0; a refused entry leaves the row as it was.
        QTest::newRow("399.9 refused") << enc << ToneA << set << "399.9" << set << true;
        QTest::newRow("2550.1 refused") << dec << ToneB << set << "2550.1" << set << true;
        // A point alone reads as 0, which is below 400.0.
        QTest::newRow("a point alone is 0, refused") << enc << ToneA << set << "." << set << true;
        // An accepted tone is shown with one decimal.
        QTest::newRow("400 shows 400.0")
            << enc << ToneA << set << "400" << row("400.0", "1200.0", "1500.0") << false;
        QTest::newRow("1234.5 kept")
            << enc << ToneB << set << "1234.5" << row("1000.0", "1234.5", "1500.0") << false;
        QTest::newRow("2550 is the highest")
            << dec << Third << set << "2550" << row("1000.0", "1200.0", "2550.0") << false;
        // Committing decode tone A also copies it into an empty tone B; a tone B that is already
        // set is kept, and encode rows never copy.
        QTest::newRow("decode tone A fills an empty tone B")
            << dec << ToneA << row("", "", "") << "1000" << row("1000.0", "1000.0", "") << false;
        QTest::newRow("decode tone A leaves a set tone B")
            << dec << ToneA << set << "800" << row("800.0", "1200.0", "1500.0") << false;
        QTest::newRow("encode tone A does not fill tone B")
            << enc << ToneA << row("", "", "AB") << "1000" << row("1000.0", "", "AB") << false;
        // In a decode row, clearing either tone clears both, while the group call is cleared on
        // its own.
        QTest::newRow("decode clearing tone A clears tone B")
            << dec << ToneA << set << "" << row("", "", "1500.0") << false;
        QTest::newRow("decode clearing tone B clears tone A")
            << dec << ToneB << set << "" << row("", "", "1500.0") << false;
        QTest::newRow("decode clearing the group call alone")
            << dec << Third << set << "" << row("1000.0", "1200.0", "") << false;
        // In an encode row, clearing tone A also clears tone B, but clearing tone B leaves tone A.
        QTest::newRow("encode clearing tone A clears tone B")
            << enc << ToneA << row("1000.0", "1200.0", "AB") << "" << row("", "", "AB") << false;
        QTest::newRow("encode clearing tone B leaves tone A")
            << enc << ToneB << row("1000.0", "1200.0", "AB") << "" << row("1000.0", "", "AB")
            << false;
        // The encode name is stored as typed, spaces and digits included.
        QTest::newRow("encode name as typed") << enc << Third << row("1000.0", "", "AB") << "x 1"
                                              << row("1000.0", "", "x 1") << false;
    }
    void commits() {
        QFETCH(ListKind, list);
        QFETCH(int, column);
        QFETCH(Row, before);
        QFETCH(QString, typed);
        QFETCH(Row, after);
        QFETCH(bool, refused);
        // Language 1, so a refusal carries the Chinese invalid-value notice and nothing else.
        const RowCommit commit = commitCell(list, before, column, typed.toStdString(), 1);
        QCOMPARE(commit.row, after);
        QCOMPARE(commit.refused, refused);
        const std::vector<Notice> invalid{Notice{PromptIcon::None, "值无效!", false}};
        QCOMPARE(commit.notices, refused ? invalid : std::vector<Notice>{});
    }

    void toneBWithoutToneAEditsToneA() {
        // Tone B cannot be edited before tone A: on a row without tone A the edit goes to tone A,
        // while the third cell is edited as chosen.
        QCOMPARE(editedColumn(row("", "", ""), ToneB), ToneA);
        QCOMPARE(editedColumn(row("1000.0", "", ""), ToneB), ToneB);
        QCOMPARE(editedColumn(row("", "", ""), Third), Third);
    }

    void shownSection() {
        RadioImage image = test::erasedImage();
        // In encode row 1, tone A 0x2710 is 1000.0; tone B 0x0000 is out of range and shows as
        // empty.
        test::putBytes(image, 0x1560, {0x27, 0x10, 0x00, 0x00});
        test::putBytes(image, 0x1600, {'A', 'B', 0, 0, 0, 0});
        // Decode row 2 holds 400.0, 400.0 and 2550.0, the lowest and highest tones.
        test::putBytes(image, 0x15A0 + 6, {0x0F, 0xA0, 0x0F, 0xA0, 0x63, 0x9C});
        // Language 1, so the side tone shows its Chinese on-text, because bit 0 of the erased byte
        // 0x1556 is set.
        const ShownSection section = shownArea(two_tone::area(), image, 1);
        QCOMPARE(section.name, std::string("two_tone"));
        QStringList keys;
        for (const auto& field : section.fields) {
            keys << QString::fromStdString(field.first);
        }
        QCOMPARE(keys, QStringList({"first_tone_time", "second_tone_time", "long_tone_time",
                                    "interval_tone_time", "side_tone", "auto_reset_time", "encode",
                                    "decode"}));
        QCOMPARE(std::get<std::string>(section.fields[4].second), std::string("开")); // 0xFF bit 0
        const auto& encode = std::get<std::vector<ShownRecord>>(section.fields[6].second);
        const auto& decode = std::get<std::vector<ShownRecord>>(section.fields[7].second);
        QCOMPARE(encode.size(), std::size_t(16));
        QCOMPARE(decode.size(), std::size_t(16));
        // Encode records call their third field "name"; decode records call it "group_call".
        const ShownFields first{{"tone_a", "1000.0"}, {"tone_b", ""}, {"name", "AB"}};
        QVERIFY(encode[0].fields == first);
        const ShownFields second{
            {"tone_a", "400.0"}, {"tone_b", "400.0"}, {"group_call", "2550.0"}};
        QVERIFY(decode[1].fields == second);
    }

private:
    static bool asciiNameRuleTakesSpaceToZ() {
        // The encode name column uses a text rule of ' ' to 'z' with six characters; the decode
        // third column uses the very toneRule object, which the address comparison checks.
        const FieldRule& name = cellRule(ListKind::Encode, Third);
        return name.accepts("", false, U' ') && name.accepts("", false, U'z') &&
               !name.accepts("", false, U'{') && !name.accepts("", false, U'\u00e9') &&
               name.maxLength == 6 && &cellRule(ListKind::Decode, Third) == &toneRule();
    }
};

// Runs the tests without creating any Qt application object.
QTEST_APPLESS_MAIN(TestTwoTone)
#include "test_two_tone.moc"
