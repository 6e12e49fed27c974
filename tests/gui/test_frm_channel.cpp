// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_window.h"
#include "channels/channel_record.h"
#include "core/app_state.h"
#include "core/prompt.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

// Qt Test fixture that drives the channel window through a ChannelWindow harness built from a
// radio image; each private slot is one test case, and a slot named X_data supplies the rows that
// slot X runs once per row.
class FrmChannelTest : public QObject {
    Q_OBJECT
private slots:
    void gridLayout() {
        ChannelWindow w(emptyImage());
        Grid& g = w.grid();
        QCOMPARE(g.objectName(), QStringLiteral("ChannelGrid"));
        // One header row, two VFO rows and 200 channel rows give 1 + 2 + 200 = 203 rows, so
        // channel n sits in grid row n + 3.
        QCOMPARE(g.rows(), 203);
        QCOMPARE(g.cols(), 15);
        QCOMPARE(w.cell(1, 0), QStringLiteral("VFO0"));
        QCOMPARE(w.cell(2, 0), QStringLiteral("VFO1"));
        QCOMPARE(w.cell(3, 0), QStringLiteral("0"));
        QCOMPARE(w.cell(202, 0), QStringLiteral("199"));
        // Widths are compared with a tolerance of 15 so that rounding does not fail the test.
        QVERIFY(qAbs(g.colWidth(0) - 550) <= 15);
        for (int c = 1; c < 15; ++c) {
            // Column 13 must be hidden with a width of exactly zero, while every other data column
            // stays near 1000.
            QVERIFY2(c == 13 ? g.colWidth(c) == 0 : qAbs(g.colWidth(c) - 1000) <= 15,
                     qPrintable(QString::number(c)));
        }
        // Both VFO rows carry a background colour in columns 7 and 14 and leave column 7 blank;
        // channel row 3 gets no such colour.
        for (int r : {1, 2}) {
            QVERIFY(g.cellBackColor(r, 7).isValid());
            QVERIFY(g.cellBackColor(r, 14).isValid());
            QCOMPARE(w.cell(r, 7), QString());
        }
        QVERIFY(!g.cellBackColor(3, 7).isValid());
        // The cursor starts on the first VFO row, in the first data column.
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), 1);
        QCOMPARE(w.window->bandSelector().count(), 3);
        // The third selector entry, index 2, is the combined band.
        QCOMPARE(w.window->bandSelector().itemText(2), QStringLiteral("136-174 & 400-470"));
    }

    // Each row gives a language index (0 English, 1 Chinese), the 15 expected column headers in
    // column order, the title of group box fraGeneral and the text of label lblGeneral(1).
    void headers_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << 0 << QStringList{"CH",         "RX Freq",        "TX Freq",
                                                     "Decode",     "Encode",         "W/N",
                                                     "BCL",        "Scan",           "TX Power",
                                                     "Mute Type",  "PTT ID",         "Opt Signal",
                                                     "Call Group", "Scramble Group", "ChName"}
                                 << "General"
                                 << "Frequency";
        QTest::newRow("Chinese") << 1 << QStringList{"信道",     "接收频率", "发射频率", "接收信令",
                                                     "发射信令", "宽/窄",    "繁忙锁定", "扫描添加",
                                                     "发射功率", "静噪方式", "PTT ID",   "可选信令",
                                                     "呼叫组别", "扰频组别", "信道名称"}
                                 << "整机设置"
                                 << "频率";
    }

    void headers() {
        QFETCH(int, lang);
        QFETCH(QStringList, headers);
        QFETCH(QString, frame);
        QFETCH(QString, label);
        ChannelWindow w(emptyImage(), lang);
        for (int c = 0; c < 15; ++c) {
            QCOMPARE(w.cell(0, c), headers.at(c));
        }
        // Both widgets are looked up by object name, so renaming either one breaks this check.
        QCOMPARE(w.window->findChild<QGroupBox*>("fraGeneral")->title(), frame);
        QCOMPARE(w.window->findChild<QLabel*>("lblGeneral(1)")->text(), label);
    }

    // Plants faulty records in an image, opens the window once, then checks both the shown cells
    // and the bytes written back into the image.
    void refreshDataRepairsTheImage() {
        RadioImage image = emptyImage();
        // Channel 0 appears in grid row 3, and channel 7 appears in row 10.
        putChannel(image, 0, "145.02500", "145.62500");
        // Receive frequency outside both fixed bands: erased, its map bits left alone.
        putChannel(image, 7, "135.50000", "135.50000");
        writeChName(image, 7, "LOW");
        // No transmit frequency at all: transmit side and Encode cleared.
        putChannel(image, 1, "145.00000", nullptr);
        // Bytes 10 and 11 of record 1 must come back as 0xFF, together with the blank Encode cell.
        image.set(recordAddress(1) + 10, 0x50);
        image.set(recordAddress(1) + 11, 0x06);
        // Scramble bits are cleared on every display.
        putChannel(image, 3, "146.00000", "146.00000");
        // Byte 15 is stored as 0x35 but must read 0x30 after display, and column 13 of row 6 must
        // show Off.
        image.set(recordAddress(3) + 15, 0x35);
        putChannel(image, 4, "435.00000", "435.00000");
        // A VFO is shown as stored.
        image.set(recordAddress(Vfo0Record) + 15, 0x07);

        ChannelWindow w(image);
        QCOMPARE(w.cell(3, 1), QStringLiteral("145.02500"));
        QCOMPARE(w.cell(3, 2), QStringLiteral("145.62500"));
        QCOMPARE(w.cell(3, 5), QStringLiteral("Wide"));
        QCOMPARE(w.cell(3, 10), QStringLiteral("Off"));
        // Every data column of row 10 must be blank once channel 7 is erased.
        for (int c = 1; c < 15; ++c) {
            QCOMPARE(w.cell(10, c), QString());
        }
        // Erasing fills the 16-byte record and the 6-byte name at ChannelNameBase + 7 * 6 =
        // ChannelNameBase + 42 with 0xFF.
        QCOMPARE(w.bytes(recordAddress(7), 16), QByteArray(16, '\xFF'));
        QCOMPARE(w.bytes(ChannelNameBase + 7 * 6, 6), QByteArray(6, '\xFF'));
        // The Used and Scan map bits of channel 7 must stay set.
        QVERIFY(mapBit(w.state.image(), ChannelMap::Used, 7));
        QVERIFY(mapBit(w.state.image(), ChannelMap::Scan, 7));

        QCOMPARE(w.cell(4, 1), QStringLiteral("145.00000"));
        QCOMPARE(w.cell(4, 3), QStringLiteral("None"));
        QCOMPARE(w.cell(4, 2), QString());
        QCOMPARE(w.cell(4, 4), QString());
        QCOMPARE(w.bytes(recordAddress(1) + 10, 2), QByteArray(2, '\xFF'));

        QCOMPARE(w.state.image().at(recordAddress(3) + 15), 0x30);
        QCOMPARE(w.cell(6, 13), QStringLiteral("Off"));
        QCOMPARE(w.state.image().at(recordAddress(Vfo0Record) + 15), 0x07);
        // With nothing written to VFO0 apart from byte 15, both of its frequency cells show
        // 145.50000.
        QCOMPARE(w.cell(1, 1), QStringLiteral("145.50000"));
        QCOMPARE(w.cell(1, 2), QStringLiteral("145.50000"));

        // A VHF-only radio keeps UHF channels (they can receive) but not their transmit side.
        w.state.band.setCode(0);
        // A refresh after the band code is set to 0 moves the selector to index 0.
        w.window->refreshData();
        QCOMPARE(w.window->bandSelector().currentIndex(), 0);
        QCOMPARE(w.cell(7, 1), QStringLiteral("435.00000"));
        QCOMPARE(w.cell(7, 2), QString());
        // Bytes 4 to 7 of record 4 become 0xFF, matching the blank transmit cell in row 7.
        QCOMPARE(w.bytes(recordAddress(4) + 4, 4), QByteArray(4, '\xFF'));
    }

    void chineseRowsShowChineseOptions() {
        RadioImage image = emptyImage();
        putChannel(image, 0, "145.02500", "145.02500");
        ChannelWindow w(image, 1);
        // Channel row 3 and VFO row 1 both show Chinese option names when the language index is 1.
        QCOMPARE(w.cell(3, 3), QStringLiteral("无"));
        QCOMPARE(w.cell(3, 5), QStringLiteral("宽"));
        QCOMPARE(w.cell(3, 10), QStringLiteral("无"));
        QCOMPARE(w.cell(1, 10), QStringLiteral("无"));
    }

    // Each row gives the channel to mark in use and the value expected at CurrentChannelAddress;
    // -1 marks no channel, so the preset 0x77 must stay.
    void setCurrentCH_data() {
        QTest::addColumn<int>("firstInUse");
        QTest::addColumn<int>("expected");
        QTest::newRow("channel 5 first") << 5 << 5;
        QTest::newRow("channel 0") << 0 << 0;
        QTest::newRow("channel 199 only") << 199 << 199;
        QTest::newRow("none in use") << -1 << 0x77;
    }

    void setCurrentCH() {
        QFETCH(int, firstInUse);
        QFETCH(int, expected);
        RadioImage image = emptyImage();
        image.set(CurrentChannelAddress, 0x77);
        if (firstInUse >= 0) {
            putChannel(image, firstInUse, "146.00000", "146.00000");
            // A second used channel right after the first checks that the lower one is chosen;
            // channel 199 has no later neighbour.
            if (firstInUse < 199) {
                putChannel(image, firstInUse + 1, "147.00000", "147.00000");
            }
        }
        ChannelWindow w(image);
        w.window->setCurrentCH();
        QCOMPARE(int(w.state.image().at(CurrentChannelAddress)), expected);
    }

    void bandSelector_data() {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("OK") << PromptAnswer::Ok;
        QTest::newRow("Cancel") << PromptAnswer::Cancel;
    }

    // Eight VHF channels at 150 MHz are loaded, then index 1 is selected, and the test checks the
    // single warning prompt and both possible answers.
    void bandSelector() {
        QFETCH(PromptAnswer, answer);
        RadioImage image = emptyImage();
        for (int n = 0; n < 8; ++n) {
            putChannel(image, n, "150.00000", "150.00000");
        }
        ChannelWindow w(image);
        const RadioImage before = w.state.image();
        QSignalSpy refreshes(w.window, &FrmChannel::dataRefreshRequested);
        // The scripted prompter returns these answers in order and records each prompt it is
        // shown.
        w.prompter.answers = {answer};
        w.window->bandSelector().setCurrentIndex(1);

        QCOMPARE(w.prompter.asked.size(), std::size_t(1));
        const Prompt& asked = w.prompter.asked.front();
        QCOMPARE(asked.text, std::string("Frequency data will be cleared."));
        QCOMPARE(asked.icon, PromptIcon::Warning);
        QCOMPARE(asked.buttons, PromptButtons::OkCancel);
        QCOMPARE(asked.title, std::string("TestSoft"));
        if (answer == PromptAnswer::Cancel) {
            // Cancel puts the selector back on index 2 and keeps band code 2, leaves the image
            // equal to its copy and emits no refresh.
            QCOMPARE(w.window->bandSelector().currentIndex(), 2);
            QCOMPARE(w.state.band.code, 2);
            QVERIFY(w.state.image() == before);
            QCOMPARE(refreshes.count(), 0);
            return;
        }
        QCOMPARE(refreshes.count(), 1);
        QCOMPARE(w.state.band.code, 1);
        QCOMPARE(w.window->bandText(), QStringLiteral("400-470"));
        // OK emits one refresh, sets band code 1 in the state and in the band limits stored in the
        // image.
        QCOMPARE(readBandLimits(w.state.image()).code, 1);
        // Channels 0 to 2 (rows 3 to 5) now show 400.02500, 435.02500 and 469.98750.
        QCOMPARE(w.cell(3, 1), QStringLiteral("400.02500"));
        QCOMPARE(w.cell(4, 1), QStringLiteral("435.02500"));
        QCOMPARE(w.cell(5, 1), QStringLiteral("469.98750"));
        QCOMPARE(w.cell(5, 2), QStringLiteral("469.98750"));
        // The VFOs stay; the VHF channels among 3-199 still receive but lose their transmit side.
        QCOMPARE(w.cell(1, 1), QStringLiteral("145.50000"));
        QCOMPARE(w.cell(6, 1), QStringLiteral("150.00000"));
        QCOMPARE(w.cell(6, 2), QString());
        // Bytes 4 to 7 of channel 3's record are filled with 0xFF once its transmit side is
        // dropped.
        QCOMPARE(w.bytes(recordAddress(3) + 4, 4), QByteArray(4, '\xFF'));

        // Choosing the entry that is already selected asks nothing.
        w.window->bandSelector().setCurrentIndex(1);
        // The prompt count stays at 1.
        QCOMPARE(w.prompter.asked.size(), std::size_t(1));
    }

    void bandChangeDuringARadioReadAsksNothing() {
        ChannelWindow w(emptyImage());
        const RadioImage before = w.state.image();
        // While a radio read is active, selecting index 0 sets band code 0 without a prompt and
        // leaves every image byte unchanged.
        w.state.radioReadActive = true;
        w.window->bandSelector().setCurrentIndex(0);
        QVERIFY(w.prompter.asked.empty());
        QCOMPARE(w.state.band.code, 0);
        QVERIFY(w.state.image() == before);
    }

    void bandSelectorKeys() {
        ChannelWindow w(emptyImage());
        w.window->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QComboBox& selector = w.window->bandSelector();
        selector.setFocus();
        // Typing 4 and then 1 must leave the selector on index 2 and ask nothing; Return must then
        // move focus off the selector.
        QTest::keyClicks(&selector, "4");
        QTest::keyClicks(&selector, "1");
        QCOMPARE(selector.currentIndex(), 2);
        QVERIFY(w.prompter.asked.empty());
        QTest::keyClick(&selector, Qt::Key_Return);
        QVERIFY(!selector.hasFocus());
    }

    // x and y are given at 1440 units per logical inch; only a right click with Alt alone at
    // (4500, 100) opens the map, while x 4000, x 5000, y 300, no Alt, Alt+Shift and a left click
    // must not.
    void memoryMapGesture_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        const Qt::KeyboardModifiers alt(Qt::AltModifier);
        QTest::newRow("Alt right 4500,100") << 4500 << 100 << Qt::RightButton << alt << true;
        QTest::newRow("x 5000") << 5000 << 100 << Qt::RightButton << alt << false;
        QTest::newRow("x 4000") << 4000 << 100 << Qt::RightButton << alt << false;
        QTest::newRow("below the band") << 4500 << 300 << Qt::RightButton << alt << false;
        QTest::newRow("no Alt") << 4500 << 100 << Qt::RightButton << Qt::KeyboardModifiers()
                                << false;
        QTest::newRow("Alt+Shift")
            << 4500 << 100 << Qt::RightButton
            << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier) << false;
        QTest::newRow("left button") << 4500 << 100 << Qt::LeftButton << alt << false;
    }

    void memoryMapGesture() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        ChannelWindow w(emptyImage());
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        QSignalSpy gestures(w.window, &FrmChannel::memoryMapRequested);
        Grid& g = w.grid();
        // At 96 dpi, 4500 * 96 / 1440 = 300 px and 100 * 96 / 1440 ≈ 6.67, which rounds to 7 px.
        const QPoint at(qRound(x * g.logicalDpiX() / 1440.0), qRound(y * g.logicalDpiY() / 1440.0));
        QWidget* target = g.childAt(at);
        QVERIFY(target);
        // The click goes to the child widget found under the point, with the point mapped from
        // grid coordinates into that child.
        QTest::mouseClick(target, button, modifiers, target->mapFrom(&g, at));
        QCOMPARE(gestures.count(), opens ? 1 : 0);
    }
};

// QTEST_MAIN supplies main(), and the included .moc file provides the meta-object code for this
// Q_OBJECT class, which is declared in the .cpp file.
QTEST_MAIN(FrmChannelTest)
#include "test_frm_channel.moc"
