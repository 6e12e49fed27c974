#include "channels/batch_fields.h"

#include <QtTest>

using namespace radio;

class TestBatchFields : public QObject {
    Q_OBJECT

private slots:
    void rangeFields() {
        QCOMPARE(batch::rangeValidated(""), std::string("1"));
        QCOMPARE(batch::rangeValidated("0"), std::string("1"));
        QCOMPARE(batch::rangeValidated("250"), std::string("199"));
        QCOMPARE(batch::rangeValidated("42"), std::string("42"));
        QCOMPARE(batch::rangeCorrected("200").value_or(""), std::string("199"));
        QVERIFY(!batch::rangeCorrected("199"));
        QVERIFY(batch::rangeAcceptsDigit("20"));
        QVERIFY(!batch::rangeAcceptsDigit("201"));
        QCOMPARE(batch::rangeUp(1), 199);
        QCOMPARE(batch::rangeUp(0), 199);
        QCOMPARE(batch::rangeUp(50), 49);
        QCOMPARE(batch::rangeDown(199), 1);
        QCOMPARE(batch::rangeDown(5), 6);
    }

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
        QCOMPARE(batch::intervalValidated(""), std::string("0"));
        QCOMPARE(batch::intervalValidated("35"), std::string("20"));
        QCOMPARE(batch::intervalCorrected("21").value_or(""), std::string("20"));
        QCOMPARE(batch::intervalUp(0), 20);
        QCOMPARE(batch::intervalDown(20), 0);
        QCOMPARE(batch::intervalDown(3), 4);
        QVERIFY(batch::stepAccepts("100", U'.'));
        QVERIFY(!batch::stepAccepts("1001", U'1'));
        QVERIFY(!batch::frequencyAccepts(U'-'));
        QCOMPARE(batch::nameChar("AB", false, U'c').value_or('?'), 'C');
        QVERIFY(!batch::nameChar("ABCDEF", false, U'G'));
        QCOMPARE(batch::nameChar("ABCDEF", true, U'G').value_or('?'), 'G');
        QVERIFY(!batch::nameChar("", false, U'{'));
    }

    void startAndOffsetValidation() {
        BandState band;
        band.setCode(0);
        band.span = 38;
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "Soft", 0};
        QCOMPARE(batch::startValidated("180", band, messenger), std::string("174.00000"));
        QCOMPARE(batch::offsetValidated("40", band, messenger), std::string("37.99500"));
        QCOMPARE(prompter.asked.size(), std::size_t(2));
        QCOMPARE(batch::startValidated("145.006", band, messenger), std::string("145.00625"));
        QCOMPARE(prompter.asked.size(), std::size_t(2));
    }
};

QTEST_GUILESS_MAIN(TestBatchFields)
#include "test_batch_fields.moc"
