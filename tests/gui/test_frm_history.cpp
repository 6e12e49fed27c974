// SPDX-License-Identifier: GPL-3.0-or-later
// File > Radio History…: every backup and report listed newest first, and from there Open,
// Compare With Current, Write to Radio and Show Folder, driven by keys and clicks.

#include "main_session.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/backup.h"
#include "core/data_file.h"
#include "core/frequency.h"
#include "fleet/radio_history.h"
#include "gui/tools/frm_compare.h"
#include "gui/tools/frm_history.h"
#include "sim/pty_radio.h"
#include "support/image_fixture.h"
#include "support/local_time.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// A fixed local time, so every backup and report name and every shown time is the same on each
// run; the other files are placed at offsets from it in seconds.
std::time_t baseTime() {
    return radio::test::localTime(2026, 12, 17, 3, 4, 5);
}

// The backups and reports of a small club: radio 4711 read, then written with a backup first
// (shown beside the write, not as a read of its own); radio 4712 failed; a VHF radio read the
// day before.
struct HistoryFiles {
    // Must stay declared before backups and reports: members initialise in declaration order, and
    // their default initialisers call dir.filePath. The temporary folder and all files in it go
    // when the fixture is destroyed.
    QTemporaryDir dir;
    std::string backups = dir.filePath("backups").toStdString();
    std::string reports = dir.filePath("reports").toStdString();
    // The paths saveBackup returned, kept so tests can check which file an action was handed.
    std::string older, before, taken;

    // Four rows come out of three backups and one report: the report gives one row per radio (4711
    // verified, 4712 failed), the backup at t gives one, the VHF backup a day earlier gives one,
    // and the backup at t + 58 appears only as the backup the 4711 row names.
    HistoryFiles() {
        const std::time_t t = baseTime();
        RadioImage vhf = defaultImage();
        // Band limits from code 0 make this image's row show 136-174, against 136-174 & 400-470
        // for the band code 2 radios in the report.
        writeBandLimits(vhf, bandLimitsOfCode(0));
        older = saveBackup(vhf, "", backups, t - 86400).path;
        before = saveBackup(defaultImage(), "4711", backups, t).path;
        // Two seconds before the report; ok.backup points at it, so Open or Enter on the report's
        // first row hands over this path and not the one saved at t.
        taken = saveBackup(defaultImage(), "4711", backups, t + 58).path;
        FleetReport write;
        write.time = t + 60;
        write.file = "/club/fleet.dat";
        RadioOutcome ok{.port = "/dev/ttyUSB0", .esn = "4711", .bandCode = 2};
        ok.result = RadioResult::Ok;
        ok.verified = true;
        ok.backup = taken;
        RadioOutcome failed{.port = "/dev/ttyUSB1", .esn = "4712", .bandCode = 2};
        write.radios = {ok, failed};
        // Every test depends on this report, so a failed save stops the run outright instead of
        // letting later comparisons fail in confusing ways.
        if (!saveReportToHistory(write, nullptr, reports).ok()) {
            qFatal("report not saved");
        }
    }
    // Reads from this fixture's own folders, not the defaults, so the tests never depend on the
    // user's data folder.
    std::vector<HistoryEntry> history() const { return radioHistory(backups, reports); }
};

// Stands in for the main window: each callback records its argument, and openSucceeds is what the
// two opening callbacks report back, which decides whether the window closes after Open.
struct Recorded {
    QStringList opened, compared, folders;
    int writes = 0;
    bool openSucceeds = true;
    // Callbacks in the order FrmHistory::Actions takes them: open, compare, open for a write
    // (given the entry too), the write itself, and show folder.
    FrmHistory::Actions actions() {
        return {[this](const std::string& path) {
                    opened << QString::fromStdString(path);
                    return openSucceeds;
                },
                [this](const std::string& path) { compared << QString::fromStdString(path); },
                [this](const HistoryEntry&, const std::string& path) {
                    // The write's open is logged in opened as well, so a Write to Radio shows up
                    // both there and in writes.
                    opened << QString::fromStdString(path);
                    return openSucceeds;
                },
                [this] { ++writes; }, [this](const QString& folder) { folders << folder; }};
    }
};

