// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven by the keyboard alone: Enter walks the grid on to the channels, Go to
// Channel and F6 reach what the cursor keys do not, the focus comes back after a command's
// windows close, and the menus have their access letters without clashes.

#include "main_session.h"

#include "channels/channel_edit.h"
#include "channels/channel_rows.h"
#include "gui/shell/frm_tree_view.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <map>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

QString cellName(int row, int col) {
    return QStringLiteral("(%1, %2)").arg(row).arg(col);
}

// Hands the next modal window to act once it is open and active (it must close it).
void whenModalOpens(const std::function<void(QWidget&)>& act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act, tries = 0]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog && ++tries < 1000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (dialog && QTest::qWaitForWindowActive(dialog)) {
            act(*dialog);
        } else if (dialog) {
            dialog->close();
        }
    });
    poll->start();
}

// Where keys typed into a dialog go: its own focus widget, which a busy machine may not yet have
// made the application's (keys sent to no widget would leave the dialog open for good).
QWidget* typedInto(QWidget& dialog) {
    QWidget* focus = dialog.focusWidget();
    return focus ? focus : &dialog;
}

// The main window active again after a window of its own closed, as the desktop makes it.
bool reactivate(MainSession& session) {
    session.form->activateWindow();
    return QTest::qWaitForWindowActive(session.form.get());
}

} // namespace

