// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bindings.h"

#include <QtTest>

using namespace radio;

namespace {

// A small table of every kind of row the dialogs use.
BindingTable table() {
    using K = Binding::Kind;
    BindingTable t;
    t.rows = {
        {.kind = K::List,
         .control = "cboMode",
         .caption = Wording::both("Mode", "模式"),
         .field = {0x10, 3, 2},
         .entries = {Wording::both("A"), Wording::both("B"), Wording::both("C")}},
        {.kind = K::List,
         .control = "cboLevel",
         .caption = Wording::id(1408),
         .field = wholeByte(0x11),
         .entries = numberEntries(0, 10),
         .fallback = 3},
        {.kind = K::Check,
         .control = "chkAllowed",
         .caption = Wording::both("Prohibited"),
         .field = singleBit(0x12, 0),
         .inverted = true},
        {.kind = K::Check,
         .control = "chkFixed",
         .caption = Wording::both("Fixed"),
         .field = singleBit(0x13, 3),
         .fixed = 0u},
        {.kind = K::Check,
         .control = "chkMenu",
         .caption = Wording::both("Menu"),
         .field = singleBit(0x13, 0)},
    };
    t.clearedOnSave = {wholeByte(0x13)};
    return t;
}

} // namespace

class TestBindings : public QObject {
    Q_OBJECT
private slots:
    void loadShowsFallbacksAndInvertedBits() {
        RadioImage image;
        image.set(0x10, 0xFC); // mode bits 3..2 = 3: past the list
        image.set(0x11, 0x0A); // level 10: past the list
        image.set(0x12, 0x00); // bit clear: the inverted box is checked
        image.set(0x13, 0x09); // fixed bit set, menu bit set
        const BoundValues values = loadBound(table(), image);
        QCOMPARE(values, (BoundValues{0, 3, 1, 0, 1}));
        QCOMPARE(shownText(table().rows[1], values[1], 0), std::string("3"));
        QCOMPARE(table().rows[1].caption.in(1), std::string("静噪等级(SQ)"));
        QCOMPARE(table().rows[0].caption.in(1), std::string("模式"));
        QCOMPARE(Wording::both("TBST").in(1), std::string("TBST"));
        QCOMPARE(Wording::id(1200, ":").in(1), std::string("接收频率:"));
    }

    void saveKeepsOtherBitsAndClearsWhatItOwns() {
        RadioImage image;
        image.set(0x10, 0xF3);
        image.set(0x12, 0xFE);
        image.set(0x13, 0xF8);
        saveBound(table(), {2, 7, 0, 1, 1}, image);
        QCOMPARE(image.at(0x10), std::uint8_t(0xFB)); // only bits 3..2 changed
        QCOMPARE(image.at(0x11), std::uint8_t(7));
        QCOMPARE(image.at(0x12), std::uint8_t(0xFF)); // unchecked inverted box: bit set
        QCOMPARE(image.at(0x13), std::uint8_t(0x01)); // cleared, fixed 0, menu bit
        QVERIFY(table().find("chkMenu"));
        QVERIFY(!table().find("nothing"));
    }

    // A list stored with an offset, and one whose first entry has a stored value of its own:
    // positions map to stored values both ways, anything else shows the fallback.
    void offsetLists_data() {
        QTest::addColumn<unsigned>("stored");
        QTest::addColumn<unsigned>("shown");
        QTest::addColumn<unsigned>("written");
        QTest::newRow("below the offset") << 0x03u << 0u << 0x05u;
        QTest::newRow("first") << 0x05u << 0u << 0x05u;
        QTest::newRow("last") << 0x07u << 2u << 0x07u;
        QTest::newRow("past the last") << 0x40u << 0u << 0x05u;
    }
    void offsetLists() {
        QFETCH(unsigned, stored);
        QFETCH(unsigned, shown);
        QFETCH(unsigned, written);
        using K = Binding::Kind;
        const std::vector<Wording> abc{Wording::both("A"), Wording::both("B"), Wording::both("C")};
        BindingTable t;
        t.rows = {{.kind = K::List, .field = wholeByte(0x20), .entries = abc, .offset = 5},
                  {.kind = K::List,
                   .field = wholeByte(0x21),
                   .entries = abc,
                   .offset = 9,
                   .firstStored = 0xFFu}};
        RadioImage image;
        image.set(0x20, static_cast<std::uint8_t>(stored));
        image.set(0x21, 0xFF);
        const BoundValues values = loadBound(t, image);
        QCOMPARE(values, (BoundValues{shown, 0}));
        saveBound(t, values, image);
        QCOMPARE(unsigned(image.at(0x20)), written);
        QCOMPARE(image.at(0x21), std::uint8_t(0xFF)); // the first entry keeps its own value
        saveBound(t, {2, 1}, image);
        QCOMPARE(image.at(0x21), std::uint8_t(0x0A));
        image.set(0x21, 0x02);
        QCOMPARE(loadBound(t, image)[1], 0u); // below the offset: the fallback
    }

    // A list stored with an offset (times from 0.5 s stored as 5 up): a stored value below
    // the offset or past the last entry shows the fallback, and saving adds the offset back.
    void offsetListRoundTrips_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("saved");
        QTest::newRow("first entry") << 5 << 0 << 5;
        QTest::newRow("last entry") << 50 << 45 << 50;
        QTest::newRow("below the offset") << 0 << 2 << 7;
        QTest::newRow("just below") << 4 << 2 << 7;
        QTest::newRow("past the last") << 51 << 2 << 7;
    }
    void offsetListRoundTrips() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, saved);
        BindingTable t;
        t.rows = {{.control = "cboTime",
                   .field = wholeByte(0x20),
                   .entries = radio::numberEntries(5, 46),
                   .fallback = 2,
                   .offset = 5}};
        RadioImage image;
        image.set(0x20, std::uint8_t(stored));
        const BoundValues values = loadBound(t, image);
        QCOMPARE(values, (BoundValues{unsigned(shown)}));
        saveBound(t, values, image);
        QCOMPARE(int(image.at(0x20)), saved);
    }

    void numberEntries() {
        const auto two = radio::numberEntries(0, 20, 1, 2);
        QCOMPARE(two.front().in(0), std::string("00"));
        QCOMPARE(two.back().in(0), std::string("19"));
        const auto timer = radio::numberEntries(30, 9, 30);
        QCOMPARE(timer.back().in(0), std::string("270"));
    }
};

QTEST_GUILESS_MAIN(TestBindings)
#include "test_bindings.moc"
