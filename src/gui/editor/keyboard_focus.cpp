// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/keyboard_focus.h"

#include "gui/editor/accessible_names.h"
#include "gui/editor/screen_fit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace radio::gui {

namespace {

// The control a widget is, or is a part of (the field of a combo box or spin box, the viewport
// of a list), within its window.
QWidget* controlOf(QWidget* widget, const QWidget& window) {
    for (QWidget* up = widget; up && up->window() == &window; up = up->parentWidget()) {
        if (isInteractiveControl(*up)) {
            return up;
        }
        if (up == &window) {
            break;
        }
    }
    return nullptr;
}

bool usable(const QWidget& control) {
    return control.isVisible() && control.isEnabled();
}

bool takesTab(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && usable(widget);
}

// An option of a group whose checked option is elsewhere: Tab and the arrows are about the
// checked one, so the focus starts there.
QWidget* checkedPeer(QWidget* control) {
    auto* option = qobject_cast<QRadioButton*>(control);
    if (!option || option->isChecked()) {
        return control;
    }
    QList<QAbstractButton*> peers;
    if (QButtonGroup* group = option->group()) {
        if (group->exclusive()) {
            peers = group->buttons();
        }
    } else if (option->autoExclusive() && option->parentWidget()) {
        for (auto* peer :
             option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (peer->autoExclusive()) {
                peers << peer;
            }
        }
    }
    for (QAbstractButton* peer : peers) {
        if (peer->isChecked() && usable(*peer)) {
            return peer;
        }
    }
    return control;
}

// The list, table, tree or grid a focused widget is or sits in (a grid's in-place editor).
QAbstractItemView* viewAround(QWidget* widget, const QWidget& window) {
    for (QWidget* up = widget; up && up != &window; up = up->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(up)) {
            return view;
        }
    }
    return nullptr;
}

// A ring drawn over the border of the control that holds the focus, two pixels wide in the
// selection colour: the styles' own cues are a one-pixel tint on buttons and fields (the same
// as a default button's) and hardly show on a table's selected cell. It is a child of the
// control, so nothing around it (a window's edge, a docked pane) hides it.
class FocusRing : public QWidget {
public:
    FocusRing() {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void follow(QWidget* control) {
        if (control_ == control) {
            return;
        }
        if (control_) {
            control_->removeEventFilter(this);
        }
        control_ = control;
        if (!control) {
            hide();
            return;
        }
        setParent(control);
        control->installEventFilter(this);
        setGeometry(control->rect());
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ && event->type() == QEvent::Resize) {
            setGeometry(control_->rect());
        }
        // A control's own children (a list's viewport, a combo box's field) stay below.
        if (watched == control_ && event->type() == QEvent::ChildAdded) {
            raise();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    }

private:
    QPointer<QWidget> control_;
};

// The one keeper of a window is found by its object name, like the window's control namer.
constexpr const char* KeeperName = "focusKeeper";

class FocusKeeper : public QObject {
public:
    explicit FocusKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(KeeperName));
        window.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { frame(now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::WindowActivate) {
            // Once the events of the activation are through (a multiple-document area puts the
            // focus on its frame, a menu bar keeps it after a command from the keyboard).
            QTimer::singleShot(0, this, [this] { refocus(); });
        }
        if (watched == &window_ && event->type() == QEvent::Show) {
            // Styles draw focus rectangles only once the keyboard has moved the focus in the
            // window; here it shows from the start.
            window_.setAttribute(Qt::WA_KeyboardFocusChange);
            if (!focusedControl(window_)) {
                if (QWidget* first = firstFocusOf(window_)) {
                    first->setFocus(Qt::OtherFocusReason);
                }
            }
            frame(QApplication::focusWidget());
        }
        return false;
    }

private:
    // A window that comes back to the front (a dialog or message box it opened has closed)
    // with its focus on nothing a user operates gives it to the control that had it last:
    // typing would otherwise go nowhere until the user pressed Tab.
    void refocus() {
        if (!window_.isActiveWindow() || focusedControl(window_)) {
            return;
        }
        QWidget* back = last_ && usable(*last_) && last_->window() == &window_
                            ? last_.data()
                            : firstFocusOf(window_);
        if (back) {
            back->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

    // The ring goes round the focused control; an in-place editor's grid keeps it while a cell
    // is edited.
    void frame(QWidget* focused) {
        QWidget* control = nullptr;
        if (focused && focused->window() == &window_) {
            control = viewAround(focused, window_);
            control = control ? control : controlOf(focused, window_);
        }
        if (control) {
            last_ = control;
        }
        if (control && !ring_) {
            ring_ = new FocusRing;
        }
        if (ring_) {
            ring_->follow(control);
        }
    }

    QWidget& window_;
    QPointer<QWidget> last_; // the control that had the focus last
    // Lives in the control it rings (hidden in the last one while none has the focus).
    QPointer<FocusRing> ring_;
};

} // namespace

void showFocusFromOpening(QWidget& window) {
    if (!window.findChild<QObject*>(QLatin1String(KeeperName), Qt::FindDirectChildrenOnly)) {
        new FocusKeeper(window);
    }
}

void makeAccessible(QWidget& window) {
    nameControlsOf(window);
    showFocusFromOpening(window);
    // Last, so that the window is fitted before its focus is chosen and shown.
    keepOnScreen(window);
}

QWidget* focusedControl(QWidget& window) {
    QWidget* control = controlOf(window.focusWidget(), window);
    return control && usable(*control) ? control : nullptr;
}

QWidget* firstFocusOf(QWidget& window) {
    QWidget* firstButton = nullptr;
    QWidget* defaultButton = nullptr;
    for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain()) {
        if (widget->window() != &window || !takesTab(*widget)) {
            continue;
        }
        QWidget* control = controlOf(widget, window);
        if (!control || !usable(*control)) {
            continue;
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            firstButton = firstButton ? firstButton : button;
            if (button->isDefault() && !defaultButton) {
                defaultButton = button;
            }
            continue;
        }
        return checkedPeer(control);
    }
    return defaultButton ? defaultButton : firstButton;
}

} // namespace radio::gui
