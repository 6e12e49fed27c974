// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the main window and the channel grid's editors in both languages, the
// transfer window, the About box, the batch channel edit, the optional features and the FM and
// AM tables, the DTMF and FSK dialogs and the windows for several radios into the folder given
// as the first argument, for looking at the look without a display.
#include "channels/channel_edit.h"
#include "channels/channel_record.h"
#include "channels/default_image.h"
#include "core/prompt.h"
#include "gui/application.h"
#include "gui/channels/frm_batch.h"
#include "gui/channels/frm_channel.h"
#include "gui/editor/accessible_names.h"
#include "gui/editor/dialogs.h"
#include "gui/editor/editor_registry.h"
#include "gui/editor/rule_field.h"
#include "gui/features/frm_opt_features.h"
#include "gui/features/frm_slot_table.h"
#include "gui/grid/grid.h"
#include "gui/link/frm_check.h"
#include "gui/link/frm_emb_msg.h"
#include "gui/link/frm_fleet.h"
#include "gui/link/frm_port.h"
#include "gui/shell/command_bar.h"
#include "gui/shell/frm_about.h"
#include "gui/shell/frm_clone.h"
#include "gui/shell/main_form.h"
#include "gui/signalling/frm_2tone.h"
#include "gui/signalling/frm_5tone.h"
#include "gui/signalling/frm_dtmf.h"
#include "gui/signalling/frm_msk.h"
#include "gui/tools/frm_compare.h"
#include "gui/tools/frm_history.h"
#include "gui/tools/frm_memory_map.h"
#include "link/radio_identity.h"
#include "link/virtual_radios.h"
#include "qtlink/qt_serial_port.h"
#include "signalling/dtmf.h"
#include "sim/pty_radio.h"
#include "support/image_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <iostream>

using namespace radio;
using namespace radio::gui;

