// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program on a small screen: its frame inside the screen's available area,
// the buttons of its bottom row in view below whatever scrolls, every control of it brought into
// view by scrolling and by taking the keyboard focus. A dialog made here shows the same on a
// window that fits (left as it was), one too tall and one that grows while open. Run on a
// 1366x768 screen at 100 % and again at 200 % (QT_SCALE_FACTOR=2, 683x384 logical pixels), as
// the test's two registrations set it up.

#include "every_window.h"
#include "main_session.h"

#include "gui/application.h"
#include "gui/editor/accessible_names.h"
#include "gui/editor/screen_fit.h"
#include "gui/message_box_prompter.h"
#include "gui/shell/command_table.h"
#include "gui/shell/frm_clone.h"
#include "qtlink/clone_link.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

QString nameOf(const QWidget& widget) {
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

QString text(QRect r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect rectIn(const QWidget& window, const QWidget& widget) {
    return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// The part of the window a widget can be seen in: the window less what the scroll areas round
// the widget hide.
QRect viewOf(const QWidget& window, const QWidget& widget) {
    QRect view = window.rect();
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            view &= rectIn(window, *area->viewport());
        }
    }
    return view;
}

bool insideItemView(const QWidget& window, const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(up)) {
            return true;
        }
    }
    return false;
}

bool insideScrollArea(const QWidget& window, const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(up)) {
            return true;
        }
    }
    return false;
}

// Scrolls area until the control is in view, from its top left corner on as far as the view
// goes. (QScrollArea::ensureWidgetVisible brings a list's current item into view, not the list.)
void bringIntoView(QScrollArea& area, QWidget& control) {
    const QRect at(control.mapTo(area.widget(), QPoint(0, 0)), control.size());
    const auto scroll = [](QScrollBar& bar, int start, int length, int view) {
        if (start < bar.value() || length > view) {
            bar.setValue(start);
        } else if (start + length > bar.value() + view) {
            bar.setValue(start + length - view);
        }
    };
    scroll(*area.horizontalScrollBar(), at.x(), at.width(), area.viewport()->width());
    scroll(*area.verticalScrollBar(), at.y(), at.height(), area.viewport()->height());
}

// The buttons of the window's bottom row (OK and Cancel, Close): those level with the lowest of
// its buttons, where they would be with the whole body in view (a scrolled body pushed down by
// what it hides).
QList<QAbstractButton*> bottomRowButtons(QWidget& window) {
    if (qobject_cast<QMainWindow*>(&window)) {
        return {};
    }
    QScrollArea* area = screenFitArea(window);
    const auto unscrolled = [&](QAbstractButton& button) {
        if (!area) {
            return rectIn(window, button);
        }
        const QPoint view = area->viewport()->mapTo(&window, QPoint(0, 0));
        if (area->widget()->isAncestorOf(&button)) {
            return QRect(button.mapTo(area->widget(), QPoint(0, 0)) + view, button.size());
        }
        QRect at = rectIn(window, button);
        if (at.top() >= view.y() + area->viewport()->height()) {
            at.translate(0, area->widget()->height() - area->viewport()->height());
        }
        return at;
    };
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() == &window && button->isVisibleTo(&window) &&
            isInteractiveControl(*button) && !insideItemView(window, *button)) {
            buttons << button;
        }
    }
    const auto lowest = std::max_element(buttons.begin(), buttons.end(), [&](auto* a, auto* b) {
        return unscrolled(*a).bottom() < unscrolled(*b).bottom();
    });
    if (lowest == buttons.end()) {
        return {};
    }
    const QRect bottom = unscrolled(**lowest);
    QList<QAbstractButton*> row;
    for (QAbstractButton* button : buttons) {
        const QRect at = unscrolled(*button);
        if (at.bottom() >= bottom.top() && at.top() <= bottom.bottom()) {
            row << button;
        }
    }
    return row;
}

// The lines where a window says how its command goes, in view with its buttons.
const std::pair<const char*, const char*> StatusLines[] = {
    {"frmFleet", "lblStatus"}, {"frmEmbMsg", "Label2"}, {"frmPort", "lblFindStatus"}};

