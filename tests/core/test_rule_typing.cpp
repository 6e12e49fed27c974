// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rule_typing.h"

#include <QtTest>

using namespace radio;

namespace {

// Letters and digits, lower case typed as upper case, six of them unless a selection is typed
// over (the key filter counts, as the radio's name fields do).
const FieldRule& nameRule() {
    // Built with a key filter, no change function and a maxLength of 0, so the six-character cap
    // lives only in the filter.
    static const FieldRule rule{
        [](const std::string& current, bool selection, char32_t c) -> std::optional<char32_t> {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // Refuses anything but ASCII letters and digits, and any key once six characters are
            // there unless a selection is about to be replaced.
            if ((!letter && !(c >= '0' && c <= '9')) || (current.size() >= 6 && !selection)) {
                return std::nullopt;
            }
            // Shifts lower case by the distance between the alphabets: 'b' - 'a' + 'A' gives 'B'.
            return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        },
        {},
        0};
    return rule;
}

// Digits up to three of them (the limit is maxLength's), a value over 199 corrected to 199.
const FieldRule& rangeRule() {
    // Digits only, three at most by maxLength; the change function sees the whole text after each
    // key.
    static const FieldRule rule = [] {
        FieldRule r;
        r.key = [](const std::string&, bool, char32_t c) -> std::optional<char32_t> {
            return c >= '0' && c <= '9' ? std::optional<char32_t>(c) : std::nullopt;
        };
        r.maxLength = 3;
        r.change = [](const std::string& text) -> std::optional<std::string> {
            // Returns the corrected text, or nullopt for no correction: "250" becomes "199", while
            // "150" is left alone.
            return std::stoi(text) > 199 ? std::optional<std::string>("199") : std::nullopt;
        };
        return r;
    }();
    return rule;
}

// Any character, a length of four: the key filter takes all, the limit cuts.
const FieldRule& anyRule() {
    // Only maxLength is set; the key filter stays at its default.
    static const FieldRule rule = [] {
        FieldRule r;
        r.maxLength = 4;
        return r;
    }();
    return rule;
}

} // namespace

// Registers TypingCut with Qt's metatype system so it can serve as a test data column.
Q_DECLARE_METATYPE(TypingCut)

class TestRuleTyping : public QObject {
    Q_OBJECT

private slots:
    // field holds the text before the caret, the selection and the text after; taken is what went
    // in, cut what was dropped, caret a byte offset into text, stop the byte offset in input where
    // typing stopped, and firstCut the reason for the first drop.
    void typing_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("field"); // before, selected, after
        QTest::addColumn<bool>("stopAtCut");
        QTest::addColumn<bool>("asciiOnly");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QByteArray>("cut");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("stop"); // -1: typed to the end
        QTest::addColumn<TypingCut>("firstCut");