namespace {

// Prints to FOLDER/channels.pdf without asking.
class NoDialogs : public Dialogs {
public:
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&,
                                        const FileDialogText& = {}) override {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&,
                                        const FileDialogText& = {}) override {
        return std::nullopt;
    }
    std::optional<QString> folderName(QWidget*, const QString&,
                                      const FileDialogText& = {}) override {
        return std::nullopt;
    }
    bool setUpPrinter(QWidget*, QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    void preview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override {}
    void showFolder(const QString&) override {}
    QString pdf;
};

void save(QWidget& widget, const QString& folder, const QString& name) {
    widget.grab().save(folder + "/" + name + ".png");
    std::cout << (folder + "/" + name + ".png").toStdString() << "\n";
}

// The top of the channel grid around the current cell, twice the size, to see where an editor sits
// in its cell.
void saveGridTop(Grid& grid, const QString& folder, const QString& name) {
    const QRect cell = grid.cellRect();
    const QPixmap top = grid.grab(QRect(std::max(0, cell.left() - 150), 0, 420, 110));
    top.scaled(top.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(folder + "/" + name + ".png");
    std::cout << (folder + "/" + name + ".png").toStdString() << "\n";
}

// The channel grid with its in-place editors open as Enter opens them: the text field on a
// receive frequency and on a name, the option list closed and dropped down.
void saveChannelEditors(MainForm& window, const QString& folder, const QString& language) {
    FrmChannel& channels = window.channelEditor();
    Grid& grid = channels.grid();
    auto open = [&](int row, int col) {
        channels.transferFocus();
        grid.setCurrent(row, col);
        grid.setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        QApplication::processEvents();
    };
    open(FirstChannelRow, ColumnRx);
    saveGridTop(grid, folder, "editor-rx-" + language);
    open(FirstChannelRow + 1, ColumnName);
    saveGridTop(grid, folder, "editor-name-" + language);
    open(FirstChannelRow, ColumnMuteType);
    saveGridTop(grid, folder, "editor-list-" + language);
    QComboBox& list = channels.optionList();
    list.showPopup();
    QApplication::processEvents();
    save(*list.view()->window(), folder, "editor-popup-" + language);
    list.hidePopup();
    channels.transferFocus();
}

// The Edit menu with a step to undo and rows selected in the grid behind it.
void saveEditMenu(MainForm& window, const QString& folder, const QString& language) {
    Grid& grid = window.channelEditor().grid();
    grid.setSelectedRows({FirstChannelRow, FirstChannelRow + 1, FirstChannelRow + 2});
    QApplication::processEvents();
    save(window, folder, "rows-selected-" + language);
    QMenu* menu = window.commandBar().band("miEdit");
    menu->popup(window.mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    save(*menu, folder, "edit-menu-" + language);
    menu->hide();
    grid.clearRowSelection();
}

// File > Compare With… against a copy with a channel, an option and a byte changed.
void saveCompare(const AppState& state, QWidget& window, const QString& folder,
                 const QString& language) {
    RadioImage other = state.image();
    writeFrequency(other, 12, Side::Rx, "145.52500");
    createChannel(other, 12);
    writeChName(other, 3, "REPEAT");
    other.set(0x0FD5, static_cast<std::uint8_t>(other.at(0x0FD5) + 1));
    other.set(0x1F90, 0x00);
    FrmCompare compare("t2.dat", diffImages(state.image(), other, state.tones, state.lang()),
                       state.lang(), &window);
    compare.show();
    QApplication::processEvents();
    save(compare, folder, "compare-" + language);
}

// File > Radio History… with a fleet write, a single write that stopped part way and backups.
void saveHistory(const AppState& state, QWidget& window, const QString& folder,
                 const QString& language) {
    const std::time_t t = 1797476645;
    const std::string backups = "/home/club/.local/share/radioprog/backups/";
    const std::string reports = "/home/club/.local/share/radioprog/reports/";
    std::vector<HistoryEntry> entries = {
        {t + 600, "RP24A0001", 2, "verified", "/dev/ttyUSB0",
         reports + "20261217-031405-write.json", backups + "20261217-031340-RP24A0001.dat", ""},
        {t + 600, "RP24A0002", 0, "verified", "/dev/ttyUSB1",
         reports + "20261217-031405-write.json", backups + "20261217-031341-RP24A0002.dat", ""},
        {t + 600, "RP24A0003", 1, "failed", "/dev/ttyUSB2", reports + "20261217-031405-write.json",
         "", ""},
        {t + 300, "", 2, "partial", "/dev/ttyUSB0", reports + "20261217-030905-write.json", "", ""},
        {t, "RP24A0001", 2, "read", "", backups + "20261217-030405-RP24A0001.dat", "", ""},
        {t - 86400, "", 2, "read", "", backups + "20261216-030405.dat", "", ""},
    };
    FrmHistory history(entries, QString::fromStdString(backups), state.lang(), {}, &window);
    history.show();
    QApplication::processEvents();
    save(history, folder, "history-" + language);
}

// The ESN dialog as it opens (the read under way: "1.0.0" whatever an earlier transfer
// brought) and in service mode once its read is done, and the port choice with the virtual
// radio chosen and a second one held by another program (greyed, with the reason).
void saveLinkDialogs(MainForm& window, AppState& state, Prompter& prompter,
                     const std::string& heldPort, const QString& folder, const QString& language) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmEmbMsg*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        save(*dialog, folder, "esn-opening-" + language);
        QElapsedTimer waited;
        waited.start();
        while (dialog->field(0).text().isEmpty() && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        dialog->openServiceMode();
        dialog->field(0).setText("RP24A0001");
        dialog->field(2).setText("HW-2.0");
        QApplication::processEvents();
        save(*dialog, folder, "esn-" + language);
        dialog->reject();
    });
    window.toolClick("miMessage");
    QtSerialPort holder;
    if (!heldPort.empty() && !holder.open(heldPort)) {
        std::cerr << "could not hold " << heldPort << "\n";
    }
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<FrmPort*>(QApplication::activeModalWidget())) {
            QApplication::processEvents();
            save(*dialog, folder, "port-" + language);
            dialog->reject();
        }
    });
    // The system's own ports (none in a container) and the two virtual radios, as the program
    // finds them.
    EditorContext context{state, prompter, &window, window.cloneEngine(), {}};
    FrmPort port(context);
    port.run();
}

