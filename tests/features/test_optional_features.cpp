// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/optional_features.h"

#include <QtTest>

#include <set>

using namespace radio;
namespace of = radio::optional_features;

namespace {

// Finds a control's row in the options binding table and returns its index. The same index
// addresses the BoundValues that loadBound returns, which shown and change rely on. An unknown
// name stops the whole run through qFatal.
std::size_t rowOf(const QString& control) {
    const BindingTable& t = of::table();
    const Binding* row = t.find(control.toStdString());
    if (!row) {
        qFatal("no control %s", qPrintable(control));
    }
    // find returns a pointer into rows, so subtracting the start of rows gives the row's position.
    return static_cast<std::size_t>(row - t.rows.data());
}

// What a control shows: a list's entry, or whether a box is checked.
QString shown(const QString& control, const BoundValues& values) {
    const std::size_t i = rowOf(control);
    const Binding& row = of::table().rows[i];
    if (row.kind == Binding::Kind::Check) {
        // Any nonzero bound value reads as checked. Whether that means a set or a cleared bit is
        // up to the table: ChkSet(19) reads checked when bit 0 is clear.
        return values[i] ? "checked" : "unchecked";
    }
    // List rows take their text from shownText. For example, timer byte 0x0A shows "60", the same
    // entry that an OK then stores as 2.
    return QString::fromStdString(shownText(row, values[i], 0));
}

// Opening and OK without touching anything.
RadioImage okUntouched(const RadioImage& image) {
    // saveBound writes into this copy, so bytes that no row owns keep what the image held, and the
    // caller's image stays intact for comparison.
    RadioImage saved = image;
    // A load followed at once by a save. Any byte that loading normalises comes back rewritten,
    // such as an out-of-range list value or a bit that is forced off; that rewrite is what the OK
    // tests measure.
    saveBound(of::table(), loadBound(of::table(), image), saved);
    return saved;
}

using Changes = QList<QPair<int, int>>; // address, byte after OK

} // namespace

// Each private slot is a QtTest case. A slot ending in _data feeds rows to the slot of the same
// name, which reads each column with QFETCH.
class TestOptionalFeatures : public QObject {
    Q_OBJECT
private slots:
    void everyControlOnce() {
        std::set<std::string> names;
        int lists = 0;
        for (const Binding& row : of::table().rows) {
            // insert gives second == false for a name already seen, so a duplicate fails with that
            // name as the message.
            QVERIFY2(names.insert(row.control).second, row.control.c_str());
            if (row.kind == Binding::Kind::List) {
                ++lists;
                // Labels share the set with controls, so no label may reuse any control's name.
                QVERIFY(names.insert(row.labelControl).second);
            }
        }
        // 22 lists: the 19 cboFeatureGen rows plus the 3 VOX lists whose labels are checked below.
        QCOMPARE(lists, 22);
        for (int n = 0; n < 19; ++n) {
            QVERIFY(names.count("cboFeatureGen(" + std::to_string(n) + ")"));
            QVERIFY(names.count("lblFeatureGen(" + std::to_string(n) + ")"));
        }
        for (int n = 0; n < 3; ++n) {
            QVERIFY(names.count("lblFeatureVox(" + std::to_string(n) + ")"));
        }
        for (int n = 0; n < 26; ++n) {
            QVERIFY(names.count("ChkSet(" + std::to_string(n) + ")"));
        }
    }

