// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_session.h"

#include "gui/shell/frm_clone.h"
#include "gui/tools/frm_compare.h"
#include "gui/tools/frm_history.h"
#include "qtlink/clone_link.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace radio::gui::test {

// The command keys of the main window that open a window of their own.
inline const char* const WindowKeys[] = {
    "miCommonSet", "miRadio", "miAM",      "miDTMF",        "miMSK",
    "mi2Tone",     "mi5Tone", "miComPort", "miBatch",       "miWriteFleet",
    "miReadFleet", "miAbout", "miMessage", "miGoToChannel", "miCheckConnection",
};

// Opens a window by its command key and hands it to check as it stands once it has opened
// and is active; closes it afterwards. Returns its objectName, "" when none opened.
inline QString checkOpened(MainSession& session, const char* key,
                           const std::function<void(QWidget&)>& check) {
    QString seen;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            return;
        }
        QApplication::processEvents();
        seen = dialog->objectName();
        if (QTest::qWaitForWindowActive(dialog)) {
            check(*dialog);
        } else {
            QTest::qFail(qPrintable(seen + " never became active"), __FILE__, __LINE__);
        }
        if (dialog->isVisible()) {
            dialog->close();
        }
    });
    session.form->toolClick(key);
    if (seen.isEmpty()) {
        // A window that opens without holding the program (the batch edit).
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != session.form.get() && top->isVisible() && !top->objectName().isEmpty() &&
                top->isWindow() && !top->inherits("QMenu")) {
                seen = top->objectName();
                if (QTest::qWaitForWindowActive(top)) {
                    check(*top);
                } else {
                    QTest::qFail(qPrintable(seen + " never became active"), __FILE__, __LINE__);
                }
                top->close();
            }
        }
    }
    return seen;
}

// Every window of the program in the session's language, each handed to check as it stands
// once opened and active: the main window, the windows its commands open (no radio answers, so
// the ones that talk to one give up at once), the memory map, and the compare, history and
// transfer windows as their commands build them. Returns the objectNames of the windows
// checked, in that order; stops at the first failed check.
inline QStringList forEveryWindow(MainSession& session,
                                  const std::function<void(QWidget&)>& check) {
    QStringList seen;
    session.start().show();
    session.form->activateWindow();
    if (!QTest::qWaitForWindowActive(session.form.get())) {
        return seen;
    }
    seen << session.form->objectName();
    check(*session.form);
    session.state.settings.portName = "/nonexistent/port";
    for (const char* key : WindowKeys) {
        if (QTest::currentTestFailed()) {
            return seen;
        }
        seen << checkOpened(session, key, check);
    }
    if (QTest::currentTestFailed()) {
        return seen;
    }
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            seen << dialog->objectName();
            if (QTest::qWaitForWindowActive(dialog)) {
                check(*dialog);
            }
            dialog->close();
        }
    });
    session.form->openEditor("frmMemoryMap");

    const int lang = session.state.lang();
    const auto checkShown = [&](QWidget& window) {
        if (QTest::currentTestFailed()) {
            return;
        }
        window.show();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window)) {
            seen << window.objectName();
            check(window);
        }
        window.close();
    };
    const RadioImage& image = session.state.image();
    RadioImage other = image;
    other.set(0x1F90, 0x00);
    FrmCompare compare("other.dat", diffImages(image, other, session.state.tones, lang), lang,
                       session.form.get());
    checkShown(compare);
    FrmHistory history(
        {{1797476645, "RP24A0001", 2, "verified", "/dev/ttyUSB0", "r.json", "b.dat", ""}}, "/tmp",
        lang, {}, session.form.get());
    checkShown(history);
    QtCloneLink link(session.state, session.prompter);
    FrmClone clone(link.engine(), lang, session.form.get());
    checkShown(clone);
    return seen;
}

// The objectNames forEveryWindow hands over, in order.
inline const QStringList EveryWindowName = {
    "MainForm",     "frmOptFeatures", "frmRadio",   "frmAM",     "FrmDTMF",
    "FrmMSK",       "Frm2Tone",       "Frm5Tone",   "frmPort",   "frmBatch",
    "frmFleet",     "frmFleet",       "frmAbout",   "frmEmbMsg", "dlgGoToChannel",
    "frmCheck",     "frmMemoryMap",   "frmCompare", "frmHistory", "frmClone",
};

} // namespace radio::gui::test