// A table dialog as it opens, and with its in-place field opened by Enter on a row of the value
// column: the whole dialog, or the top of the grid twice the size (zoomed).
template <class Dialog>
void saveGridDialog(MainForm& window, const char* key, int row, bool zoomed, const QString& folder,
                    const QString& name) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        QApplication::processEvents();
        save(*dialog, folder, name);
        Grid& grid = dialog->grid();
        grid.setFocus();
        grid.setCurrent(row, 1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        QApplication::processEvents();
        if (zoomed) {
            saveGridTop(grid, folder, name + "-edit");
        } else {
            save(*dialog, folder, name + "-edit");
        }
        dialog->reject();
    });
    window.toolClick(key);
}

// The FM and AM tables with the field on channel 02; the DTMF and FSK call lists with the
// editor on entry 2.
void saveTableDialogs(MainForm& window, const QString& folder, const QString& language) {
    saveGridDialog<FrmSlotTable>(window, "miRadio", 4, true, folder, "radio-" + language);
    saveGridDialog<FrmSlotTable>(window, "miAM", 4, true, folder, "am-" + language);
    saveGridDialog<FrmDTMF>(window, "miDTMF", 1, false, folder, "dtmf-" + language);
    saveGridDialog<FrmMSK>(window, "miMSK", 2, false, folder, "fsk-" + language);
}

// The DTMF call list with a code of 24 characters on entry 3, and the tooltip of entry 9.
void saveDtmfCallList(MainForm& window, AppState& state, const QString& folder,
                      const QString& language) {
    const RadioImage before = state.image();
    writeDtmfCode(fixtureImage(state), dtmfCallAddress(3), DtmfCodeCapacity,
                  "#D*0#D*0#D*0#D*0#D*0#D*0");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmDTMF*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        QApplication::processEvents();
        Grid& grid = dialog->grid();
        const QRect cell = grid.cellRect(8, 1);
        const QPoint at = grid.viewport()->mapFrom(&grid, cell.center());
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        QApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) {
                save(*top, folder, "dtmf-tip-" + language);
            }
        }
        QToolTip::hideText();
        save(*dialog, folder, "dtmf-long-" + language);
        dialog->reject();
    });
    window.toolClick("miDTMF");
    fixtureImage(state) = before;
}

// The memory map as it opens, and after a jump to 0F80 with the editor open there.
void saveMemoryMap(MainForm& window, const QString& folder, const QString& language) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmMemoryMap*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        QApplication::processEvents();
        save(*dialog, folder, "memory-map-" + language);
        RuleField& address = dialog->addressField();
        address.setFocus();
        address.setText("0F80");
        address.commit();
        QApplication::processEvents();
        save(*dialog, folder, "memory-map-jump-" + language);
        dialog->reject();
    });
    window.openEditor("frmMemoryMap");
}

// The 2-Tone and 5-Tone dialogs as they open, then with an in-place editor open: the Decode
// list's field on entry 2, and the 5-Tone standard list on entry 1.
void saveToneDialogs(MainForm& window, const QString& folder, const QString& language) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Frm2Tone*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        QApplication::processEvents();
        save(*dialog, folder, "2tone-" + language);
        dialog->tabs().setCurrentIndex(1);
        Grid& grid = dialog->grid(two_tone::ListKind::Decode);
        grid.setFocus();
        grid.setCurrent(2, 1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        QApplication::processEvents();
        save(*dialog, folder, "2tone-" + language + "-decode");
        dialog->reject();
    });
    window.toolClick("mi2Tone");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Frm5Tone*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        QApplication::processEvents();
        save(*dialog, folder, "5tone-" + language);
        Grid& grid = dialog->grid();
        // The standard list opens only on an entry that has an ID.
        grid.setTextMatrix(1, 1, "12345");
        grid.setTextMatrix(1, 2, "CCIR1");
        grid.setFocus();
        grid.setCurrent(1, 2);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        QApplication::processEvents();
        save(*dialog, folder, "5tone-" + language + "-standard");
        dialog->reject();
    });
    window.toolClick("mi5Tone");
}

