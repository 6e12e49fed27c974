// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and Redo in the main window: every way a user changes the image is one step, taken
// back byte for byte, named in the Edit menu in both languages.
#include "drive_dialog.h"
#include "main_session.h"

#include "channels/channel_edit.h"
#include "gui/channels/frm_batch.h"
#include "gui/channels/frm_channel.h"
#include "gui/features/frm_opt_features.h"
#include "gui/grid/grid.h"
#include "gui/shell/command_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// Inherits ActiveSession's constructors, so a test builds a Session exactly as it would an
// ActiveSession and also gets typeCell.
struct Session : ActiveSession {
    using ActiveSession::ActiveSession;
    // Types into a cell as a user does: a click opens the editor, Enter commits.
    void typeCell(int row, int col, const QString& text) {
        clickCell(grid(), row, col);
        QWidget* field = QApplication::focusWidget();
        // QVERIFY returns only from typeCell, so the calling test goes on after a failure here and
        // fails on its own later checks.
        QVERIFY(field && field != &grid());
        // Ctrl+A selects whatever the editor already holds, so the typed text replaces the cell's
        // old value instead of being added to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    // One typed cell is one undo step, named after the channel: row FirstChannelRow + 10 is
    // Channel 10.
    void aTypedCellComesBackByteForByte() {
        Session s;
        QVERIFY(s.active);
        QVERIFY(!s.action("miUndo").isEnabled());
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("Undo"));
        const RadioImage before = s.state.image();
        const int row = FirstChannelRow + 10;
        const QString old = s.grid().textMatrix(row, ColumnRx);

        s.typeCell(row, ColumnRx, "145.5");
        // The grid shows the typed 145.5 with five decimals, so the test compares against that
        // form.
        QCOMPARE(s.grid().textMatrix(row, ColumnRx), QStringLiteral("145.50000"));
        const RadioImage typed = s.state.image();
        QVERIFY(!(typed == before));
        QVERIFY(s.action("miUndo").isEnabled());
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("Undo Edit Channel 10"));

        // Ctrl+Z undoes the step; with it gone the history is empty, Undo is disabled and Redo
        // carries the step's name.
        s.keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(s.state.image() == before);
        QCOMPARE(s.grid().textMatrix(row, ColumnRx), old);
        QVERIFY(!s.action("miUndo").isEnabled());
        QCOMPARE(s.action("miRedo").text(), QStringLiteral("Redo Edit Channel 10"));

        // Ctrl+Y redoes the step, bringing back exactly the image that typing made.
        s.keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(s.state.image() == typed);
        QCOMPARE(s.grid().textMatrix(row, ColumnRx), QStringLiteral("145.50000"));
        s.keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        // Ctrl+Shift+Z also redoes; after the step comes back there is nothing left to redo.
        s.keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY(s.state.image() == typed);
        QVERIFY(!s.action("miRedo").isEnabled());
    }

    // Undoing back to the image as it was loaded clears the modified flag, so closing asks no
    // question.
    void undoingBackToTheSavedImageAsksNothingOnClose() {
        Session s;
        s.typeCell(FirstChannelRow + 20, ColumnRx, "440");
        QVERIFY(s.state.isImageModified());
        s.form->toolClick("miUndo");
        QVERIFY(!s.state.isImageModified());
        // Questions from earlier steps are cleared, so only a question asked by close would count.
        s.prompter.asked.clear();
        QVERIFY(s.form->close());
        QVERIFY(s.prompter.asked.empty());
    }

    void aBatchApplyIsOneStep() {
        Session s;
        const RadioImage before = s.state.image();
        // Apply and then closing the batch dialog with its fields kept make one step, and one undo
        // takes all of it back.
        QVERIFY(driveDialog<FrmBatch>(*s.form, "miBatch", [](FrmBatch& batch) {
            batch.apply();
            batch.closeKeepingFields();
        }));
        QVERIFY(!(s.state.image() == before));
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("Undo Batch Edit"));
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);
        QVERIFY(!s.action("miUndo").isEnabled());
        s.form->toolClick("miRedo");
        QVERIFY(!(s.state.image() == before));
    }

    void aDialogsOkIsOneStepNamedAfterTheDialog() {
        // This session's Edit menu shows Chinese step names, as the expected texts show.
        Session s(1);
        const RadioImage before = s.state.image();
        QVERIFY(driveDialog<FrmOptFeatures>(*s.form, "miCommonSet", [](FrmOptFeatures& d) {
            auto* box = child<QCheckBox>(&d, "ChkSet(19)");
            box->setChecked(!box->isChecked());
            d.okButton().click();
        }));
        QVERIFY(!(s.state.image() == before));
        // The step is named after the dialog that made it, not after the box that changed.
        QCOMPARE(s.action("miUndo").text(), QStringLiteral("撤销可选功能"));
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);
        QCOMPARE(s.action("miRedo").text(), QStringLiteral("重做可选功能"));
        // Cancel changes nothing and records nothing.
        QVERIFY(driveDialog<FrmOptFeatures>(*s.form, "miCommonSet", [](FrmOptFeatures& d) {
            child<QCheckBox>(&d, "ChkSet(19)")->toggle();
            d.cancelButton().click();
        }));
        // Cancel leaves the history as it was: nothing new to undo, and the redo from before stays
        // available.
        QVERIFY(!s.action("miUndo").isEnabled());
        QVERIFY(s.action("miRedo").isEnabled());
    }

    void aBandChangeWithItsChannelsIsOneStep() {
        Session s;
        const RadioImage before = s.state.image();
        const int band = s.state.band.code;
        // The band change asks a question; Ok lets the change go on, and its channels change with
        // it.
        s.prompter.answers = {PromptAnswer::Ok};
        // Index 0 or 1 is used as a band code, so this always picks the band the image is not on.
        s.form->channelEditor().bandSelector().setCurrentIndex(band == 0 ? 1 : 0);
        QVERIFY(!(s.state.image() == before));
        s.form->toolClick("miUndo");
        QVERIFY(s.state.image() == before);
        QCOMPARE(s.state.band.code, band);
        // The undo restores both the image and the selector shown in the editor, as one step.
        QCOMPARE(s.form->channelEditor().bandSelector().currentIndex(), band);
    }

    void openingAFileStartsAFreshHistory() {
        Session s;
        const QString path = s.folder.path("saved.dat");
        s.typeCell(FirstChannelRow + 3, ColumnRx, "146");
        s.dialogs.saveAnswers = {path};
        s.form->toolClick("miSave");
        // Save keeps the history.
        QVERIFY(s.action("miUndo").isEnabled());
        // Opening the saved file clears both undo and redo, even though the file holds the same
        // data.
        s.dialogs.openAnswers = {path};
        s.form->toolClick("miOpen");
        QVERIFY(!s.action("miUndo").isEnabled());
        QVERIFY(!s.action("miRedo").isEnabled());
    }
};

QTEST_MAIN(TestUndo)
#include "test_undo.moc"