    // One byte as found in the image: what its control shows on opening, and the byte an OK
    // without any change leaves (the other bytes of the image are 0).
    void openAndOk_data() {
        // Columns: the address written into an all-zero image, the byte stored there, the control
        // to inspect, its text after loading, and the byte left after an untouched OK.
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<int>("after");
        // Timer keeps 0 to 9. Both 10 (0x0A) and 255 open as "60" and are written back as 2, so
        // the fallback here is not entry 0.
        QTest::newRow("timer 0x0A") << 0x0FD4 << 0x0A << "cboFeatureGen(0)"
                                    << "60" << 2;
        QTest::newRow("timer 0xFF") << 0x0FD4 << 0xFF << "cboFeatureGen(0)"
                                    << "60" << 2;
        QTest::newRow("timer 9") << 0x0FD4 << 9 << "cboFeatureGen(0)"
                                 << "270" << 9;
        QTest::newRow("timer off") << 0x0FD4 << 0 << "cboFeatureGen(0)"
                                   << "Off" << 0;
        // Squelch falls back to 3 instead: a stored 10 shows "3" and OK stores 3, while 9
        // survives.
        QTest::newRow("squelch 10") << 0x0FD3 << 10 << "cboFeatureGen(1)"
                                    << "3" << 3;
        QTest::newRow("squelch 9") << 0x0FD3 << 9 << "cboFeatureGen(1)"
                                   << "9" << 9;
        // Most other lists fall back to entry 0. tbst 4 opens as "1750Hz" and becomes 0, while 3
        // ("2100Hz") is kept.
        QTest::newRow("tbst 4") << 0x0FDA << 4 << "cboFeatureGen(9)"
                                << "1750Hz" << 0;
        QTest::newRow("tbst 3") << 0x0FDA << 3 << "cboFeatureGen(9)"
                                << "2100Hz" << 3;
        QTest::newRow("radio channel 20") << 0x0FDB << 20 << "cboFeatureGen(10)"
                                          << "00" << 0;
        QTest::newRow("radio channel 19") << 0x0FDB << 19 << "cboFeatureGen(10)"
                                          << "19" << 19;
        QTest::newRow("am channel 0x80") << 0x0FDC << 0x80 << "cboFeatureGen(11)"
                                         << "00" << 0;
        // The shown text need not equal the byte: NOAA byte 9 shows "10" and byte 0 shows "1".
        QTest::newRow("noaa channel 10") << 0x0FE7 << 10 << "cboFeatureGen(15)"
                                         << "1" << 0;
        QTest::newRow("noaa channel 9") << 0x0FE7 << 9 << "cboFeatureGen(15)"
                                        << "10" << 9;
        QTest::newRow("am squelch 10") << 0x0FE8 << 10 << "cboFeatureGen(18)"
                                       << "0" << 0;
        // Vox gain likewise shows the byte plus one, so 8 shows "9" and 9 is already out of range.
        QTest::newRow("vox gain 9") << 0x0FD5 << 9 << "cboFeatureVox(0)"
                                    << "1" << 0;
        QTest::newRow("vox gain 8") << 0x0FD5 << 8 << "cboFeatureVox(0)"
                                    << "9" << 8;
        // Vox delay keeps 0 to 5, with byte 5 shown as "3.0". A 6 falls back to byte 0, shown as
        // "0.3".
        QTest::newRow("vox delay 6") << 0x0FD6 << 6 << "cboFeatureVox(1)"
                                     << "0.3" << 0;
        QTest::newRow("vox delay 5") << 0x0FD6 << 5 << "cboFeatureVox(1)"
                                     << "3.0" << 5;
        // Bit fields holding 3 open as the first entry; bits nobody owns stay.
        QTest::newRow("display mode 3") << 0x0FD0 << 0xE3 << "cboFeatureGen(4)"
                                        << "Frequency" << 0xE0;
        // Display mode uses bits 0-1 of 0x0FD0. 0x1E holds 2 there, which is valid, so the other
        // set bits are left as found.
        QTest::newRow("display mode 2") << 0x0FD0 << 0x1E << "cboFeatureGen(4)"
                                        << "CH" << 0x1E;
        QTest::newRow("radio on") << 0x0FD0 << 0x10 << "cboFeatureGen(14)"
                                  << "On" << 0x10;
        // Lamp uses bits 2-3 of 0x0FD1. 0xDF holds 3 there, so it opens as "Off" and OK clears
        // just those two bits, giving 0xD3.
        QTest::newRow("lamp 3") << 0x0FD1 << 0xDF << "cboFeatureGen(6)"
                                << "Off" << 0xD3;
        QTest::newRow("lamp on") << 0x0FD1 << 0x08 << "cboFeatureGen(6)"
                                 << "On" << 0x08;
        QTest::newRow("key lock auto") << 0x0FD1 << 0x20 << "cboFeatureGen(3)"
                                       << "Auto" << 0x20;
        // Scan mode uses bits 2-3 of 0x0FD2. 0x2D holds 3, opens as "TO" and becomes 0x21; 0x28
        // holds 2, shown as "CO".
        QTest::newRow("scan mode 3") << 0x0FD2 << 0x2D << "cboFeatureGen(5)"
                                     << "TO" << 0x21;
        QTest::newRow("scan mode CO") << 0x0FD2 << 0x28 << "cboFeatureGen(5)"
                                      << "CO" << 0x28;
        QTest::newRow("voice") << 0x0FD2 << 0x10 << "cboFeatureGen(8)"
                               << "English" << 0x10;
        QTest::newRow("vox on") << 0x0FD2 << 0x02 << "cboFeatureVox(2)"
                                << "On" << 0x02;
        // ChkSet(19) is inverted: bit 0 set means reset is allowed and the box is unchecked. With
        // 0xFE, the clear bit 0 shows checked, and the scan-mode value 3 in bits 2-3 is cleared,
        // leaving 0xF2.
        QTest::newRow("reset allowed") << 0x0FD2 << 0x01 << "ChkSet(19)"
                                       << "unchecked" << 0x01;
        QTest::newRow("reset prohibited") << 0x0FD2 << 0xFE << "ChkSet(19)"
                                          << "checked" << 0xF2;
        // Menu boxes map bit by bit. ChkSet(0) to ChkSet(7) are bits 0-7 of 0x0FDD, and ChkSet(8)
        // starts at bit 0 of 0x0FDE. So 0xA5 sets bit 7 (ChkSet(7)), and 0x02 sets bit 1
        // (ChkSet(9)).
        QTest::newRow("menu first byte") << 0x0FDD << 0xA5 << "ChkSet(7)"
                                         << "checked" << 0xA5;
        QTest::newRow("menu second byte") << 0x0FDE << 0x02 << "ChkSet(9)"
                                          << "checked" << 0x02;
        // REPEAT and bits 4-7 of the third menu byte end up 0.
        QTest::newRow("menu third byte") << 0x0FDF << 0xFF << "ChkSet(18)"
                                         << "checked" << 0x07;
        // REPEAT (ChkSet(24)) is bit 3 of 0x0FDF. It opens unchecked even when the bit is set, and
        // OK clears it.
        QTest::newRow("repeat bit") << 0x0FDF << 0x08 << "ChkSet(24)"
                                    << "unchecked" << 0x00;
        // In 0x0FE6, receiver boxes ChkSet(20) to ChkSet(23) use bits 7 down to 4, and NOAA and
        // auto repeat use bits 0-1. Bits 2-3 (0x0C) are left untouched.
        QTest::newRow("receivers") << 0x0FE6 << 0xFF << "ChkSet(23)"
                                   << "checked" << 0xFF;
        QTest::newRow("receivers kept bits") << 0x0FE6 << 0x0C << "ChkSet(20)"
                                             << "unchecked" << 0x0C;
        // Tx prohibition is bit 1 of 0x1556; the other bits, all set in 0xFD, stay as found.
        QTest::newRow("tx prohibited") << 0x1556 << 0x02 << "ChkSet(25)"
                                       << "checked" << 0x02;
        QTest::newRow("2-tone bit kept") << 0x1556 << 0xFD << "ChkSet(25)"
                                         << "unchecked" << 0xFD;
    }
    // Stores one byte in a zero image and checks what the control shows after loading. Then it
    // checks that an untouched OK leaves every other byte at 0 and this byte at its expected
    // value.
    void openAndOk() {
        QFETCH(int, address);
        QFETCH(int, stored);
        QFETCH(QString, control);
        QFETCH(QString, shows);
        QFETCH(int, after);
        RadioImage image;
        image.set(address, static_cast<std::uint8_t>(stored));
        QCOMPARE(shown(control, loadBound(of::table(), image)), shows);
        RadioImage expected = image;
        expected.set(address, static_cast<std::uint8_t>(after));
        QCOMPARE(okUntouched(image).bytes(), expected.bytes());
    }