// Tab until target has the focus (at most once round the window).
bool tabTo(QWidget& window, QWidget& target) {
    // Twelve presses is the bound for going once round the window; when nothing has the focus yet,
    // the first key goes to the window itself.
    for (int i = 0; i < 12 && QApplication::focusWidget() != &target; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Tab);
    }
    // Returns false instead of looping when the target cannot take focus by Tab, so callers can
    // QVERIFY the result.
    return QApplication::focusWidget() == &target;
}

// Tab to a button, then Space presses it.
bool pressByKeys(QWidget& window, QPushButton& button) {
    if (!tabTo(window, button)) {
        return false;
    }
    // Space presses a QPushButton that has the focus, as a keyboard user would.
    QTest::keyClick(&button, Qt::Key_Space);
    return true;
}

// Expects an item in every column of the row, which every row of the history table has.
QStringList rowTexts(const QTableWidget& table, int row) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
        cells << table.item(row, c)->text();
    }
    return cells;
}

} // namespace

class TestFrmHistory : public QObject {
    Q_OBJECT

private slots:
    // One row per language: the window title, the headers, the newest row (the report's verified
    // radio) and the four button labels with their mnemonics.
    void listsNewestFirst_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("English")
            << 0 << "Radio History"
            << QStringList{"Date and time", "ESN", "Band", "What happened", "File"}
            << QStringList{"2026-12-17 03:05:05", "4711", "136-174 & 400-470",
                           "verified (/dev/ttyUSB0)", "20261217-030505-write.json"}
            << QStringList{"&Open", "&Compare With Current", "&Write to Radio", "Show &Folder"};
        QTest::newRow("Chinese") << 1 << "对讲机历史"
                                 << QStringList{"日期时间", "ESN", "频段", "操作", "文件"}
                                 << QStringList{"2026-12-17 03:05:05", "4711", "136-174 & 400-470",
                                                "已写入并校验 (/dev/ttyUSB0)",
                                                "20261217-030505-write.json"}
                                 << QStringList{"打开(&O)", "与当前数据比较(&C)", "写入对讲机(&W)",
                                                "打开文件夹(&F)"};
    }
    void listsNewestFirst() {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, first);
        QFETCH(QStringList, buttons);
        HistoryFiles files;
        Recorded recorded;
        FrmHistory window(files.history(), QString::fromStdString(files.backups), lang,
                          recorded.actions());
        QCOMPARE(window.windowTitle(), title);
        QTableWidget& table = window.table();
        QStringList shownHeaders;
        for (int c = 0; c < table.columnCount(); ++c) {
            shownHeaders << table.horizontalHeaderItem(c)->text();
        }
        QCOMPARE(shownHeaders, headers);
        // Row 0 is the report's 4711 radio, row 1 its failed 4712, row 2 the backup at t, row 3
        // the VHF backup from the day before.
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(rowTexts(table, 0), first);
        QCOMPARE(rowTexts(table, 1)[1], QString("4712"));
        QCOMPARE(rowTexts(table, 2)[4], QString("20261217-030405-4711.dat"));
        QCOMPARE(rowTexts(table, 3)[2], QString("136-174"));
        // The File column shows the file name alone; the full path is in the tooltip.
        QCOMPARE(table.item(2, 4)->toolTip(), QString::fromStdString(files.before));
        QCOMPARE((QStringList{window.openButton().text(), window.compareButton().text(),
                              window.writeButton().text(), window.folderButton().text()}),
                 buttons);
        // Resizable: the size grip, and room to grow.
        QVERIFY(window.isSizeGripEnabled());
        QVERIFY(window.maximumWidth() > window.minimumWidth());
    }

    // Up, Down and Enter, as a user without a mouse: a report row opens the backup it names, a
    // row of a radio that failed has nothing to open.
    void keyboard() {
        HistoryFiles files;
        Recorded recorded;
        // Open reports failure here, so the window must stay open after Enter.
        recorded.openSucceeds = false;
        FrmHistory window(files.history(), QString::fromStdString(files.backups), 0,
                          recorded.actions());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableWidget& table = window.table();
        QCOMPARE(QApplication::focusWidget(), &table);
        // The window starts with focus in the table and the newest row current, so Enter works at
        // once.
        QCOMPARE(table.currentRow(), 0);
        QVERIFY(window.openButton().isEnabled());
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(recorded.opened, QStringList{QString::fromStdString(files.taken)});
        QVERIFY(window.isVisible()); // a file that did not open leaves the window as it is

        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 1);
        // The failed radio's row has no backup: only Show Folder stays enabled, and Enter on it
        // calls nothing.
        QVERIFY(!window.openButton().isEnabled());
        QVERIFY(!window.compareButton().isEnabled());
        QVERIFY(!window.writeButton().isEnabled());
        QVERIFY(window.folderButton().isEnabled());
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(recorded.opened.size(), 1);

        QTest::keyClick(&table, Qt::Key_Down);
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentRow(), 3);
        QVERIFY(window.compareButton().isEnabled());
        // Row 3, the oldest backup: Compare is handed that backup's path.
        QVERIFY(pressByKeys(window, window.compareButton()));
        QCOMPARE(recorded.compared, QStringList{QString::fromStdString(files.older)});
        // For a backup row the folder shown is the backups folder; for the report row below it is
        // the reports folder.
        QVERIFY(pressByKeys(window, window.folderButton()));
        QCOMPARE(recorded.folders, QStringList{QString::fromStdString(files.backups)});
        // Focus is on a button after the key presses, so it goes back to the table before Up can
        // move the row.
        QVERIFY(tabTo(window, table));
        QTest::keyClick(&table, Qt::Key_Up);
        QTest::keyClick(&table, Qt::Key_Up);
        QCOMPARE(table.currentRow(), 1);
        QVERIFY(pressByKeys(window, window.folderButton()));
        QCOMPARE(recorded.folders.last(), QString::fromStdString(files.reports));
        QCOMPARE(recorded.writes, 0);

        // Escape closes the dialog like any QDialog's reject.
        QTest::keyClick(&table, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Typing a part of an ESN shows that radio's entries alone, the first of them selected;
    // an ESN no entry has leaves nothing to open.
    void filtersByEsn() {
        HistoryFiles files;
        Recorded recorded;
        // No folder is passed; the filter test does not use Show Folder.
        FrmHistory window(files.history(), {}, 0, recorded.actions());
        window.show();
        QTableWidget& table = window.table();
        const auto shownRows = [&] {
            QStringList esns;
            for (int r = 0; r < table.rowCount(); ++r) {
                if (!table.isRowHidden(r)) {
                    esns << table.item(r, 1)->text();
                }
            }
            return esns;
        };
        // Another row is made current first, so the test sees the filter move the current row to
        // the first one still shown.
        table.selectRow(1);
        // "711" is in 4711 but not in 4712, so only the report's 4711 row and the backup at t
        // remain.
        QTest::keyClicks(&window.esnFilter(), "711");
        QCOMPARE(shownRows(), (QStringList{"4711", "4711"}));
        QCOMPARE(table.currentRow(), 0);
        QVERIFY(window.openButton().isEnabled());
        window.esnFilter().setText("9999");
        QCOMPARE(shownRows(), QStringList{});
        QVERIFY(!window.openButton().isEnabled());
        window.esnFilter().clear();
        QCOMPARE(shownRows().size(), 4);
    }

    void openAndWriteClose() {
        HistoryFiles files;
        Recorded recorded;
        {
            // Each window lives in its own block, so it is destroyed before the next is built.
            FrmHistory window(files.history(), {}, 0, recorded.actions());
            window.show();
            // Row 0 is current and open succeeds, so Open accepts and hides the dialog.
            QTest::mouseClick(&window.openButton(), Qt::LeftButton);
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QVERIFY(!window.isVisible());
        }
        {
            FrmHistory window(files.history(), {}, 0, recorded.actions());
            window.show();
            window.table().selectRow(3);
            // Write on the oldest backup opens it through the write's callback and then calls the
            // write once, closing the window.
            QTest::mouseClick(&window.writeButton(), Qt::LeftButton);
            QCOMPARE(recorded.opened.last(), QString::fromStdString(files.older));
            QCOMPARE(recorded.writes, 1);
            QVERIFY(!window.isVisible());
        }
        // Nothing to list: nothing to open, the folder still to be shown.
        FrmHistory empty({}, "/backups", 1, recorded.actions());
        QVERIFY(!empty.openButton().isEnabled());
        QTest::mouseClick(&empty.folderButton(), Qt::LeftButton);
        QCOMPARE(recorded.folders.last(), QString("/backups"));
    }

    // Through the main window: File > Radio History…, then Open asks about unsaved changes as
    // File > Open does and loads the backup; Compare With Current shows the Compare window.
    void fromTheMainWindow() {
        MainSession s;
        s.start();
        // XDG_DATA_HOME points into the session's folder before defaultBackupFolder is asked, so
        // the backup saved below is among what the history lists.
        qputenv("XDG_DATA_HOME", s.folder.path("data").toUtf8());
        RadioImage backup = defaultImage();
        writeChName(backup, 0, "BACKUP");
        const std::string path = saveBackup(backup, "4711", defaultBackupFolder()).path;
        QVERIFY(!path.empty());
        QAction* menuRow = s.form->commandBar().tool("miHistory");
        QVERIFY(s.form->commandBar().band("miFile")->actions().contains(menuRow));
        QCOMPARE(menuRow->text(), QString("Radio History...(&H)"));
        // An unsaved change, so opening from the history must ask first, as File > Open does.
        writeChName(fixtureImage(s.state), 1, "EDITED"); // an unsaved change
        const RadioImage edited = s.state.image();

        // Cancel in the question keeps the image and the window; No loads the backup.
        QStringList compareTitles;
        bool cancelledKeptWindow = false;
        // Fires once the history dialog's modal loop is running, as toolClick does not return
        // until the dialog closes.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<FrmHistory*>(QApplication::activeModalWidget());
            QVERIFY(window);
            // Queued before Compare is clicked, so it runs inside the Compare window's own modal
            // loop, records its title and first line, and closes it.
            QTimer::singleShot(0, [&] {
                if (auto* compare = qobject_cast<FrmCompare*>(QApplication::activeModalWidget())) {
                    compareTitles << compare->windowTitle() << compare->list().item(0)->text();
                    compare->reject();
                }
            });
            QTest::mouseClick(&window->compareButton(), Qt::LeftButton);
            // Cancel at the unsaved-changes question leaves the history window open; the No that
            // follows loads the backup and closes it.
            s.prompter.answers = {PromptAnswer::Cancel};
            QTest::keyClick(&window->table(), Qt::Key_Return);
            cancelledKeptWindow = window->isVisible();
            s.prompter.answers = {PromptAnswer::No};
            QTest::keyClick(&window->table(), Qt::Key_Return);
        });
        s.form->toolClick("miHistory");
        // No modal window is left, which shows the No closed the history window.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(compareTitles.value(0),
                 QString("Compare With ") + QFileInfo(QString::fromStdString(path)).fileName());
        QVERIFY2(compareTitles.value(1).contains("BACKUP"), qPrintable(compareTitles.join('\n')));
        QVERIFY(cancelledKeptWindow);
        // Exactly two questions, one for Cancel and one for No: Compare asked nothing.
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        QCOMPARE(s.prompter.asked[0].buttons, PromptButtons::YesNoCancel);
        QCOMPARE(s.prompter.asked[0].text, s.state.text(1111));
        // The backup replaced the edited image and became the current, unmodified file, and the
        // grid shows its first channel's name.
        QVERIFY(s.state.image().bytes() != edited.bytes());
        QCOMPARE(s.state.currentFileName, path);
        QVERIFY(!s.state.isImageModified());
        QCOMPARE(s.form->channelEditor().grid().textMatrix(FirstChannelRow, ColumnName),
                 QString("BACKUP"));

        // Show Folder goes through the seam, to the backups folder.
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<FrmHistory*>(QApplication::activeModalWidget())) {
                QTest::mouseClick(&window->folderButton(), Qt::LeftButton);
                window->reject();
            }
        });
        s.form->toolClick("miHistory");
        QCOMPARE(s.dialogs.shownFolders,
                 QStringList{QString::fromStdString(defaultBackupFolder())});
    }

    // Write to Radio asks before anything is loaded: Cancel leaves the main window's image as
    // it was and the focus in the list; a radio's own port is offered where the history knows
    // it.
    void writeAsksFirst() {
        MainSession s;
        qputenv("XDG_DATA_HOME", s.folder.path("data").toUtf8());
        RadioImage backup = defaultImage();
        writeChName(backup, 0, "KEPT");
        const std::string path = saveBackup(backup, "4711", defaultBackupFolder()).path;
        FleetReport report;
        // A minute in the future, so this report is newer than the backup saved just before and is
        // the current first row.
        report.time = std::time(nullptr) + 60;
        RadioOutcome radio{.port = "/dev/ttyUSB7", .esn = "4711", .bandCode = 2};
        radio.result = RadioResult::Ok;
        radio.backup = path;
        report.radios = {radio};
        QVERIFY(saveReportToHistory(report).ok());
        // Set before start, so the question can offer both the radio's recorded port and this one.
        s.state.settings.portName = "/dev/ttyUSB0";
        s.start();
        const RadioImage before = s.state.image();
        bool focusKept = false;
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<FrmHistory*>(QApplication::activeModalWidget())) {
                s.prompter.answers = {PromptAnswer::Cancel};
                QTest::mouseClick(&window->writeButton(), Qt::LeftButton);
                // After Cancel the window must still be open with the focus back in its list.
                focusKept = window->isVisible() && window->focusWidget() == &window->table();
                window->reject();
            }
        });
        s.form->toolClick("miHistory");
        QVERIFY(focusKept);
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        const Prompt& asked = s.prompter.asked[0];
        QCOMPARE(asked.buttons, PromptButtons::YesNoCancel);
        // Yes keeps the port the history knows for this radio, No uses the port in the settings.
        QVERIFY2(asked.text.find("Yes: on /dev/ttyUSB7, the port this radio was on.\nNo: on "
                                 "/dev/ttyUSB0, the port chosen now.") != std::string::npos,
                 asked.text.c_str());
        // Cancel loaded nothing and changed no port setting.
        QVERIFY(s.state.image() == before);
        QCOMPARE(s.state.settings.portName, std::string("/dev/ttyUSB0"));
    }

    // Write to Radio: the backup opened, then the normal write, which is kept in the history in
    // its turn.
    void writeFromTheHistory() {
        MainSession s;
        qputenv("XDG_DATA_HOME", s.folder.path("data").toUtf8());
        RadioImage backup = defaultImage();
        writeChName(backup, 0, "KEPT");
        QVERIFY(saveBackup(backup, "4711", defaultBackupFolder()).status.ok());
        // The only backup here is KEPT, so it is the first and current row; the virtual radio
        // starts with the default image, so KEPT on it proves the write.
        sim::PtyRadio radio(defaultImage(), {}, 0);
        QVERIFY(radio.open().ok());
        s.state.settings.portName = radio.path();
        s.state.settings.recvInterval = 5;
        s.state.settings.tickCountMax = 400;
        s.start();
        // Keys reach the dialog only once it is the active window; if it never becomes active, the
        // write is not pressed and the checks below fail.
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<FrmHistory*>(QApplication::activeModalWidget())) {
                window->activateWindow();
                if (QTest::qWaitForWindowActive(window)) {
                    pressByKeys(*window, window->writeButton());
                }
                if (window->isVisible()) {
                    window->reject(); // the key did nothing: the checks below say so
                }
            }
        });
        // One Ok for the confirmation naming file, ESN and port, and one for the result message.
        s.prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
        s.form->toolClick("miHistory");
        // One question naming the file, the radio and the port, then the write itself.
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        const std::string& question = s.prompter.asked[0].text;
        QVERIFY2(question.find("-4711.dat (ESN 4711) to the radio on " + radio.path() + "?") !=
                     std::string::npos,
                 question.c_str());
        QCOMPARE(s.prompter.asked.back().text, std::string("Write Successful!"));
        QCOMPARE(QString::fromStdString(readChName(s.state.image(), 0)), QString("KEPT"));
        QCOMPARE(QString::fromStdString(readChName(radio.memory(), 0)), QString("KEPT"));
        // The write just made is added to the history in its turn, newest first.
        const std::vector<HistoryEntry> history = radioHistory();
        QCOMPARE(history.size(), std::size_t(2));
        QCOMPARE(history[0].action, std::string("verified"));
    }
};

// Creates the QApplication and runs each private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmHistory)
#include "test_frm_history.moc"
