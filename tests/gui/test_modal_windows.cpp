// SPDX-License-Identifier: GPL-3.0-or-later
// Every modal window's frame: a title and a close box only, a fixed size, and a message box
// wide enough for its whole title.

#include "gui_test_support.h"

#include "channels/default_image.h"
#include "gui/channels/frm_batch.h"
#include "gui/message_box_prompter.h"
#include "gui/shell/frm_about.h"
#include "gui/shell/frm_clone.h"
#include "qtlink/clone_link.h"
#include "support/image_fixture.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Checks the frame flags first: a customized frame with a title and a close box but no minimize or
// maximize box. The object name goes into the first failure message, so a failure names the
// window. A failed check returns from this helper only, but QtTest still marks the calling test as
// failed.
void checkFrame(QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY2(flags & Qt::CustomizeWindowHint, qPrintable(window.objectName()));
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // The sizes are compared only once the window is shown and its pending events are handled, so
    // any size fixed on showing is in place. It is hidden again before the next window is checked.
    window.show();
    QApplication::processEvents();
    QCOMPARE(window.minimumSize(), window.maximumSize());
    window.hide();
}

} // namespace

class ModalWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Fills the state with a program name, the default image and the band limits before any form
    // is built on it. Each of the three modal windows then goes through the same frame check. The
    // clone window takes its engine from a QtCloneLink built on the same state and prompter.
    void dialogs() {
        AppState state;
        state.settings.softName = "RadioProg";
        fixtureImage(state) = defaultImage();
        state.readBandLimits();
        FrmAbout about(state);
        checkFrame(about);
        ScriptedPrompter prompter;
        FrmBatch batch(state, prompter);
        checkFrame(batch);
        QtCloneLink link(state, prompter);
        FrmClone clone(link.engine(), 0);
        checkFrame(clone);
    }

    // The rows run from a title barely wider than its text, to a long Latin title, to a title in
    // Chinese script. This way the width rule is checked for short, long and wide-glyph titles.
    void messageBoxShowsItsWholeTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("short text") << "RadioProg"
                                    << "OK";
        QTest::newRow("long title") << "RadioProg Programming Software Version 1.0.8"
                                    << "Clear All Data!";
        QTest::newRow("Chinese") << "对讲机写频软件"
                                 << "通讯出错!";
    }
    void messageBoxShowsItsWholeTitle() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        MessageBoxPrompter prompter;
        QSize seen;
        Qt::WindowFlags flags;
        // ask() shows the box modally and blocks in its own event loop. The zero-delay timer
        // therefore fires inside that loop, while the box is up. It records the box's size and
        // flags, then accepts it so that ask() can return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = box->size();
            flags = box->windowFlags();
            box->accept();
        });
        prompter.ask({PromptIcon::Warning, PromptButtons::Ok, PromptAnswer::Ok, title.toStdString(),
                      text.toStdString()});
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The title font is taken as the application font, bold, at 1.25 times its point size. For
        // example, a 10 pt font is measured at 12.5 pt bold. The box must be at least that advance
        // plus 100 pixels wide.
        QFont titleFont = QApplication::font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
        // Room for the title, the frame's icon and its close box.
        QVERIFY2(seen.width() >= QFontMetrics(titleFont).horizontalAdvance(title) + 100,
                 qPrintable(QString::number(seen.width())));
    }

    // A button beside the answers does its work and leaves the question open.
    void messageBoxActionAsksAgain() {
        MessageBoxPrompter prompter;
        int ran = 0;
        // Each call queues one zero-delay click for the next modal box. It looks for a child
        // button by object name and falls back to the box's Cancel button when none has that name.
        const auto click = [](const char* name) {
            QTimer::singleShot(0, [name] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                auto* button = box->findChild<QAbstractButton*>(name);
                if (!button) {
                    button = box->button(QMessageBox::Cancel);
                }
                QVERIFY(button);
                button->click();
            });
        };
        Prompt prompt{PromptIcon::Critical, PromptButtons::RetryCancel, PromptAnswer::Retry, "",
                      "Connection Fail!"};
        // The first added action is expected to get the button named cmdAction0. Its handler
        // queues the next click from inside the action, so the box shown again is answered with
        // Cancel.
        prompt.actions.push_back({"&Save Trace...", [&] {
                                      ++ran;
                                      click("cancel"); // the box shown again: Cancel this time
                                  }});
        click("cmdAction0");
        // The answer comes from the second showing of the box, and a count of one shows the action
        // ran once without closing the question.
        QCOMPARE(prompter.ask(prompt), PromptAnswer::Cancel);
        QCOMPARE(ran, 1);
    }
};

// QTEST_MAIN supplies main(), which creates the QApplication and runs each private slot as a test.
QTEST_MAIN(ModalWindowsTest)
#include "test_modal_windows.moc"
