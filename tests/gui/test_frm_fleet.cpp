// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Write to Several Radios and Read Several Radios against virtual radios on
// pseudo-terminals, each with its own ESN, opened from the main window as a user opens them.
#include "gui_test_support.h"
#include "support/sim_program.h"

#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/data_file.h"
#include "fleet/fleet_report.h"
#include "fleet/per_radio.h"
#include "fleet/radio_history.h"
#include "gui/link/frm_fleet.h"
#include "gui/link/typed_port.h"
#include "gui/shell/main_form.h"
#include "link/radio_identity.h"
#include "signalling/dtmf.h"
#include "sim/pty_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// A radio's memory: the default image with its own ESN and a channel the computer's image
// does not have.
RadioImage radioMemory(const std::string& esn) {
    RadioImage image = defaultImage();
    image.fill(EsnAddress, 32, 0xFF);
    for (std::size_t i = 0; i < esn.size(); ++i) {
        image.set(EsnAddress + i, static_cast<std::uint8_t>(esn[i]));
    }
    writeFrequency(image, 50, Side::Rx, "151.50000");
    createChannel(image, 50);
    writeTransmit(image, 50, "151.50000");
    writeChName(image, 50, "RADIO");
    return image;
}

// A whole-image write leaves blocks 237-248 (model, band limits) and 334-335 (ESN) alone.
bool writeMoves(std::size_t address) {
    const std::size_t block = address / 16;
    return address < 0x1800 && !(block >= 237 && block <= 248) && block != 334 && block != 335;
}
// A whole-image read brings 0x0000-0x17FF over, without block 334.
bool readMoves(std::size_t address) {
    return address < 0x1800 && address / 16 != 334;
}

// The first address where a and b differ among those that count, or -1.
long firstDifference(const RadioImage& a, const RadioImage& b, bool (*counts)(std::size_t)) {
    for (std::size_t address = 0; address < RadioImage::Size; ++address) {
        if (counts(address) && a.at(address) != b.at(address)) {
            return static_cast<long>(address);
        }
    }
    return -1;
}

bool asked(const ScriptedPrompter& prompter, const std::string& text) {
    return std::any_of(prompter.asked.begin(), prompter.asked.end(),
                       [&](const Prompt& p) { return p.text.find(text) != std::string::npos; });
}

struct FleetSession {
    AppFolder folder;
    AppState state;
    ScriptedPrompter prompter;
    ScriptedDialogs dialogs;
    std::vector<std::unique_ptr<sim::PtyRadio>> radios;
    std::vector<std::string> esns;
    std::unique_ptr<MainForm> form;

    // One virtual radio per ESN, each with its fault.
    explicit FleetSession(const std::vector<std::string>& radioEsns, int lang = 0,
                          const std::vector<sim::Fault>& faults = {})
        : folder(lang), esns(radioEsns) {
        folder.setUp(state);
        qputenv("XDG_DATA_HOME", folder.path("data").toUtf8());
        for (std::size_t i = 0; i < esns.size(); ++i) {
            sim::RadioConfig config;
            if (i < faults.size()) {
                config.fault = faults[i];
            }
            radios.push_back(std::make_unique<sim::PtyRadio>(radioMemory(esns[i]), config, 0));
            if (const Status opened = radios.back()->open(); !opened) {
                qFatal("virtual radio: %s", opened.error().c_str());
            }
        }
        // A reply budget of 40 polls of 20 ms: a loaded machine still answers in time.
        state.settings.recvInterval = 20;
        state.settings.verifyAfterWrite = true;
        form = std::make_unique<MainForm>(state, prompter, dialogs);
        // The radios' terminals are the computer's serial ports.
        form->listPorts = [this] {
            std::vector<PortEntry> ports;
            for (const auto& radio : radios) {
                ports.push_back({radio->path(), "Virtual radio", {}, {}});
            }
            return ports;
        };
    }

    const std::string& port(std::size_t i) const { return radios[i]->path(); }

    // Opens the window from the Program menu and runs drive while it is open; what drive
    // leaves open is closed, a run still going stopped first.
    void withWindow(const char* key, const std::function<void(FrmFleet&)>& drive) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<FrmFleet*>(QApplication::activeModalWidget());
            QVERIFY(window);
            ran = true;
            drive(*window);
            if (window->isVisible()) {
                prompter.answers.push_front(PromptAnswer::Yes);
                window->closeButton().click();
            }
        });
        form->toolClick(key);
        QVERIFY(ran);
    }
};

