// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's interchange in the main window: channel lists out to and in from CSV files,
// the import one undoable step with its report, and the comparison with a data file.
#include "main_session.h"

#include "channels/channel_csv.h"
#include "channels/channel_edit.h"
#include "core/data_file.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "gui/shell/command_bar.h"
#include "gui/tools/frm_compare.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// The patterns of a file dialog's name filter: "CSV Files (*.csv *.txt)" -> *.csv, *.txt.
QStringList filterPatterns(const QString& filter) {
    // For "CSV Files (*.csv *.txt)" the open parenthesis is at 10 and the close at 22, so mid(11,
    // 11) gives "*.csv *.txt", which splits into the two patterns.
    const qsizetype open = filter.indexOf('(');
    const qsizetype close = filter.lastIndexOf(')');
    return filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
}

// Starts and shows the main form in the language lang names (0 English, 1 Chinese in these tests),
// with helpers that read the channel grid and the Undo button.
struct Session : MainSession {
    explicit Session(int lang = 0) : MainSession(lang) { start().show(); }
    Grid& grid() { return form->channelEditor().grid(); }
    // Channel n sits FirstChannelRow rows below the grid's top, so cell(0, col) reads channel 0.
    QString cell(int n, int col) { return grid().textMatrix(FirstChannelRow + n, col); }
    // The miUndo tool's text names the step that Undo would take back, so it shows which command
    // was recorded.
    QString undoText() { return form->commandBar().tool("miUndo")->text(); }
};

} // namespace

class TestInterchange : public QObject {
    Q_OBJECT
private slots:
    // The path queued in saveAnswers is what the save dialog returns, so the export writes there
    // without a user.
    void exportWritesTheChannelsAsShown() {
        Session s;
        const QString path = s.folder.path("list.csv");
        s.dialogs.saveAnswers = {path};
        s.form->toolClick("miExportChannels");
        QCOMPARE(s.dialogs.filters.last(), QStringLiteral("CSV Files (*.csv)"));
        const QByteArray written = readFile(path);
        QVERIFY(written.startsWith("Location,Name,Frequency,Duplex,Offset,"));
        // The file must equal byte for byte what exportChannelsCsv builds from the image and band,
        // so the command adds nothing of its own.
        QCOMPARE(written,
                 QByteArray::fromStdString(exportChannelsCsv(s.state.image(), s.state.band)));
        // Exporting only reads the image and must leave it unmodified.
        QVERIFY(!s.state.isImageModified());
    }

