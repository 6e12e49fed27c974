// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/edit_history.h"
#include "core/texts.h"
#include "core/wording.h"

#include <QtTest>

using namespace radio;

// However a text is written (by number, in a table, chosen in place, built at run time), the
// language picks it by one rule: Chinese for 1, English for any other value a settings file
// or a caller may hold.
class TestWording : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfTextFollowsOneRule_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << 0 << false;
        QTest::newRow("Chinese") << 1 << true;
        QTest::newRow("unknown 2") << 2 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void everyKindOfTextFollowsOneRule() {
        QFETCH(int, lang);
        QFETCH(bool, chinese);
        const auto in = [chinese](const std::string& english, const std::string& zh) {
            return chinese ? zh : english;
        };
        QCOMPARE(text(1200, lang), in("RX Freq", "接收频率"));
        QCOMPARE(Wording::id(1200, "(MHz)").in(lang), in("RX Freq(MHz)", "接收频率(MHz)"));
        QCOMPARE(Wording::both("Mode", "模式").in(lang), in("Mode", "模式"));
        // A wording without a Chinese one serves both languages.
        QCOMPARE(Wording::both("TBST").in(lang), std::string("TBST"));
        QCOMPARE(std::string(pick(lang, "Off", "关")), in("Off", "关"));
        const std::string n = "12";
        QCOMPARE(pick(lang, "Edit Channel " + n, "编辑信道" + n),
                 in("Edit Channel 12", "编辑信道12"));
        QCOMPARE(StepLabel({"Undo", "撤销"}).in(lang), in("Undo", "撤销"));
        QCOMPARE(pick(lang, 0, 1), chinese ? 1 : 0);
    }

    void numbersBuiltAtRunTimeOutliveTheirMaking() {
        const Wording early = Wording::number(std::string("0") + "7");
        // Thousands of numbers later the first one still reads the same.
        std::vector<Wording> later;
        for (int i = 0; i < 5000; ++i) {
            later.push_back(Wording::number(std::to_string(i)));
        }
        QCOMPARE(early.in(0), std::string("07"));
        QCOMPARE(early.in(1), std::string("07"));
        QCOMPARE(later[4999].in(1), std::string("4999"));
    }
};

QTEST_GUILESS_MAIN(TestWording)
#include "test_wording.moc"
