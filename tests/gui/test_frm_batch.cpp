// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_session.h"

#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "channels/channel_rows.h"
#include "channels/default_image.h"
#include "gui/channels/frm_batch.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/shell/main_form.h"
#include "support/image_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Types into a field as a user does: the focus selects its text, the keys replace it, and
// Enter moves on (validating the field).
void type(QLineEdit* edit, const QString& keys) {
    // Focus by the Tab reason selects the whole text, so the keys replace it rather than append.
    // processEvents lets the focus change complete before the keys arrive.
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(edit, keys);
    // Return commits the field through the dialog's own checks and moves the focus on, as
    // enterMovesTheFocus verifies.
    QTest::keyClick(edit, Qt::Key_Return);
}

// The dialog on its own over a default image, with the dual-band limits.
struct Batch {
    AppState state;
    ScriptedPrompter prompter;
    std::unique_ptr<FrmBatch> dialog;
    // Incremented once per call of the dialog's edit callback, so once per Apply that changes the
    // image.
    int refreshes = 0;

    explicit Batch(int lang = 0) {
        // The prompter's warning title is taken from this name, as outOfRangeFrequencies checks
        // against "TestSoft".
        state.settings.softName = "TestSoft";
        state.setLanguage(lang);
        fixtureImage(state) = defaultImage();
        // Band code 2 sets the limits, which are written into the image and then read back. The
        // dialog is built only afterwards, so it sees the same limits the image holds.
        state.band.setCode(2);
        writeBandLimits(fixtureImage(state), state.band.limits);
        state.readBandLimits();
        dialog = std::make_unique<FrmBatch>(state, prompter);
        // Each apply reaches state.edit with the given step label and change. The label pair gives
        // the English and Chinese names of the step.
        dialog->setEdit(
            [this](const StepLabel& label, const ImageChange& change) {
                state.edit(label, change);
                ++refreshes;
            },
            {"Batch Edit", "信道批量编辑"});
    }
    // Shows and activates the dialog and waits until it is the active window. Focus-driven checks
    // and isVisible depend on that.
    bool shown() {
        dialog->show();
        dialog->activateWindow();
        return QTest::qWaitForWindowActive(dialog.get());
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(dialog.get(), name); }
    QRadioButton* opt(const char* name) { return child<QRadioButton>(dialog.get(), name); }
    QComboBox* list(const char* name) { return child<QComboBox>(dialog.get(), name); }
    QCheckBox* box(const char* name) { return child<QCheckBox>(dialog.get(), name); }
    // Text of a QLineEdit looked up by object name. The child helper is expected to find it.
    QString text(const char* name) { return edit(name)->text(); }
    bool enabled(const char* name) { return child<QWidget>(dialog.get(), name)->isEnabled(); }
};

// The main window as the program starts it, with the batch dialog reached by its command.
struct Session : MainSession {
    // start() builds the main form, and show() puts it on screen so the toolbar command can open
    // its modal dialog.
    explicit Session(int lang = 0) : MainSession(lang) { start().show(); }
    QString cell(int n, int col) {
        // Channel index n (0 for channel 1) sits on grid row FirstChannelRow + n.
        return form->channelEditor().grid().textMatrix(FirstChannelRow + n, col);
    }
    // Runs the batch command; drive gets the open dialog, which is closed with Close
    // afterwards unless drive discarded it. Returns the dialog that was shown.
    QPointer<FrmBatch> batch(const std::function<void(FrmBatch&)>& drive) {
        QPointer<FrmBatch> shown;
        // A timer of this call's own: it cannot fire after the call when no dialog opened.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // While toolClick runs the modal dialog, it is the active modal widget. If the command
            // opened nothing, shown stays null and drive is never called.
            shown = qobject_cast<FrmBatch*>(QApplication::activeModalWidget());
            if (!shown) {
                return;
            }
            shown->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shown.data()));
            drive(*shown);
            // shown is a QPointer, so it is null if drive got the dialog deleted, for example by
            // its close box. Only a dialog still on screen is closed with Close.
            if (shown && shown->isVisible()) {
                child<QPushButton>(shown.data(), "Command1(1)")->click();
            }
        });
        timer.start(0);
        // toolClick returns only after the dialog closes. The timer started above fires inside
        // that modal loop.
        form->toolClick("miBatch");
        return shown;
    }
};

