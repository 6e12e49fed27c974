// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slot_tables.h"

#include "core/frequency.h"

#include "../support/images.h"

#include <QtTest>

using namespace radio;

// Registers the enum with Qt's meta-type system, which QTest::addColumn and QFETCH need in order
// to carry a SlotTableKind through the data rows.
Q_DECLARE_METATYPE(radio::SlotTableKind)

namespace {

// The one notice an out-of-range value brings: a warning in the first language, not titled. Tests
// compare whole notice vectors against it, so icon, text and flag must all match.
const Notice OutOfRange{PromptIcon::Warning, "Frequency is out of range.", false};

// Writes the four bytes of one stored frequency from address upward, in the order given, so each
// slot or VFO value is laid out byte for byte as the image holds it.
void putBytes(RadioImage& image, std::size_t address, std::array<std::uint8_t, 4> bytes) {
    for (std::size_t i = 0; i < 4; ++i) {
        image.set(address + i, bytes[i]);
    }
}

} // namespace

class TestSlotTables : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs what is typed with what the field shows after commit, and whether the
    // out-of-range notice comes. In range, a value is cut down to the table's step, 50 kHz for FM
    // and 5 kHz for AM, and an exact half kHz first goes to the even kHz: 118.0075 becomes
    // 118.008, then 118.005. Out of range, a value is clamped to the nearest bound with one
    // notice.
    void rangeRule_data() {
        QTest::addColumn<SlotTableKind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("message");
        const auto fm = SlotTableKind::Fm;
        const auto am = SlotTableKind::Am;
        QTest::newRow("fm half a kHz rounds to even, then down to 50 kHz") << fm << "87.6125"
                                                                           << "87.600" << false;
        QTest::newRow("fm cut down, not rounded, to the step") << fm << "87.649"
                                                               << "87.600" << false;
        QTest::newRow("fm on the step") << fm << "87.650"
                                        << "87.650" << false;
        QTest::newRow("fm odd half rounds up, onto the step") << fm << "87.6495"
                                                              << "87.650" << false;
        QTest::newRow("fm lowest") << fm << "76"
                                   << "76.000" << false;
        QTest::newRow("fm highest") << fm << "107.95"
                                    << "107.950" << false;
        QTest::newRow("fm just below the ceiling") << fm << "107.9999"
                                                   << "107.950" << false;
        // 108 itself is outside the range, so the highest value shown is 107.950, the last 50 kHz
        // step below it.
        QTest::newRow("fm ceiling") << fm << "108"
                                    << "107.950" << true;
        // A twenty-digit number must clamp to the top and not overflow or wrap back into range.
        QTest::newRow("fm far above") << fm << "99999999999999999999"
                                      << "107.950" << true;
        QTest::newRow("fm below") << fm << "75.9"
                                  << "76.000" << true;
        // A lone point reads as 0, which is below 76, so it clamps up with a notice.
        QTest::newRow("fm a point alone is 0") << fm << "."
                                               << "76.000" << true;
        // Reading stops at the second point: 88.1.9 is taken as 88.1.
        QTest::newRow("fm second point ends the number") << fm << "88.1.9"
                                                         << "88.100" << false;
        QTest::newRow("fm leading zeros") << fm << "000088.05"
                                          << "88.050" << false;
        QTest::newRow("fm empty stays empty") << fm << ""
                                              << "" << false;
        QTest::newRow("am half a kHz to even, then down to 5 kHz") << am << "118.0075"
                                                                   << "118.005" << false;
        QTest::newRow("am even half stays") << am << "118.0085"
                                            << "118.005" << false;
        QTest::newRow("am even half stays below the step") << am << "118.0045"
                                                           << "118.000" << false;
        QTest::newRow("am odd half rounds up, onto the step") << am << "118.0095"
                                                              << "118.010" << false;
        QTest::newRow("am on the step") << am << "120.125"
                                        << "120.125" << false;
        QTest::newRow("am lowest") << am << "118"
                                   << "118.000" << false;
        QTest::newRow("am highest") << am << "135.995"
                                    << "135.995" << false;
        QTest::newRow("am just below the ceiling") << am << "135.9996"
                                                   << "135.995" << false;
        QTest::newRow("am ceiling") << am << "136"
                                    << "135.995" << true;
        QTest::newRow("am below") << am << "117.999"
                                  << "118.000" << true;
        // An FM frequency typed into the AM table is below 118 and clamps up, so each table keeps
        // its own range.
        QTest::newRow("am fm value") << am << "87.5"
                                     << "118.000" << true;
        QTest::newRow("am empty stays empty") << am << ""
                                              << "" << false;
    }

    // Commits through the table's field rule with 0 as the second argument, the English texts,
    // then checks the shown text, that nothing is refused and the exact notice list.
    void rangeRule() {
        QFETCH(SlotTableKind, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, message);
        const RuleOutcome outcome = slotFieldRule(kind).committed(typed.toStdString(), 0);
        QCOMPARE(QString::fromStdString(outcome.text), shown);
        // In every row, out-of-range input is corrected and never refused.
        QVERIFY(!outcome.refused);
        QCOMPARE(outcome.notices,
                 message ? std::vector<Notice>{OutOfRange} : std::vector<Notice>{});
    }

    // The second argument picks the language of the notice: with 1, the same out-of-range notice
    // comes in Chinese and is still untitled; 200 is above the AM range.
    void messageSpeaksTheLanguage() {
        const RuleOutcome outcome = slotFieldRule(SlotTableKind::Am).committed("200", 1);
        QCOMPARE(outcome.notices.size(), std::size_t(1));
        QCOMPARE(outcome.notices[0].text, std::string("频率超出范围。"));
        QVERIFY(!outcome.notices[0].titled);
    }

    // accepts returns the character to insert, or nothing when the key is refused; digits and the
    // point pass.
    void keysAreDigitsAndPoints() {
        const FieldRule& rule = slotFieldRule(SlotTableKind::Fm);
        for (char32_t c : std::u32string(U"0123456789.")) {
            QCOMPARE(rule.accepts("87.", false, c), std::optional<char32_t>(c));
        }
        // A second point is typed like any other; the reading of the number ignores it.
        QCOMPARE(rule.accepts("87.5", false, U'.'), std::optional<char32_t>(U'.'));
        // Letters, signs, comma, space, exponent letters and the non-ASCII digit U+0661 are all
        // refused, so only ASCII digits and points reach the text.
        for (char32_t c : std::u32string(U"a-+, eE\u0661")) {
            QVERIFY(!rule.accepts("87", false, c));
        }
    }

    // Slot 0 lies apart from the channel slots, which run upward from slot 1; in both tables slot
    // 1 and slot SlotChannelCount are 0x4C bytes apart, but each table has its own area.
    void tablesDiffer() {
        const SlotTable& fm = slotTable(SlotTableKind::Fm);
        const SlotTable& am = slotTable(SlotTableKind::Am);
        QCOMPARE(slotAddress(fm, 0), std::size_t(0x0FF0));
        QCOMPARE(slotAddress(fm, 1), std::size_t(0x0C80));
        QCOMPARE(slotAddress(fm, SlotChannelCount), std::size_t(0x0CCC));
        QCOMPARE(slotAddress(am, 0), std::size_t(0x0FF4));
        QCOMPARE(slotAddress(am, 1), std::size_t(0x0CD0));
        QCOMPARE(slotAddress(am, SlotChannelCount), std::size_t(0x0D1C));
        QCOMPARE(slotFrameCaption(fm, 0), std::string("Radio Channel"));
        QCOMPARE(slotFrameCaption(fm, 1), std::string("收音机 信道"));
        QCOMPARE(slotFrameCaption(am, 0), std::string("AM Channel"));
        // in(1) is the second language: the FM table's name is translated there but its VFO label
        // is not, and the AM table the other way round, so each table carries its own texts.
        QCOMPARE(fm.name.in(1), std::string("收音机"));
        QCOMPARE(am.name.in(1), std::string("AM"));
        QCOMPARE(fm.vfoLabel.in(1), std::string("VFO Frequency"));
        QCOMPARE(am.vfoLabel.in(1), std::string("调幅频率"));
    }

    // Zero and erased slots are empty without a message; an out-of-range stored value shows
    // corrected, with one message per slot in slot order, and is stored corrected on save.
    void loadAndSave() {
        const SlotTable& fm = slotTable(SlotTableKind::Fm);
        // The image starts erased, so a slot left unwritten, such as slot 2, holds the erased
        // pattern and loads as an empty cell.
        RadioImage image = test::erasedImage();
        putBytes(image, fm.vfoAddress, {0x00, 0x00, 0x75, 0x08}); // 87.500
        // A slot of all zero bytes also loads as empty, with no notice.
        putBytes(image, slotAddress(fm, 1), {0x00, 0x00, 0x00, 0x00});
        putBytes(image, slotAddress(fm, 3), {0x00, 0x00, 0x00, 0x05}); // 50.000
        putBytes(image, slotAddress(fm, 5), {0x00, 0x00, 0x20, 0x11}); // 112.000
        // 86.125 is in range but off the 50 kHz step, so it is cut to 86.100 without a notice.
        putBytes(image, slotAddress(fm, 7), {0x00, 0x25, 0x61, 0x08}); // 86.125: cut to 86.100
        const SlotTableTexts texts = loadSlotTable(fm, image, 0);
        QCOMPARE(texts.cells[0], std::string("87.500"));
        QCOMPARE(texts.cells[1], std::string(""));
        QCOMPARE(texts.cells[2], std::string(""));
        QCOMPARE(texts.cells[3], std::string("76.000"));
        QCOMPARE(texts.cells[5], std::string("107.950"));
        QCOMPARE(texts.cells[7], std::string("86.100"));
        // One notice per out-of-range slot, in slot order: slots 3 and 5; the off-step slot 7 adds
        // none.
        QCOMPARE(texts.notices, (std::vector<Notice>{OutOfRange, OutOfRange}));

        // Saving the loaded cells straight back changes the image only at slots 3, 5 and 7, which
        // now hold the bytes of 76.000, 107.950 and 86.100. The empty cells of slots 1 and 2 leave
        // their zero and erased bytes alone.
        RadioImage saved = image;
        saveSlotTable(fm, texts.cells, saved);
        // The corrected slots are stored as shown; every other one keeps its bytes.
        RadioImage expected = image;
        putBytes(expected, slotAddress(fm, 3), {0x00, 0x00, 0x60, 0x07});
        putBytes(expected, slotAddress(fm, 5), {0x00, 0x50, 0x79, 0x10});
        putBytes(expected, slotAddress(fm, 7), {0x00, 0x00, 0x61, 0x08});
        QVERIFY(saved == expected);
    }

    // A slot emptied in the dialog keeps its stored bytes; the AM table writes its own area.
    void emptiedSlotKeepsItsBytes() {
        // Only cell 0 has text; every other cell is empty, slot 4 included, and its stored 121.250
        // must survive. The only change is the AM VFO taking 120.005 at am.vfoAddress, not at FM's
        // address.
        const SlotTable& am = slotTable(SlotTableKind::Am);
        RadioImage image = test::erasedImage();
        putBytes(image, slotAddress(am, 4), {0x00, 0x50, 0x12, 0x12}); // 121.250
        std::array<std::string, SlotCount> cells{};
        cells[0] = "120.005";
        RadioImage saved = image;
        saveSlotTable(am, cells, saved);
        RadioImage expected = image;
        putBytes(expected, am.vfoAddress, {0x00, 0x05, 0x00, 0x12});
        QVERIFY(saved == expected);
    }

    // shownArea turns the table's area into a named section with two fields: the VFO text and a
    // list of SlotChannelCount channel texts, where channels[i] is slot i + 1. Slot 20's
    // below-range 50.000 shows there clamped to 76.000.
    void showSection() {
        const SlotTable& fm = slotTable(SlotTableKind::Fm);
        RadioImage image = test::erasedImage();
        putBytes(image, fm.vfoAddress, {0x00, 0x00, 0x75, 0x08});
        putBytes(image, slotAddress(fm, 20), {0x00, 0x00, 0x00, 0x05});
        const ShownSection section = shownArea(slotArea(SlotTableKind::Fm), image, 0);
        QCOMPARE(section.name, std::string("fm"));
        QCOMPARE(section.fields.size(), std::size_t(2));
        QCOMPARE(section.fields[0].first, std::string("vfo"));
        QCOMPARE(std::get<std::string>(section.fields[0].second), std::string("87.500"));
        QCOMPARE(section.fields[1].first, std::string("channels"));
        std::vector<std::string> channels(SlotChannelCount);
        channels[19] = "76.000";
        QCOMPARE(std::get<std::vector<std::string>>(section.fields[1].second), channels);
        // The AM area of the same image is named "am".
        QCOMPARE(shownArea(slotArea(SlotTableKind::Am), image, 0).name, std::string("am"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSlotTables)
#include "test_slot_tables.moc"