    // A whole image of one byte value: OK without a change rewrites exactly the bytes out of
    // range and the menu byte's unowned bits, nothing else.
    void okWithoutChange_data() {
        QTest::addColumn<int>("fill");
        QTest::addColumn<Changes>("changes");
        QTest::newRow("all 0x00") << 0x00 << Changes{};
        // With 0x08 everywhere, vox delay and tbst fall to 0 because 8 is past their ranges.
        // REPEAT, bit 3 of 0x0FDF, is cleared; every other byte keeps its 8.
        QTest::newRow("all 0x08") << 0x08 << Changes{{0x0FD6, 0}, {0x0FDA, 0}, {0x0FDF, 0}};
        // With 0xFF, display mode, lamp and scan mode all hold 3 and are cleared (0x0FD0 becomes
        // 0xFC, and 0x0FD1 and 0x0FD2 become 0xF3). Each list byte takes its fallback: timer 2,
        // squelch 3, the rest 0.
        QTest::newRow("all 0xFF") << 0xFF << Changes{{0x0FD0, 0xFC}, {0x0FD1, 0xF3}, {0x0FD2, 0xF3},
                                                     {0x0FD3, 3},    {0x0FD4, 2},    {0x0FD5, 0},
                                                     {0x0FD6, 0},    {0x0FDA, 0},    {0x0FDB, 0},
                                                     {0x0FDC, 0},    {0x0FDF, 0x07}, {0x0FE7, 0},
                                                     {0x0FE8, 0}};
        // 10 is just past the timer, squelch, vox, tbst, NOAA and AM squelch ranges, but valid for
        // both channel lists. 0x0FDF loses REPEAT bit 3, leaving 0x02.
        QTest::newRow("all 0x0A") << 0x0A
                                  << Changes{{0x0FD3, 3}, {0x0FD4, 2},    {0x0FD5, 0}, {0x0FD6, 0},
                                             {0x0FDA, 0}, {0x0FDF, 0x02}, {0x0FE7, 0}, {0x0FE8, 0}};
    }
    void okWithoutChange() {
        QFETCH(int, fill);
        QFETCH(Changes, changes);
        RadioImage image;
        // The whole image holds the fill, so addresses that no row owns must come back unchanged
        // as well.
        image.fill(0, RadioImage::Size, static_cast<std::uint8_t>(fill));
        RadioImage expected = image;
        for (const auto& [address, byte] : changes) {
            expected.set(address, static_cast<std::uint8_t>(byte));
        }
        QCOMPARE(okUntouched(image).bytes(), expected.bytes());
    }

