// SPDX-License-Identifier: GPL-3.0-or-later
// Every window as a screen reader sees it: each control the user operates has a name of its own
// in the window's language (its label's text where it has one, never just the window's title or
// a list's value), a label standing before a control is its buddy, grid cells and their
// in-place editors say where they are, and greyed texts stay readable.

#include "dialog_session.h"
#include "every_window.h"

#include "gui/editor/accessible_names.h"
#include "gui/grid/in_place_editor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace radio;
using namespace radio::gui;
using namespace radio::gui::test;

namespace {

// The controls of a shown window that a screen reader could not name, by objectName.
QStringList nameless(QWidget& window) {
    QStringList offenders;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() == &window && widget->isVisible() && isInteractiveControl(*widget) &&
            spokenName(*widget).trimmed().isEmpty()) {
            offenders << QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                                       widget->metaObject()->className());
        }
    }
    return offenders;
}

// The label a control has: the one whose buddy it is, else one just before it in a grid row.
QLabel* labelOf(QWidget& control, QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == &control) {
            return label;
        }
    }
    for (auto* grid : window.findChildren<QGridLayout*>()) {
        const int at = grid->indexOf(&control);
        if (at < 0) {
            continue;
        }
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(at, &row, &col, &rowSpan, &colSpan);
        QLayoutItem* left = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr;
        return left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
    }
    return nullptr;
}

// A label's text as it reads: without its access key.
QString readText(const QLabel& label) {
    return label.text().remove(QRegularExpression(R"(\(&\w\))")).remove('&').simplified();
}

// The window's accessible tree, one object a line, indented by depth: role, name and, for a
// widget, its objectName; a control a reader cannot tell apart is marked with why. Offenders
// collects those marks.
void dumpTree(QAccessibleInterface* node, QWidget& window, int depth, QString& dump,
              QStringList& offenders) {
    if (!node || !node->isValid() || depth > 12) {
        return;
    }
    const QString name = node->text(QAccessible::Name);
    QString line = QString(depth * 2, ' ') +
                   QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role()) + " \"" +
                   name + "\"";
    auto* widget = qobject_cast<QWidget*>(node->object());
    if (widget) {
        line += "  [" + widget->objectName() + "]";
    }
    if (widget && widget != &window && widget->window() == &window && widget->isVisible() &&
        isInteractiveControl(*widget)) {
        QString why;
        const QString title = window.windowTitle().simplified();
        // What the name must say: a button's own caption, else its label's text.
        QString own;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            auto* tool = qobject_cast<QToolButton*>(widget);
            own = tool && tool->defaultAction() ? tool->defaultAction()->text() : button->text();
            own = own.remove(QRegularExpression(R"((\(&\w\))?(\.\.\.)?$)"))
                      .remove(QRegularExpression(R"(\.\.\.$)"))
                      .remove('&')
                      .simplified();
        }
        if (QLabel* label = labelOf(*widget, window); own.isEmpty() && label) {
            own = readText(*label);
        }
        if (name.trimmed().isEmpty()) {
            why = "no name";
        } else if (name.simplified() == title) {
            why = "named after the window";
        } else if (!own.isEmpty() && !name.contains(own)) {
            why = "not named by its caption or label \"" + own + "\"";
        } else if (name.contains(QRegularExpression(QString::fromUtf8(R"(\([A-Z]\)[:：]?$)")))) {
            why = "says its access key";
        }
        if (!why.isEmpty()) {
            line += "  <-- " + why;
            offenders << widget->objectName() + " (" + widget->metaObject()->className() +
                             "): " + why;
        }
    }
    dump += line + "\n";
    // A table's cells and a list's entries are data, not controls (the grid alone has 3,000).
    if (node->tableInterface() || node->role() == QAccessible::ComboBox ||
        node->role() == QAccessible::List || node->role() == QAccessible::Tree) {
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        dumpTree(node->child(i), window, depth + 1, dump, offenders);
    }
}

// Labels that stand just before a control in a grid row without naming it as their buddy.
QStringList labelsWithoutBuddy(QWidget& window) {
    QStringList offenders;
    for (auto* grid : window.findChildren<QGridLayout*>()) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int col = 0; col + 1 < grid->columnCount(); ++col) {
                QLayoutItem* left = grid->itemAtPosition(row, col);
                QLayoutItem* right = grid->itemAtPosition(row, col + 1);
                auto* label = left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
                QWidget* control = right ? right->widget() : nullptr;
                if (!label || !control || label->text().isEmpty() || label->text().contains('&') ||
                    !isInteractiveControl(*control)) {
                    continue;
                }
                if (label->buddy() != control) {
                    offenders << label->objectName() + " -> " + control->objectName();
                }
            }
        }
    }
    return offenders;
}