    void importIsOneStepWithItsReport() {
        Session s;
        const QString path = s.folder.path("in.csv");
        // Row 40 has a quoted name holding a comma, a tone and duplex "-" with offset 0.6, so its
        // Tx is 145.5 − 0.6 = 144.9. Row 41's 52.6 is refused, and row 42 is plain.
        writeFile(path, "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode\r\n"
                        "40,\"A,B\",145.500000,-,0.600000,Tone,88.5,NFM\r\n"
                        "41,BAD,52.600000,,,,,FM\r\n"
                        "42,UHF,439.100000,,,,,FM\r\n");
        const RadioImage before = s.state.image();
        s.dialogs.openAnswers = {path};
        // Clearing makes asked hold only this import's questions.
        s.prompter.asked.clear();
        s.form->toolClick("miImportChannels");
        QCOMPARE(s.cell(40, ColumnRx), QStringLiteral("145.50000"));
        QCOMPARE(s.cell(40, ColumnTx), QStringLiteral("144.90000"));
        QCOMPARE(s.cell(40, ColumnEncode), QStringLiteral("88.5"));
        QCOMPARE(s.cell(40, ColumnName), QStringLiteral("A,B"));
        // Channel 41 stays empty because its row was refused.
        QVERIFY(s.cell(41, ColumnRx).isEmpty());
        QCOMPARE(s.cell(42, ColumnRx), QStringLiteral("439.10000"));
        // The question whether to empty the channels first (No by default: the others stay),
        // then one report naming the refused line and what its channel holds.
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        QCOMPARE(s.prompter.asked[0].icon, PromptIcon::Question);
        QCOMPARE(s.prompter.asked[0].defaultButton, PromptAnswer::No);
        // Channel 0 is not in the file and still holds a frequency, so the default No kept the
        // other channels.
        QVERIFY(!s.cell(0, ColumnRx).isEmpty());
        const QString report = QString::fromStdString(s.prompter.asked[1].text);
        QVERIFY2(report.contains("2 rows imported, 1 refused") &&
                     report.contains("line 3, Frequency: ") &&
                     report.contains("The row is not imported: channel 41 stays empty."),
                 qPrintable(report));
        QCOMPARE(s.prompter.asked[1].icon, PromptIcon::Warning);
        // All the rows go in as one step: a single Undo brings the image back exactly as it was
        // before.
        QCOMPARE(s.undoText(), QStringLiteral("Undo Import Channels"));
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);
    }

    // A report of many issues shows the first twenty and counts the others.
    void aLongReportShowsItsFirstIssues() {
        Session s;
        const QString path = s.folder.path("far.csv");
        // Each of the 25 rows names location 300, outside 0-199, so every one is refused.
        QByteArray csv = "Location,Frequency\r\n";
        for (int i = 0; i < 25; ++i) {
            csv += "300,145\r\n";
        }
        writeFile(path, csv);
        s.dialogs.openAnswers = {path};
        s.prompter.asked.clear();
        s.form->toolClick("miImportChannels");
        QCOMPARE(s.prompter.asked.size(), std::size_t(2));
        const QStringList lines = QString::fromStdString(s.prompter.asked[1].text).split('\n');
        // 22 lines are the summary, twenty issues, and one line counting the remaining 25 − 20 =
        // 5.
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines[0], QStringLiteral("0 rows imported, 25 refused."));
        QCOMPARE(lines[20], QStringLiteral("line 21, Location: No such channel (0-199). The row is "
                                           "not imported."));
        QCOMPARE(lines[21], QStringLiteral("…and 5 more issues."));
    }

    // Yes to the question empties every channel first: the list's channels are all there is,
    // in one step that Undo takes back; Cancel imports nothing.
    void anImportCanStartFromEmptyChannels() {
        Session s;
        const QString path = s.folder.path("whole.csv");
        writeFile(path, "Location,Frequency\r\n7,145.5\r\n11,50.2\r\n");
        const RadioImage before = s.state.image();
        // Channels 0 and 11 start filled, so an empty one afterwards shows the import emptied it.
        QVERIFY(!s.cell(0, ColumnRx).isEmpty() && !s.cell(11, ColumnRx).isEmpty());
        s.dialogs.openAnswers = {path};
        // Cancel to the first question ends the import at once: one question and no report.
        s.prompter.answers = {PromptAnswer::Cancel};
        s.prompter.asked.clear();
        s.form->toolClick("miImportChannels");
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QVERIFY(s.state.image() == before);

        s.dialogs.openAnswers = {path};
        // With Yes, channel 7 gets 145.5 while 50.2 for channel 11 is refused, so every channel
        // but 7 ends empty.
        s.prompter.answers = {PromptAnswer::Yes};
        s.prompter.asked.clear();
        s.form->toolClick("miImportChannels");
        for (int n = 0; n < ChannelCount; ++n) {
            QCOMPARE(s.cell(n, ColumnRx).isEmpty(), n != 7);
        }
        QVERIFY(QString::fromStdString(s.prompter.asked.back().text)
                    .contains("channel 11 stays empty."));
        // One Undo takes back both the emptying and the rows.
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);
    }

    void aListWithoutLocationsFillsFromTheCurrentRow() {
        // In Chinese the list is read with ";" between fields and "," as the decimal mark, so
        // "146,520000" is 146.52.
        Session s(1);
        const QString path = s.folder.path("plain.csv");
        writeFile(path, "Frequency;Name\n146,520000;ONE\n147,000000;TWO\n");
        // The list has no Location column, so its rows fill channels from the current row on: 120,
        // then 121.
        s.grid().setCurrent(FirstChannelRow + 120, ColumnRx);
        s.dialogs.openAnswers = {path};
        s.form->toolClick("miImportChannels");
        QCOMPARE(s.cell(120, ColumnRx), QStringLiteral("146.52000"));
        QCOMPARE(s.cell(121, ColumnName), QStringLiteral("TWO"));
        // The open dialog's filter also takes *.txt, unlike the export filter.
        QCOMPARE(s.dialogs.filters.last(), QStringLiteral("CSV 文件 (*.csv *.txt)"));
        QCOMPARE(s.undoText(), QStringLiteral("撤销导入信道"));
        QVERIFY(QString::fromStdString(s.prompter.asked.back().text).startsWith("已导入 2 行"));
    }

    void compareWithListsTheDifferences() {
        Session s;
        const QString path = s.folder.path("other.dat");
        // The other file differs in channel 12's Rx and in byte 0x1F90, flipped by XOR 0xFF so it
        // cannot stay equal.
        RadioImage other = s.state.image();
        writeFrequency(other, 12, Side::Rx, "145.52500");
        createChannel(other, 12);
        other.set(0x1F90, static_cast<std::uint8_t>(other.at(0x1F90) ^ 0xFF));
        QVERIFY(saveImageFile(path.toStdString(), other));
        bool shown = false;
        // The zero timer runs inside the compare window's modal loop. It reads the list and
        // rejects the window so toolClick returns. If no FrmCompare is active, shown stays false
        // and the last check fails.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<FrmCompare*>(QApplication::activeModalWidget());
            if (!window) {
                return;
            }
            shown = true;
            QStringList lines;
            for (int i = 0; i < window->list().count(); ++i) {
                lines << window->list().item(i)->text();
            }
            // The channel difference is listed first and the raw byte difference last.
            QVERIFY2(lines.first().startsWith("channel 12 rx: "), qPrintable(lines.join('\n')));
            QVERIFY2(lines.first().endsWith("145.52500"), qPrintable(lines.first()));
            QVERIFY2(lines.last().startsWith("0x1F90: "), qPrintable(lines.last()));
            QCOMPARE(window->windowTitle(), QStringLiteral("Compare With other.dat"));
            window->reject();
        });
        s.dialogs.openAnswers = {path};
        s.form->toolClick("miCompare");
        QVERIFY(shown);
    }

    // The file dialogs are titled by their commands in the language; a name typed for
    // Export without an extension gets .csv.
    void fileDialogsSayWhatTheyDo_data() {
        // Each row gives a language and the expected dialog titles in the order Export, Import,
        // Compare.
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("English") << 0
                                 << QStringList{"Export Channels", "Import Channels",
                                                "Compare With"};
        QTest::newRow("Chinese") << 1 << QStringList{"导出信道", "导入信道", "比较"};
    }
    void fileDialogsSayWhatTheyDo() {
        QFETCH(int, lang);
        QFETCH(QStringList, titles);
        Session s(lang);
        for (const char* key : {"miExportChannels", "miImportChannels", "miCompare"}) {
            s.form->toolClick(key); // each cancelled
        }
        // Each of the three commands opened exactly one dialog, recorded in texts in that order.
        QCOMPARE(s.dialogs.texts.size(), std::size_t(3));
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(s.dialogs.texts[i].title, titles[qsizetype(i)]);
        }
        // Only Export sets a default suffix; the Import dialog sets none.
        QCOMPARE(s.dialogs.texts[0].defaultSuffix, QStringLiteral("csv"));
        QVERIFY(s.dialogs.texts[1].defaultSuffix.isEmpty());
    }

    // Through the real file dialogs: "out" typed for Export is saved as out.csv, which the
    // Import dialog's filter shows and which imports back.
    void anExportTypedWithoutExtensionImportsBack() {
        // QtDialogs makes MainForm show the real QFileDialog, built on this session's state and
        // prompter.
        MainSession s;
        QtDialogs real;
        MainForm form(s.state, s.prompter, real);
        form.show();
        QStringList titles;
        QStringList filters;
        // Runs in the dialog's own loop: types path into its file name box and accepts.
        auto typeInto = [&](const QString& path) {
            // path is captured by value because typeInto returns before the timer fires. titles
            // and filters live to the end of the test.
            QTimer::singleShot(0, [&, path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) {
                    return;
                }
                titles << dialog->windowTitle();
                filters << dialog->selectedNameFilter();
                child<QLineEdit>(dialog, "fileNameEdit")->setText(path);
                QMetaObject::invokeMethod(dialog, "accept"); // as the Open or Save button does
                // If accept left the dialog open, reject closes it so the modal loop ends and the
                // test does not hang.
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            });
        };
        typeInto(s.folder.path("out"));
        form.toolClick("miExportChannels");
        QVERIFY(QFileInfo::exists(s.folder.path("out.csv")));
        // The typed "out" got the csv suffix: only out.csv was written.
        QVERIFY(!QFileInfo::exists(s.folder.path("out")));
        QCOMPARE(readFile(s.folder.path("out.csv")),
                 QByteArray::fromStdString(exportChannelsCsv(s.state.image(), s.state.band)));

        typeInto(s.folder.path("out.csv"));
        s.prompter.asked.clear();
        form.toolClick("miImportChannels");
        QCOMPARE(titles, (QStringList{"Export Channels", "Import Channels"}));
        // The Import dialog's selected filter must match out.csv, so the exported file is shown in
        // it.
        QVERIFY(QDir::match(filterPatterns(filters.at(1)), "out.csv"));
        QCOMPARE(s.prompter.asked.size(), std::size_t(2)); // whether to empty, the report
        // With no row refused, the report uses the Information icon rather than Warning.
        QCOMPARE(s.prompter.asked[1].icon, PromptIcon::Information);
    }

    void anUnreadableFileChangesNothing() {
        Session s;
        const RadioImage before = s.state.image();
        // The open answer names a file that was never written.
        s.dialogs.openAnswers = {s.folder.path("missing.csv")};
        s.form->toolClick("miImportChannels");
        // A read failure is reported with the Critical icon. The image is unchanged and Undo stays
        // disabled, so no step was recorded.
        QCOMPARE(s.prompter.asked.back().icon, PromptIcon::Critical);
        QVERIFY(s.state.image() == before);
        QVERIFY(!s.form->commandBar().tool("miUndo")->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs each private slot, feeding the _data rows. The moc
// include is needed because the Q_OBJECT class is in this .cpp.
QTEST_MAIN(TestInterchange)
#include "test_interchange.moc"
