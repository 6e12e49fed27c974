// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/unprivileged.h"
#include "main_session.h"
#include "support/test_paths.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/ini_file.h"
#include "gui/channels/frm_channel.h"
#include "gui/grid/grid.h"
#include "gui/grid/in_place_editor.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/frm_tree_view.h"
#include "gui/shell/main_form.h"
#include "support/image_fixture.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;
using radio::test::binPath;

namespace {

// MainSession with the shortcuts these tests use. It inherits the constructors, so Session(lang)
// and Session(0, false) reach MainSession's own, and every test builds a fresh one, so no state
// passes from one test to the next.
struct Session : MainSession {
    using MainSession::MainSession;
    // Looks up the command bar's action by its key. Tests call trigger, text, shortcut or
    // isChecked on the result directly.
    QAction* tool(const char* key) { return form->commandBar().tool(key); }
    // Reads the text the channel grid shows. Row 0 holds the headers, as startUp finds the RX
    // header at (0, 1), and channel n sits on row n + 3: channel 10 is read at row 13 and channel
    // 20 at row 23.
    QString cell(int row, int col) { return form->channelEditor().grid().textMatrix(row, col); }
    // The most recent question the scripted prompter recorded. Callers only use it after a prompt
    // was expected, since back() on an empty vector is undefined.
    const Prompt& lastPrompt() const { return prompter.asked.back(); }
    // A data file in the folder holding the default image with channel 10 on rx.
    QString dataFile(const QString& name, const char* rx) {
        // Starts from the default image so the file has the whole layout and differs only in
        // channel 10. Opening it therefore shows rx on grid row 13, which is what openCommand and
        // openAsksAboutChanges compare.
        RadioImage image = defaultImage();
        // The receive frequency is written, the channel is created, and transmit is given the same
        // frequency, so the channel has both sides set when it is read back.
        writeFrequency(image, 10, Side::Rx, rx);
        createChannel(image, 10);
        writeTransmit(image, 10, rx);
        // The whole image goes to a file in the session folder. The returned path is what the
        // tests put into the open dialog's scripted answers.
        writeFile(folder.path(name), imageBytes(image));
        return folder.path(name);
    }
    // XOR with 0xFF flips every bit of that one byte, so the new value always differs from the old
    // one (0x00 becomes 0xFF, 0x3C becomes 0xC3). The image then counts as modified, and that is
    // what brings up the save questions on open and close.
    void modify() { fixtureImage(state).set(0x1FFF, state.image().at(0x1FFF) ^ 0xFF); }
};

// Captions of the items directly under the first top-level tree item, in their order.
// languageSwitch compares the whole list and one entry against the names expected in each
// language. It needs top-level item 0 to exist.
QStringList treeTexts(MainForm& form) {
    QStringList texts;
    QTreeWidgetItem* root = form.treeView().tree().topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
        texts << root->child(i)->text(0);
    }
    return texts;
}

// Runs check on the next modal dialog and closes it.
void onNextModal(std::function<void(QWidget*)> check) {
    // A zero-delay timer fires once the event loop turns, and the first loop to turn is the modal
    // dialog's own, started by trigger(). The check must run from here because trigger() does not
    // return until the dialog closes. QVERIFY inside the lambda returns only from the lambda, so a
    // missing modal skips the check and about() then fails on seen.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        check(modal);
        // Closing the dialog ends its exec so the trigger() that opened it can return.
        modal->close();
    });
}