// What keeps the window from being used whole on its screen, one line each.
QStringList fitFaults(QWidget& window) {
    QStringList faults;
    const QString name = nameOf(window);
    const QRect available = window.screen()->availableGeometry();
    if (!available.contains(window.frameGeometry())) {
        faults << name + ": frame " + text(window.frameGeometry()) + " outside the screen's " +
                      text(available);
    }
    for (QAbstractButton* button : bottomRowButtons(window)) {
        if (insideScrollArea(window, *button)) {
            faults << name + ": the button " + nameOf(*button) + " scrolls with the body";
        } else if (!window.rect().contains(rectIn(window, *button))) {
            faults << name + ": the button " + nameOf(*button) + " at " +
                          text(rectIn(window, *button)) + " is cut off";
        }
    }
    for (const auto& [owner, line] : StatusLines) {
        if (name == QLatin1String(owner) &&
            insideScrollArea(window, *child<QLabel>(&window, line))) {
            faults << name + ": " + line + " scrolls with the body";
        }
    }
    // A control of a scrolled body that takes the keyboard focus comes into view: the whole
    // control, or the current item of a list. Each is first scrolled away as far as it goes.
    if (QScrollArea* area = screenFitArea(window)) {
        for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&window) || !control->isEnabled() ||
                !(control->focusPolicy() & Qt::TabFocus) || !isInteractiveControl(*control) ||
                insideItemView(window, *control)) {
                continue;
            }
            const QPoint in = control->mapTo(area->widget(), QPoint(0, 0));
            QScrollBar& across = *area->horizontalScrollBar();
            QScrollBar& down = *area->verticalScrollBar();
            across.setValue(in.x() < area->widget()->width() / 2 ? across.maximum() : 0);
            down.setValue(in.y() < area->widget()->height() / 2 ? down.maximum() : 0);
            if (control->hasFocus()) {
                control->clearFocus();
            }
            control->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QRect wanted = rectIn(window, *control);
            if (auto* list = qobject_cast<QAbstractItemView*>(control);
                list && list->currentIndex().isValid()) {
                const QRect item = list->visualRect(list->currentIndex());
                wanted = QRect(list->viewport()->mapTo(&window, item.topLeft()), item.size());
            }
            const QRect view = viewOf(window, *control);
            if (wanted.width() <= view.width() && wanted.height() <= view.height() &&
                !view.contains(wanted)) {
                faults << name + ": " + nameOf(*control) + " takes the focus at " + text(wanted) +
                              ", out of view";
            }
        }
    }
    // Every control and every text, scrolled into view as far as the scroll areas round it go.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        const bool read = label && !label->text().isEmpty();
        if (control->window() != &window || !control->isVisibleTo(&window) ||
            !(read || isInteractiveControl(*control)) || insideItemView(window, *control)) {
            continue;
        }
        for (QWidget* up = control->parentWidget(); up && up != &window; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                bringIntoView(*area, *control);
            }
        }
        if (read) {
            const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                          : label->minimumSizeHint().height();
            if (label->height() < needed) {
                faults << name + ": " + nameOf(*control) + " has " +
                              QString::number(label->height()) + " pixels for a text " +
                              QString::number(needed) + " high";
            }
        }
        const QRect at = rectIn(window, *control);
        const QRect view = viewOf(window, *control);
        const QRect shown = at & view;
        if (shown.width() < std::min(at.width(), view.width()) ||
            shown.height() < std::min(at.height(), view.height())) {
            faults << name + ": " + nameOf(*control) + " at " + text(at) + " shows only " +
                          text(shown);
        }
    }
    return faults;
}

// The window's size and, when its body scrolls, the size the body asks for.
void report(QWidget& window) {
    QString line = nameOf(window) + ": " + QString::number(window.width()) + "x" +
                   QString::number(window.height());
    if (QScrollArea* area = screenFitArea(window); area && area->widget()) {
        const QSize body = area->widget()->sizeHint();
        line += QStringLiteral(", body scrolled (asks %1x%2)").arg(body.width()).arg(body.height());
    }
    qInfo("%s", qPrintable(line));
}

