// SPDX-License-Identifier: GPL-3.0-or-later
// The port choice with real pseudo-terminals: a free one, one another program holds, one
// that is gone; OK and Cancel; Find while a port appears; the virtual radios running, found by
// themselves; a port typed by name.
#include "gui_test_support.h"
#include "support/sim_program.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "gui/editor/editor_registry.h"
#include "gui/link/frm_port.h"
#include "gui/link/typed_port.h"
#include "gui/shell/main_form.h"
#include "link/port_device.h"
#include "qtlink/clone_link.h"
#include "sim/pty_radio.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;
using radio::test::RuntimeFolder;
using radio::test::SimProgram;

namespace {

// Another program holding a port as this program holds the port it talks on: the device open
// and its lock taken, until the holder is dropped.
class PortHolder {
public:
    // Forks a child that opens the device and takes its DeviceLock, and returns only after the
    // child reports holding both.
    explicit PortHolder(const std::string& path) {
        // ready carries one status byte from child to parent; release_ carries no data, because
        // closing its write end is the signal to end.
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) {
            qFatal("pipe failed");
        }
        // Child and parent run the code below from here, split on the fork's result.
        pid_ = ::fork();
        // Each side closes the pipe ends it does not use, so the child's read on release_ sees
        // end-of-file once the parent closes release_[1].
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            // O_NOCTTY keeps the terminal from becoming the child's controlling terminal.
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
            DeviceLock lock;
            // '1' only when both the open and the lock succeeded.
            const char held = fd >= 0 && lock.acquire(path, path).ok() ? '1' : '0';
            (void)!::write(ready[1], &held, 1);
            // Blocks until the parent closes its write end; the read then returns with nothing
            // read, and the child exits, dropping its descriptor and lock.
            char end;
            (void)!::read(release_[0], &end, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        // Stays '0' when the child dies before writing, since the read then hits end-of-file.
        char held = '0';
        (void)!::read(ready[0], &held, 1);
        ::close(ready[0]);
        // qFatal aborts the whole test program, not just the case.
        if (held != '1') {
            qFatal("the holder could not take %s", path.c_str());
        }
    }
    // Closing the last write end wakes the child. waitpid waits until it has exited, so the port
    // and lock are free when the destructor returns.
    ~PortHolder() {
        ::close(release_[1]);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    // Only release_[1] stays open in the parent after construction.
    int release_[2] = {-1, -1};
};

// Returns the same radio; a port that fails to open aborts the program.
sim::PtyRadio& openRadio(sim::PtyRadio& radio) {
    const Status opened = radio.open();
    if (!opened) {
        qFatal("virtual radio: %s", opened.error().c_str());
    }
    return radio;
}

// Linear scan of ports(); the index is the one these tests pass to option() and lblReason, and -1
// means not listed.
int indexOf(const FrmPort& dialog, const std::string& name) {
    for (std::size_t i = 0; i < dialog.ports().size(); ++i) {
        if (dialog.ports()[i].port.name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The dialog with the ports the test lists, run modally while drive acts on it.
struct PortSession {
    AppFolder folder;
    AppState state;
    // Answers prompts from a script instead of showing them.
    ScriptedPrompter prompter;
    QtCloneLink link;
    // The entries the scripted lister returns, copied on each listing.
    std::vector<PortEntry> listed;
    // Each listing with flashes above zero adds flashName and counts down, so 1 puts the port in
    // exactly one listing.
    int flashes = 0; // looks at which one more port shows, then is gone again
    std::string flashName;
    bool systemPorts = false; // the ports as the program lists them, not those of the test

    // The comma expression runs folder.setUp(state) before QtCloneLink is constructed from that
    // state.
    PortSession() : link((folder.setUp(state), state), prompter) {}

    // Runs the dialog modally, with drive acting on it, then clicks OK when ok is true or Cancel
    // otherwise; returns what run() returns.
    int run(const std::function<void(FrmPort&)>& drive, bool ok) {
        EditorContext context{state, prompter, nullptr, link.engine(), {}};
        // Copies listed at each call, so entries drive pushes while Find is polling show up in a
        // later listing.
        const FrmPort::Lister scripted = [this] {
            std::vector<PortEntry> now = listed;
            if (flashes > 0) {
                --flashes;
                now.push_back({flashName, {}, {}, {}});
            }
            return now;
        };
        FrmPort dialog(context, systemPorts ? FrmPort::Lister(availablePorts) : scripted);
        // The short poll interval lets Find see listing changes within a few milliseconds.
        dialog.findPollMs = 5;
        // Fires inside dialog.run()'s loop. The OK or Cancel click comes after drive even when
        // drive returned early, so run() always ends.
        QTimer::singleShot(0, [&] {
            drive(dialog);
            (ok ? dialog.okButton() : dialog.cancelButton()).click();
        });
        return dialog.run();
    }
};

// Empty when the port is not listed, so a comparison against expected text fails instead of
// indexing out of range.
QString optionText(const FrmPort& dialog, const std::string& name) {
    const int i = indexOf(dialog, name);
    return i < 0 ? QString() : dialog.option(i).text();
}

} // namespace

class FrmPortTest : public QObject {
    Q_OBJECT
private slots:
    void fromTheMenu_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("inUse");
        // Per language: window title, Find button text, and the tail of the in-use reason.
        QTest::newRow("English") << 0 << "Port Select"
                                 << "&Find"
                                 << " is in use by another program.";
        QTest::newRow("Chinese") << 1 << "端口选择"
                                 << "查找(&F)"
                                 << " 正被其他程序占用。";
    }

    // The current port, a virtual radio's terminal another program holds, is listed greyed
    // with the reason and stays selected; OK keeps it.
    void fromTheMenu() {
        QFETCH(int, lang);
        QFETCH(QString, title);
        QFETCH(QString, find);
        QFETCH(QString, inUse);
        AppFolder folder(lang);
        AppState state;
        folder.setUp(state);
        sim::PtyRadio radio(defaultImage(), {}, 0);
        openRadio(radio);
        // The radio's terminal becomes the settings' port before the form exists, so the dialog
        // opens with it current.
        state.settings.portName = radio.path();
        ScriptedPrompter prompter;
        ScriptedDialogs dialogs;
        MainForm form(state, prompter, dialogs);
        // Holds the port until the end of the case, so the dialog's probe finds it in use.
        PortHolder holder(radio.path());
        bool ran = false;
        // Fires inside the modal dialog that toolClick opens below.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmPort*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            QCOMPARE(dialog->windowTitle(), title);
            // No icon in the title bar, where other dialogs show the program's.
            QVERIFY(blankIcon(dialog->windowIcon()));
            // Checks that the main form does have an icon, so the blank dialog icon is not blank
            // merely because no icon exists.
            QVERIFY(!blankIcon(form.windowIcon()));
            QCOMPARE(dialog->findButton().text(), find);
            const int i = indexOf(*dialog, radio.path());
            QVERIFY(i >= 0);
            QVERIFY(!dialog->option(i).isEnabled());
            QVERIFY(dialog->option(i).isChecked());
            const QString reason =
                child<QLabel>(dialog, qPrintable(QStringLiteral("lblReason(%1)").arg(i)))->text();
            QVERIFY2(reason.contains(QString::fromStdString(radio.path()) + inUse),
                     qPrintable(reason));
            dialog->okButton().click();
        });
        // Returns after the dialog closes, so ran shows whether the timer found it.
        form.toolClick("miComPort");
        QVERIFY(ran);
        // OK on a greyed but selected port keeps it as the setting.
        QCOMPARE(state.settings.portName, radio.path());
    }