// Extracts the PDF's text with pdftotext. -layout keeps a row's columns on one line, and - sends
// the text to standard output.
QString pdfText(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    // After a 30 s timeout or a non-zero exit, the result is a "pdftotext failed" text, so every
    // contains() check fails and the QVERIFY2 message shows why.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return "pdftotext failed: " + process.errorString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// QTest runs each private slot as a test. A slot named X_data fills a table, and X then runs once
// per row, reading its columns with QFETCH.
class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    // Two rows, lang 0 for English and lang 1 for Chinese. Each row holds the caption, the File
    // menu and Channel Information texts with their access letters, the RX header, and the word
    // for no decoding.
    void startUp_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("channelItem");
        QTest::addColumn<QString>("rxHeader");
        QTest::addColumn<QString>("decode");
        QTest::newRow("English") << 0 << "TestSoft[136-174 & 400-470 MHz] [File Name: Untitled]"
                                 << "File(&F)"
                                 << "Channel Information(&C)"
                                 << "RX Freq"
                                 << "None";
        QTest::newRow("Chinese") << 1 << "TestSoft[136-174 & 400-470 MHz] [文件名: Untitled]"
                                 << "文件(&F)"
                                 << "信道信息(&C)"
                                 << "接收频率"
                                 << "无";
    }

    void startUp() {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QString, fileMenu);
        QFETCH(QString, channelItem);
        QFETCH(QString, rxHeader);
        QFETCH(QString, decode);
        Session s(lang);
        MainForm& form = s.start();
        // The window is shown because isVisible on the tree pane, tool bar and status bar stays
        // false until their window is shown.
        form.show();
        // With its child maximised the frame also names the child, as MDI frames do.
        QCOMPARE(form.modifyCaption(), caption);
        QVERIFY(form.windowTitle().startsWith(caption));
        QVERIFY(!s.state.isImageModified());
        QVERIFY(s.prompter.asked.empty());
        QCOMPARE(s.tool("miFile")->text(), fileMenu);
        QCOMPARE(s.tool("miChannel")->text(), channelItem);
        // Header row 0, column 1, in the session language.
        QCOMPARE(s.cell(0, 1), rxHeader);
        QCOMPARE(s.cell(3, 1), QStringLiteral("136.02500"));
        QCOMPARE(s.cell(3, 3), decode);
        // The first entry of the tone list is the same word cell (3, 3) shows, so the list is
        // built in the window's language.
        QCOMPARE(QString::fromStdString(s.state.tones[0]), decode);
        QCOMPARE(form.treeView().tree().topLevelItem(0)->text(0), QStringLiteral("TestSoft"));
        QCOMPARE(s.tool("miEnglish")->isChecked(), lang == 0);
        QCOMPARE(s.tool("miChinese")->isChecked(), lang == 1);

        // The channel editor fills the frame, maximised and not closable.
        QMdiSubWindow* child = form.mdiArea().subWindowList().value(0);
        // value(0) gives a null pointer on an empty list, so this guards the dereferences below.
        QVERIFY(child);
        QCOMPARE(form.mdiArea().subWindowList().size(), 1);
        QVERIFY(child->isMaximized());
        // close() returns false when the sub-window refuses to close, which is what keeps the
        // editor in place.
        QVERIFY(!child->close());
        QVERIFY(form.bandTree().isVisible());
        QVERIFY(form.commandBar().toolBar()->isVisible());
        QVERIFY(form.statusBar()->isVisible());
        // The date and time panels are filled as soon as the window is started, without any tick
        // of the clock.
        QVERIFY(!form.commandBar().datePanel()->text().isEmpty());
        QVERIFY(!form.commandBar().timePanel()->text().isEmpty());
    }

    // Checks which commands are disabled, where bands place their actions, the tool bar's order
    // and icons, and the standard shortcuts.
    void commandBar() {
        Session s;
        MainForm& form = s.start();
        for (const char* key : {"miWindows", "miModel", "miVFO", "miStun", "miKeySet"}) {
            QVERIFY2(!s.tool(key)->isEnabled(), key);
        }
        QVERIFY(s.tool("miLanguage")->isEnabled());
        QVERIFY(form.commandBar().band("miEdit")->actions().contains(s.tool("miAM")));
        // The Window band holds exactly six actions.
        QCOMPARE(form.commandBar().band("miWindow")->actions().size(), 6);

        QStringList toolBarKeys;
        for (QAction* action : form.commandBar().toolBar()->actions()) {
            // Separators are recorded as "-" so that the expected list below also pins down the
            // grouping.
            toolBarKeys << (action->isSeparator() ? "-" : action->objectName());
            if (!action->isSeparator()) {
                QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
                // A non-null pixmap at 24x24 shows that the icon really renders at tool bar size,
                // not only that an icon object is set.
                QVERIFY(!action->icon().pixmap(24, 24).isNull());
            }
        }
        QCOMPARE(toolBarKeys, (QStringList{"miNew", "miOpen", "miSave", "-", "miPrint", "-",
                                           "miRead", "miWrite", "-", "miAbout"}));
        // The platform's standard key sequences, so New, Open, Save and Print follow whatever the
        // desktop binds them to.
        QCOMPARE(s.tool("miNew")->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(s.tool("miOpen")->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(s.tool("miSave")->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(s.tool("miPrint")->shortcut(), QKeySequence(QKeySequence::Print));
        QCOMPARE(s.tool("miOpen")->toolTip(), QStringLiteral("Open"));
        QCOMPARE(s.tool("mi2Tone")->text(), QStringLiteral("2-Tone"));
        QCOMPARE(s.tool("miBatch")->text(), QStringLiteral("Batch Edit(&B)"));
    }

    // Two fallbacks. The inner braces destroy the first session, which has no default file, before
    // the second one writes a damaged file into its own folder.
    void defaultImageFallbacks() {
        {
            Session s(0, false); // no default file: the built-in image
            s.start();
            QCOMPARE(s.cell(4, 14), QStringLiteral("CALL2M"));
            QVERIFY(s.prompter.asked.empty());
        }
        Session s;
        // 100 zero bytes is a wrong length. Starting then gives one critical message naming the
        // file and its size, in place of a silent fallback.
        writeFile(s.folder.path("Default_144420.dat"), QByteArray(100, 0));
        s.start();
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Critical);
        QCOMPARE(s.lastPrompt().title, std::string("TestSoft"));
        const QString text = QString::fromStdString(s.lastPrompt().text);
        QVERIFY2(text.contains("Default_144420.dat\" is damaged") &&
                     text.contains("has 100 bytes") && text.contains("built-in default image"),
                 qPrintable(text));
        // The built-in image stands in, so a read still finds the model it expects.
        QCOMPARE(s.cell(4, 14), QStringLiteral("CALL2M"));
        // The whole image, not just the one cell, equals the built-in default.
        QVERIFY(s.state.image() == defaultImage());
    }

    // A settings file that cannot be one (a FIFO: never waited for) is reported, and the
    // program goes on with the default settings instead of hanging or giving up.
    void unusableSettingsFileGoesOnWithDefaults() {
        // A named pipe blocks whoever opens it for reading until a writer appears, so the check
        // has to reject a path that is not a regular file before opening it.
        AppFolder folder;
        const QString fifo = folder.path("fifo.ini");
        QVERIFY(::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        AppState state;
        // setUpState reports the error in its status and still fills the state: the tick count
        // maximum comes out as the default value.
        const Status status = setUpState(state, folder.folder(), fifo.toStdString());
        QVERIFY2(!status.ok() && status.error().find("not a regular file") != std::string::npos,
                 status.error().c_str());
        QCOMPARE(state.settings.tickCountMax, Settings::DefaultTickCountMax);

        QProcess program;
        // The real program is started with the FIFO as its --config file, so the whole start-up
        // path is covered as well as setUpState.
        program.start(binPath("radioprog"), {"--config", fifo});
        QVERIFY(program.waitForStarted());
        program.setReadChannel(QProcess::StandardError);
        QString err;
        // Standard error may arrive in pieces, so it is gathered until the last expected phrase
        // shows up. waitForReadyRead returns false after 20 s with nothing new, which ends the
        // loop.
        while (!err.contains("default settings are used") && program.waitForReadyRead(20000)) {
            err += QString::fromUtf8(program.readAllStandardError());
        }
        QVERIFY2(err.contains("not a regular file") && err.contains("default settings are used"),
                 qPrintable(err));
        QCOMPARE(program.state(), QProcess::Running); // the window is up, the warning on it
        // The program stays open with its window up, so it is killed rather than waited for.
        program.kill();
        QVERIFY(program.waitForFinished(5000));
        // The FIFO is still there and still not a regular file: the program neither replaced it
        // nor wrote settings into it.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    // A settings file named with --config that does not exist ends the program before any
    // window opens: on standard error and in a message box in both languages, status 1.
    void missingNamedSettingsFileEndsTheProgram() {
        AppFolder folder;
        const QString missing = folder.path("missing.ini");
        ScriptedPrompter prompter;
        // refuseMissingSettings returns exit status 1 only when the file named by --config is
        // missing. When the program may go on it returns an empty optional, and the checks below
        // rely on that.
        const std::optional<int> status = refuseMissingSettings(
            locateSettings(folder.folder(), missing.toStdString(), ""), prompter);
        // Both languages go into the one message, as the two contains() checks show, since no
        // language setting has been read yet.
        QCOMPARE(status, std::optional<int>(1));
        QCOMPARE(prompter.asked.size(), std::size_t(1));
        QCOMPARE(prompter.asked[0].icon, PromptIcon::Critical);
        const QString text = QString::fromStdString(prompter.asked[0].text);
        QVERIFY2(text.contains("The settings file \"" + missing +
                               "\" named with --config does not exist.") &&
                     text.contains("设置文件“" + missing + "”不存在"),
                 qPrintable(text));
        // The files the program may read go on as before.
        QVERIFY(!refuseMissingSettings(locateSettings(folder.folder(), "", ""), prompter));
        QVERIFY(!refuseMissingSettings(
            locateSettings(folder.folder(), folder.path("Radio.INI").toStdString(), ""), prompter));
        // Still one question: the two cases above, with no --config and with a named file in the
        // folder, asked nothing.
        QCOMPARE(prompter.asked.size(), std::size_t(1));

        QProcess program;
        // The real program with a missing --config file: the message must also reach standard
        // error, prefixed with the program's name.
        program.start(binPath("radioprog"), {"--config", missing});
        QVERIFY(program.waitForStarted());
        program.setReadChannel(QProcess::StandardError);
        QString err;
        // Reads until the phrase appears, or until 20 s pass with no new output.
        while (!err.contains("does not exist") && program.waitForReadyRead(20000)) {
            err += QString::fromUtf8(program.readAllStandardError());
        }
        QVERIFY2(err.contains("radioprog: The settings file \"" + missing + "\""), qPrintable(err));
        program.kill(); // the message box waits for the user
        QVERIFY(program.waitForFinished(5000));
        // The missing file was not created by the attempt.
        QVERIFY(!QFile::exists(missing));
    }

    // Both answers to the warning New shows.
    void newCommand_data() {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("OK") << PromptAnswer::Ok;
        QTest::newRow("Cancel") << PromptAnswer::Cancel;
    }

    // Gives the state a file name and a filled channel 20 so that both a reset and a kept image
    // can be told apart.
    void newCommand() {
        QFETCH(PromptAnswer, answer);
        Session s;
        MainForm& form = s.start();
        s.state.currentFileName = s.folder.path("last.dat").toStdString();
        writeFrequency(fixtureImage(s.state), 20, Side::Rx, "150.00000");
        createChannel(fixtureImage(s.state), 20);
        const RadioImage changed = s.state.image();
        // Exactly one scripted answer, since New asks exactly one question.
        s.prompter.answers = {answer};
        s.tool("miNew")->trigger();
        // Only the one question, however modified the image is.
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.lastPrompt().text, std::string("Clear All Data!"));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Warning);
        QCOMPARE(s.lastPrompt().buttons, PromptButtons::OkCancel);
        // Cancel is the default button, so Enter on the question keeps the data.
        QCOMPARE(s.lastPrompt().defaultButton, PromptAnswer::Cancel);
        if (answer == PromptAnswer::Ok) {
            QVERIFY(s.state.image() == defaultImage());
            // Channel 20 is on grid row 23 and is empty again after the reset.
            QCOMPARE(s.cell(23, 1), QString());
            // New keeps the current file name: the caption still names last.dat.
            QVERIFY(form.modifyCaption().endsWith("[File Name: last.dat]"));
        } else {
            QVERIFY(s.state.image() == changed);
        }
    }

    void openCommand() {
        Session s;
        MainForm& form = s.start();
        const QString good = s.dataFile("a.dat", "160.00000");
        // 8191 bytes, a length the open rejects.
        writeFile(s.folder.path("short.dat"), QByteArray(8191, 0x11));

        // A file of the wrong length: its message only, nothing changes.
        s.dialogs.openAnswers = {s.folder.path("short.dat")};
        s.tool("miOpen")->trigger();
        // The open dialog gets the data file filter and starts at the current name, which is still
        // "Untitled" at this point.
        QCOMPARE(s.dialogs.filters.back(), QStringLiteral("Data File(*.dat)"));
        QCOMPARE(s.dialogs.initialPaths.back(), QStringLiteral("Untitled"));
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Critical);
        QVERIFY(QString::fromStdString(s.lastPrompt().text).contains("short.dat"));
        QVERIFY(s.state.image() == defaultImage());
        QCOMPARE(s.state.currentFileName, std::string("Untitled"));

        // A null answer stands for a cancelled open dialog: nothing changes and nothing is asked.
        s.dialogs.openAnswers = {std::nullopt};
        s.tool("miOpen")->trigger();
        QVERIFY(s.state.image() == defaultImage());

        s.dialogs.openAnswers = {good};
        s.tool("miOpen")->trigger();
        // Channel 10 of the opened file is shown on grid row 13.
        QCOMPARE(s.cell(13, 1), QStringLiteral("160.00000"));
        QCOMPARE(form.modifyCaption(),
                 QStringLiteral("TestSoft[136-174 & 400-470 MHz] [File Name: a.dat]"));
        QCOMPARE(form.windowTitle(), form.modifyCaption());
        QCOMPARE(QString::fromStdString(s.state.currentFileName), good);
        QVERIFY(!s.state.isImageModified());
        // Still the one message from the short file: opening over an unmodified image asks
        // nothing.
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        s.dialogs.openAnswers = {std::nullopt};
        s.tool("miOpen")->trigger();
        // The next open dialog starts at the file that was last opened.
        QCOMPARE(s.dialogs.initialPaths.back(), good);
    }

    void openRepairsWithoutCountingThemAsChanges() {
        Session s;
        s.start();
        RadioImage image = defaultImage();
        // Channel 30's receive frequency lies outside the ranges in the caption, so the open
        // clears the record.
        writeFrequency(image, 30, Side::Rx, "100.00000"); // not a receivable frequency
        image.set(recordAddress(0) + 15, 0xF5);           // scramble group 5
        writeFile(s.folder.path("raw.dat"), imageBytes(image));
        s.dialogs.openAnswers = {s.folder.path("raw.dat")};
        s.tool("miOpen")->trigger();
        QCOMPARE(s.state.image().at(recordAddress(30)), 0xFF);
        // 0xF5 comes back as 0xF0: the low four bits were cleared while the high four were kept.
        QCOMPARE(s.state.image().at(recordAddress(0) + 15), 0xF0);
        // The repairs change the image in memory, but the image does not count as modified after
        // the open.
        QVERIFY(!s.state.isImageModified());
    }

    // For each answer to the save question: whether the file is saved to kept.dat, whether the
    // open then goes on, and whether kept.dat exists afterwards.
    void openAsksAboutChanges_data() {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("saveTo"); // empty: the save dialog is cancelled
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes, saved") << PromptAnswer::Yes << "kept.dat" << true << true;
        QTest::newRow("Yes, save cancelled") << PromptAnswer::Yes << "" << false << false;
        QTest::newRow("Yes, save fails")
            << PromptAnswer::Yes << "missing/kept.dat" << false << false;
        QTest::newRow("No") << PromptAnswer::No << "" << true << false;
        QTest::newRow("Cancel") << PromptAnswer::Cancel << "" << false << false;
    }

    // Modifies the image and then opens another file, so the save question has to come before the
    // open dialog.
    void openAsksAboutChanges() {
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, opens);
        QFETCH(bool, saved);
        Session s;
        s.start();
        const QString other = s.dataFile("other.dat", "161.00000");
        s.modify();
        const RadioImage changed = s.state.image();
        s.prompter.answers = {answer};
        if (answer == PromptAnswer::Yes) {
            // Only Yes reaches the save dialog, so only then is a save answer scripted. A path in
            // a missing folder makes the save fail.
            s.dialogs.saveAnswers = {saveTo.isEmpty() ? std::optional<QString>()
                                                      : s.folder.path(saveTo)};
        }
        s.dialogs.openAnswers = {other};
        s.tool("miOpen")->trigger();

        // front() is the save question. In the failing-save row a critical message follows it,
        // which is what lastPrompt() reads below.
        const Prompt& question = s.prompter.asked.front();
        QCOMPARE(question.text, std::string("File hasn't been saved, save it now?"));
        QCOMPARE(question.icon, PromptIcon::Warning);
        QCOMPARE(question.buttons, PromptButtons::YesNoCancel);
        QCOMPARE(question.title, std::string("TestSoft"));
        QCOMPARE(QFile::exists(s.folder.path("kept.dat")), saved);
        if (saved) {
            QCOMPARE(readFile(s.folder.path("kept.dat")), imageBytes(changed));
        }
        if (saveTo.contains("missing")) {
            QCOMPARE(s.lastPrompt().icon, PromptIcon::Critical);
            QVERIFY(QString::fromStdString(s.lastPrompt().text).contains("kept.dat"));
        }
        // The scripted open answer is used up only when the open went past the question. An empty
        // queue therefore means the open dialog was shown.
        QCOMPARE(s.dialogs.openAnswers.empty(), opens);
        if (opens) {
            QCOMPARE(s.cell(13, 1), QStringLiteral("161.00000"));
        } else {
            // When the open stops, the changed image stays in memory and still counts as modified.
            QVERIFY(s.state.image() == changed);
            QVERIFY(s.state.isImageModified());
        }
    }

    // Four saves in turn: cancelled, into a missing folder, into a read-only folder as an ordinary
    // user, and over a longer file.
    void saveCommand() {
        Session s;
        MainForm& form = s.start();
        // The caption from before the save, which the last comparison expects unchanged.
        const QString caption = form.windowTitle();
        s.modify();

        // A cancelled save dialog changes nothing and asks nothing.
        s.dialogs.saveAnswers = {std::nullopt};
        s.tool("miSave")->trigger();
        QVERIFY(s.state.isImageModified());

        // An unwritable place: the reason is shown, nothing is snapshotted.
        s.dialogs.saveAnswers = {s.folder.path("missing/x.dat")};
        s.tool("miSave")->trigger();
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Critical);
        QCOMPARE(s.lastPrompt().title, std::string("TestSoft"));
        QVERIFY(QString::fromStdString(s.lastPrompt().text).contains("missing/x.dat"));
        QVERIFY(s.state.isImageModified());
        QCOMPARE(s.state.currentFileName, std::string("Untitled"));

        // A folder the user may not write in.
        QDir(s.folder.dir.path()).mkdir("locked");
        ::chmod(s.folder.dir.path().toLocal8Bit().constData(), 0755);
        ::chmod(s.folder.path("locked").toLocal8Bit().constData(), 0555);
        // The folder is 0755 so an ordinary user can reach into it, while locked is 0555 so
        // nothing can be created inside it.
        s.dialogs.saveAnswers = {s.folder.path("locked/x.dat")};
        // The save runs as an ordinary user because root ignores the 0555 mode. The lambda's
        // result is what is verified, and it is the second prompt overall that must carry the
        // system's "Permission denied" reason.
        QVERIFY(radio::test::asOrdinaryUser([&] {
            s.tool("miSave")->trigger();
            const std::string& said = s.lastPrompt().text;
            return s.prompter.asked.size() == 2 && s.lastPrompt().icon == PromptIcon::Critical &&
                   said.find("locked/x.dat") != std::string::npos &&
                   said.find("Permission denied") != std::string::npos &&
                   s.state.isImageModified() && s.state.currentFileName == "Untitled";
        }));
        // The failed save left no file behind.
        QVERIFY(!QFile::exists(s.folder.path("locked/x.dat")));

        const QString path = s.folder.path("saved.dat");
        writeFile(path, QByteArray(9000, 0x55)); // a longer file is replaced whole
        s.dialogs.saveAnswers = {path};
        s.tool("miSave")->trigger();
        // The save dialog has its own filter text, different from the open dialog's.
        QCOMPARE(s.dialogs.filters.back(), QStringLiteral("KMX Data Files (*.dat)"));
        // The 9000-byte file now holds exactly the image's bytes, so nothing of the old longer
        // tail is left.
        QCOMPARE(readFile(path), imageBytes(s.state.image()));
        QVERIFY(!s.state.isImageModified());
        QCOMPARE(QString::fromStdString(s.state.currentFileName), path);
        QCOMPARE(form.windowTitle(), caption); // the caption follows at the next refresh
        s.dialogs.openAnswers = {std::nullopt};
        s.tool("miOpen")->trigger();
        // After a save, the open dialog starts at the saved path.
        QCOMPARE(s.dialogs.initialPaths.back(), path);
    }

    // Save does not write over a file its owner made read-only (root could): the message
    // says so, the file and the unsaved state stay.
    void saveRefusesAWriteProtectedFile() {
        Session s;
        s.start();
        s.modify();
        const QString path = s.folder.path("protected.dat");
        // Mode 0444 makes the file read-only for everyone. The message must call the file
        // write-protected even for a user who could still write it.
        writeFile(path, QByteArray(8192, 0x33));
        ::chmod(path.toLocal8Bit().constData(), 0444);
        s.dialogs.saveAnswers = {path};
        s.tool("miSave")->trigger();
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Critical);
        const QString said = QString::fromStdString(s.lastPrompt().text);
        QVERIFY2(said.contains(path) && said.contains("write-protected"), qPrintable(said));
        // Every one of the 8192 bytes of 0x33 is still in place.
        QCOMPARE(readFile(path), QByteArray(8192, 0x33));
        QVERIFY(s.state.isImageModified());
        QCOMPARE(s.state.currentFileName, std::string("Untitled"));
    }

    // Settings that cannot be written back at closing (a write-protected file) are said to
    // be lost; the window closes all the same and the file stays as it was.
    void closingWithWriteProtectedSettings() {
        Session s;
        MainForm& form = s.start();
        form.show();
        const std::string ini = s.folder.path("Radio.INI").toStdString();
        ::chmod(ini.c_str(), 0444);
        // The settings are pointed at the write-protected Radio.INI in the session folder.
        s.state.settingsLocation = {ini, ini, true};
        const QByteArray before = readFile(s.folder.path("Radio.INI"));
        // Switching to Chinese gives the settings something to write back at closing, and makes
        // the warning Chinese, as the starts_with check expects.
        s.tool("miChinese")->trigger();
        // close() returns true: the failure to write the settings does not keep the window open.
        QVERIFY(form.close());
        QCOMPARE(s.prompter.asked.size(), std::size_t(1));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Warning);
        const std::string& said = s.lastPrompt().text;
        QVERIFY2(said.starts_with("设置未保存。\n") &&
                     said.find("write-protected") != std::string::npos,
                 said.c_str());
        QCOMPARE(readFile(s.folder.path("Radio.INI")), before);
    }

    // An unchanged image closes without a question, so its answer is never used. With a changed
    // image, the answer and the save decide whether the window closes.
    void closing_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<PromptAnswer>("answer");
        QTest::addColumn<QString>("saveTo");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unchanged") << false << PromptAnswer::Ok << "" << true;
        QTest::newRow("Cancel") << true << PromptAnswer::Cancel << "" << false;
        QTest::newRow("No") << true << PromptAnswer::No << "" << true;
        QTest::newRow("Yes, saved") << true << PromptAnswer::Yes << "end.dat" << true;
        QTest::newRow("Yes, save cancelled") << true << PromptAnswer::Yes << "" << false;
        QTest::newRow("Yes, save fails") << true << PromptAnswer::Yes << "missing/end.dat" << false;
    }

    void closing() {
        QFETCH(bool, modified);
        QFETCH(PromptAnswer, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, closes);
        Session s;
        MainForm& form = s.start();
        form.show();
        // Language and port are changed in memory only; they reach the file at closing.
        s.tool("miChinese")->trigger();
        s.state.settings.port = 7;
        if (modified) {
            s.modify();
            s.prompter.answers = {answer};
            // A null save answer stands for a cancelled save dialog, and a path in a missing
            // folder makes the save fail. Either way the close is refused.
            s.dialogs.saveAnswers = {saveTo.isEmpty() ? std::optional<QString>()
                                                      : s.folder.path(saveTo)};
        }
        // close() returns whether the window really closed, which the closes column predicts.
        QCOMPARE(form.close(), closes);
        QCOMPARE(s.prompter.asked.empty(), !modified);
        if (modified) {
            // The question is in Chinese because the language was switched before closing.
            QCOMPARE(s.prompter.asked.front().text, std::string("文件尚未保存，是否现在保存？"));
        }
        if (saveTo == "end.dat") {
            QCOMPARE(readFile(s.folder.path("end.dat")), imageBytes(s.state.image()));
        }
        // Lang and Port reach the settings file only when the window really closes.
        IniFile ini;
        QVERIFY(IniFile::load(s.folder.path("Radio.INI").toStdString(), ini).ok());
        QCOMPARE(ini.value("Setup", "Lang"), std::string(closes ? "1" : "0"));
        // When the close is refused, the file still holds Lang 0 and Port 3, the values from
        // before the changes in memory.
        QCOMPARE(ini.value("Setup", "Port"), std::string(closes ? "7" : "3"));
        QCOMPARE(ini.value("Setup", "SoftName"), std::string("TestSoft"));
    }

    // Switches to Chinese and back, checking menus, tree, grid, tone list, caption, pane title,
    // checks, and Qt's own translations.
    void languageSwitch() {
        Session s;
        MainForm& form = s.start();
        s.tool("miChinese")->trigger();
        QCOMPARE(s.state.lang(), 1);
        QCOMPARE(s.tool("miFile")->text(), QStringLiteral("文件(&F)"));
        QCOMPARE(s.tool("miCommonSet")->text(), QStringLiteral("可选功能(&O)"));
        QCOMPARE(s.tool("mi2Tone")->text(), QStringLiteral("两音"));
        QCOMPARE(treeTexts(form), (QStringList{"信道信息", "可选功能", "DTMF", "FSK", "两音",
                                               "五音", "收音机", "AM", "嵌入信息"}));
        QCOMPARE(s.cell(0, 2), QStringLiteral("发射频率"));
        QCOMPARE(s.cell(3, 3), QStringLiteral("无"));
        QCOMPARE(QString::fromStdString(s.state.tones[0]), QStringLiteral("无"));
        QCOMPARE(form.modifyCaption(),
                 QStringLiteral("TestSoft[136-174 & 400-470 MHz] [文件名: Untitled]"));
        QCOMPARE(form.bandTree().windowTitle(), QStringLiteral("树形视图"));
        QVERIFY(s.tool("miChinese")->isChecked());
        QVERIFY(!s.tool("miEnglish")->isChecked());
        // Qt's own buttons speak the language too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));

        // Already Chinese: no refresh at all.
        s.form->channelEditor().grid().setTextMatrix(3, 3, "X");
        // Choosing the language already in use does not refresh, so the "X" planted in the grid
        // survives.
        s.tool("miChinese")->trigger();
        QCOMPARE(s.cell(3, 3), QStringLiteral("X"));
        QVERIFY(s.tool("miChinese")->isChecked());

        s.tool("miEnglish")->trigger();
        // Switching to English refreshes the grid, and "X" is replaced by the English word.
        QCOMPARE(s.cell(3, 3), QStringLiteral("None"));
        QCOMPARE(treeTexts(form).at(4), QStringLiteral("2-Tone"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QVERIFY(!s.tool("miChinese")->isChecked());
    }

    void viewToggles() {
        Session s;
        MainForm& form = s.start();
        form.show();
        // The pane has to be exposed, so that closing it with its own button goes through the same
        // path as a user click.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Closing the tree pane by its own button clears the flag; the menu brings it back.
        form.bandTree().close();
        // Bit 0 of flagView2 follows the tree pane and is cleared when the pane closes.
        QCOMPARE(form.flagView2 & 1, 0);
        QVERIFY(!s.tool("miTreeView")->isChecked());
        s.tool("miTreeView")->trigger();
        QVERIFY(form.bandTree().isVisible());
        QVERIFY(s.tool("miTreeView")->isChecked());

        s.tool("miToolBar")->trigger();
        QVERIFY(!form.commandBar().toolBar()->isVisible());
        QVERIFY(!s.tool("miToolBar")->isChecked());
        s.tool("miStatusBar")->trigger();
        QVERIFY(!form.statusBar()->isVisible());
        s.tool("miToolBar")->trigger();
        s.tool("miStatusBar")->trigger();
        QVERIFY(form.commandBar().toolBar()->isVisible());
        QVERIFY(form.statusBar()->isVisible());
        // With all three views back on, flagView2 is 255 again.
        QCOMPARE(form.flagView2, 255);
    }

    // Enter and Space open the selected section's editor as a click does; the arrows only
    // move the selection, and the root opens nothing.
    void theTreeOpensBySectionKeys() {
        Session s;
        MainForm& form = s.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList opened;
        // Stubs that only record their keys, so no real editor opens and the order of openings can
        // be compared.
        for (const char* key : {"miCommonSet", "miDTMF", "miMSK", "miAM"}) {
            form.editors().add(key, [&opened, key](EditorContext&) { opened << key; });
        }
        QTreeWidget& tree = form.treeView().tree();
        tree.setFocus();
        // The first section is current when the tree gets the focus.
        QCOMPARE(tree.currentItem(), form.treeView().node("Item1"));
        QTest::keyClick(&tree, Qt::Key_Down);
        QTest::keyClick(&tree, Qt::Key_Down);
        QVERIFY(opened.isEmpty());
        // Two Downs moved only the selection. Return now opens the section reached, DTMF.
        QTest::keyClick(&tree, Qt::Key_Return);
        QTest::keyClick(&tree, Qt::Key_Down);
        QTest::keyClick(&tree, Qt::Key_Space);
        // Keypad Enter is Key_Enter, a key different from Return, and it opens the section as
        // well. Down, Space and Enter give miMSK twice.
        QTest::keyClick(&tree, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(opened, (QStringList{"miDTMF", "miMSK", "miMSK"}));
        tree.setCurrentItem(form.treeView().node("Item9"));
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(opened.back(), QStringLiteral("miAM"));
        // The root has no editor: Return and Space open nothing and only leave it expanded.
        tree.setCurrentItem(form.treeView().node("Root"));
        QTest::keyClick(&tree, Qt::Key_Return);
        QTest::keyClick(&tree, Qt::Key_Space);
        QCOMPARE(opened.size(), 4);
        QVERIFY(form.treeView().node("Root")->isExpanded());
    }

    void editorsOpenThroughOnePlace() {
        Session s;
        MainForm& form = s.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList opened;
        form.editors().add("miDTMF", [&](EditorContext&) { opened << "miDTMF"; });
        form.editors().add("miAM", [&](EditorContext&) { opened << "miAM"; });

        // An edit still open in the channel grid is committed before an editor opens.
        Grid& grid = form.channelEditor().grid();
        // The line edit is attached as the grid's in-place editor, and an edit is started with "1"
        // typed, so an edit is open when the tree is clicked.
        auto* field = new QLineEdit;
        grid.editor().attach(field);
        int commits = 0;
        connect(&grid.editor(), &InPlaceEditor::textCommitted, [&] { ++commits; });
        grid.editor().openTyped(field, "1");

        QTreeWidget& tree = form.treeView().tree();
        // Scrolls first so that the item's visual rectangle lies in the viewport before the click
        // is sent to its centre.
        auto clickNode = [&](const char* key) {
            QTreeWidgetItem* node = form.treeView().node(key);
            tree.scrollToItem(node);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                              tree.visualItemRect(node).center());
        };
        clickNode("Item3");
        // The first click commits the open edit exactly once, before the editor opens.
        QCOMPARE(commits, 1);
        clickNode("Item3"); // a selected node opens its editor again
        clickNode("Item9");
        s.tool("miAM")->trigger();
        // Two clicks on DTMF, then AM by its tree node and by its menu command, all reach the same
        // registered editors.
        QCOMPARE(opened, (QStringList{"miDTMF", "miDTMF", "miAM", "miAM"}));

        // Editors registered after start-up are found too, since the key is looked up at each
        // opening.
        form.editors().add("mi5Tone", [&](EditorContext&) { opened << "mi5Tone"; });
        clickNode("Item6");
        QCOMPARE(opened.back(), QStringLiteral("mi5Tone"));
        form.editors().add("miMSK", [&](EditorContext&) { opened << "miMSK"; });
        s.tool("miMSK")->trigger();
        QCOMPARE(opened.back(), QStringLiteral("miMSK"));
        // An editor the registry does not hold says so in the status bar, in the language.
        s.tool("miChinese")->trigger();
        // miKeySet has no editor registered, so opening it leaves a status bar message instead, in
        // Chinese after the switch above.
        form.openEditor("miKeySet");
        QCOMPARE(form.statusBar()->currentMessage(),
                 QStringLiteral("按键设置：此编辑器尚未提供。"));

        // The hidden memory map is opened through the registry like every editor.
        QVERIFY(form.editors().has("frmMemoryMap"));
        form.editors().add("frmMemoryMap", [&](EditorContext&) { opened << "map"; });
        // The signal reaches the replaced registration, so the memory map has no path of its own
        // around the registry.
        emit form.channelEditor().memoryMapRequested();
        QCOMPARE(opened.back(), QStringLiteral("map"));

        clickNode("Item1");
        // The first section brings back the channel editor sub-window rather than opening a new
        // one.
        QCOMPARE(form.mdiArea().activeSubWindow()->widget(), &form.channelEditor());
    }

    // A dialog registered under a menu command's key opens from that menu, with no other list
    // of editors to add it to.
    void aNewEditorOpensFromItsMenu() {
        Session s;
        MainForm& form = s.start();
        QStringList opened;
        // Key Assignment is withdrawn from the menu; its click is sent as the bar sends one.
        emit form.commandBar().toolClick("miKeySet");
        QVERIFY(opened.isEmpty());
        form.editors().add("miKeySet", [&](EditorContext&) { opened << "miKeySet"; });
        // The same click, once the key is registered, opens the editor.
        emit form.commandBar().toolClick("miKeySet");
        QCOMPARE(opened, QStringList{"miKeySet"});
    }

    void about_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("ok");
        // Expected caption, the first six label lines (blank lines included) and the OK text with
        // its access letter.
        QTest::newRow("English") << 0 << "About TestSoft"
                                 << QStringList{"TestSoft Radio Programming Software",
                                                "For TestSoft",
                                                "",
                                                "Version 1.0.8",
                                                "Release 2026-01-02",
                                                ""}
                                 << "&OK";
        QTest::newRow("Chinese") << 1 << "关于 TestSoft" << QStringList{"TestSoft 对讲机编程软件",
                                                                        "用于 TestSoft",
                                                                        "",
                                                                        "版本 1.0.8",
                                                                        "发布 2026-01-02",
                                                                        ""}
                                 << "确定(&O)";
    }

    void about() {
        QFETCH(int, lang);
        QFETCH(QString, caption);
        QFETCH(QStringList, lines);
        QFETCH(QString, ok);
        Session s(lang);
        MainForm& form = s.start();
        form.show();
        bool seen = false;
        // The check is set up before the trigger, because the about dialog's modal loop does not
        // return until the dialog closes.
        onNextModal([&](QWidget* dialog) {
            seen = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("frmAbout"));
            QCOMPARE(dialog->windowTitle(), caption);
            const QStringList text = dialog->findChild<QLabel*>("lblAbout")->text().split('\n');
            // The label has eight lines, of which only the first six are compared with the row.
            QCOMPARE(text.size(), 8);
            QCOMPARE(text.mid(0, 6), lines);
            auto* button = dialog->findChild<QPushButton*>("cmdOK");
            QCOMPARE(button->text(), ok);
            QVERIFY(button->isDefault());
        });
        s.tool("miAbout")->trigger();
        // seen shows that the check really ran, since a failure inside the timer lambda would not
        // stop this function by itself.
        QVERIFY(seen);
        QVERIFY(!s.state.isImageModified());
    }

    // The caption stays the composed one whatever the frame and its child window go through.
    void captionSurvivesMinimiseAndRestore() {
        // Starts in Chinese, opens t1.dat and then switches to English, so the caption has gone
        // through both a file change and a language change.
        Session s(1);
        MainForm& form = s.start();
        form.show();
        s.dialogs.openAnswers = {s.dataFile("t1.dat", "160.00000")};
        s.tool("miOpen")->trigger();
        s.tool("miEnglish")->trigger();
        const QString expected("TestSoft[136-174 & 400-470 MHz] [File Name: t1.dat]");
        QCOMPARE(form.windowTitle(), expected);
        // The frame is minimised, restored and maximised, and the child is restored and maximised,
        // in turn.
        const std::function<void()> steps[] = {
            [&] { form.showMinimized(); },
            [&] { form.showNormal(); },
            [&] { form.showMaximized(); },
            [&] { form.showNormal(); },
            [&] { s.form->mdiArea().subWindowList().front()->showNormal(); },
            [&] { s.form->mdiArea().subWindowList().front()->showMaximized(); },
        };
        for (const auto& step : steps) {
            step();
            // Lets the resulting window-state events be handled before the title is read.
            QCoreApplication::processEvents();
            QCOMPARE(form.windowTitle(), expected);
        }
    }

    // Printing to a file proposes the data file's name with .pdf (no printer here, so in the
    // data file's folder too), not the window's caption.
    void printProposesTheDataFileName() {
        Session s;
        s.start();
        s.tool("miPrint")->trigger();
        // With no file opened, both the document name and the output file are "channels.pdf".
        QCOMPARE(s.dialogs.proposedDocName, QStringLiteral("channels.pdf"));
        QCOMPARE(s.dialogs.proposedOutputFile, QStringLiteral("channels.pdf"));
        s.dialogs.openAnswers = {s.dataFile("t1.dat", "150.00000")};
        s.tool("miOpen")->trigger();
        s.tool("miPrint")->trigger();
        QCOMPARE(s.dialogs.proposedDocName, QStringLiteral("t1.pdf"));
        // After opening t1.dat, both take the file's base name with .pdf, the output file inside
        // the data file's folder.
        QCOMPARE(s.dialogs.proposedOutputFile, s.folder.path("t1.pdf"));
    }

    void printToPdf() {
        Session s;
        MainForm& form = s.start();
        // Enough channels for several pages.
        for (int n = 20; n < 200; ++n) {
            // Channels 20 to 199, 180 in all, each with the same receive and transmit frequency.
            writeFrequency(fixtureImage(s.state), n, Side::Rx, "150.00000");
            createChannel(fixtureImage(s.state), n);
            writeTransmit(fixtureImage(s.state), n, "150.00000");
        }
        writeChName(fixtureImage(s.state), 150, "PRN150");
        // The grid is refreshed from the image so the printout includes the new channels.
        form.refreshData();

        s.dialogs.printToPdf = std::nullopt; // printer dialog cancelled: nothing printed
        s.tool("miPrint")->trigger();

        const QString pdf = s.folder.path("list.pdf");
        s.dialogs.printToPdf = pdf;
        s.tool("miPrint")->trigger();
        // Text of the printed PDF. Header, columns, VFO rows and both old and new channel names
        // must all be present.
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("TestSoft"), qPrintable(text.left(300)));
        QVERIFY(text.contains("File Name: Untitled"));
        QVERIFY(text.contains(QDate::currentDate().toString(Qt::ISODate)));
        QVERIFY(text.contains("RX Freq"));
        QVERIFY(text.contains("ChName"));
        QVERIFY(!text.contains("Scramble Group"));
        QVERIFY(text.contains("VFO0"));
        QVERIFY(text.contains("CALL2M"));
        QVERIFY(text.contains("PRN150"));
        QVERIFY(text.contains("145.50000"));
        // Every page carries the heading.
        const int pages = text.count("Page ");
        // The page count is taken from the "Page " labels, and every page also repeats the file
        // name heading.
        QVERIFY(pages >= 2);
        QCOMPARE(text.count("File Name: Untitled"), pages);
        QVERIFY(s.prompter.asked.empty());

        // A page range prints only those pages.
        s.dialogs.fromPage = 2;
        // From page 2 to page 2: only one "Page " label is printed, and the VFO rows are not on
        // that page.
        s.dialogs.toPage = 2;
        s.tool("miPrint")->trigger();
        const QString second = pdfText(pdf);
        QVERIFY(second.contains(QStringLiteral("Page 2 of %1").arg(pages)));
        QVERIFY(!second.contains("VFO0"));
        QCOMPARE(second.count("Page "), 1);

        // The preview draws the same pages.
        QFile::remove(pdf);
        // Both bounds go back to zero before the preview, and the removed PDF must then be written
        // again by the preview.
        s.dialogs.fromPage = s.dialogs.toPage = 0;
        s.tool("miPrintPreview")->trigger();
        QCOMPARE(s.dialogs.previews, 1);
        QVERIFY(pdfText(pdf).contains("PRN150"));
    }

    void radioQuestions() {
        Session s;
        s.start();
        // This byte is set so that the write's storing of the current channel can be seen: it
        // reads 0 afterwards.
        fixtureImage(s.state).set(0x0E18, 0x55);
        // One Cancel for the write question and one for the read question.
        s.prompter.answers = {PromptAnswer::Cancel, PromptAnswer::Cancel};
        s.tool("miWrite")->trigger();
        // The current channel is stored before the question, also when it is cancelled.
        QCOMPARE(int(s.state.image().at(0x0E18)), 0);
        QCOMPARE(s.lastPrompt().text,
                 std::string("Write data to radio.\nDo you wish to continue?"));
        QCOMPARE(s.lastPrompt().icon, PromptIcon::Question);
        QCOMPARE(s.lastPrompt().buttons, PromptButtons::OkCancel);
        QCOMPARE(s.lastPrompt().title, std::string("TestSoft"));

        s.tool("miRead")->trigger();
        QCOMPARE(s.lastPrompt().text,
                 std::string("Read data from radio.\nDo you wish to continue?"));
        // A cancelled read leaves no read running.
        QVERIFY(!s.state.radioReadActive);
    }
};

QTEST_MAIN(MainFormTest)
#include "test_main_form.moc"
