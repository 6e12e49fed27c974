// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard focus as a user without a mouse meets it: every window opens with the focus on a
// control, and the control with the focus shows it at once, before any key is pressed.

#include "every_window.h"

#include "gui/editor/accessible_names.h"
#include "gui/editor/keyboard_focus.h"
#include "gui/grid/grid.h"
#include "gui/message_box_prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

QString describe(const QWidget& widget) {
    return QStringLiteral("%1 (%2)").arg(widget.objectName(), widget.metaObject()->className());
}

// What is wrong with the focus of an open, active window ("" when nothing): it must be on an
// enabled control a user operates inside the window, and that control must look different
// with the focus and without it.
QString focusFault(QWidget& window) {
    settle();
    const QString name = window.objectName();
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        return name + ": the focus is on nothing";
    }
    if (focus->window() != &window) {
        return name + ": the focus is outside the window, on " + describe(*focus);
    }
    QWidget* control = focus;
    while (control != &window && !isInteractiveControl(*control)) {
        control = control->parentWidget();
    }
    if (control == &window) {
        return name + ": the focus is on " + describe(*focus) + ", which is no control";
    }
    if (!control->isVisible() || !control->isEnabled()) {
        return name + ": the focus is on " + describe(*control) + ", hidden or greyed";
    }
    // The control and a margin round it, as the window shows them.
    const QRect area =
        QRect(control->mapTo(&window, QPoint(0, 0)), control->size()).adjusted(-3, -3, 3, 3);
    const QImage with = window.grab(area).toImage();
    focus->clearFocus();
    settle();
    const QImage without = window.grab(area).toImage();
    focus->setFocus(Qt::OtherFocusReason);
    settle();
    if (with == without) {
        return name + ": " + describe(*control) + " looks the same without the focus";
    }
    return {};
}

// A small window of the kind a fault would make, built in code.
struct Fixture {
    QDialog window;
    QVBoxLayout* layout = new QVBoxLayout(&window);

    explicit Fixture(bool equipped) {
        window.setObjectName("fixture");
        if (equipped) {
            showFocusFromOpening(window);
        }
    }
    template <class T> T* add(const QString& name, const QString& text = QString()) {
        auto* widget = new T(&window);
        widget->setObjectName(name);
        if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel>) {
            widget->setText(text.isEmpty() ? name : text);
        }
        layout->addWidget(widget);
        return widget;
    }
    QString open() {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            return "not active";
        }
        return focusFault(window);
    }
};

// Builds a fixture's controls and says which one should have the focus when it opens.
using Build = std::function<QWidget*(Fixture&)>;

} // namespace

Q_DECLARE_METATYPE(Build)

class KeyboardFocusTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowOpensWithItsFocusShown_data() {
        QTest::addColumn<int>("lang");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void everyWindowOpensWithItsFocusShown() {
        QFETCH(int, lang);
        MainSession session(lang);
        QStringList faults;
        const QStringList seen = forEveryWindow(session, [&](QWidget& window) {
            if (const QString fault = focusFault(window); !fault.isEmpty()) {
                faults << fault;
            }
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        QCOMPARE(seen, EveryWindowName);
    }

    // The window the program is used in opens on its channels.
    void mainWindowOpensOnTheChannelGrid() {
        MainSession session(0);
        session.start().show();
        session.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(session.form.get()));
        QCOMPARE(QApplication::focusWidget(), &session.form->channelEditor().grid());
    }

    // A message box opens on its default button, shown as focused.
    void messageBoxesShowTheirFocus() {
        MessageBoxPrompter prompter;
        QString fault = "no box";
        QString focused;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !QTest::qWaitForWindowActive(box)) {
                return;
            }
            fault = focusFault(*box);
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
                focused = button->text();
            }
            box->close();
        });
        prompter.ask({PromptIcon::Warning, PromptButtons::OkCancel, PromptAnswer::Cancel, "Soft",
                      "Clear All Data!"});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(focused.remove('&'), QString("Cancel"));
    }

    // The check above finds the faults it is there for, in windows built to have them.
    void faultsAreFound_data() {
        QTest::addColumn<bool>("equipped");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("fault");
        QTest::newRow("nothing can take the focus") << true << Build([](Fixture& f) {
            f.add<QLabel>("lblNote");
            f.add<QPushButton>("cmdGo")->setFocusPolicy(Qt::NoFocus);
            return nullptr;
        }) << "fixture: the focus is on nothing";
        QTest::newRow("the focus on a label") << false << Build([](Fixture& f) {
            auto* label = f.add<QLabel>("lblNote");
            label->setFocusPolicy(Qt::StrongFocus);
            label->setFocus();
            f.add<QLineEdit>("txtName");
            return nullptr;
        }) << "fixture: the focus is on lblNote (QLabel), which is no control";
        // Without the toolkit the style waits for a first Tab before it draws a check box's
        // focus.
        QTest::newRow("no cue before a key")
            << false << Build([](Fixture& f) { return f.add<QCheckBox>("chkSet"); })
            << "fixture: chkSet (QCheckBox) looks the same without the focus";
        QTest::newRow("with the toolkit")
            << true << Build([](Fixture& f) { return f.add<QCheckBox>("chkSet"); }) << QString();
    }
    void faultsAreFound() {
        QFETCH(bool, equipped);
        QFETCH(Build, build);
        QFETCH(QString, fault);
        Fixture fixture(equipped);
        build(fixture);
        QCOMPARE(fixture.open(), fault);
    }

    void firstFocus_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("the first field, not the buttons before it") << Build([](Fixture& f) {
            f.add<QPushButton>("cmdLoad");
            f.add<QLabel>("lblName");
            QWidget* first = f.add<QLineEdit>("txtName");
            f.add<QComboBox>("cboBand");
            f.add<QPushButton>("cmdOK")->setDefault(true);
            return first;
        });
        QTest::newRow("the window's own choice") << Build([](Fixture& f) {
            f.add<QLineEdit>("txtName");
            QWidget* chosen = f.add<QComboBox>("cboBand");
            chosen->setFocus();
            return chosen;
        });
        QTest::newRow("the window's choice of a label gives way") << Build([](Fixture& f) {
            auto* label = f.add<QLabel>("lblNote");
            label->setFocusPolicy(Qt::StrongFocus);
            label->setFocus();
            return f.add<QLineEdit>("txtName");
        });
        QTest::newRow("hidden and greyed controls are passed over") << Build([](Fixture& f) {
            f.add<QLineEdit>("txtHidden")->hide();
            f.add<QLineEdit>("txtGreyed")->setEnabled(false);
            return f.add<QCheckBox>("chkSet");
        });
        QTest::newRow("the checked option of a group") << Build([](Fixture& f) {
            f.add<QRadioButton>("opt(0)");
            auto* checked = f.add<QRadioButton>("opt(1)");
            checked->setChecked(true);
            f.add<QRadioButton>("opt(2)");
            return checked;
        });
        QTest::newRow("a greyed checked option leaves the first") << Build([](Fixture& f) {
            QWidget* first = f.add<QRadioButton>("opt(0)");
            auto* checked = f.add<QRadioButton>("opt(1)");
            checked->setChecked(true);
            checked->setEnabled(false);
            return first;
        });
        QTest::newRow("nothing to edit: the default button") << Build([](Fixture& f) {
            f.add<QLabel>("lblAbout");
            f.add<QPushButton>("cmdHelp");
            auto* ok = f.add<QPushButton>("cmdOK");
            ok->setDefault(true);
            return ok;
        });
        QTest::newRow("nothing to edit and no default: the first button") << Build([](Fixture& f) {
            auto* first = f.add<QPushButton>("cmdClose");
            first->setAutoDefault(false);
            f.add<QPushButton>("cmdHelp")->setAutoDefault(false);
            return first;
        });
        QTest::newRow("a list") << Build([](Fixture& f) {
            f.add<QLabel>("lblSummary");
            auto* list = f.add<QListWidget>("lstDifferences");
            list->addItem("0x0F90");
            f.add<QPushButton>("cmdClose");
            return list;
        });
    }
    void firstFocus() {
        QFETCH(Build, build);
        Fixture fixture(true);
        QWidget* expected = build(fixture);
        QCOMPARE(fixture.open(), QString());
        QCOMPARE(describe(*QApplication::focusWidget()), describe(*expected));
    }

    // Tab moves the focus and its cue together: the control left behind loses its cue.
    void theCueFollowsTab() {
        Fixture fixture(true);
        auto* first = fixture.add<QCheckBox>("chkFirst");
        auto* second = fixture.add<QPushButton>("cmdSecond");
        QCOMPARE(fixture.open(), QString());
        QCOMPARE(QApplication::focusWidget(), first);
        const QImage firstFocused = first->grab().toImage();
        const QImage secondUnfocused = second->grab().toImage();
        QTest::keyClick(first, Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(first->grab().toImage() != firstFocused);
        QVERIFY(second->grab().toImage() != secondUnfocused);
        QCOMPARE(focusFault(fixture.window), QString());
    }

    // The grid's current cell is selected with or without the focus; with it, the cell is
    // framed in the text colour, and the grid keeps its ring while a cell is edited in place.
    void gridShowsWhereTheKeysGo() {
        ActiveSession session;
        QVERIFY(session.active);
        Grid& grid = session.grid();
        grid.setCurrent(3, 2);
        settle();
        const QPoint edge = grid.viewport()->mapTo(
            &grid, grid.visualRect(grid.currentIndex()).topLeft() + QPoint(4, 0));
        const QColor text = grid.palette().color(QPalette::Text);
        const auto shown = [&] {
            return grid.grab().toImage().pixelColor(edge * grid.devicePixelRatio());
        };
        QCOMPARE(shown(), text);
        const QImage focused = grid.grab().toImage();
        grid.clearFocus();
        settle();
        QVERIFY(shown() != text);
        QVERIFY(grid.grab().toImage() != focused);

        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
        settle();
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &grid && grid.isAncestorOf(editor));
        const QImage editing = grid.grab().toImage();
        QCOMPARE(editing.pixelColor(QPoint(1, grid.height() / 2) * grid.devicePixelRatio()),
                 grid.palette().color(QPalette::Active, QPalette::Highlight));
    }
};

QTEST_MAIN(KeyboardFocusTest)
#include "test_keyboard_focus.moc"