// Runs command and hands every window that opens on the way to check, once it is active, then
// closes it: each modal one while it holds the program, the ones left open when command returns.
// Returns their names in the order they opened.
QStringList checkWindowsOf(QWidget& main, const std::function<void()>& command,
                           const std::function<void(QWidget&)>& check) {
    QStringList seen;
    const auto visit = [&](QWidget& window) {
        seen << nameOf(window);
        if (QTest::qWaitForWindowActive(&window)) {
            check(window);
        } else {
            QTest::qFail(qPrintable(nameOf(window) + " never became active"), __FILE__, __LINE__);
        }
        // A question is answered as Enter answers it, so that the command goes on.
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (box && box->defaultButton()) {
            box->defaultButton()->click();
        } else {
            window.close();
        }
    };
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* front = QApplication::activeModalWidget();
        if (front && front->isVisible()) {
            watch.stop();
            visit(*front);
            watch.start();
        }
    });
    watch.start();
    command();
    watch.stop();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != &main && top->isVisible() && !qobject_cast<QMenu*>(top) &&
            !(top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup)) {
            visit(*top);
        }
    }
    return seen;
}

void checkFits(QWidget& window, QStringList& faults) {
    report(window);
    faults << fitFaults(window);
}

void addLanguages() {
    QTest::addColumn<int>("lang");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

// A dialog of rows, a caption and a field each, above an OK and Cancel row: a fixed size, as
// the editors have, or one the user resizes.
class RowsDialog : public QDialog {
public:
    RowsDialog(int rows, bool fixed, bool fitted = true) {
        setObjectName("rowsDialog");
        auto* layout = new QVBoxLayout(this);
        rows_ = new QGridLayout;
        layout->addLayout(rows_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttons);
        if (fixed) {
            layout->setSizeConstraint(QLayout::SetFixedSize);
        }
        addRows(rows);
        if (fitted) {
            keepOnScreen(*this);
        }
    }
    void addRows(int count) {
        for (int i = 0; i < count; ++i) {
            const int row = count_++;
            auto* field = new QLineEdit(this);
            field->setObjectName(QStringLiteral("field%1").arg(row));
            rows_->addWidget(new QLabel(QStringLiteral("Row %1").arg(row), this), row, 0);
            rows_->addWidget(field, row, 1);
        }
    }
    // How many rows make the dialog as tall as the screen's free area.
    static int rowsFilling() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        return available.height() / QLineEdit().sizeHint().height();
    }

private:
    QGridLayout* rows_ = nullptr;
    int count_ = 0;
};

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        qInfo("screen %s, available %s, scale %.1f", qPrintable(text(screen->geometry())),
              qPrintable(text(screen->availableGeometry())), screen->devicePixelRatio());
    }

    // A window that fits is left as it was; one too tall for the screen, or one that grows past
    // it while open, gets its rows scrolled above its buttons.
    void aWindowScrollsOnlyWhatDoesNotFit_data() {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("grown");
        QTest::addColumn<bool>("scrolled");
        const int filling = RowsDialog::rowsFilling();
        for (const bool fixed : {true, false}) {
            const char* kind = fixed ? "fixed size" : "resizable";
            QTest::addRow("%s, fits", kind) << fixed << 3 << 0 << false;
            QTest::addRow("%s, too tall", kind) << fixed << 2 * filling << 0 << true;
            QTest::addRow("%s, grows while open", kind) << fixed << 3 << 2 * filling << true;
        }
    }
    void aWindowScrollsOnlyWhatDoesNotFit() {
        QFETCH(bool, fixed);
        QFETCH(int, rows);
        QFETCH(int, grown);
        QFETCH(bool, scrolled);
        RowsDialog dialog(rows, fixed);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (grown > 0) {
            dialog.addRows(grown);
            dialog.adjustSize();
            QTRY_VERIFY(screenFitArea(dialog));
            settle();
        }
        QCOMPARE(screenFitArea(dialog) != nullptr, scrolled);
        if (!scrolled) {
            RowsDialog unfitted(rows, fixed, false);
            unfitted.show();
            QVERIFY(QTest::qWaitForWindowExposed(&unfitted));
            QCOMPARE(dialog.size(), unfitted.size());
            QCOMPARE(child<QLineEdit>(&dialog, "field0")->parentWidget(), &dialog);
        }
        const QStringList faults = fitFaults(dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QCOMPARE(bottomRowButtons(dialog).size(), 2);
    }

    // Every command of the menus and the toolbar and every editor the registry holds, run from
    // the main window; the windows that need a radio or a second file as their commands give
    // them.
    void everyWindowFits_data() { addLanguages(); }
    void everyWindowFits() {
        QFETCH(int, lang);
        MainSession session(lang);
        session.state.settings.portName = "/nonexistent/port";
        MainForm& form = session.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList faults;
        QStringList seen{nameOf(form)};
        checkFits(form, faults);

        // Compare With asks for the file to compare with.
        const QString other = session.folder.path("other.dat");
        QByteArray bytes = readFile(session.folder.path("Default_144420.dat"));
        bytes[0x1F90] = static_cast<char>(bytes[0x1F90] ^ 0x01);
        writeFile(other, bytes);

        QStringList keys;
        for (const ToolDef& tool : toolTable()) {
            // Exit ends the session.
            if (tool.kind == ToolKind::Command && !tool.withdrawn &&
                tool.key != std::string("miExit")) {
                keys << QString::fromLatin1(tool.key);
            }
        }
        for (const QString& key : form.editors().keys()) {
            if (!keys.contains(key)) {
                keys << key;
            }
        }
        for (const QString& key : keys) {
            session.dialogs.openAnswers.clear();
            if (key == QLatin1String("miCompare")) {
                session.dialogs.openAnswers.push_back(other);
            }
            seen << checkWindowsOf(
                form, [&] { form.toolClick(key); },
                [&](QWidget& window) { checkFits(window, faults); });
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        // The transfer window opens only for a radio that answers: shown as the transfer
        // commands build it, with and without its trace.
        QtCloneLink link(session.state, session.prompter);
        for (const bool trace : {false, true}) {
            link.engine().flagDebug = trace;
            FrmClone clone(link.engine(), lang, &form);
            clone.show();
            QVERIFY(QTest::qWaitForWindowActive(&clone));
            seen << nameOf(clone);
            checkFits(clone, faults);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        for (const QString& name : EveryWindowName) {
            QVERIFY2(seen.contains(name), qPrintable(name + " was not opened: " + seen.join(' ')));
        }
    }

    // Message boxes: the settings file --config names and does not find, and the longest the
    // program shows, the report of an import with many refused rows.
    void messageBoxesFit_data() { addLanguages(); }
    void messageBoxesFit() {
        QFETCH(int, lang);
        AppFolder folder(lang);
        AppState state;
        folder.setUp(state);
        MessageBoxPrompter prompter;
        ScriptedDialogs dialogs;
        MainForm form(state, prompter, dialogs);
        prompter.setMainWindow(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList faults;
        const auto check = [&](QWidget& window) { checkFits(window, faults); };

        QStringList seen = checkWindowsOf(
            form,
            [&] {
                (void)refuseMissingSettings(
                    locateSettings(folder.folder(), folder.path("missing.ini").toStdString(), ""),
                    prompter);
            },
            check);

        // Channels that do not exist: the report lists twenty and counts the others.
        QByteArray csv = "Location,Frequency\r\n";
        for (int row = 0; row < 30; ++row) {
            csv += "300,145\r\n";
        }
        writeFile(folder.path("far.csv"), csv);
        dialogs.openAnswers.push_back(folder.path("far.csv"));
        seen << checkWindowsOf(
            form, [&] { form.toolClick("miImportChannels"); }, check);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // The settings, the question before the import and its report.
        QCOMPARE(seen, QStringList({"QMessageBox", "QMessageBox", "QMessageBox"}));
    }

    // The file, printer and print preview dialogs the program opens (Qt's own).
    void qtDialogsFit() {
        QWidget owner;
        owner.setObjectName("owner");
        owner.show();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        QtDialogs dialogs;
        QStringList faults;
        const auto check = [&](QWidget& window) { checkFits(window, faults); };
        QStringList seen;
        seen << checkWindowsOf(
            owner, [&] { (void)dialogs.openFileName(&owner, QDir::tempPath(), "CSV (*.csv)"); },
            check);
        seen << checkWindowsOf(
            owner, [&] { (void)dialogs.saveFileName(&owner, QDir::tempPath(), "CSV (*.csv)"); },
            check);
        seen << checkWindowsOf(
            owner, [&] { (void)dialogs.folderName(&owner, QDir::tempPath()); }, check);
        QPrinter printer;
        seen << checkWindowsOf(
            owner, [&] { (void)dialogs.setUpPrinter(&owner, printer); }, check);
        seen << checkWindowsOf(
            owner, [&] { dialogs.preview(&owner, printer, [](QPrinter&) {}); }, check);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QCOMPARE(seen.size(), 5);
    }
};

QTEST_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