    // Every opening probes afresh; Cancel keeps the old port, OK stores the chosen one.
    void okAndCancel() {
        PortSession s;
        sim::PtyRadio free(defaultImage(), {}, 0);
        sim::PtyRadio busy(defaultImage(), {}, 0);
        openRadio(free);
        openRadio(busy);
        // Only free is listed; busy is the settings' port, which the dialog adds on its own,
        // giving two entries.
        s.listed = {{free.path(), "Virtual radio", "RadioProg", "1a86:7523"}};
        s.state.settings.portName = busy.path();
        // Checked after OK, to show that OK changes only portName.
        s.state.settings.port = 3;
        // Held in a unique_ptr so reset() can free the port between the two openings.
        auto holder = std::make_unique<PortHolder>(busy.path());
        s.run(
            [&](FrmPort& dialog) {
                QCOMPARE(dialog.ports().size(), std::size_t(2));
                const int f = indexOf(dialog, free.path());
                QVERIFY(dialog.option(f).isEnabled());
                // The option text joins the entry's description, program and ID as "desc (program)
                // [id]".
                QVERIFY(dialog.option(f).text().contains("Virtual radio (RadioProg) [1a86:7523]"));
                QVERIFY(!dialog.option(indexOf(dialog, busy.path())).isEnabled());
                // Clicking changes the selection, but Cancel follows, so nothing is stored.
                dialog.option(f).click();
                QCOMPARE(dialog.selectedPort(), free.path());
            },
            false);
        QCOMPARE(s.state.settings.portName, busy.path());

        // Waits for the holder's child to exit, so the next probe finds busy free.
        holder.reset();
        s.run(
            [&](FrmPort& dialog) {
                const int b = indexOf(dialog, busy.path());
                // Probed afresh at this opening, busy is now enabled and still selected as the
                // current port.
                QVERIFY(dialog.option(b).isEnabled());
                QVERIFY(dialog.option(b).isChecked());
                dialog.option(indexOf(dialog, free.path())).click();
            },
            true);
        QCOMPARE(s.state.settings.portName, free.path());
        QCOMPARE(s.state.settings.port, 3);
    }