QByteArray record(const RadioImage& image, int n) {
    // The 16 bytes of channel n's record, starting at recordAddress(n), for comparing untouched
    // channels before and after an apply.
    return imageBytes(image).mid(static_cast<qsizetype>(recordAddress(n)), 16);
}

} // namespace

class FrmBatchTest : public QObject {
    Q_OBJECT
private slots:
    void loadsWithDefaults() {
        Batch b;
        // The range fields start at 1 and 199 and stay disabled while OptBatch1(0) is chosen.
        QCOMPARE(b.text("TxtBatch0(0)"), QStringLiteral("1"));
        QCOMPARE(b.text("TxtBatch0(1)"), QStringLiteral("199"));
        QVERIFY(b.opt("OptBatch1(0)")->isChecked());
        QVERIFY(!b.enabled("TxtBatch0(0)") && !b.enabled("TxtBatch0(1)"));
        // Both start frequencies start at 136.00000, the lowest value outOfRangeFrequencies
        // accepts for band 1. The offset starts at 0.00000.
        QCOMPARE(b.text("TxtBatch1(1)"), QStringLiteral("136.00000"));
        QCOMPARE(b.text("TxtBatch1(3)"), QStringLiteral("136.00000"));
        QCOMPARE(b.text("TxtBatch1(2)"), QStringLiteral("0.00000"));
        for (const char* zero : {"TxtBatch2(1)", "TxtBatch2(2)", "TxtBatch3(1)", "TxtBatch3(2)"}) {
            QCOMPARE(b.text(zero), QStringLiteral("0"));
        }
        for (const char* on : {"OptBatch2A(0)", "OptBatch3(0)", "OptBatch3A(0)", "OptBatch3B(0)",
                               "OptBatch4A(0)", "OptBatch5(0)", "OptBatch5A(0)"}) {
            QVERIFY2(b.opt(on)->isChecked(), on);
        }
        // Input length limits: 6 for the name, 9 for a frequency, 6 for a step, 2 for an interval.
        QCOMPARE(b.edit("TxtBatch7")->maxLength(), 6);
        QCOMPARE(b.edit("TxtBatch1(1)")->maxLength(), 9);
        QCOMPARE(b.edit("TxtBatch2(1)")->maxLength(), 6);
        QCOMPARE(b.edit("TxtBatch3(1)")->maxLength(), 2);
        QCOMPARE(b.list("CboBatch(0)")->count(), ToneTable::Count);
        QCOMPARE(b.list("CboBatch(1)")->currentIndex(), 0);
        QVERIFY(!b.box("ChkBatch4")->isChecked() && !b.box("ChkBatch5")->isChecked());
        // Visibility checks need the dialog shown, because isVisible is false for every child of a
        // hidden window.
        QVERIFY(b.shown());
        for (const char* hidden :
             {"CboBatch6(0)", "CboBatch6(4)", "CboBatch6(5)", "lblBatch6(0)"}) {
            QVERIFY2(!child<QWidget>(b.dialog.get(), hidden)->isVisible(), hidden);
        }
        QVERIFY(b.list("CboBatch6(1)")->isVisible());
        QVERIFY(!b.list("CboBatch6(1)")->isEditable());

        // Applied as loaded: channels 1-199 on one frequency, memory channel 199 untouched.
        const QByteArray last = record(b.state.image(), 199);
        child<QPushButton>(b.dialog.get(), "Command1(0)")->click();
        // One Apply calls the edit callback exactly once.
        QCOMPARE(b.refreshes, 1);
        for (int n : {0, 100, 198}) {
            QCOMPARE(readFrequency(b.state.image(), n, Side::Rx), std::string("136.00000"));
            QCOMPARE(readFrequency(b.state.image(), n, Side::Tx), std::string("136.00000"));
        }
        QCOMPARE(record(b.state.image(), 199), last);
    }