    // One control changed from an image of zeros, and the byte OK writes.
    void change_data() {
        // Columns: the control, the value set on its row, and the one address whose byte must
        // become after, while every other byte stays 0.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("after");
        QTest::newRow("timer") << "cboFeatureGen(0)" << 9 << 0x0FD4 << 9;
        QTest::newRow("display mode") << "cboFeatureGen(4)" << 2 << 0x0FD0 << 0x02;
        QTest::newRow("ch mode only") << "cboFeatureGen(12)" << 1 << 0x0FD0 << 0x04;
        QTest::newRow("am") << "cboFeatureGen(13)" << 1 << 0x0FD0 << 0x08;
        QTest::newRow("lamp") << "cboFeatureGen(6)" << 1 << 0x0FD1 << 0x04;
        QTest::newRow("beep") << "cboFeatureGen(2)" << 1 << 0x0FD2 << 0x80;
        QTest::newRow("battery save") << "cboFeatureGen(7)" << 1 << 0x0FD2 << 0x40;
        QTest::newRow("scan mode") << "cboFeatureGen(5)" << 1 << 0x0FD2 << 0x04;
        // Reset allowed is the unchecked state of the inverted ChkSet(19), so value 0 writes 0x01.
        QTest::newRow("reset allowed") << "ChkSet(19)" << 0 << 0x0FD2 << 0x01;
        QTest::newRow("noaa") << "cboFeatureGen(16)" << 1 << 0x0FE6 << 0x01;
        QTest::newRow("auto repeat") << "cboFeatureGen(17)" << 1 << 0x0FE6 << 0x02;
        QTest::newRow("AM receiver") << "ChkSet(20)" << 1 << 0x0FE6 << 0x80;
        QTest::newRow("FM receiver") << "ChkSet(21)" << 1 << 0x0FE6 << 0x40;
        QTest::newRow("NOAA receiver") << "ChkSet(22)" << 1 << 0x0FE6 << 0x20;
        QTest::newRow("SUB receiver") << "ChkSet(23)" << 1 << 0x0FE6 << 0x10;
        QTest::newRow("R-CDC") << "ChkSet(0)" << 1 << 0x0FDD << 0x01;
        QTest::newRow("OFFSET") << "ChkSet(8)" << 1 << 0x0FDE << 0x01;
        QTest::newRow("TBST") << "ChkSet(15)" << 1 << 0x0FDE << 0x80;
        QTest::newRow("SQL") << "ChkSet(18)" << 1 << 0x0FDF << 0x04;
        // Even when REPEAT is set to 1, saving leaves bit 3 clear.
        QTest::newRow("REPEAT stays off") << "ChkSet(24)" << 1 << 0x0FDF << 0x00;
        QTest::newRow("tx prohibited") << "ChkSet(25)" << 1 << 0x1556 << 0x02;
        // Vox gain's row value is the stored byte, not the shown number: 8 shows "9" but is stored
        // as 8.
        QTest::newRow("vox gain") << "cboFeatureVox(0)" << 8 << 0x0FD5 << 8;
    }
    void change() {
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(int, address);
        QFETCH(int, after);
        RadioImage image;
        BoundValues values = loadBound(of::table(), image);
        values[rowOf(control)] = static_cast<unsigned>(value);
        RadioImage expected = image;
        // The expected image is copied before saveBound, which writes in place into image.
        expected.set(address, static_cast<std::uint8_t>(after));
        saveBound(of::table(), values, image);
        QCOMPARE(image.bytes(), expected.bytes());
    }

