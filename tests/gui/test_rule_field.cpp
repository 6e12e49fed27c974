// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/rule_field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTest>

using namespace radio;
using namespace radio::gui;

namespace {

// Digits only, at most three, capped at 50 as typed, arrows that count, and a commit that
// writes two digits, warns about a zero and refuses a lone 9.
FieldRule countRule() {
    FieldRule rule;
    rule.key = [](const std::string&, bool, char32_t c) {
        return c >= U'0' && c <= U'9' ? std::optional<char32_t>(c) : std::nullopt;
    };
    rule.maxLength = 3;
    rule.change = [](const std::string& text) -> std::optional<std::string> {
        if (!text.empty() && std::stoi(text) > 50) {
            return std::string("50");
        }
        return std::nullopt;
    };
    rule.arrow = [](const std::string& current, bool up) {
        const int value = current.empty() ? 0 : std::stoi(current);
        return std::to_string(up ? value + 1 : value - 1);
    };
    rule.commit = [](const std::string& text, int lang) {
        if (text == "9") {
            return RuleOutcome{text, {}, true};
        }
        RuleOutcome outcome{text.size() < 2 ? "0" + text : text};
        if (outcome.text == "00") {
            outcome.notices = {{PromptIcon::Warning, lang ? "零" : "zero", true},
                               {PromptIcon::Information, "again", false}};
        }
        return outcome;
    };
    return rule;
}

// A field with a neighbour to take the focus, in a window of its own.
struct Window {
    FieldRule rule = countRule();
    QWidget window;
    std::vector<Notice> shown;
    QStringList committed;
    RuleField* field = new RuleField(
        rule, [] { return 1; }, [this](const std::vector<Notice>& n) { shown = n; }, &window);
    QComboBox* other = new QComboBox(&window);

    Window() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        QObject::connect(field, &RuleField::committed,
                         [this](const QString& text) { committed << text; });
        window.show();
        window.activateWindow();
    }
};

} // namespace

class TestRuleField : public QObject {
    Q_OBJECT
private slots:
    void typedByItsRule() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(w.field->maxLength(), 3);
        w.field->setFocus();
        QApplication::processEvents(); // the focus selects the (empty) text
        QTest::keyClicks(w.field, "4a7");
        QCOMPARE(w.field->text(), QStringLiteral("47"));
        QTest::keyClicks(w.field, "9"); // 479 is corrected as typed
        QCOMPARE(w.field->text(), QStringLiteral("50"));
        QCOMPARE(w.field->cursorPosition(), 2);
        QTest::keyClick(w.field, Qt::Key_Down);
        QCOMPARE(w.field->text(), QStringLiteral("49"));
        QTest::keyClick(w.field, Qt::Key_Up);
        QTest::keyClick(w.field, Qt::Key_Up); // 51 is corrected as well
        QCOMPARE(w.field->text(), QStringLiteral("50"));
        QVERIFY(w.committed.isEmpty());
    }

    // A paste is typed key by key: refused and control characters drop out, the first key
    // replaces the selection, and the correction runs as each key goes in.
    void pastedAsTyped_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength"); // 0: the caret at selectionStart
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("refused characters drop out") << "" << 0 << 0 << "4a7"
                                                     << "47" << 2;
        QTest::newRow("control characters drop out") << "" << 0 << 0 << "4\t\n2"
                                                     << "42" << 2;
        QTest::newRow("corrected on the key that passes the cap") << "" << 0 << 0 << "479"
                                                                  << "50" << 2;
        QTest::newRow("over the selection") << "123" << 0 << 3 << "4x5"
                                            << "45" << 2;
        QTest::newRow("at the caret") << "3" << 0 << 0 << "0"
                                      << "03" << 1;
        QTest::newRow("up to the length") << "" << 0 << 0 << "0123"
                                          << "012" << 3;
        QTest::newRow("nothing taken leaves the selection") << "12" << 0 << 2 << "ab"
                                                            << "12" << 2;
    }
    void pastedAsTyped() {
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        QFETCH(int, caret);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus();
        QApplication::processEvents();
        w.field->setText(before);
        if (selectionLength > 0) {
            w.field->setSelection(selectionStart, selectionLength);
        } else {
            w.field->setCursorPosition(selectionStart);
        }
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::keySequence(w.field, QKeySequence::Paste);
        QCOMPARE(w.field->text(), after);
        QCOMPARE(w.field->cursorPosition(), caret);
    }

    void committedWhenTheFocusLeaves() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w.field, "0");
        // A list's popup taking the focus is not leaving the field.
        w.other->setFocus(Qt::PopupFocusReason);
        QVERIFY(w.committed.isEmpty());
        w.field->setFocus();
        w.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.committed, QStringList{"00"});
        QCOMPARE(w.field->text(), QStringLiteral("00"));
        // The rule's messages in its order, in the field's language.
        QCOMPARE(w.shown, (std::vector<Notice>{{PromptIcon::Warning, "零", true},
                                               {PromptIcon::Information, "again", false}}));

        w.field->setText("9");
        QVERIFY(!w.field->commit());
        QCOMPARE(w.field->text(), QStringLiteral("9"));
        QCOMPARE(w.committed.size(), 1);
    }

    // A rule whose stored texts stand: a stored text is shown whole past the limit, and the
    // commit leaves it alone until the user edits it; typing keeps to the limit.
    void storedTextsStandUntilEdited() {
        Window w;
        w.rule.storedTextStands = true;
        w.rule.change = nullptr; // no cap, so that a stored text keeps its value
        w.field->setRule(w.rule);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setText("12345");
        QCOMPARE(w.field->text(), QStringLiteral("12345"));
        w.field->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w.field, Qt::Key_End);
        QTest::keyClicks(w.field, "6");
        QCOMPARE(w.field->text(), QStringLiteral("12345"));
        w.field->setText("9");
        QVERIFY(w.field->commit()); // refused if typed, untouched here
        w.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.field->text(), QStringLiteral("9"));
        QVERIFY(w.committed.isEmpty() && w.shown.empty());
        w.field->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w.field, "0");
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClicks(w.field, "9");
        QVERIFY(!w.field->commit());
        QTest::keyClick(w.field, Qt::Key_Backspace);
        QTest::keyClicks(w.field, "12");
        QVERIFY(w.field->commit());
        QCOMPARE(w.committed, QStringList{"12"});
    }

    // Escape and a refused commit bring back the text the field had when it gained the focus;
    // Escape then goes no further (it would close a dialog).
    void restoresTheTextItGainedTheFocusWith() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setRestoresFocusText(true);
        w.field->setText("12");
        w.other->setFocus(Qt::TabFocusReason);
        w.field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(w.field, "3");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.field, &escape);
        QVERIFY(escape.isAccepted());
        QCOMPARE(w.field->text(), QStringLiteral("12"));
        w.field->setText("9");
        w.other->setFocus(Qt::TabFocusReason); // the rule refuses a lone 9
        QCOMPARE(w.field->text(), QStringLiteral("12"));
        QCOMPARE(w.committed, QStringList{"12"}); // only on first leaving it
    }
};

QTEST_MAIN(TestRuleField)
#include "test_rule_field.moc"