class KeyboardNavigationTest : public QObject {
    Q_OBJECT
private slots:
    // From VFO0's RX Freq, Enter alone (opening each cell's editor and closing it) gets to
    // channel 0 and never rests on a cell it cannot edit; nothing is changed on the way.
    void enterWalksFromTheVfosToTheChannels() {
        ActiveSession s;
        QVERIFY(s.active);
        const QByteArray before = imageBytes(s.state.image());
        Grid& grid = s.grid();
        grid.setCurrent(1, ColumnRx);
        QStringList stuck;
        for (int press = 0; press < 60 && grid.row() < FirstChannelRow; ++press) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key_Return);
            settle();
            if (QApplication::focusWidget() == &grid && !isCellEditable(grid.row(), grid.col())) {
                stuck << cellName(grid.row(), grid.col());
            }
        }
        QVERIFY2(stuck.isEmpty(), qPrintable(stuck.join(", ")));
        QCOMPARE(grid.row(), FirstChannelRow);
        QCOMPARE(grid.col(), int(ColumnRx));
        QCOMPARE(imageBytes(s.state.image()), before);
    }

    // A grey cell made current by a click: Enter moves on to the next cell that can be edited.
    void enterOnAGreyCellMovesOn_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextCol");
        QTest::newRow("VFO0 Scan") << 1 << int(ColumnScan) << 1 << int(ColumnScan) + 1;
        QTest::newRow("VFO1 name") << 2 << int(ColumnName) << FirstChannelRow << int(ColumnRx);
    }
    void enterOnAGreyCellMovesOn() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, nextRow);
        QFETCH(int, nextCol);
        ActiveSession s;
        QVERIFY(s.active);
        s.grid().setCurrent(row, col);
        QTest::keyClick(&s.grid(), Qt::Key_Return);
        settle();
        QCOMPARE(cellName(s.grid().row(), s.grid().col()), cellName(nextRow, nextCol));
        QCOMPARE(QApplication::focusWidget(), &s.grid());
    }

    // Edit > Go to Channel (Ctrl+G) asks for a number in the window's language and puts the
    // current cell on that channel's RX Freq, in view, with the keys on the grid.
    void goToChannel_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("English") << 0 << "57" << 57 << "Go to Channel"
                                 << "Channel number (0-199):";
        QTest::newRow("Chinese, the last") << 1 << "199" << 199 << "转到信道"
                                           << "信道号（0-199）：";
        QTest::newRow("the first") << 0 << "0" << 0 << "Go to Channel"
                                   << "Channel number (0-199):";
    }
    void goToChannel() {
        QFETCH(int, lang);
        QFETCH(QString, typed);
        QFETCH(int, channel);
        QFETCH(QString, title);
        QFETCH(QString, label);
        ActiveSession s(lang);
        QVERIFY(s.active);
        QString asked;
        QString said;
        whenModalOpens([&](QWidget& dialog) {
            asked = dialog.windowTitle();
            if (auto* text = dialog.findChild<QLabel*>()) {
                said = text->text();
            }
            QTest::keyClicks(typedInto(dialog), typed);
            QTest::keyClick(typedInto(dialog), Qt::Key_Return);
        });
        s.keys(QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(asked, title);
        QCOMPARE(said, label);
        Grid& grid = s.grid();
        QCOMPARE(cellName(grid.row(), grid.col()),
                 cellName(FirstChannelRow + channel, int(ColumnRx)));
        QVERIFY(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
        QVERIFY(reactivate(s));
        QTRY_COMPARE(QApplication::focusWidget(), &grid);
    }

    // Escape keeps the current cell.
    void goToChannelCancelled() {
        ActiveSession s;
        QVERIFY(s.active);
        s.grid().setCurrent(5, ColumnTx);
        whenModalOpens([](QWidget& dialog) {
            QTest::keyClicks(typedInto(dialog), "88");
            QTest::keyClick(typedInto(dialog), Qt::Key_Escape);
        });
        s.keys(QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(cellName(s.grid().row(), s.grid().col()), cellName(5, int(ColumnTx)));
    }

    // Ins on the grid inserts an empty channel at the current row, the rows below moving down.
    void insInsertsAnEmptyChannel() {
        ActiveSession s;
        QVERIFY(s.active);
        Grid& grid = s.grid();
        const int row = FirstChannelRow + 2;
        const QString moved = grid.textMatrix(row, ColumnRx);
        QVERIFY(!moved.isEmpty());
        grid.setCurrent(row, ColumnRx);
        s.keys(QKeySequence(Qt::Key_Insert));
        QCOMPARE(grid.textMatrix(row, ColumnRx), QString());
        QCOMPARE(grid.textMatrix(row + 1, ColumnRx), moved);
    }

    // F6 (and Shift+F6) take the focus from the grid to the section tree and back; a hidden tree
    // leaves it on the grid.
    void f6MovesBetweenTheGridAndTheTree() {
        ActiveSession s;
        QVERIFY(s.active);
        QWidget* tree = &s.form->treeView().tree();
        s.keys(QKeySequence(Qt::Key_F6));
        QCOMPARE(QApplication::focusWidget(), tree);
        QTest::keyClick(tree, Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), &s.grid());
        QTest::keyClick(&s.grid(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), tree);
        QTest::keyClick(tree, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), &s.grid());

        s.form->toolClick("miTreeView");
        s.keys(QKeySequence(Qt::Key_F6));
        QCOMPARE(QApplication::focusWidget(), &s.grid());
    }

    // File > Open from the keyboard: while the file dialog was open the window's focus went
    // elsewhere (here: nowhere); once the window is active again it is back on the control
    // that had it, so typing goes on where it was.
    void theFocusComesBackAfterOpen_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("grid") << "ChannelGrid";
        QTest::newRow("band list") << "cboGenFreq";
    }
    void theFocusComesBackAfterOpen() {
        QFETCH(QString, control);
        ActiveSession s;
        QVERIFY(s.active);
        auto* had = s.form->findChild<QWidget*>(control);
        QVERIFY(had);
        had->setFocus();
        QCOMPARE(QApplication::focusWidget(), had);
        s.dialogs.whileOpen = [](QWidget* parent) {
            QDialog dialog(parent);
            auto* field = new QLineEdit(&dialog);
            (new QVBoxLayout(&dialog))->addWidget(field);
            QTimer::singleShot(0, &dialog, [&dialog, field] {
                if (QTest::qWaitForWindowActive(&dialog)) {
                    QTest::keyClicks(field, "a.dat");
                }
                dialog.accept();
            });
            dialog.exec();
            if (QWidget* left = parent->window()->focusWidget()) {
                left->clearFocus();
            }
        };
        s.dialogs.openAnswers.push_back(s.folder.path("Default_144420.dat"));
        QTest::keySequence(had, QKeySequence::Open);
        QCOMPARE(s.dialogs.filters.size(), 1);
        QVERIFY(reactivate(s));
        QTRY_COMPARE(QApplication::focusWidget(), had);
    }

    // Every menu's access letters are its own, in both languages; the menus and commands that
    // had none have one now in the form both languages use ("文字(&X)"), and the shortcuts are
    // the ones the manual gives, each on one command only.
    void menusHaveTheirAccessLetters_data() {
        QTest::addColumn<int>("lang");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void menusHaveTheirAccessLetters() {
        QFETCH(int, lang);
        MainSession s(lang);
        MainForm& form = s.start();
        QList<QWidget*> menus{form.menuBar()};
        for (QMenu* menu : form.menuBar()->findChildren<QMenu*>()) {
            menus << menu;
        }
        for (QMenu* menu : form.findChildren<QMenu*>()) {
            if (!menus.contains(menu)) {
                menus << menu;
            }
        }
        QStringList clashes;
        for (QWidget* menu : menus) {
            std::map<QString, QStringList> byLetter;
            for (QAction* action : menu->actions()) {
                const QKeySequence letter = QKeySequence::mnemonic(action->text());
                if (!action->isSeparator() && !letter.isEmpty()) {
                    byLetter[letter.toString()] << action->text();
                }
            }
            for (const auto& [letter, captions] : byLetter) {
                if (captions.size() > 1) {
                    clashes << menu->objectName() + " " + letter + ": " + captions.join(" / ");
                }
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("\n")));

        const QRegularExpression suffix(QStringLiteral("\\(&[A-Z]\\)$"));
        for (const char* key : {"miComPort", "miLanguage", "miImportChannels", "miExportChannels",
                                "miCompare", "miHistory", "miInsertChannel", "miSortRx",
                                "miSortName", "miSortNumber", "miGoToChannel", "miEnglish"}) {
            QAction* action = form.commandBar().tool(key);
            QVERIFY2(action, key);
            QVERIFY2(suffix.match(action->text()).hasMatch(), qPrintable(action->text()));
        }

        QCOMPARE(form.commandBar().tool("miInsertChannel")->shortcut(),
                 QKeySequence(Qt::Key_Insert));
        QCOMPARE(form.commandBar().tool("miGoToChannel")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_G));
        std::map<QString, QStringList> byKey;
        for (QAction* action : form.findChildren<QAction*>()) {
            for (const QKeySequence& keys : action->shortcuts()) {
                byKey[keys.toString()] << action->objectName();
            }
        }
        for (const auto& [keys, actions] : byKey) {
            QVERIFY2(actions.size() == 1, qPrintable(keys + ": " + actions.join(", ")));
        }
    }
};

QTEST_MAIN(KeyboardNavigationTest)
#include "test_keyboard_navigation.moc"
