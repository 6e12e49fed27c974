// SPDX-License-Identifier: GPL-3.0-or-later
#include "channels/batch_fields.h"

#include <QtTest>

#include <map>

using namespace radio;

class TestBatchFields : public QObject {
    Q_OBJECT

private slots:
    void rangeFields() {
        // Empty text and 0 become 1, and values above 199 become 199.
        QCOMPARE(batch::rangeValidated(""), std::string("1"));
        QCOMPARE(batch::rangeValidated("0"), std::string("1"));
        QCOMPARE(batch::rangeValidated("250"), std::string("199"));
        QCOMPARE(batch::rangeValidated("42"), std::string("42"));
        // rangeCorrected gives a value only when the text needs one: "200" is corrected to "199",
        // while "199" gets nothing.
        QCOMPARE(batch::rangeCorrected("200").value_or(""), std::string("199"));
        QVERIFY(!batch::rangeCorrected("199"));
        QVERIFY(batch::rangeAcceptsDigit("20"));
        QVERIFY(!batch::rangeAcceptsDigit("201"));
        // Up moves toward lower numbers and wraps: from 1 (or 0) it goes to 199, and from 50 to
        // 49. Down moves toward higher numbers, and 199 wraps to 1.
        QCOMPARE(batch::rangeUp(1), 199);
        QCOMPARE(batch::rangeUp(0), 199);
        QCOMPARE(batch::rangeUp(50), 49);
        QCOMPARE(batch::rangeDown(199), 1);
        QCOMPARE(batch::rangeDown(5), 6);
    }