    void texts_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("texts"); // objectName=text
        QTest::newRow("English") << 0
                                 << QStringList{"=Batch ChannelEdit",
                                                "lblBatch1(0)=Areq:",
                                                "OptBatch1(1)=From Channel",
                                                "lblBatch2(1)=Incept Freq(Mhz)",
                                                "lblBatch2(2)=RX Step(KHz)",
                                                "OptBatch3(1)=Offset Freq(Mhz)",
                                                "OptBatch3(2)=Incept Freq(MHz)",
                                                "OptBatch3A(1)=Minus",
                                                "lblBatch4(0)=Decode:",
                                                "lblBatch5(2)=Inteval",
                                                "ChkBatch5=Random",
                                                "lblBatch6(3)=BCL",
                                                "lblBatch7=CH.Name:",
                                                "ChkCHName=Named by Channel.",
                                                "Command1(0)=&Apply",
                                                "Command1(1)=&Close",
                                                "CboBatch(1)=None",
                                                "CboBatch6(1)=Add|Del",
                                                "CboBatch6(2)=High|Low",
                                                "CboBatch6(3)=Off|BCL|QT/DQT",
                                                "CboBatch6(0)=Wide|Narrow"};
        QTest::newRow("Chinese") << 1
                                 << QStringList{"=信道批量编辑",
                                                "lblBatch1(0)=范围：",
                                                "OptBatch1(1)=从信道",
                                                "lblBatch2(1)=起始频率(Mhz)",
                                                "lblBatch2(2)=接收步进(KHz)",
                                                "OptBatch3(1)=偏移频率(Mhz)",
                                                "OptBatch3(2)=起始频率(MHz)",
                                                "OptBatch3A(1)=异频减",
                                                "lblBatch4(0)=接收信令:",
                                                "lblBatch5(2)=间隔",
                                                "ChkBatch5=随机",
                                                "lblBatch6(3)=繁忙锁定",
                                                "lblBatch7=信道名称:",
                                                "ChkCHName=按信道取名",
                                                "Command1(0)=应用(&A)",
                                                "Command1(1)=退出(&C)",
                                                "CboBatch(1)=无",
                                                "CboBatch6(1)=添加|删除",
                                                "CboBatch6(2)=高|低",
                                                "CboBatch6(3)=关|BCL|QT/DQT",
                                                "CboBatch6(0)=宽|窄"};
    }

    void texts() {
        QFETCH(int, lang);
        QFETCH(QStringList, texts);
        Batch b(lang);
        for (const QString& pair : texts) {
            // Each entry splits at its first "=": the object name before it and the expected text
            // after it. An empty name stands for the window title.
            const QString name = pair.section('=', 0, 0);
            const QString expected = pair.section('=', 1);
            QWidget* w =
                name.isEmpty() ? b.dialog.get() : child<QWidget>(b.dialog.get(), qPrintable(name));
            QString shown;
            if (name.isEmpty()) {
                shown = w->windowTitle();
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                shown = l->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                shown = button->text();
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                QStringList items;
                // A list holding the whole tone table is compared by its first item only; every
                // other list is compared in full, joined with "|".
                const int count = list->count() == ToneTable::Count ? 1 : list->count();
                for (int i = 0; i < count; ++i) {
                    items << list->itemText(i);
                }
                shown = items.join('|');
            }
            QCOMPARE(shown, expected);
        }
    }

    void linkedControls() {
        Batch b;
        QVERIFY(b.shown());
        b.opt("OptBatch1(1)")->click();
        // Choosing From Channel enables both range fields.
        QVERIFY(b.enabled("TxtBatch0(0)") && b.enabled("TxtBatch0(1)"));
        type(b.edit("TxtBatch0(0)"), "20");
        b.opt("OptBatch1(0)")->click();
        QVERIFY(!b.enabled("TxtBatch0(0)") && !b.enabled("TxtBatch0(1)"));
        // Going back to the whole range resets the first channel from the typed 20 to 1.
        QCOMPARE(b.text("TxtBatch0(0)"), QStringLiteral("1"));

        const char* offsetSide[] = {"TxtBatch1(2)", "OptBatch3A(0)", "OptBatch3A(1)"};
        const char* inceptSide[] = {"TxtBatch1(3)", "TxtBatch2(2)", "OptBatch3B(0)",
                                    "OptBatch3B(1)"};
        // Checks that the offset controls are enabled exactly when offset is true, and the
        // transmit start controls exactly when incept is true.
        auto sides = [&](bool offset, bool incept) {
            for (const char* name : offsetSide) {
                QCOMPARE(b.enabled(name), offset);
            }
            for (const char* name : inceptSide) {
                QCOMPARE(b.enabled(name), incept);
            }
        };
        sides(false, false);
        b.opt("OptBatch3(1)")->click();
        sides(true, false);
        type(b.edit("TxtBatch1(2)"), "5");
        b.opt("OptBatch3A(1)")->click();
        b.opt("OptBatch3(2)")->click();
        sides(false, true);
        QCOMPARE(b.text("TxtBatch1(2)"), QStringLiteral("5.00000")); // kept until Default
        type(b.edit("TxtBatch1(3)"), "440");
        type(b.edit("TxtBatch2(2)"), "25");
        b.opt("OptBatch3B(1)")->click();
        // Default resets the offset, the transmit start, the transmit step and both direction
        // options, as the following checks show.
        b.opt("OptBatch3(0)")->click();
        sides(false, false);
        QCOMPARE(b.text("TxtBatch1(2)"), QStringLiteral("0.00000"));
        QCOMPARE(b.text("TxtBatch1(3)"), QStringLiteral("136.00000"));
        QCOMPARE(b.text("TxtBatch2(2)"), QStringLiteral("0"));
        QVERIFY(b.opt("OptBatch3A(0)")->isChecked() && b.opt("OptBatch3B(0)")->isChecked());

        // Transmit tone controls: disabled under Default until OptBatch5(1) is chosen.
        const char* txTone[] = {"CboBatch(1)", "TxtBatch3(2)", "ChkBatch5", "OptBatch5A(0)",
                                "OptBatch5A(1)"};
        for (const char* name : txTone) {
            QVERIFY2(!b.enabled(name), name);
        }
        b.opt("OptBatch5(1)")->click();
        for (const char* name : txTone) {
            QVERIFY2(b.enabled(name), name);
        }
        b.list("CboBatch(1)")->setCurrentIndex(40);
        type(b.edit("TxtBatch3(2)"), "3");
        b.opt("OptBatch5A(1)")->click();
        // Random disables the transmit tone's list, interval and directions but not its own box.
        b.box("ChkBatch5")->click();
        for (const char* name : {"CboBatch(1)", "TxtBatch3(2)", "OptBatch5A(0)", "OptBatch5A(1)"}) {
            QVERIFY2(!b.enabled(name), name);
        }
        QVERIFY(b.enabled("ChkBatch5"));
        // Back to Default resets the list to index 0, the interval to 0, the Random box and the
        // direction.
        b.opt("OptBatch5(0)")->click();
        QCOMPARE(b.list("CboBatch(1)")->currentIndex(), 0);
        QCOMPARE(b.text("TxtBatch3(2)"), QStringLiteral("0"));
        QVERIFY(!b.box("ChkBatch5")->isChecked() && b.opt("OptBatch5A(0)")->isChecked());

        // The receive tone's Random box governs its own list, interval and direction only.
        b.box("ChkBatch4")->click();
        for (const char* name : {"CboBatch(0)", "TxtBatch3(1)", "OptBatch4A(0)", "OptBatch4A(1)"}) {
            QVERIFY2(!b.enabled(name), name);
        }
        b.box("ChkBatch4")->click();
        QVERIFY(b.enabled("CboBatch(0)") && b.enabled("TxtBatch3(1)"));
    }

    void rangeFields_data() {
        // With lastFirst true the last field is typed first, which checks that a first channel
        // above the last pushes the last one up.
        QTest::addColumn<bool>("lastFirst"); // the last field typed before the first
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("wantFirst");
        QTest::addColumn<int>("wantLast");
        QTest::newRow("5 to 7") << false << "5"
                                << "7" << 5 << 7;
        // "\b" is a Backspace that empties the selected text. An empty field or 0 is shown as 1.
        QTest::newRow("0 and empty become 1") << false << "0"
                                              << "\b" << 1 << 1;
        QTest::newRow("last below first pulls first down") << false << "150"
                                                           << "20" << 20 << 20;
        QTest::newRow("first above last pushes last up") << true << "150"
                                                         << "20" << 150 << 150;
        QTest::newRow("250 becomes 199") << false << "250"
                                         << "199" << 199 << 199;
        // Only three digits are accepted, so "1234" stops at 123. The "x" in "150x" is refused.
        QTest::newRow("a fourth digit is refused") << false << "1234"
                                                   << "150x" << 123 << 150;
        // A refused letter changes nothing, so the selected 199 is still there after "c".
        QTest::newRow("letters refused") << false << "a1b2"
                                         << "c" << 12 << 199;
    }

    void rangeFields() {
        QFETCH(bool, lastFirst);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, wantFirst);
        QFETCH(int, wantLast);
        Batch b;
        QVERIFY(b.shown());
        b.opt("OptBatch1(1)")->click();
        if (lastFirst) {
            type(b.edit("TxtBatch0(1)"), last);
            type(b.edit("TxtBatch0(0)"), first);
        } else {
            type(b.edit("TxtBatch0(0)"), first);
            type(b.edit("TxtBatch0(1)"), last);
        }
        QCOMPARE(b.text("TxtBatch0(0)"), QString::number(wantFirst));
        QCOMPARE(b.text("TxtBatch0(1)"), QString::number(wantLast));
        // The values the dialog reports match the corrected field texts.
        QCOMPARE(b.dialog->firstChannel(), wantFirst);
        QCOMPARE(b.dialog->lastChannel(), wantLast);
    }

    void fieldInput_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // A step of 7 is shown as 7.5.
        QTest::newRow("step 7 is 7.5") << "TxtBatch2(1)"
                                       << "7"
                                       << "7.5";
        QTest::newRow("step 12.5 stays") << "TxtBatch2(2)"
                                         << "12.5"
                                         << "12.5";
        QTest::newRow("step above 1000") << "TxtBatch2(1)"
                                         << "1500"
                                         << "1000";
        // The letter and the minus sign are refused, leaving "6.25".
        QTest::newRow("step letters refused") << "TxtBatch2(1)"
                                              << "x6-.25"
                                              << "6.25";
        QTest::newRow("interval above 20") << "TxtBatch3(1)"
                                           << "25"
                                           << "20";
        // An emptied interval shows 0, and the point in "1.5" is refused, giving 15.
        QTest::newRow("interval emptied") << "TxtBatch3(1)"
                                          << "\b"
                                          << "0";
        QTest::newRow("interval digits only") << "TxtBatch3(1)"
                                              << "1.5"
                                              << "15";
        // The letter is refused and the frequency is shown with five decimals.
        QTest::newRow("frequency digits and point") << "TxtBatch1(1)"
                                                    << "4a35.1"
                                                    << "435.10000";
        QTest::newRow("name in capitals, six at most") << "TxtBatch7"
                                                       << "ab12x9z"
                                                       << "AB12X9";
        // "{", "|", "}" and "~" are refused as codes above 122. Letters are shown in upper case.
        QTest::newRow("name codes above 122 refused") << "TxtBatch7"
                                                      << "a{|}~b"
                                                      << "AB";
        QTest::newRow("name blank and symbols kept") << "TxtBatch7"
                                                     << "r 1-x"
                                                     << "R 1-X";
    }

    void fieldInput() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Batch b;
        QVERIFY(b.shown());
        b.opt("OptBatch3(2)")->click(); // the transmit step field in use
        type(b.edit(qPrintable(field)), keys);
        QCOMPARE(b.text(qPrintable(field)), shown);
        // None of these inputs is out of range, so no prompt appears.
        QVERIFY(b.prompter.asked.empty());
    }

    void arrowKeys() {
        Batch b;
        QVERIFY(b.shown());
        b.opt("OptBatch1(1)")->click();
        QLineEdit* first = b.edit("TxtBatch0(0)");
        first->setFocus();
        // Up lowers the value. From 1 it wraps to 199, and Down then goes back to 1 and on to 2.
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(first->text(), QStringLiteral("199")); // 1 lowered wraps to 199
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(first->text(), QStringLiteral("1"));
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(first->text(), QStringLiteral("2"));
        QCOMPARE(b.dialog->firstChannel(), 2);

        QLineEdit* interval = b.edit("TxtBatch3(1)");
        interval->setFocus();
        // The interval wraps as well: Up from 0 gives 20 and Down from 20 gives 0.
        QTest::keyClick(interval, Qt::Key_Up);
        QCOMPARE(interval->text(), QStringLiteral("20"));
        QTest::keyClick(interval, Qt::Key_Down);
        QCOMPARE(interval->text(), QStringLiteral("0"));
        QTest::keyClick(interval, Qt::Key_Down);
        QCOMPARE(interval->text(), QStringLiteral("1"));
    }

    void outOfRangeFrequencies_data() {
        QTest::addColumn<QString>("mode"); // transmit frequency option to select first
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("message");
        // Band 1 runs from 136 to 174 here: values above or below it are replaced by the nearer
        // edge with a warning.
        QTest::newRow("receive start above band 1") << "OptBatch3(0)"
                                                    << "TxtBatch1(1)"
                                                    << "180"
                                                    << "174.00000" << true;
        QTest::newRow("receive start below band 1") << "OptBatch3(0)"
                                                    << "TxtBatch1(1)"
                                                    << "100"
                                                    << "136.00000" << true;
        // 145.006 is rounded to 145.00625 without a warning.
        QTest::newRow("receive start rounded") << "OptBatch3(0)"
                                               << "TxtBatch1(1)"
                                               << "145.006"
                                               << "145.00625" << false;
        QTest::newRow("transmit start above band 2") << "OptBatch3(2)"
                                                     << "TxtBatch1(3)"
                                                     << "500"
                                                     << "470.00000" << true;
        // An offset of 38 becomes 37.99500 and is warned about.
        QTest::newRow("offset at the band span") << "OptBatch3(1)"
                                                 << "TxtBatch1(2)"
                                                 << "38"
                                                 << "37.99500" << true;
        QTest::newRow("offset inside") << "OptBatch3(1)"
                                       << "TxtBatch1(2)"
                                       << "5"
                                       << "5.00000" << false;
    }

    void outOfRangeFrequencies() {
        QFETCH(QString, mode);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(bool, message);
        Batch b;
        QVERIFY(b.shown());
        b.opt(qPrintable(mode))->click();
        type(b.edit(qPrintable(field)), keys);
        QCOMPARE(b.text(qPrintable(field)), shown);
        // Exactly one warning for a corrected value, none otherwise. The warning has the Warning
        // icon, an OK button and the program name as title.
        QCOMPARE(b.prompter.asked.size(), std::size_t(message ? 1 : 0));
        if (message) {
            const Prompt& p = b.prompter.asked.front();
            QCOMPARE(p.icon, PromptIcon::Warning);
            QCOMPARE(p.buttons, PromptButtons::Ok);
            QCOMPARE(p.title, std::string("TestSoft"));
            QCOMPARE(p.text, std::string("Frequency is out of range."));
        }
        // Leaving the corrected field again asks nothing more.
        b.edit(qPrintable(field))->setFocus();
        QApplication::processEvents();
        b.list("CboBatch(0)")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(b.prompter.asked.size(), std::size_t(message ? 1 : 0));
    }

    void enterMovesTheFocus() {
        Batch b;
        QVERIFY(b.shown());
        // Enter in the receive start moves to the receive step, skipping nothing else between
        // them.
        type(b.edit("TxtBatch1(1)"), "145");
        QCOMPARE(QApplication::focusWidget(), b.edit("TxtBatch2(1)"));
        b.list("CboBatch(0)")->setFocus();
        QTest::keyClick(b.list("CboBatch(0)"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b.edit("TxtBatch3(1)"));
        b.opt("OptBatch4A(1)")->setFocus();
        QTest::keyClick(b.opt("OptBatch4A(1)"), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), b.box("ChkBatch4"));
        // Enter in the name field moves to the Named by Channel box, and Return on that box moves
        // to Apply without pressing it.
        type(b.edit("TxtBatch7"), "x");
        QCOMPARE(QApplication::focusWidget(), b.box("ChkCHName"));
        QTest::keyClick(b.box("ChkCHName"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(b.dialog.get(), "Command1(0)"));
        QCOMPARE(b.refreshes, 0); // Enter on a field or box applies nothing
    }

    // Tab and Shift+Tab move the focus from the text fields as from every other control, and
    // Escape is Close (fields kept for the next opening) wherever the focus is.
    void tabAndEscapeFromEveryControl_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("text field") << "TxtBatch7";
        QTest::newRow("frequency field") << "TxtBatch1(1)";
        QTest::newRow("option") << "OptBatch4A(1)";
        QTest::newRow("list") << "CboBatch(0)";
        QTest::newRow("check box") << "ChkCHName";
        QTest::newRow("button") << "Command1(0)";
    }
    void tabAndEscapeFromEveryControl() {
        QFETCH(QString, control);
        Session s;
        bool tabbed = false, backTabbed = false, closed = false;
        s.batch([&](FrmBatch& dialog) {
            // Control names are plain ASCII, so toLatin1 gives the object name child looks up.
            auto* widget = child<QWidget>(&dialog, control.toLatin1().constData());
            widget->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClick(widget, Qt::Key_Tab);
            tabbed = QApplication::focusWidget() != widget;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backTabbed = QApplication::focusWidget() == widget;
            // The name is set just before Escape, so the second opening can show whether Close
            // kept it.
            child<QLineEdit>(&dialog, "TxtBatch7")->setText("KEEP");
            QTest::keyClick(widget, Qt::Key_Escape);
            closed = !dialog.isVisible();
        });
        QVERIFY(tabbed);
        QVERIFY(backTabbed);
        QVERIFY(closed);
        // Escape closed it as Close does: the next opening shows the same fields.
        QString kept;
        s.batch([&](FrmBatch& dialog) { kept = child<QLineEdit>(&dialog, "TxtBatch7")->text(); });
        QCOMPARE(kept, QStringLiteral("KEEP"));
    }

    void applyFillsTheGridThroughTheMainWindow() {
        Session s;
        // An edit open in the grid is committed before the dialog opens.
        InPlaceEditor& editor = s.form->channelEditor().grid().editor();
        // Opens an in-place edit in the channel grid holding "1". Opening the batch dialog must
        // commit it, so commits is 1 inside drive.
        auto* cellField = new QLineEdit;
        editor.attach(cellField);
        int commits = 0;
        connect(&editor, &InPlaceEditor::textCommitted, [&] { ++commits; });
        editor.openTyped(cellField, "1");

        const QByteArray before3 = record(s.state.image(), 3);
        const QByteArray before7 = record(s.state.image(), 7);
        int commitsWhenOpen = -1;
        const QPointer<FrmBatch> shown = s.batch([&](FrmBatch& dialog) {
            commitsWhenOpen = commits;
            auto opt = [&](const char* n) { child<QRadioButton>(&dialog, n)->click(); };
            auto edit = [&](const char* n) { return child<QLineEdit>(&dialog, n); };
            auto list = [&](const char* n) { return child<QComboBox>(&dialog, n); };
            // Channels 5 to 7 (indices 4 to 6) from 145.5 MHz in steps of 12.5 kHz, transmitting
            // 0.6 MHz below, with the receive tone from index 258 at interval 2.
            opt("OptBatch1(1)");
            type(edit("TxtBatch0(0)"), "5");
            type(edit("TxtBatch0(1)"), "7");
            type(edit("TxtBatch1(1)"), "145.5");
            type(edit("TxtBatch2(1)"), "12.5");
            opt("OptBatch3(1)");
            type(edit("TxtBatch1(2)"), "0.6");
            opt("OptBatch3A(1)");
            list("CboBatch(0)")->setCurrentIndex(258);
            type(edit("TxtBatch3(1)"), "2");
            list("CboBatch6(1)")->setCurrentIndex(1); // Del
            list("CboBatch6(2)")->setCurrentIndex(1); // Low
            list("CboBatch6(3)")->setCurrentIndex(2); // QT/DQT
            // The name is shown in upper case, and Named by Channel appends the three-digit
            // channel number, giving AB005 to AB007.
            type(edit("TxtBatch7"), "ab12");
            child<QCheckBox>(&dialog, "ChkCHName")->click();
            QTest::mouseClick(child<QPushButton>(&dialog, "Command1(0)"), Qt::LeftButton);
            // Apply writes into the image but leaves the dialog open. The Close afterwards comes
            // from Session::batch.
            QVERIFY(dialog.isVisible()); // Apply leaves the dialog open
        });
        QVERIFY(shown);
        QCOMPARE(commitsWhenOpen, 1);

        const ToneTable& tones = s.state.tones;
        const struct {
            int n;
            const char* rx;
            const char* tx;
            int tone;
            const char* name;
        } expected[] = {{4, "145.50000", "144.90000", 258, "AB005"},
                        {5, "145.51250", "144.91250", 260, "AB006"},
                        {6, "145.52500", "144.92500", 0, "AB007"}};
        for (const auto& e : expected) {
            const RadioImage& image = s.state.image();
            QCOMPARE(readFrequency(image, e.n, Side::Rx), std::string(e.rx));
            QCOMPARE(readFrequency(image, e.n, Side::Tx), std::string(e.tx));
            QCOMPARE(readTone(image, e.n, ToneSide::Decode, tones), tones[e.tone]);
            // Transmit under Default takes the same tone as receive.
            QCOMPARE(readTone(image, e.n, ToneSide::Encode, tones), tones[e.tone]);
            QCOMPARE(readChName(image, e.n), std::string(e.name));
            QVERIFY(mapBit(image, ChannelMap::Used, e.n));
            // Del clears the scan bit, while the channel is marked used.
            QVERIFY(!mapBit(image, ChannelMap::Scan, e.n));
            // The third busy-lock choice is stored as 2, and the grid shows it as BTL.
            QCOMPARE(readOption(image, e.n, ChannelField::BusyLock), 2u);

            QCOMPARE(s.cell(e.n, ColumnRx), QString(e.rx));
            QCOMPARE(s.cell(e.n, ColumnTx), QString(e.tx));
            QCOMPARE(s.cell(e.n, ColumnDecode), QString::fromStdString(tones[e.tone]));
            QCOMPARE(s.cell(e.n, ColumnEncode), QString::fromStdString(tones[e.tone]));
            QCOMPARE(s.cell(e.n, ColumnBusyLock), QStringLiteral("BTL"));
            QCOMPARE(s.cell(e.n, ColumnTxPower), QStringLiteral("Low"));
            QCOMPARE(s.cell(e.n, ColumnScan), QStringLiteral("Del"));
            QCOMPARE(s.cell(e.n, ColumnName), QString(e.name));
        }
        // Channels 4 and 8, just outside the range, keep their records byte for byte.
        QCOMPARE(record(s.state.image(), 3), before3);
        QCOMPARE(record(s.state.image(), 7), before7);
        QVERIFY(s.state.isImageModified());
    }

    void randomTonesDrawOnAcrossApplies() {
        Batch b;
        // A fixed seed makes the run repeatable. The test checks only relations between tones, not
        // particular values.
        b.dialog->randomGenerator().seed(7);
        b.box("ChkBatch4")->click();
        auto tones = [&](ToneSide side) {
            QStringList list;
            for (int n = 0; n < 199; ++n) {
                list << QString::fromStdString(readTone(b.state.image(), n, side, b.state.tones));
            }
            return list;
        };
        // apply is called directly. The dialog need not be shown for it to write into the image.
        b.dialog->apply();
        const QStringList once = tones(ToneSide::Decode);
        QCOMPARE(tones(ToneSide::Encode), once); // transmit Default copies each random tone
        // More than 50 different tones among the 199 channels shows the tones were drawn, not
        // repeated.
        QVERIFY(QSet<QString>(once.begin(), once.end()).size() > 50);
        // One generator for the dialog's life: a second Apply draws new tones.
        b.dialog->apply();
        // The generator is not reseeded between applies, so the second draw differs from the
        // first.
        QVERIFY(tones(ToneSide::Decode) != once);
    }

    void closeKeepsTheFieldsTheCloseBoxDiscards() {
        Session s;
        QPointer<FrmBatch> first = s.batch([](FrmBatch& dialog) {
            type(child<QLineEdit>(&dialog, "TxtBatch7"), "xy");
            child<QRadioButton>(&dialog, "OptBatch1(1)")->click();
        });
        QVERIFY(first);
        // Close only hides the dialog: the QPointer still holds it.
        QVERIFY(!first->isVisible());

        // Loaded in English: a language switch does not reach it while it stays loaded.
        s.form->toolClick("miChinese");
        bool reopened = false;
        QPointer<FrmBatch> second = s.batch([&](FrmBatch& dialog) {
            // The command shows the same hidden dialog again, with the typed name and the range
            // option it kept.
            reopened = &dialog == first.data();
            QCOMPARE(child<QLineEdit>(&dialog, "TxtBatch7")->text(), QStringLiteral("XY"));
            QVERIFY(child<QRadioButton>(&dialog, "OptBatch1(1)")->isChecked());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Batch ChannelEdit"));
            dialog.close(); // the title-bar close box
        });
        QVERIFY(reopened);
        // The close box deleted the dialog, so both pointers to it are now null.
        QVERIFY(!first);
        QVERIFY(!second);

        QPointer<FrmBatch> third = s.batch([](FrmBatch& dialog) {
            QCOMPARE(child<QLineEdit>(&dialog, "TxtBatch7")->text(), QString());
            QVERIFY(child<QRadioButton>(&dialog, "OptBatch1(0)")->isChecked());
            // A new dialog is created with default fields, in the language now chosen.
            QCOMPARE(dialog.windowTitle(), QStringLiteral("信道批量编辑"));
        });
        QVERIFY(third);
    }
};

QTEST_MAIN(FrmBatchTest)
#include "test_frm_batch.moc"