    // A current port that is gone is still listed and selected, greyed, saying so.
    void missingCurrentPort_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("reason");
        QTest::newRow("English") << 0 << "Serial port /dev/ttyNOSUCH9 does not exist.";
        QTest::newRow("Chinese") << 1 << "串口 /dev/ttyNOSUCH9 不存在。";
    }
    void missingCurrentPort() {
        QFETCH(int, lang);
        QFETCH(QString, reason);
        PortSession s;
        s.state.setLanguage(lang);
        // No such device exists and nothing is listed, so the only entry comes from the settings.
        s.state.settings.portName = "/dev/ttyNOSUCH9";
        s.run(
            [&](FrmPort& dialog) {
                QCOMPARE(dialog.ports().size(), std::size_t(1));
                QVERIFY(!dialog.option(0).isEnabled());
                QVERIFY(dialog.option(0).isChecked());
                const QString said = QString::fromStdString(dialog.ports()[0].reason);
                // startsWith, since the reason may carry more text after this sentence.
                QVERIFY2(said.startsWith(reason), qPrintable(said));
            },
            true);
        // OK on the greyed, missing port keeps it.
        QCOMPARE(s.state.settings.portName, std::string("/dev/ttyNOSUCH9"));
    }

    // Find selects the port that appears; a port that comes and goes at once, or none at
    // all, is reported.
    void find() {
        PortSession s;
        sim::PtyRadio cable(defaultImage(), {}, 0);
        openRadio(cable);
        s.run(
            [&](FrmPort& dialog) {
                QVERIFY(dialog.ports().empty());
                dialog.findButton().click();
                // Find disables itself while it waits for a port to appear.
                QVERIFY(!dialog.findButton().isEnabled());
                // Pushed after the click, so the cable is new relative to the listings Find
                // compares against.
                s.listed.push_back({cable.path(), "USB serial", {}, {}});
                // QTRY_COMPARE spins the event loop, letting Find's polls run, until the values
                // match or its timeout passes.
                QTRY_COMPARE(dialog.selectedPort(), cable.path());
                QVERIFY(dialog.findStatus().text().contains("Found the cable on"));
                QVERIFY(dialog.findButton().isEnabled());
            },
            true);
        // The port Find selected is what OK stores.
        QCOMPARE(s.state.settings.portName, cable.path());

        s.run(
            [&](FrmPort& dialog) {
                // Set before clicking Find, so both searches below run with it.
                dialog.findWaitMs = 40;
                s.flashName = "/dev/ttyUSB7";
                dialog.findButton().click();
                // Set after the click, so any listing taken during the click itself lacks the
                // port. The next listing alone includes it.
                s.flashes = 1;
                QTRY_VERIFY(dialog.findButton().isEnabled());
                QVERIFY2(dialog.findStatus().text().contains("appeared and went away again: "
                                                             "/dev/ttyUSB7"),
                         qPrintable(dialog.findStatus().text()));
                // Nothing changes during this second search, so it must end with "No port
                // appeared".
                dialog.findButton().click();
                QTRY_VERIFY(dialog.findButton().isEnabled());
                QVERIFY(dialog.findStatus().text().contains("No port appeared"));
                // Neither search changed the selection, which is still the cable stored by the
                // first run.
                QCOMPARE(dialog.selectedPort(), cable.path());
            },
            false);
    }