// What a screen reader would get wrong in a window, one line a fault; the window's accessible
// tree goes to the log.
QStringList faultsOf(QWidget& window) {
    QApplication::processEvents();
    QStringList faults;
    for (const QString& control : nameless(window)) {
        faults << control + ": no name";
    }
    QString dump;
    QStringList offenders;
    dumpTree(QAccessible::queryAccessibleInterface(&window), window, 0, dump, offenders);
    qInfo().noquote() << dump;
    faults << offenders;
    for (const QString& pair : labelsWithoutBuddy(window)) {
        faults << pair + ": label without buddy";
    }
    for (QString& fault : faults) {
        fault.prepend(window.objectName() + ": ");
    }
    return faults;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowNamesItsControls_data() {
        QTest::addColumn<int>("lang");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
    }
    void everyWindowNamesItsControls() {
        QFETCH(int, lang);
        MainSession session(lang);
        QStringList faults;
        const QStringList seen =
            forEveryWindow(session, [&](QWidget& window) { faults << faultsOf(window); });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        QCOMPARE(seen, EveryWindowName);
    }

    // The language switch renames what was named from captions.
    void namesFollowTheLanguage() {
        MainSession session(0);
        session.start().show();
        QVERIFY(QTest::qWaitForWindowExposed(session.form.get()));
        Grid& grid = session.form->channelEditor().grid();
        const QString english = spokenName(grid);
        QVERIFY(!english.isEmpty());
        session.form->toolClick("miChinese");
        QApplication::processEvents();
        const QString chinese = spokenName(grid);
        QVERIFY(!chinese.isEmpty());
        QVERIFY2(english != chinese, qPrintable(english));
    }

    void gridCellsSayTheirHeaders() {
        ActiveSession session;
        QVERIFY(session.active);
        Grid& grid = session.grid();
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(access);
        QAccessibleTableInterface* table = access->tableInterface();
        QVERIFY(table);
        const int row = 2;
        const int col = 1;
        QAccessibleInterface* cell = table->cellAt(row - 1, col - 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), grid.textMatrix(row, col));
        QAccessibleTableCellInterface* cellInfo = cell->tableCellInterface();
        QVERIFY(cellInfo);
        const QList<QAccessibleInterface*> columnHeaders = cellInfo->columnHeaderCells();
        QCOMPARE(columnHeaders.size(), 1);
        QCOMPARE(columnHeaders.first()->text(QAccessible::Name), grid.textMatrix(0, col));
        const QList<QAccessibleInterface*> rowHeaders = cellInfo->rowHeaderCells();
        QCOMPARE(rowHeaders.size(), 1);
        QCOMPARE(rowHeaders.first()->text(QAccessible::Name), grid.textMatrix(row, 0));

        // The in-place editor says which cell it edits.
        grid.setCurrent(row, col);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        QApplication::processEvents();
        QWidget* editor = grid.editor().openEditor();
        QVERIFY(editor);
        QCOMPARE(spokenName(*editor), grid.textMatrix(row, 0) + ", " + grid.textMatrix(0, col));
    }

    void disabledTextIsReadable_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("default") << QString();
        QTest::newRow("Fusion") << QString("Fusion");
        QTest::newRow("Windows") << QString("Windows");
    }
    void disabledTextIsReadable() {
        QFETCH(QString, style);
        QPalette palette = QApplication::palette();
        if (!style.isEmpty()) {
            QStyle* s = QStyleFactory::create(style);
            if (!s) {
                QSKIP("style not available");
            }
            palette = s->standardPalette();
            delete s;
        }
        // A light grey on grey, as some palettes have it, must be mended too.
        QPalette faint = palette;
        faint.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xC0, 0xC0, 0xC0));
        faint.setColor(QPalette::Disabled, QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
        for (const QPalette& given : {palette, faint}) {
            const QPalette mended = withReadableDisabledText(given);
            for (const auto& [text, back] : {std::pair{QPalette::WindowText, QPalette::Window},
                                             std::pair{QPalette::Text, QPalette::Base},
                                             std::pair{QPalette::ButtonText, QPalette::Button}}) {
                const double ratio = contrastRatio(mended.color(QPalette::Disabled, text),
                                                   mended.color(QPalette::Disabled, back));
                QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
            }
            // The enabled colours are left alone.
            QCOMPARE(mended.color(QPalette::Active, QPalette::Text),
                     given.color(QPalette::Active, QPalette::Text));
        }
    }

    void contrastRatioIsWcags() {
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(Qt::white, Qt::white), 1.0);
        // #767676 on white is the lightest grey that passes 4.5:1.
        QVERIFY(qAbs(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) - 4.54) < 0.01);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