        const QStringList empty{"", "", ""};
        QTest::newRow("all taken, turned by the rule")
            << "name" << QByteArray("ab12") << empty << false << false << "AB12" << QByteArray()
            << "AB12" << 4 << -1 << TypingCut::None;
        QTest::newRow("refused characters cut, typing goes on")
            << "name" << QByteArray("a-b c!") << empty << false << false << "ABC"
            << QByteArray("- !") << "ABC" << 3 << -1 << TypingCut::Refused;
        QTest::newRow("the filter's own count cuts the rest")
            << "name" << QByteArray("abcdefgh") << empty << false << false << "ABCDEF"
            << QByteArray("gh") << "ABCDEF" << 6 << -1 << TypingCut::Refused;
        QTest::newRow("stop at a refusal in the middle")
            << "name" << QByteArray("ab-cd") << empty << true << false << "AB" << QByteArray("-")
            << "AB" << 2 << 2 << TypingCut::Refused;
        QTest::newRow("stop at a character beyond the length")
            << "any" << QByteArray("abcdef") << empty << true << false << "abcd" << QByteArray("e")
            << "abcd" << 4 << 4 << TypingCut::TooLong;
        // 中文ab is four characters but eight UTF-8 bytes (3+3+1+1), so the limit of four counts
        // characters while the caret lands at byte 8.
        QTest::newRow("length in characters, not bytes")
            << "any" << QByteArray("中文ab字") << empty << false << false << "中文ab"
            << QByteArray("字") << "中文ab" << 8 << -1 << TypingCut::TooLong;
        QTest::newRow("ASCII only: a wide character is cut whole")
            << "any" << QByteArray("a中b") << empty << false << true << "ab" << QByteArray("中")
            << "ab" << 2 << -1 << TypingCut::NotAscii;
        QTest::newRow("ASCII only, stopping: where the character starts")
            << "any" << QByteArray("ab中") << empty << true << true << "ab" << QByteArray("中")
            << "ab" << 2 << 2 << TypingCut::NotAscii;
        QTest::newRow("a byte that is no character is cut alone")
            << "name"
            << QByteArray("a\xC3"
                          "b")
            << empty << false << false << "AB" << QByteArray("\xC3") << "AB" << 2 << -1
            << TypingCut::NotUtf8;
        // Stopping at the invalid byte: stop is its offset 1, and the b after it is neither taken
        // nor cut.
        QTest::newRow("stop at a byte that is no character")
            << "any"
            << QByteArray("a\xFF"
                          "b")
            << empty << true << false << "a" << QByteArray("\xFF") << "a" << 1 << 1
            << TypingCut::NotUtf8;
        QTest::newRow("empty input") << "name" << QByteArray() << empty << false << false << ""
                                     << QByteArray() << "" << 0 << -1 << TypingCut::None;
        // Traced: "a" and "b" already count two of four, so x and y fit to make "axyb" with the
        // caret after "axy" at 3, and z is too long.
        QTest::newRow("typed at the caret between texts")
            << "any" << QByteArray("xyz") << QStringList{"a", "", "b"} << false << false << "xy"
            << QByteArray("z") << "axyb" << 3 << -1 << TypingCut::TooLong;
        QTest::newRow("a full field takes nothing")
            << "name" << QByteArray("g") << QStringList{"ABC", "", "DEF"} << false << false << ""
            << QByteArray("g") << "ABCDEF" << 3 << -1 << TypingCut::Refused;
        // g replaces the selected D, giving ABCGEF at six characters with no selection left, so h
        // is refused; the caret sits after G, at 4.
        QTest::newRow("a selection makes room in a full field, once")
            << "name" << QByteArray("gh") << QStringList{"ABC", "D", "EF"} << false << false << "G"
            << QByteArray("h") << "ABCGEF" << 4 << -1 << TypingCut::Refused;
        QTest::newRow("a refused first key leaves the selection")
            << "name" << QByteArray("-") << QStringList{"AB", "CD", "EF"} << false << false << ""
            << QByteArray("-") << "ABCDEF" << 2 << -1 << TypingCut::Refused;
        // The selected "bcd" does not count: "a" plus wxy reaches four, and z is cut.
        QTest::newRow("the length counts without the selection")
            << "any" << QByteArray("wxyz") << QStringList{"a", "bcd", ""} << false << false << "wxy"
            << QByteArray("z") << "awxy" << 4 << -1 << TypingCut::TooLong;
    }
    void typing() {
        QFETCH(QString, rule);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, field);
        QFETCH(bool, stopAtCut);
        QFETCH(bool, asciiOnly);
        QFETCH(QString, taken);
        QFETCH(QByteArray, cut);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, stop);
        QFETCH(TypingCut, firstCut);
        const FieldRule& r = rule == "name" ? nameRule() : anyRule();
        const TypedText typed = typeThroughRule(
            r, std::string_view(input.constData(), size_t(input.size())),
            TypingPolicy{.stopAtCut = stopAtCut, .asciiOnly = asciiOnly},
            TypingField{field[0].toStdString(), field[1].toStdString(), field[2].toStdString()});
        QCOMPARE(QString::fromStdString(typed.taken), taken);
        QCOMPARE(QByteArray::fromStdString(typed.cut), cut);
        QCOMPARE(QString::fromStdString(typed.text), text);
        QCOMPARE(typed.caret, std::size_t(caret));
        QCOMPARE(typed.stop, stop < 0 ? std::string_view::npos : std::size_t(stop));
        QCOMPARE(typed.firstCut, firstCut);
        // Neither rule used here has a change function, so nothing is ever corrected.
        QVERIFY(!typed.corrected);
    }

    // A field corrects its text on every change: the next key sees the corrected text, with
    // the caret at its end.
    void corrections_data() {
        // input is typed into rangeRule with corrections on or off; field is before, selected and
        // after, as in typing.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("field");
        QTest::addColumn<bool>("corrects");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("corrected");
        QTest::newRow("over the limit on the last key")
            << "250" << QStringList{"", "", ""} << true << "199" << 3 << true;
        QTest::newRow("within the limit")
            << "150" << QStringList{"", "", ""} << true << "150" << 3 << false;
        // "5" with "00" after the caret makes "500", corrected to "199"; the corrected text
        // replaces the whole field, so the caret ends at 3.
        QTest::newRow("a correction drops the text after the caret")
            << "5" << QStringList{"", "", "00"} << true << "199" << 3 << true;
        QTest::newRow("without corrections the text is as typed")
            << "250" << QStringList{"", "", ""} << false << "250" << 3 << false;
        // "250" is corrected to "199" on the third key, and 9 then meets a full three-character
        // field and is dropped.
        QTest::newRow("keys after a correction meet the full field")
            << "2509" << QStringList{"", "", ""} << true << "199" << 3 << true;
        // "3" plus the "0" after the caret is "30", within the limit; the second "0" makes "300",
        // which is corrected to "199".
        QTest::newRow("the text after the caret counts in the correction")
            << "30" << QStringList{"", "", "0"} << true << "199" << 3 << true;
    }
    void corrections() {
        QFETCH(QString, input);
        QFETCH(QStringList, field);
        QFETCH(bool, corrects);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(bool, corrected);
        const TypedText typed = typeThroughRule(
            rangeRule(), input.toStdString(), TypingPolicy{.corrects = corrects},
            TypingField{field[0].toStdString(), field[1].toStdString(), field[2].toStdString()});
        QCOMPARE(QString::fromStdString(typed.text), text);
        QCOMPARE(typed.caret, std::size_t(caret));
        QCOMPARE(typed.corrected, corrected);
    }
};

QTEST_APPLESS_MAIN(TestRuleTyping)
#include "test_rule_typing.moc"