// The windows for several radios: the write half way, with one radio slow (9600 baud), one
// done, one failed and a port held by another program; the read with its folder, before Start.
void saveFleetWindows(MainForm& window, const QString& folder, const QString& language,
                      const std::string& heldPort) {
    const auto radioWith = [](const char* esn) {
        RadioImage image = defaultImage();
        image.fill(EsnAddress, 32, 0xFF);
        for (std::size_t i = 0; esn[i]; ++i) {
            image.set(EsnAddress + i, static_cast<std::uint8_t>(esn[i]));
        }
        return image;
    };
    sim::PtyRadio slow(radioWith("RP24A0001"), {}, 9600);
    sim::PtyRadio quick(radioWith("RP24A0002"), {}, 0);
    sim::RadioConfig dropping;
    dropping.fault = {sim::Fault::Kind::Drop, 10};
    sim::PtyRadio failing(radioWith("RP24A0003"), dropping, 0);
    for (sim::PtyRadio* radio : {&slow, &quick, &failing}) {
        if (!radio->open()) {
            std::cerr << "no pseudo-terminal for a virtual radio\n";
            return;
        }
    }
    // Listed as the program finds them, beside the system's own ports.
    VirtualRadioNotice notices[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const sim::PtyRadio& radio = i == 0 ? slow : i == 1 ? quick : failing;
        if (Status s = notices[i].announce(virtualRadioFolder(), radio.path()); !s) {
            std::cerr << s.error() << "\n";
        }
    }
    QtSerialPort holder;
    if (!holder.open(heldPort)) {
        std::cerr << "could not hold " << heldPort << "\n";
    }
    QTimer::singleShot(0, [&] {
        auto* fleet = qobject_cast<FrmFleet*>(QApplication::activeModalWidget());
        if (!fleet) {
            return;
        }
        QTableWidget& table = fleet->perRadioGrid();
        fleet->pathBox().setCurrentText("/dtmf/ani");
        fleet->findChild<QPushButton*>("cmdAddColumn")->click();
        fleet->pathBox().setCurrentText("/fsk/local_name");
        fleet->findChild<QPushButton*>("cmdAddColumn")->click();
        const char* const rows[][3] = {{"RP24A0001", "101", "BASE"},
                                       {"RP24A0002", "102", "CAR 2"},
                                       {"RP24A0003", "103", "CAR 3"}};
        table.setRowCount(3);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                table.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
            }
        }
        for (const sim::PtyRadio* radio : {&slow, &quick, &failing}) {
            fleet->setTicked(fleet->rowOf(radio->path()), true);
        }
        QApplication::processEvents();
        save(*fleet, folder, "fleet-write-ready-" + language);
        fleet->startButton().click();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 2500) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        fleet->radioList().setCurrentCell(fleet->rowOf(failing.path()), FrmFleet::ColumnPort);
        save(*fleet, folder, "fleet-write-" + language);
        fleet->cancelButton().click();
        QApplication::processEvents();
        fleet->done(QDialog::Rejected);
    });
    window.toolClick("miWriteFleet");
    QTimer::singleShot(0, [&] {
        auto* fleet = qobject_cast<FrmFleet*>(QApplication::activeModalWidget());
        if (!fleet) {
            return;
        }
        fleet->folderField().setText("/home/club/radios/2026-12-17");
        fleet->setTicked(fleet->rowOf(slow.path()), true);
        fleet->setTicked(fleet->rowOf(quick.path()), true);
        QApplication::processEvents();
        save(*fleet, folder, "fleet-read-" + language);
        fleet->done(QDialog::Rejected);
    });
    window.toolClick("miReadFleet");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("radioprog");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The program's own palette: greyed texts as readable as it draws them.
    QApplication::setPalette(withReadableDisabledText(QApplication::palette()));
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    QDir().mkpath(folder);

    AppState state;
    if (const Status status = setUpState(state, (QCoreApplication::applicationDirPath() + "/../bin/").toStdString(), ""); !status) {
        qCritical("%s", status.error().c_str());
        return 1;
    }
    state.settings.lang = 0;
    state.setLanguage(0);
    ScriptedPrompter prompter;
    NoDialogs dialogs;
    dialogs.pdf = folder + "/channels.pdf";
    MainForm window(state, prompter, dialogs);
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    save(window, folder, "main-en");
    saveChannelEditors(window, folder, "en");
    window.edit({"Batch Edit", "信道批量编辑"},
                [&](RadioImage& image) { writeChName(image, 0, "SHOT"); });
    saveEditMenu(window, folder, "en");
    saveCompare(state, window, folder, "en");
    saveHistory(state, window, folder, "en");

    window.toolClick("miPrint");
    std::cout << dialogs.pdf.toStdString() << "\n";

    window.toolClick("miChinese");
    QApplication::processEvents();
    save(window, folder, "main-zh");
    saveChannelEditors(window, folder, "zh");
    saveEditMenu(window, folder, "zh");
    saveCompare(state, window, folder, "zh");
    saveHistory(state, window, folder, "zh");

    // The transfer window half way through a read from a virtual radio at 9600 baud, in
    // both languages and with the trace.
    sim::PtyRadio radio(state.image(), {}, 9600);
    if (!radio.open()) {
        std::cerr << "no pseudo-terminal for the virtual radio\n";
        return 1;
    }
    state.settings.portName = radio.path();
    for (const char* shot : {"clone-en", "clone-zh", "clone-trace"}) {
        const QString name = shot;
        window.toolClick(name == "clone-zh" ? "miChinese" : "miEnglish");
        window.cloneEngine().flagDebug = name == "clone-trace";
        QTimer::singleShot(1500, [&] {
            if (auto* clone = qobject_cast<FrmClone*>(QApplication::activeModalWidget())) {
                save(*clone, folder, name);
                clone->cancelButton().click();
            }
        });
        prompter.answers = {PromptAnswer::Ok};
        window.toolClick("miRead");
    }
    window.cloneEngine().flagDebug = false;
    // Check Connection against the same radio, once it has its verdict.
    for (const char* shot : {"check-en", "check-zh"}) {
        const QString name = shot;
        window.toolClick(name == "check-zh" ? "miChinese" : "miEnglish");
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* check = qobject_cast<FrmCheck*>(QApplication::activeModalWidget());
            if (check && check->result()) {
                poll.stop();
                save(*check, folder, name);
                check->reject();
            }
        });
        poll.start(50);
        window.toolClick("miCheckConnection");
    }
    // A second virtual radio that the port choice finds in use.
    sim::PtyRadio busyRadio(state.image(), {}, 0);
    if (!busyRadio.open()) {
        std::cerr << "no pseudo-terminal for the second virtual radio\n";
        return 1;
    }
    // Both listed as the program finds virtual radios (in a session folder of this run's own,
    // where no other radio is).
    VirtualRadioNotice notices[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& terminal = i == 0 ? radio.path() : busyRadio.path();
        if (Status s = notices[i].announce(virtualRadioFolder(), terminal); !s) {
            std::cerr << s.error() << "\n";
        }
    }

    for (int lang : {0, 1}) {
        window.toolClick(lang == 0 ? "miEnglish" : "miChinese");
        FrmAbout about(state, &window);
        about.show();
        QApplication::processEvents();
        save(about, folder, lang == 0 ? "about-en" : "about-zh");

        FrmBatch batch(state, prompter, &window);
        batch.show();
        QApplication::processEvents();
        save(batch, folder, lang == 0 ? "batch-en" : "batch-zh");

        // The optional features as its command opens them.
        QTimer::singleShot(0, [&] {
            if (auto* features = qobject_cast<FrmOptFeatures*>(QApplication::activeModalWidget())) {
                save(*features, folder, lang == 0 ? "features-en" : "features-zh");
                features->reject();
            }
        });
        window.toolClick("miCommonSet");
        saveTableDialogs(window, folder, lang == 0 ? "en" : "zh");
        saveDtmfCallList(window, state, folder, lang == 0 ? "en" : "zh");
        saveLinkDialogs(window, state, prompter, busyRadio.path(), folder, lang == 0 ? "en" : "zh");
        saveMemoryMap(window, folder, lang == 0 ? "en" : "zh");
        saveToneDialogs(window, folder, lang == 0 ? "en" : "zh");
        saveFleetWindows(window, folder, lang == 0 ? "en" : "zh", busyRadio.path());
    }
    return 0;
}