    // The virtual radios running are listed as such, by their link when they have one; a
    // radio killed outright is not listed any more, and one that stopped leaves only the
    // settings' port, greyed.
    void virtualRadiosRunning_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("plainText");
        QTest::addColumn<QString>("linkedText");
        QTest::newRow("English") << 0 << "Virtual radio (%1)"
                                 << "Virtual radio (%1 → %2)";
        QTest::newRow("Chinese") << 1 << "虚拟对讲机（%1）"
                                 << "虚拟对讲机（%1 → %2）";
    }
    void virtualRadiosRunning() {
        QFETCH(int, lang);
        QFETCH(QString, plainText);
        QFETCH(QString, linkedText);
        RuntimeFolder runtime;
        QTemporaryDir dir;
        const std::string link = dir.filePath("radio").toStdString();
        // This program publishes its terminal under the link path as well.
        SimProgram linked(runtime.path(), {"--link", QString::fromStdString(link)});
        SimProgram plain(runtime.path(), {});
        PortSession s;
        // The listing comes from availablePorts, not from listed.
        s.systemPorts = true;
        s.state.setLanguage(lang);
        s.run(
            [&](FrmPort& dialog) {
                QCOMPARE(optionText(dialog, plain.terminal()),
                         plainText.arg(QString::fromStdString(plain.terminal())));
                // A linked radio is listed by its link, with its terminal after the arrow.
                QCOMPARE(optionText(dialog, link),
                         linkedText.arg(QString::fromStdString(link),
                                        QString::fromStdString(linked.terminal())));
                // Its terminal is not listed a second time.
                QCOMPARE(indexOf(dialog, linked.terminal()), -1);
                QVERIFY(dialog.option(indexOf(dialog, plain.terminal())).isEnabled());
                // The link, not the terminal, is chosen and stored.
                dialog.option(indexOf(dialog, link)).click();
            },
            true);
        QCOMPARE(s.state.settings.portName, link);

        // Killed outright, with no chance to clean up; it must still vanish from the list.
        plain.kill();
        s.run(
            [&](FrmPort& dialog) {
                QCOMPARE(indexOf(dialog, plain.terminal()), -1);
                const int i = indexOf(dialog, link);
                // The linked radio is still running, so its entry stays enabled and selected as
                // current.
                QVERIFY(dialog.option(i).isEnabled() && dialog.option(i).isChecked());
            },
            false);

        // Once it stops, the link is listed only as the settings' port, as a plain path.
        linked.stop();
        s.run(
            [&](FrmPort& dialog) {
                QVERIFY(std::none_of(
                    dialog.ports().begin(), dialog.ports().end(),
                    [](const ProbedPort& p) { return !p.port.virtualTerminal.empty(); }));
                const int i = indexOf(dialog, link);
                QCOMPARE(dialog.option(i).text(), QString::fromStdString(link));
                QVERIFY(!dialog.option(i).isEnabled() && dialog.option(i).isChecked());
            },
            false);
    }

    // A port typed by name is taken as --port takes it, added to the list (greyed with the
    // reason when it cannot be opened) and selected, with Add or by OK alone.
    void typedPort_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("reason");
        // <pts> and <dir> are replaced in the test. Leading spaces must be dropped, and a bare
        // name is taken under /dev.
        QTest::newRow("device under /dev") << "  <pts>" << true << "/dev/<pts>"
                                           << "";
        QTest::newRow("OK without Add") << "<pts>" << false << "/dev/<pts>"
                                        << "";
        QTest::newRow("link in the current folder") << "radio" << true << "<dir>/radio"
                                                    << "";
        QTest::newRow("full path") << "<dir>/radio" << false << "<dir>/radio"
                                   << "";
        QTest::newRow("no such port") << "ttyNOSUCH9" << true << "/dev/ttyNOSUCH9"
                                      << "Serial port /dev/ttyNOSUCH9 does not exist.";
    }
    void typedPort() {
        QFETCH(QString, typed);
        QFETCH(bool, add);
        QFETCH(QString, kept);
        QFETCH(QString, reason);
        sim::PtyRadio radio(defaultImage(), {}, 0);
        openRadio(radio);
        QTemporaryDir dir;
        // canonicalPath resolves symlinks in the temporary path, so <dir> is the same resolved
        // folder in typed and kept text.
        const QString folder = QDir(dir.path()).canonicalPath();
        // A symlink named radio to the pseudo-terminal, for the rows that type a path instead of a
        // device name.
        QVERIFY(QFile::link(QString::fromStdString(radio.path()), folder + "/radio"));
        // mid(5) drops the five characters of "/dev/", e.g. "/dev/pts/3" becomes "pts/3".
        const QString pts = QString::fromStdString(radio.path()).mid(5);
        const std::string expected =
            QString(kept).replace("<pts>", pts).replace("<dir>", folder).toStdString();
        const QString before = QDir::currentPath();
        // The current folder is where a bare "radio" resolves.
        QVERIFY(QDir::setCurrent(folder));
        PortSession s;
        // A different starting port, so the stored value shows the typed one replaced it.
        s.state.settings.portName = "/dev/ttyS0";
        s.run(
            [&](FrmPort& dialog) {
                QLineEdit& field = dialog.typedPort().field();
                // Add is disabled while the field is empty.
                QVERIFY(!dialog.typedPort().addButton().isEnabled());
                field.setFocus();
                QTest::keyClicks(&field,
                                 QString(typed).replace("<pts>", pts).replace("<dir>", folder));
                // Without Add, the OK click that run() makes after drive must take the typed text
                // on its own.
                if (!add) {
                    return;
                }
                dialog.typedPort().addButton().click();
                // Add clears the field once the port is in the list.
                QVERIFY(field.text().isEmpty());
                const int i = indexOf(dialog, expected);
                QVERIFY(i >= 0);
                QVERIFY(dialog.option(i).isChecked());
                // Enabled exactly when the row expects no reason.
                QCOMPARE(dialog.option(i).isEnabled(), reason.isEmpty());
                if (!reason.isEmpty()) {
                    QVERIFY2(QString::fromStdString(dialog.ports()[std::size_t(i)].reason)
                                 .startsWith(reason),
                             dialog.ports()[std::size_t(i)].reason.c_str());
                }
            },
            true);
        // The process-wide current folder is restored before the check.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(s.state.settings.portName, expected);
    }

    // An installed program writes the user's settings at its first start; the port chosen in
    // the window is what Read from Radio uses, and the next start finds it there.
    void chosenPortIsUsedAndKept() {
        RuntimeFolder runtime;
        QTemporaryDir config;
        // Kept so the environment can be restored after the second start.
        const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString userFile = config.path() + "/radioprog/Radio.INI";
        AppFolder folder;
        // The app folder's own Radio.INI is made read-only for its owner, as an installed copy's
        // would be.
        QVERIFY(QFile::setPermissions(folder.path("Radio.INI"), QFile::ReadOwner));
        RadioImage memory = defaultImage();
        // Channel 50 gets a frequency, a transmit value and the name TYPED, so a read through the
        // chosen port is recognisable.
        writeFrequency(memory, 50, Side::Rx, "151.50000");
        createChannel(memory, 50);
        writeTransmit(memory, 50, "151.50000");
        writeChName(memory, 50, "TYPED");
        sim::PtyRadio radio(memory, {}, 0);
        openRadio(radio);
        {
            // The scope destroys the form and state before the next start reads the settings.
            AppState state;
            folder.setUp(state);
            // The first start must already have written the user's settings file and read from it.
            QVERIFY(QFile::exists(userFile));
            QCOMPARE(state.settingsLocation.readPath, userFile.toStdString());
            ScriptedPrompter prompter;
            ScriptedDialogs dialogs;
            MainForm form(state, prompter, dialogs);
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<FrmPort*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // The port is typed without Add, so OK alone must take it.
                QTest::keyClicks(&dialog->typedPort().field(),
                                 QString::fromStdString(radio.path()));
                dialog->okButton().click();
            });
            form.toolClick("miComPort");
            QCOMPARE(state.settings.portName, radio.path());
            // Two Ok answers for the prompts the read raises.
            prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
            form.toolClick("miRead");
            // TYPED can come only from the virtual radio on the chosen port.
            QCOMPARE(readChName(state.image(), 50), std::string("TYPED"));
            form.close();
        }
        // A fresh start, still with XDG_CONFIG_HOME pointing at the temporary folder.
        AppState next;
        folder.setUp(next);
        // Restored only after setUp has read the user file.
        qputenv("XDG_CONFIG_HOME", configBefore);
        QCOMPARE(next.settings.portName, radio.path());
        // The user file still carries softName, not just the port.
        QCOMPARE(next.settings.softName, std::string("TestSoft"));
    }
};

QTEST_MAIN(FrmPortTest)
#include "test_frm_port.moc"