    // The step is kept on a 2.5 kHz grid, 7 becomes 7.5, 12.5 and 6.25 are kept, empty text
    // becomes 0, and anything above 1000 is capped at 1000.
    void stepFields_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("7 to the 2.5 kHz grid") << "7"
                                               << "7.5";
        QTest::newRow("12.5 stays") << "12.5"
                                    << "12.5";
        QTest::newRow("6.25 stays") << "6.25"
                                    << "6.25";
        QTest::newRow("25") << "25"
                            << "25";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("above 1000") << "1500"
                                    << "1000";
    }
    void stepFields() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(batch::stepValidated(typed.toStdString())), shown);
    }

    void intervalsAndKeys() {
        // Intervals run from 0 to 20, and values above 20 become 20.
        QCOMPARE(batch::intervalValidated(""), std::string("0"));
        QCOMPARE(batch::intervalValidated("35"), std::string("20"));
        QCOMPARE(batch::intervalCorrected("21").value_or(""), std::string("20"));
        // As with the range, up from 0 wraps to 20, down from 20 wraps to 0, and down from 3 gives
        // 4.
        QCOMPARE(batch::intervalUp(0), 20);
        QCOMPARE(batch::intervalDown(20), 0);
        QCOMPARE(batch::intervalDown(3), 4);
        QVERIFY(batch::stepAccepts("100", U'.'));
        QVERIFY(!batch::stepAccepts("1001", U'1'));
        QVERIFY(!batch::frequencyAccepts(U'-'));
        // The returned character is uppercased, and the name takes at most 6 characters unless the
        // second argument is true. '{' is refused even into an empty name.
        QCOMPARE(batch::nameChar("AB", false, U'c').value_or('?'), 'C');
        QVERIFY(!batch::nameChar("ABCDEF", false, U'G'));
        QCOMPARE(batch::nameChar("ABCDEF", true, U'G').value_or('?'), 'G');
        QVERIFY(!batch::nameChar("", false, U'{'));
    }

    void startAndOffsetValidation() {
        BandState band;
        // Band code 0 with a span of 38 here: "180" is pulled down to 174.00000, and an offset of
        // 40 is cut to 37.99500.
        band.setCode(0);
        band.span = 38;
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "Soft", 0};
        QCOMPARE(batch::startValidated("180", band, messenger), std::string("174.00000"));
        QCOMPARE(batch::offsetValidated("40", band, messenger), std::string("37.99500"));
        // Both clamps above went through the prompter, one prompt each.
        QCOMPARE(prompter.asked.size(), std::size_t(2));
        QCOMPARE(batch::startValidated("145.006", band, messenger), std::string("145.00625"));
        // Rounding 145.006 onto the grid (145.00625) asks nothing, so the count stays at 2.
        QCOMPARE(prompter.asked.size(), std::size_t(2));
    }

    // The rules as the dialog's fields run them: a commit returns its message instead of
    // showing it, and the fields that take a limit while typing correct themselves.
    void fieldRules_data() {
        // A row's message column is true only where a value was out of range and clamped.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("message");
        QTest::newRow("start above band 1") << "start"
                                            << "180"
                                            << "174.00000" << true;
        QTest::newRow("start rounded") << "start"
                                       << "145.006"
                                       << "145.00625" << false;
        QTest::newRow("offset at the band span") << "offset"
                                                 << "40"
                                                 << "37.99500" << true;
        QTest::newRow("range emptied") << "range"
                                       << ""
                                       << "1" << false;
        QTest::newRow("step to the grid") << "step"
                                          << "7"
                                          << "7.5" << false;
        QTest::newRow("interval emptied") << "interval"
                                          << ""
                                          << "0" << false;
        QTest::newRow("name as typed") << "name"
                                       << "AB 1"
                                       << "AB 1" << false;
    }
    void fieldRules() {
        QFETCH(QString, rule);
        QFETCH(QString, committed);
        QFETCH(QString, shown);
        QFETCH(bool, message);
        BandState band;
        band.setCode(0);
        band.span = 38;
        // The same band set-up as the validation test, so the committed results match those of the
        // free functions above.
        const batch::FieldRules rules(band);
        const std::map<QString, const FieldRule*> byName = {
            {"range", &rules.range}, {"start", &rules.start},       {"offset", &rules.offset},
            {"step", &rules.step},   {"interval", &rules.interval}, {"name", &rules.name}};
        // at() throws on an unknown rule name, so a misspelt row errors instead of passing.
        const RuleOutcome outcome = byName.at(rule)->committed(committed.toStdString(), 1);
        QCOMPARE(QString::fromStdString(outcome.text), shown);
        // None of these commits is refused; each comes back as corrected text.
        QVERIFY(!outcome.refused);
        if (message) {
            QCOMPARE(outcome.notices,
                     (std::vector<Notice>{{PromptIcon::Warning, "频率超出范围。", true}}));
        } else {
            QVERIFY(outcome.notices.empty());
        }
    }

    void fieldRuleKeysAndCorrections() {
        BandState band;
        // A default BandState is enough here, because none of these checks depends on the band
        // limits.
        const batch::FieldRules rules(band);
        // accepts returns the character to insert, which may differ from the key, as the
        // uppercased 'C' below shows, or nothing to refuse the key.
        QCOMPARE(rules.range.accepts("20", false, U'1'), std::optional<char32_t>(U'1'));
        QVERIFY(!rules.range.accepts("201", false, U'1'));
        QVERIFY(!rules.range.accepts("2", false, U'.'));
        QCOMPARE(rules.range.change("250").value_or(""), std::string("199"));
        // The arrows wrap just like rangeUp and rangeDown: up from "1" gives "199".
        QCOMPARE(rules.range.arrow("1", true), std::string("199"));
        QCOMPARE(rules.range.arrow("199", false), std::string("1"));
        QCOMPARE(rules.interval.arrow("0", true), std::string("20"));
        QCOMPARE(rules.interval.change("21").value_or(""), std::string("20"));
        QCOMPARE(rules.step.change("1500").value_or(""), std::string("1000"));
        // A value within the cap needs no correction, so change returns nothing.
        QVERIFY(!rules.step.change("999"));
        QVERIFY(!rules.start.accepts("", false, U'-'));
        QCOMPARE(rules.offset.accepts("1", false, U'.'), std::optional<char32_t>(U'.'));
        QCOMPARE(rules.name.accepts("AB", false, U'c'), std::optional<char32_t>(U'C'));
        QVERIFY(!rules.name.accepts("ABCDEF", false, U'G'));
        const std::size_t lengths[] = {rules.range.maxLength,    rules.start.maxLength,
                                       rules.offset.maxLength,   rules.step.maxLength,
                                       rules.interval.maxLength, rules.name.maxLength};
        QCOMPARE(std::vector<std::size_t>(std::begin(lengths), std::end(lengths)),
                 (std::vector<std::size_t>{3, 9, 9, 6, 2, 6}));
    }

    // Linked controls: a Default or All choice gives the controls it leaves unused their
    // defaults; the other choices keep what was typed.
    void linkedSettings() {
        BandState band;
        band.setCode(0);
        BatchSettings typed;
        typed.allChannels = false;
        typed.first = 5;
        typed.last = 7;
        typed.txMode = BatchSettings::TxMode::Offset;
        typed.offset = "5.00000";
        typed.offsetMinus = true;
        typed.txStart = "440.00000";
        typed.txStepKHz = "25";
        typed.txDescending = true;
        typed.txToneMode = BatchSettings::TxTone::Incept;
        typed.txTone = 40;
        typed.txInterval = 3;
        typed.txRandom = true;
        typed.txToneDescending = true;

        // Offset mode keeps the typed offset and also leaves the unused transmit start as typed.
        // An Incept tone choice keeps tone 40 and the random flag.
        BatchSettings kept = batch::settled(typed, band);
        QCOMPARE(kept.first, 5);
        QCOMPARE(kept.offset, typed.offset);
        QCOMPARE(kept.txStart, typed.txStart);
        QCOMPARE(kept.txTone, 40);
        QVERIFY(kept.txRandom);
        QVERIFY(batch::rangeChosen(kept) && batch::offsetChosen(kept));
        QVERIFY(!batch::txStartChosen(kept));
        // With txRandom set, txToneStepped is false even though txInterval is 3.
        QVERIFY(batch::txToneChosen(kept) && !batch::txToneStepped(kept));

        typed.allChannels = true;
        typed.txMode = BatchSettings::TxMode::Default;
        typed.txToneMode = BatchSettings::TxTone::Default;
        // All channels with both Default choices reset the range to 1 to 199 and every transmit
        // field to its default.
        const BatchSettings reset = batch::settled(typed, band);
        QCOMPARE(reset.first, 1);
        QCOMPARE(reset.last, 199);
        QCOMPARE(reset.offset, std::string("0.00000"));
        QCOMPARE(reset.txStart, std::string("136.00000"));
        QCOMPARE(reset.txStepKHz, std::string("0"));
        QVERIFY(!reset.offsetMinus && !reset.txDescending);
        QCOMPARE(reset.txTone, 0);
        QCOMPARE(reset.txInterval, 0);
        QVERIFY(!reset.txRandom && !reset.txToneDescending);
        QVERIFY(!batch::rangeChosen(reset) && !batch::offsetChosen(reset));
        QVERIFY(!batch::txToneChosen(reset) && !batch::txToneStepped(reset));

        BatchSettings range;
        range.first = 50;
        range.last = 20;
        // With true, last is raised to first (20 becomes 50). With false, first is lowered to last
        // (50 becomes 20).
        batch::keepRangeOrder(range, true);
        QCOMPARE(range.last, 50);
        range.last = 20;
        batch::keepRangeOrder(range, false);
        QCOMPARE(range.first, 20);
    }
};

QTEST_GUILESS_MAIN(TestBatchFields)
#include "test_batch_fields.moc"
