// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frequency.h"
#include "core/numbers.h"

#include <QtTest>

#include <limits>

using namespace radio;

namespace {

// Writes the bytes in order from address on, into an image otherwise as RadioImage builds it.
RadioImage withBytes(std::size_t address, std::initializer_list<std::uint8_t> bytes) {
    RadioImage image;
    for (std::uint8_t b : bytes) {
        image.set(address++, b);
    }
    return image;
}

// setCode picks the band limits; span is the width of the first band, for code 2 174 - 136 = 38,
// the value readBandLimits gives for the same limits.
BandState bandOfCode(int code) {
    BandState band;
    band.setCode(code);
    band.span = band.limits.upper[0] - band.limits.lower[0];
    return band;
}

} // namespace

class TestFrequency : public QObject {
    Q_OBJECT

private slots:
    // numericValue reads the number at the front of the text after leading blanks, stops at the
    // first character that cannot continue it, and gives 0 when there is none.
    void leadingNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "145.025" << 145.025;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("leading blanks") << "  3" << 3.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        // Only a point marks a fraction, so the comma ends the number at 145.
        QTest::newRow("comma is no point") << "145,5" << 145.0;
        QTest::newRow("point only fraction") << ".5" << 0.5;
    }
    void leadingNumbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(numericValue(text.toStdString()), value);
    }

    void scaledValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("value");
        constexpr qint64 Largest = std::numeric_limits<qint64>::max();
        // The text is scaled by 10 to the decimals and rounded half away from zero: 145.001255
        // times 100000 is 14500125.5, giving 14500126, and -12.5 gives -13.
        QTest::newRow("as written") << "145.001255" << 5 << qint64(14500126);
        QTest::newRow("negative halves away") << "-0.125" << 2 << qint64(-13);
        // 22223 times 10^15 is about 2.2e19, beyond the largest qint64, so the value stops at the
        // largest; the negative stops at its negation, not at the minimum.
        QTest::newRow("scaled past the range") << "22223" << 15 << Largest;
        QTest::newRow("negative past the range") << "-22223" << 15 << -Largest;
        // Scaled by 10^18 this is the largest qint64 plus 0.9, which rounds past the range and so
        // also stops at the largest.
        QTest::newRow("rounding at the edge") << "9.2233720368547758079" << 18 << Largest;
    }
    void scaledValues() {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(qint64, value);
        QCOMPARE(scaledValue(text.toStdString(), decimals), value);
    }

    void fieldCodec() {
        // The four bytes are BCD digits read from the last byte to the first, eight digits in 10
        // Hz units: 14 50 25 00 gives 145.02500.
        QCOMPARE(readFrequencyField(withBytes(0, {0x00, 0x25, 0x50, 0x14}), 0),
                 std::string("145.02500"));
        const RadioImage erased = withBytes(0, {0xFF, 0xFF, 0xFF, 0xFF});
        QCOMPARE(readFrequencyField(erased, 0), std::string("0.00000"));
        // readFrequencyField shows erased bytes as 0.00000, while readSlotFrequency gives an empty
        // string for both erased and all-zero slots.
        QCOMPARE(readSlotFrequency(erased, 0), std::string());
        QCOMPARE(readSlotFrequency(withBytes(0, {0x00, 0x00, 0x00, 0x00}), 0), std::string());
        // Digits stop at the first nibble that is no digit.
        QCOMPARE(readFrequencyField(withBytes(0, {0x00, 0x00, 0xF0, 0x14}), 0),
                 std::string("0.00014"));

        RadioImage image;
        // 173.9875 is 17398750 units of 10 Hz, stored lowest pair first as 50 87 39 17.
        writeFrequencyField(image, 0, "173.9875");
        QCOMPARE(image.record(0)[0], std::uint8_t(0x50));
        QCOMPARE(image.record(0)[1], std::uint8_t(0x87));
        QCOMPARE(image.record(0)[2], std::uint8_t(0x39));
        QCOMPARE(image.record(0)[3], std::uint8_t(0x17));
        writeFrequencyField(image, 4, "400.025");
        QCOMPARE(readFrequencyField(image, 4), std::string("400.02500"));
        // 400.025 is 40002500 units, so the highest byte, at address 7, holds 40.
        QCOMPARE(image.at(7), std::uint8_t(0x40));
        // Half a 10 Hz unit rounds away from zero, as written.
        writeFrequencyField(image, 8, "145.001255");
        QCOMPARE(readFrequencyField(image, 8), std::string("145.00126"));
    }

    void roundToStep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Values on a 2.5 kHz or 6.25 kHz grid stay as typed; others move to a nearby point of one
        // of the grids, shown with five decimals.
        QTest::newRow("2.5 kHz grid") << "145.0125"
                                      << "145.01250";
        QTest::newRow("6.25 kHz grid") << "145.00625"
                                       << "145.00625";
        // 145.006 is 1 kHz from 145.005 but only 0.25 kHz from 145.00625.
        QTest::newRow("d nearer") << "145.006"
                                  << "145.00625";
        // 145.004 is 1 kHz from 145.005 and 2.25 kHz from 145.00625.
        QTest::newRow("c nearer") << "145.004"
                                  << "145.00500";
        // 145.001 lies nearest 145.000 on both grids.
        QTest::newRow("both same") << "145.001"
                                   << "145.00000";
        // The result is 145.0025, the 2.5 kHz point, although 145.000 is just as near.
        QTest::newRow("tie goes to c") << "145.00125"
                                       << "145.00250";
        QTest::newRow("kHz step") << "0.0125"
                                  << "0.01250";
        // Empty text counts as 0.
        QTest::newRow("empty") << ""
                               << "0.00000";
    }
    void roundToStep() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QCOMPARE(QString::fromStdString(radio::roundToStep(typed.toStdString())), result);
    }

    void bandLimitBytes() {
        RadioImage image = withBytes(0x0F80, {0x13, 0x17, 0x64, 0x40, 0x47, 0x00});
        // Code 2 means two bands here, 136-174 and 400-470 as bandLimitsOfCode(2) gives; the span
        // is the first band's width.
        BandState band = readBandLimits(image);
        QCOMPARE(band.code, 2);
        QCOMPARE(band.span, 38);
        QCOMPARE(band.limits, bandLimitsOfCode(2));

        image = withBytes(0x0F80, {0x40, 0x47, 0x00, 0x00, 0x00, 0x00});
        // With only the first three bytes set and the rest zero, one band is read: code 1, span 70
        // and no second band.
        band = readBandLimits(image);
        QCOMPARE(band.code, 1);
        QCOMPARE(band.span, 70);
        QCOMPARE(band.limits.upper[1], 0);

        image.fill(0x0F80, 6, 0xFF); // erased: 136-174 twice
        band = readBandLimits(image);
        QCOMPARE(band.code, 0);
        QCOMPARE(band.limits.lower[1], 136);

        image = withBytes(0x0F80, {0x05, 0x09, 0x61, 0x13, 0x17, 0x64}); // 56-91: kept as read
        band = readBandLimits(image);
        QCOMPARE(band.limits.lower[0], 56);
        QCOMPARE(band.limits.upper[0], 91);
        // The code is still 2 although the limits are not those of bandLimitsOfCode(2).
        QCOMPARE(band.code, 2);

        for (int code = 0; code < 3; ++code) {
            RadioImage written;
            writeBandLimits(written, bandLimitsOfCode(code));
            // Writing each code's limits and reading them back gives the code again.
            QCOMPARE(readBandLimits(written).code, code);
        }
        RadioImage written;
        writeBandLimits(written, bandLimitsOfCode(2));
        QCOMPARE(written.at(0x0F82), std::uint8_t(0x64));
        QCOMPARE(written.at(0x0F83), std::uint8_t(0x40));
    }

    void limitToBand_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("message");
        // For code 2 a value outside both bands moves to the nearer edge: 180 to 174, 300 to 400
        // (100 away rather than 126), 480 to 470, 100 to 136.
        QTest::newRow("both 150") << 2 << "150"
                                  << "150.00000" << false;
        QTest::newRow("both 180") << 2 << "180"
                                  << "174.00000" << true;
        QTest::newRow("both 300") << 2 << "300"
                                  << "400.00000" << true;
        QTest::newRow("both 480") << 2 << "480"
                                  << "470.00000" << true;
        QTest::newRow("both 100") << 2 << "100"
                                  << "136.00000" << true;
        // A band of 0-0 is no band: single-band radios limit to their one band.
        QTest::newRow("vhf 0 is no frequency") << 0 << "0"
                                               << "136.00000" << true;
        // A single-band code limits to its own edges, so 300 and 435 both go to 174.
        QTest::newRow("vhf 180") << 0 << "180"
                                 << "174.00000" << true;
        QTest::newRow("vhf 300") << 0 << "300"
                                 << "174.00000" << true;
        QTest::newRow("vhf 435") << 0 << "435"
                                 << "174.00000" << true;
        QTest::newRow("uhf 150") << 1 << "150"
                                 << "400.00000" << true;
        QTest::newRow("uhf 480") << 1 << "480"
                                 << "470.00000" << true;
        // A value inside is only rounded to the step grid, with no message.
        QTest::newRow("uhf rounds") << 1 << "435.006"
                                    << "435.00625" << false;
    }
    void limitToBand() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(bool, message);
        // The result is the same whether or not the message is shown; show decides only whether
        // the prompter is asked.
        for (const bool show : {true, false}) {
            ScriptedPrompter prompter;
            // The third value picks the message text: 0 gives the English one checked below, while
            // limitToFixedBands passes 1 and gets the other.
            const Messenger messenger{prompter, "Soft", 0};
            QCOMPARE(QString::fromStdString(radio::limitToBand(typed.toStdString(), show,
                                                               bandOfCode(code), messenger)),
                     result);
            QCOMPARE(prompter.asked.size(), std::size_t(message && show ? 1 : 0));
            if (!prompter.asked.empty()) {
                QCOMPARE(prompter.asked[0].text, std::string("Frequency is out of range."));
                QCOMPARE(prompter.asked[0].title, std::string("Soft"));
                QVERIFY(prompter.asked[0].icon == PromptIcon::Warning);
            }
        }
    }

    void limitDerivedTransmit_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("derived");
        QTest::addColumn<QString>("result");
        // Unlike limitToBand, no message is given; with two bands an outside value still moves to
        // the nearer edge.
        QTest::newRow("both inside") << 2 << "435.006"
                                     << "435.00625";
        QTest::newRow("both limited as before") << 2 << "180"
                                                << "174.00000";
        QTest::newRow("vhf inside") << 0 << "150"
                                    << "150.00000";
        // With one band an outside value, or 0, is cleared to an empty string rather than moved.
        QTest::newRow("vhf uhf value cleared") << 0 << "435"
                                               << "";
        QTest::newRow("vhf erased value cleared") << 0 << "0"
                                                  << "";
        QTest::newRow("uhf vhf value cleared") << 1 << "150"
                                               << "";
        QTest::newRow("uhf above cleared") << 1 << "480"
                                           << "";
    }
    void limitDerivedTransmit() {
        QFETCH(int, code);
        QFETCH(QString, derived);
        QFETCH(QString, result);
        QCOMPARE(QString::fromStdString(
                     radio::limitDerivedTransmit(derived.toStdString(), bandOfCode(code))),
                 result);
    }

    void limitToFixedBands_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // The bands here are fixed at 136-174 and 400-470, whatever band the radio reads.
        QTest::newRow("inside") << "145.006"
                                << "145.00625";
        QTest::newRow("below") << "100"
                               << "136.00000";
        QTest::newRow("175") << "175"
                             << "174.00000";
        // 399.9 is nearer 400 than 174.
        QTest::newRow("399.9") << "399.9"
                               << "400.00000";
        QTest::newRow("above") << "500"
                               << "470.00000";
        // The upper edge 470 counts as inside.
        QTest::newRow("limit included") << "470"
                                        << "470.00000";
    }
    void limitToFixedBands() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "Soft", 1};
        QCOMPARE(QString::fromStdString(radio::limitToFixedBands(typed.toStdString(), messenger)),
                 result);
        // fixedBandCheck gives 0 for a value inside the fixed bands, and exactly then no message
        // is expected.
        const bool inside = fixedBandCheck(typed.toDouble()) == 0;
        QCOMPARE(prompter.asked.size(), std::size_t(inside ? 0 : 1));
        if (!inside) {
            QCOMPARE(prompter.asked[0].text, std::string("频率超出范围。"));
        }
    }

    void limitOffset_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("messages");
        QTest::newRow("5") << "5"
                           << "5.00000" << 0;
        // With code 2's span of 38 the offset tops out at 37.99500; 38 is cut to that with a
        // message.
        QTest::newRow("38") << "38"
                            << "37.99500" << 1;
        // 37.9999 also ends at 37.99500, but without a message.
        QTest::newRow("37.9999 rounds up") << "37.9999"
                                           << "37.99500" << 0;
        QTest::newRow("0.6") << "0.6"
                             << "0.60000" << 0;
    }
    void limitOffset() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, messages);
        ScriptedPrompter prompter;
        const Messenger messenger{prompter, "Soft", 0};
        QCOMPARE(QString::fromStdString(
                     radio::limitOffset(typed.toStdString(), bandOfCode(2), messenger)),
                 result);
        // The message count is compared as an int because the data column is an int.
        QCOMPARE(int(prompter.asked.size()), messages);
    }
};

QTEST_GUILESS_MAIN(TestFrequency)
#include "test_frequency.moc"