// Ticks the rows of ports by the keyboard, as a user does: the row made current, then Space.
void tickByKeys(FrmFleet& window, const std::vector<std::string>& ports) {
    QTableWidget& list = window.radioList();
    list.setFocus();
    for (const std::string& port : ports) {
        const int row = window.rowOf(port);
        QVERIFY(row >= 0);
        list.setCurrentCell(row, FrmFleet::ColumnResult);
        QTest::keyClick(&list, Qt::Key_Space);
        QVERIFY(window.ticked(row));
    }
}

// Presses Start and waits for every radio to end.
void runToEnd(FrmFleet& window, int timeoutMs = 60000) {
    window.startButton().click();
    QTRY_VERIFY_WITH_TIMEOUT(window.fleetRun() && !window.running(), timeoutMs);
}

QString cell(FrmFleet& window, const std::string& port, int column) {
    return window.radioList().item(window.rowOf(port), column)->text();
}

} // namespace

class FrmFleetTest : public QObject {
    Q_OBJECT
private slots:
    void listsPortsInBothLanguages_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("writeTitle");
        QTest::addColumn<QString>("readTitle");
        QTest::addColumn<QString>("start");
        QTest::newRow("English") << 0 << "Write to Several Radios"
                                 << "Read Several Radios"
                                 << "&Start";
        QTest::newRow("Chinese") << 1 << "写入多台对讲机"
                                 << "读取多台对讲机"
                                 << "开始(&S)";
    }

    // Each port listed once (the settings' port among them) with its tick, unticked; the
    // options as the settings say; the read shows a folder instead of the write's options.
    void listsPortsInBothLanguages() {
        QFETCH(int, lang);
        QFETCH(QString, writeTitle);
        QFETCH(QString, readTitle);
        QFETCH(QString, start);
        FleetSession s({"ESN-A", "ESN-B"}, lang);
        s.state.settings.portName = "/dev/ttyRadioprogGone";
        s.state.settings.verifyAfterWrite = false;
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            QCOMPARE(window.windowTitle(), writeTitle);
            QCOMPARE(window.startButton().text(), start);
            QCOMPARE(window.portNames(),
                     (std::vector<std::string>{s.port(0), s.port(1), "/dev/ttyRadioprogGone"}));
            QVERIFY(!window.ticked(0) && !window.ticked(1));
            // A port that cannot be opened is greyed with its reason and cannot be ticked.
            QVERIFY(!window.radioList().item(2, FrmFleet::ColumnResult)->text().isEmpty());
            window.setTicked(2, true);
            QVERIFY(!window.ticked(2));
            QVERIFY(!window.verifyBox().isChecked());
            QVERIFY(window.backupBox().isChecked());
            QVERIFY(window.verifyBox().isVisibleTo(&window));
            QVERIFY(!window.folderField().isVisibleTo(&window));
            QVERIFY(!window.cancelButton().isEnabled());
            QVERIFY(!window.retryButton().isEnabled());
            QVERIFY(!window.reportButton().isEnabled());
        });
        s.withWindow("miReadFleet", [&](FrmFleet& window) {
            QCOMPARE(window.windowTitle(), readTitle);
            QVERIFY(!window.verifyBox().isVisibleTo(&window));
            QVERIFY(window.folderField().isVisibleTo(&window));
            QVERIFY(window.radioList().isColumnHidden(FrmFleet::ColumnValues));
        });
    }

    // Two of three radios ticked: each of them gets the image (its ESN, backup and verify
    // shown); the third is never spoken to. The report names both.
    void writesTickedRadios() {
        FleetSession s({"ESN-A", "ESN-B", "ESN-C"});
        s.form->edit({"Batch Edit", "信道批量编辑"},
                     [](RadioImage& image) { writeChName(image, 0, "FLEET"); });
        const RadioImage before = s.radios[1]->memory();
        const QString reportPath = s.folder.path("report.json");
        s.dialogs.saveAnswers = {reportPath};
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            QVERIFY(window.verifyBox().isChecked());
            tickByKeys(window, {s.port(0), s.port(2)});
            runToEnd(window);
            for (std::size_t i : {0u, 2u}) {
                QCOMPARE(cell(window, s.port(i), FrmFleet::ColumnEsn),
                         QString::fromStdString(s.esns[i]));
                QCOMPARE(cell(window, s.port(i), FrmFleet::ColumnResult), QString("OK"));
                QCOMPARE(cell(window, s.port(i), FrmFleet::ColumnStage),
                         QString("Written and verified"));
                const QProgressBar& bar = window.progressBar(window.rowOf(s.port(i)));
                QCOMPARE(bar.value(), bar.maximum());
                QCOMPARE(bar.text(), QString("370/370"));
                const FleetRadio& radio = window.fleetRun()->radio(i == 0 ? 0 : 1);
                QVERIFY(radio.outcome.verified);
                QVERIFY(radio.outcome.backup);
                QVERIFY(QFile::exists(QString::fromStdString(*radio.outcome.backup)));
            }
            QCOMPARE(cell(window, s.port(1), FrmFleet::ColumnResult), QString());
            QVERIFY(window.reportButton().isEnabled());
            window.reportButton().click();
        });
        for (std::size_t i : {0u, 2u}) {
            QCOMPARE(firstDifference(s.radios[i]->memory(), s.state.image(), writeMoves), -1L);
            QCOMPARE(esnText(s.radios[i]->memory()), s.esns[i]);
        }
        QCOMPARE(s.radios[1]->sessionsEnded(), 0);
        QCOMPARE(firstDifference(s.radios[1]->memory(), before, [](std::size_t) { return true; }),
                 -1L);
        FleetReport report;
        QVERIFY(parseReport(readFile(reportPath).toStdString(), report).ok());
        // The run is kept in the history too.
        const QStringList kept =
            QDir(QString::fromStdString(defaultReportFolder())).entryList({"*.json"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(report.radios.size(), std::size_t(2));
        QCOMPARE(report.radios[0].port, s.port(0));
        QCOMPARE(report.radios[1].esn, std::string("ESN-C"));
        QCOMPARE(report.radios[1].result, RadioResult::Ok);
    }

    // A radio that stops answering is shown failed while the other is written; Retry tries it
    // alone, and the other radio hears nothing more.
    void retriesFailedRadioAlone() {
        // The backup read asks for block 10 before anything is written: no reply, once.
        FleetSession s({"ESN-A", "ESN-B"}, 0, {{}, {sim::Fault::Kind::Drop, 10}});
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            window.setTicked(0, true);
            window.setTicked(1, true);
            runToEnd(window);
            QCOMPARE(window.fleetRun()->radio(0).outcome.result, RadioResult::Ok);
            QCOMPARE(window.fleetRun()->radio(1).outcome.result, RadioResult::Failed);
            QVERIFY(cell(window, s.port(1), FrmFleet::ColumnResult).startsWith("Failed"));
            // How far it got: nothing written, as the bar shows too.
            QCOMPARE(cell(window, s.port(1), FrmFleet::ColumnStage), QString("Untouched"));
            QCOMPARE(window.progressBar(window.rowOf(s.port(1))).text(), QString("0/370"));
            window.radioList().setCurrentCell(0, FrmFleet::ColumnPort);
            QVERIFY(!window.retryButton().isEnabled());
            window.radioList().setCurrentCell(1, FrmFleet::ColumnPort);
            QVERIFY(window.retryButton().isEnabled());
            const int firstSessions = s.radios[0]->sessionsEnded();
            window.retryButton().click();
            QTRY_VERIFY_WITH_TIMEOUT(!window.running(), 60000);
            QCOMPARE(window.fleetRun()->radio(1).outcome.result, RadioResult::Ok);
            QCOMPARE(cell(window, s.port(1), FrmFleet::ColumnResult), QString("OK"));
            QVERIFY2(window.status().text().contains(
                         QString::fromStdString("Retried " + s.port(1) + " at ")),
                     qPrintable(window.status().text()));
            QCOMPARE(s.radios[0]->sessionsEnded(), firstSessions);
        });
        // The history keeps the run, and the retry with the retried radio alone.
        std::vector<HistoryEntry> history = radioHistory();
        std::erase_if(history, [](const HistoryEntry& e) { return e.port.empty(); });
        QCOMPARE(history.size(), std::size_t(3));
        QCOMPARE(firstDifference(s.radios[1]->memory(), s.state.image(), writeMoves), -1L);
    }

    // Each radio gets its own row of the table typed in place; a row refused stops the whole
    // run before any radio is spoken to.
    void perRadioValues_data() {
        QTest::addColumn<QString>("aniOfB");
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << "456" << false;
        QTest::newRow("refused") << "4x6" << true;
    }
    void perRadioValues() {
        QFETCH(QString, aniOfB);
        QFETCH(bool, refused);
        FleetSession s({"ESN-A", "ESN-B"});
        const RadioImage before = s.radios[0]->memory();
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            window.pathBox().setCurrentText("/dtmf/ani");
            QTest::mouseClick(child<QPushButton>(&window, "cmdAddColumn"), Qt::LeftButton);
            QTableWidget& table = window.perRadioGrid();
            QCOMPARE(table.columnCount(), 2);
            QCOMPARE(table.rowCount(), 1);
            table.setItem(0, 0, new QTableWidgetItem("ESN-A"));
            table.setItem(0, 1, new QTableWidgetItem("123"));
            child<QPushButton>(&window, "cmdAddRow")->click();
            table.setItem(1, 0, new QTableWidgetItem("ESN-B"));
            table.setItem(1, 1, new QTableWidgetItem(aniOfB));
            window.setTicked(0, true);
            window.setTicked(1, true);
            if (refused) {
                window.startButton().click();
                QVERIFY(!window.fleetRun());
                QVERIFY(asked(s.prompter, "/dtmf/ani"));
                // Named as the table numbers its rows: ESN-B's is row 2.
                QVERIFY2(window.status().text().startsWith("Row 2: /dtmf/ani"),
                         qPrintable(window.status().text()));
                QVERIFY(window.startButton().isEnabled());
                return;
            }
            runToEnd(window);
            QCOMPARE(cell(window, s.port(0), FrmFleet::ColumnValues), QString("/dtmf/ani=123"));
            QCOMPARE(cell(window, s.port(1), FrmFleet::ColumnValues), QString("/dtmf/ani=456"));
        });
        if (refused) {
            for (const auto& radio : s.radios) {
                QCOMPARE(radio->sessionsEnded(), 0);
            }
            QCOMPARE(firstDifference(s.radios[0]->memory(), before, writeMoves), -1L);
            return;
        }
        QCOMPARE(loadDtmf(s.radios[0]->memory()).ani, std::string("123"));
        QCOMPARE(loadDtmf(s.radios[1]->memory()).ani, std::string("456"));
        // Everything else as the image has it: the row applied by the rules of apply.
        PerRadioTable table;
        QVERIFY(readPerRadioTable("esn,/dtmf/ani\nESN-A,123\n", table).ok());
        RadioImage expected = s.state.image();
        QVERIFY(applyPerRadioRow(table, table.rows[0], expected, 0).ok());
        QCOMPARE(firstDifference(s.radios[0]->memory(), expected, writeMoves), -1L);
    }

    // Load... reads a CSV; one it refuses is named with its line, and the table stays as it
    // was.
    void loadsPerRadioTable() {
        FleetSession s({"ESN-A"});
        const QString good = s.folder.path("fleet.csv");
        writeFile(good, "esn,/dtmf/ani,/fsk/local_name\nESN-A,321,ALPHA\nESN-Z,654,\n");
        const QString bad = s.folder.path("bad.csv");
        writeFile(bad, "esn,/dtmf/ani\nESN-A,1\nESN-A,2\n");
        s.dialogs.openAnswers = {good, bad};
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            window.loadButton().click();
            QTableWidget& table = window.perRadioGrid();
            QCOMPARE(table.columnCount(), 3);
            QCOMPARE(table.rowCount(), 2);
            QCOMPARE(table.horizontalHeaderItem(2)->text(), QString("/fsk/local_name"));
            QCOMPARE(table.item(0, 2)->text(), QString("ALPHA"));
            window.loadButton().click();
            QVERIFY(asked(s.prompter, "bad.csv"));
            QVERIFY(window.status().text().contains("Line 3"));
            QCOMPARE(table.rowCount(), 2);
        });
    }

    // The inventory read: each radio into the folder chosen, as <ESN>.dat, its image as the
    // radio holds it.
    void readsIntoFolder() {
        FleetSession s({"ESN-A", "ESN-B"}, 1);
        const QString into = s.folder.path("fleet");
        s.dialogs.folderAnswers = {into};
        s.withWindow("miReadFleet", [&](FrmFleet& window) {
            child<QPushButton>(&window, "cmdBrowse")->click();
            QCOMPARE(window.folderField().text(), QDir::toNativeSeparators(into));
            window.setTicked(0, true);
            window.setTicked(1, true);
            runToEnd(window);
            QCOMPARE(cell(window, s.port(0), FrmFleet::ColumnEsn), QString("ESN-A"));
            QVERIFY(cell(window, s.port(1), FrmFleet::ColumnResult).startsWith("成功"));
        });
        for (std::size_t i = 0; i < 2; ++i) {
            RadioImage saved;
            const std::string file =
                (into + "/" + QString::fromStdString(s.esns[i]) + ".dat").toStdString();
            QVERIFY2(loadImageFile(file, saved).ok(), file.c_str());
            QCOMPARE(firstDifference(saved, s.radios[i]->memory(), readMoves), -1L);
        }
    }

    // A virtual radio running is listed as such by itself, its ESN shown once read; a port
    // typed by name is listed ticked. Both are read.
    void virtualRadioAndTypedPort_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << 0 << "Virtual radio (%1 → %2)";
        QTest::newRow("Chinese") << 1 << "虚拟对讲机（%1 → %2）";
    }
    void virtualRadioAndTypedPort() {
        QFETCH(int, lang);
        QFETCH(QString, label);
        radio::test::RuntimeFolder runtime;
        FleetSession s({"ESN-TYPED"}, lang);
        s.form->listPorts = availablePorts;
        const QString link = s.folder.path("radio");
        radio::test::SimProgram sim(runtime.path(), {"--link", link, "--esn", "SIM-0042"});
        const QString into = s.folder.path("radios");
        s.withWindow("miReadFleet", [&](FrmFleet& window) {
            const int row = window.rowOf(link.toStdString());
            QVERIFY(row >= 0);
            QCOMPARE(window.radioList().item(row, FrmFleet::ColumnPort)->text(),
                     label.arg(link, QString::fromStdString(sim.terminal())));
            QVERIFY(cell(window, link.toStdString(), FrmFleet::ColumnEsn).isEmpty());
            // The in-process radio is not running as a program: only its name finds it.
            QCOMPARE(window.rowOf(s.port(0)), -1);
            QTest::keyClicks(&window.typedPort().field(), QString::fromStdString(s.port(0)));
            window.typedPort().addButton().click();
            QVERIFY(window.ticked(window.rowOf(s.port(0))));
            window.setTicked(row, true);
            window.folderField().setText(into);
            runToEnd(window);
            QCOMPARE(cell(window, link.toStdString(), FrmFleet::ColumnEsn), QString("SIM-0042"));
            QCOMPARE(cell(window, s.port(0), FrmFleet::ColumnEsn), QString("ESN-TYPED"));
        });
        QVERIFY(QFile::exists(into + "/SIM-0042.dat"));
        QVERIFY(QFile::exists(into + "/ESN-TYPED.dat"));
    }

    // Find lists the cable plugged in while it looks, ticked, beside the ports already there
    // (whose ticks stay).
    void findAddsThePluggedCable() {
        FleetSession s({"ESN-A", "ESN-B"});
        bool plugged = false;
        s.form->listPorts = [&] {
            std::vector<PortEntry> ports{{s.port(0), {}, {}, {}}};
            if (plugged) {
                ports.push_back({s.port(1), "FT232R USB UART", "FTDI", "0403:6001"});
            }
            return ports;
        };
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            QCOMPARE(window.rowOf(s.port(1)), -1);
            window.setTicked(0, true);
            window.findPollMs = 5;
            window.findButton().click();
            QVERIFY(!window.findButton().isEnabled());
            plugged = true;
            QTRY_VERIFY(window.rowOf(s.port(1)) >= 0);
            QVERIFY(window.ticked(window.rowOf(s.port(1))));
            QVERIFY(window.ticked(0));
            QVERIFY(window.findButton().isEnabled());
            QVERIFY(child<QLabel>(&window, "lblFindStatus")
                        ->text()
                        .contains(QString::fromStdString(s.port(1))));
        });
    }

    // While radios run the window takes no second Start and no change of its options; closing
    // asks first, and No keeps it running.
    void lockedWhileRunning() {
        FleetSession s({"ESN-A"});
        // At 9600 baud a write takes seconds: time to look.
        s.radios.clear();
        s.radios.push_back(
            std::make_unique<sim::PtyRadio>(radioMemory("ESN-A"), sim::RadioConfig{}, 9600));
        QVERIFY(s.radios.back()->open().ok());
        s.withWindow("miWriteFleet", [&](FrmFleet& window) {
            window.setTicked(0, true);
            window.startButton().click();
            QVERIFY(window.running());
            QVERIFY(!window.startButton().isEnabled());
            QVERIFY(!window.verifyBox().isEnabled());
            QVERIFY(!window.perRadioGrid().isEnabled());
            QVERIFY(!window.findButton().isEnabled());
            QVERIFY(!window.typedPort().isEnabled());
            QVERIFY(window.cancelButton().isEnabled());
            window.setTicked(0, false);
            QVERIFY(window.ticked(0));
            s.prompter.answers = {PromptAnswer::No};
            window.closeButton().click();
            QVERIFY(window.isVisible());
            QVERIFY(window.running());
            window.cancelButton().click();
            QTRY_VERIFY_WITH_TIMEOUT(!window.running(), 10000);
            const RadioResult result = window.fleetRun()->radio(0).outcome.result;
            QVERIFY(result == RadioResult::Cancelled || result == RadioResult::Partial);
            QVERIFY(window.startButton().isEnabled());
        });
    }
};

QTEST_MAIN(FrmFleetTest)
#include "test_frm_fleet.moc"
