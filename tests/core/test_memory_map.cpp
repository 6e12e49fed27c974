// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/memory_map.h"

#include <QtTest>

using namespace radio;
namespace mm = radio::memory_map;

namespace {

// What typing the characters of typed, one after the other, leaves in a field of the rule
// (no selection: each key goes after the text so far).
std::string typeInto(const FieldRule& rule, const std::string& typed) {
    std::string text;
    for (const char c : typed) {
        // A maxLength of 0 sets no limit; otherwise a key arriving at the limit is dropped before
        // the rule sees it.
        if (rule.maxLength && text.size() >= rule.maxLength) {
            continue;
        }
        // The rule may refuse a key or hand back another character, and that one is appended; the
        // cast to unsigned char keeps bytes above 127 from turning negative.
        if (const auto accepted = rule.accepts(text, false, static_cast<unsigned char>(c))) {
            text += static_cast<char>(*accepted);
        }
    }
    return text;
}

} // namespace

// Tests of the hex memory map's headers, texts, cell positions and edit rules.
class TestMemoryMap : public QObject {
    Q_OBJECT
private slots:
    void headersAndTexts() {
        // Rows and columns count from 1: column c shows hex digit c-1, and row r shows r-1 in
        // three hex digits, the address of its first byte over 16, so row 0xF9 shows 0F8 and row
        // 512 shows 1FF.
        QCOMPARE(mm::columnHeader(1), std::string("0"));
        QCOMPARE(mm::columnHeader(16), std::string("F"));
        QCOMPARE(mm::rowHeader(1), std::string("000"));
        QCOMPARE(mm::rowHeader(0xF9), std::string("0F8"));
        QCOMPARE(mm::rowHeader(512), std::string("1FF"));
        QCOMPARE(mm::byteText(0x0A), std::string("0A"));
        QCOMPARE(mm::byteText(0xFF), std::string("FF"));
        QCOMPARE(mm::addressText(0x0F80), std::string("0F80"));
        QCOMPARE(mm::byteOfText("A5"), std::uint8_t{0xA5});
        QCOMPARE(mm::byteOfText("07"), std::uint8_t{0x07});
        // Every byte reads back as itself.
        for (int v = 0; v < 256; ++v) {
            // byteOfText inverts byteText for all 256 values.
            QCOMPARE(mm::byteOfText(mm::byteText(static_cast<std::uint8_t>(v))), v);
        }
    }

    void cells() {
        // Traced: address 0x0F80 is 0xF8 rows of 16 in, so row 0xF8+1 = 0xF9 and column 0+1 = 1;
        // 0x1FFF gives row 0x1FF+1 = 512, column 16.
        QCOMPARE(mm::cellOf(0x0000), (mm::Cell{1, 1}));
        QCOMPARE(mm::cellOf(0x0F80), (mm::Cell{0xF9, 1}));
        QCOMPARE(mm::cellOf(0x1FFF), (mm::Cell{512, 16}));
        for (std::size_t a :
             {std::size_t{0}, std::size_t{0x7EF}, std::size_t{0x1234}, std::size_t{0x1FFF}}) {
            QCOMPARE(mm::addressOf(mm::cellOf(a)), a);
        }
    }

    void afterEnter_data() {
        // Enter moves one column right and wraps to column 1 of the next row, except at the last
        // cell of row 0x80 (bytes up to 0x7FF) and of row 512, where it stays put.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextCol");
        QTest::newRow("inside a row") << 5 << 3 << 5 << 4;
        QTest::newRow("000 F wraps") << 1 << 16 << 2 << 1;
        QTest::newRow("07E F wraps to 07F") << 0x7F << 16 << 0x80 << 1;
        QTest::newRow("07F F stays") << 0x80 << 16 << 0x80 << 16;
        QTest::newRow("07F E moves") << 0x80 << 15 << 0x80 << 16;
        QTest::newRow("1FF F stays") << 512 << 16 << 512 << 16;
    }
    void afterEnter() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, nextRow);
        QFETCH(int, nextCol);
        QCOMPARE(mm::cellAfterEnter({row, col}), (mm::Cell{nextRow, nextCol}));
    }

    void cellRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("committed");
        // An empty field commits as FF, a single digit is padded to two, and a third digit is
        // refused by the length.
        QTest::newRow("cleared") << ""
                                 << ""
                                 << "FF";
        QTest::newRow("single digit") << "7"
                                      << "7"
                                      << "07";
        QTest::newRow("lower case") << "af"
                                    << "AF"
                                    << "AF";
        QTest::newRow("third digit refused") << "123"
                                             << "12"
                                             << "12";
        QTest::newRow("foreign keys") << "g-x 9"
                                      << "9"
                                      << "09";
    }
    void cellRule() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, committed);
        const std::string text = typeInto(mm::cellRule(), typed.toStdString());
        QCOMPARE(text, shown.toStdString());
        QCOMPARE(mm::cellRule().committed(text, 0).text, committed.toStdString());
        // A selection is replaced by what is typed, so a full field takes a digit then.
        QVERIFY(mm::cellRule().accepts("12", true, U'3'));
        QVERIFY(!mm::cellRule().accepts("12", false, U'3'));
    }

    void addressRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("committed");
        // Commits pad to four digits and cap at 1FFF; in the last row x is refused and 1234 fills
        // the four places, so 5 is dropped.
        QTest::newRow("padded") << "5"
                                << "0005";
        QTest::newRow("capped") << "2000"
                                << "1FFF";
        QTest::newRow("highest") << "ffff"
                                 << "1FFF";
        QTest::newRow("as typed") << "0f80"
                                  << "0F80";
        QTest::newRow("empty") << ""
                               << "0000";
        QTest::newRow("fifth digit and foreign keys dropped") << "1x2345"
                                                              << "1234";
    }
    void addressRule() {
        QFETCH(QString, typed);
        QFETCH(QString, committed);
        QCOMPARE(
            mm::addressRule().committed(typeInto(mm::addressRule(), typed.toStdString()), 0).text,
            committed.toStdString());
    }
};

QTEST_APPLESS_MAIN(TestMemoryMap)
#include "test_memory_map.moc"