    void section_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("onOff"); // Off, On
        QTest::addColumn<QStringList>("words"); // Auto, Name, English
        QTest::newRow("English") << 0 << QStringList{"Off", "On"}
                                 << QStringList{"Auto", "Name", "English"};
        QTest::newRow("Chinese") << 1 << QStringList{"关", "开"}
                                 << QStringList{"自动", "名称", "英文"};
    }
    // Fills every options byte, renders the image with shownArea in the chosen language, and
    // compares each field, in order, as a "key: value" line.
    void section() {
        QFETCH(int, lang);
        QFETCH(QStringList, onOff);
        QFETCH(QStringList, words);
        const QString off = onOff[0];
        const QString on = onOff[1];
        // Worked values: squelch 0x0C and timer 0x0B are out of range and show their fallbacks "3"
        // and "60". am_channel 20 shows "00", vox_gain byte 8 shows "9", and noaa_channel byte 9
        // shows "10".
        const QStringList lines{"time_out_timer: 60",
                                "squelch: 3",
                                "beep: " + on,
                                "key_lock: " + words[0],
                                "display_mode: " + words[1],
                                "scan_mode: SE",
                                "lamp: " + words[0],
                                "battery_save: " + off,
                                "voice: " + words[2],
                                "tbst: 1450Hz",
                                "radio_channel: 07",
                                "am_channel: 00",
                                "ch_mode_only: " + on,
                                "am: " + off,
                                "radio: " + on,
                                "noaa_channel: 10",
                                "noaa: " + on,
                                "auto_repeat: " + off,
                                "am_squelch: 4",
                                "vox: " + on,
                                "vox_gain: 9",
                                "vox_delay: 1.0",
                                "menu: R-CDC|STEP|VOX LV|SQL",
                                "reset_prohibition: 1",
                                "tx_prohibition: 0",
                                "receivers: FM|SUB"};
        RadioImage image;
        image.set(0x0FD0, 0x15); // radio on, CH mode only, display "Name"
        image.set(0x0FD1, 0x24); // key lock auto, lamp auto
        image.set(0x0FD2, 0xB6); // beep, voice, scan SE, VOX on; reset prohibited
        image.set(0x0FD3, 0x0C); // out of range
        image.set(0x0FD4, 0x0B); // out of range
        image.set(0x0FD5, 8);
        image.set(0x0FD6, 2);
        image.set(0x0FDA, 2);
        image.set(0x0FDB, 7);
        image.set(0x0FDC, 20);
        // Menu: 0x05 gives R-CDC and STEP (bits 0 and 2), 0x0FDE's 0x02 gives VOX LV, and 0xFC
        // below gives only SQL because REPEAT is dropped.
        image.set(0x0FDD, 0x05);
        image.set(0x0FDE, 0x02);
        image.set(0x0FDF, 0xFC); // SQL and REPEAT, and bits no item owns
        // receivers lists only FM (0x40) and SUB (0x10); bit 0 (0x01) appears as noaa On instead.
        image.set(0x0FE6, 0x51); // FM, SUB, NOAA on
        image.set(0x0FE7, 9);
        image.set(0x0FE8, 4);
        // Bit 1 is clear in 0xFD, so tx_prohibition shows 0.
        image.set(0x1556, 0xFD);
        // Fields come back in order as key/value pairs, where each value is text, a flag or a
        // gathered list.
        const ShownSection section = shownArea(optionsArea(), image, lang);
        QCOMPARE(section.name, std::string("options"));
        QStringList shownLines;
        for (const auto& [key, value] : section.fields) {
            QString line = QString::fromStdString(key) + ": ";
            if (const auto* text = std::get_if<std::string>(&value)) {
                line += QString::fromStdString(*text);
            } else if (const auto* flag = std::get_if<bool>(&value)) {
                line += QString::number(*flag);
            } else {
                QStringList items;
                for (const std::string& item : std::get<std::vector<std::string>>(value)) {
                    items << QString::fromStdString(item);
                }
                line += items.join('|');
            }
            shownLines << line;
        }
        QCOMPARE(shownLines, lines);
    }

    // With an all-zero image no menu bit is set, yet the menu field is still present, holding an
    // empty list.
    void emptyGatheredListsAreShown() {
        const ShownSection section = shownArea(optionsArea(), RadioImage{}, 0);
        const auto menu = std::find_if(section.fields.begin(), section.fields.end(),
                                       [](const auto& field) { return field.first == "menu"; });
        QVERIFY(menu != section.fields.end());
        QVERIFY(std::get<std::vector<std::string>>(menu->second).empty());
    }
};

// Provides main with a non-GUI application object and runs every test slot. The moc include that
// follows supplies the meta-object code that the Q_OBJECT class in this .cpp needs.
QTEST_GUILESS_MAIN(TestOptionalFeatures)
#include "test_optional_features.moc"
