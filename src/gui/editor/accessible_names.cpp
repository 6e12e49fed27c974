// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/accessible_names.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QBoxLayout>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace radio::gui {

namespace {

// Set on a control whose accessible name was made here (not given by its window), so that it
// is made again in the new language.
constexpr const char* MadeName = "radioprogMadeAccessibleName";

QString plain(QString text) {
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // A mnemonic's ampersand is not said; "&&" is a shown one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

bool isPartOfControl(const QWidget& widget) {
    if (widget.objectName().startsWith(QLatin1String("qt_"))) {
        return true;
    }
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QTabBar*>(up) || qobject_cast<const QHeaderView*>(up)) {
            return true;
        }
        if (up->isWindow()) {
            break;
        }
    }
    return qobject_cast<const QScrollBar*>(&widget) || qobject_cast<const QHeaderView*>(&widget);
}

// The label just before a widget in its layout row (or column of a vertical box), if any.
QLabel* labelBefore(QWidget& control) {
    QWidget* parent = control.parentWidget();
    if (!parent) {
        return nullptr;
    }
    for (QLayout* layout : parent->findChildren<QLayout*>()) {
        const int at = layout->indexOf(&control);
        if (at < 0) {
            continue;
        }
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0;
            int col = 0;
            int rowSpan = 0;
            int colSpan = 0;
            grid->getItemPosition(at, &row, &col, &rowSpan, &colSpan);
            if (col == 0) {
                return nullptr;
            }
            QLayoutItem* item = grid->itemAtPosition(row, col - 1);
            return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        }
        if (qobject_cast<QBoxLayout*>(layout) && at > 0) {
            return qobject_cast<QLabel*>(layout->itemAt(at - 1)->widget());
        }
        return nullptr;
    }
    return nullptr;
}

// The caption of the group box or tab page a control sits in.
QString surroundingCaption(const QWidget& control, const QWidget& window) {
    for (const QWidget* up = control.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (const auto* box = qobject_cast<const QGroupBox*>(up); box && !box->title().isEmpty()) {
            return plain(box->title());
        }
        // A pane of the main window (the section tree, the channel list) is titled.
        if (!up->windowTitle().isEmpty()) {
            return plain(up->windowTitle());
        }
        const QWidget* stack = up->parentWidget();
        if (qobject_cast<const QStackedWidget*>(stack) && stack->parentWidget()) {
            if (const auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget())) {
                const int page = tabs->indexOf(const_cast<QWidget*>(up));
                if (page >= 0 && !tabs->tabText(page).isEmpty()) {
                    return plain(tabs->tabText(page));
                }
            }
        }
    }
    return {};
}

QString madeName(QWidget& control, const QWidget& window) {
    if (QLabel* label = labelBefore(control); label && !plain(label->text()).isEmpty()) {
        return plain(label->text());
    }
    if (!control.toolTip().isEmpty()) {
        return plain(control.toolTip());
    }
    if (const auto* field = qobject_cast<QLineEdit*>(&control);
        field && !field->placeholderText().isEmpty()) {
        return field->placeholderText();
    }
    if (QString caption = surroundingCaption(control, window); !caption.isEmpty()) {
        return caption;
    }
    return plain(window.windowTitle());
}

// The one namer of a window is found by its object name: it has no meta-object of its own, so
// a search by type would take any child object for it.
constexpr const char* NamerName = "accessibleNamer";

// Names the window's controls again on every showing and retitling.
class Namer : public QObject {
public:
    explicit Namer(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(NamerName));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange ||
             event->type() == QEvent::LanguageChange)) {
            nameControlsOf(window_);
        }
        return false;
    }

private:
    QWidget& window_;
};

double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

} // namespace

bool isInteractiveControl(const QWidget& widget) {
    if (isPartOfControl(widget)) {
        return false;
    }
    QAccessibleInterface* access =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
    if (!access) {
        return false;
    }
    switch (access->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTabList:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

QString spokenName(QWidget& widget) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&widget);
    return access ? access->text(QAccessible::Name) : QString();
}

void nameControlsOf(QWidget& window) {
    if (!window.findChild<QObject*>(QLatin1String(NamerName), Qt::FindDirectChildrenOnly)) {
        new Namer(window);
    }
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // Labels first: a buddy names its control in every language without more work.
    for (QWidget* widget : widgets) {
        if (widget->window() != &window || !isInteractiveControl(*widget)) {
            continue;
        }
        QLabel* label = labelBefore(*widget);
        // A label with an ampersand of its own would show it as a mnemonic once it has a
        // buddy: its text changes, so it names the control by accessible name instead.
        if (label && !label->buddy() && !label->text().contains(QLatin1Char('&')) &&
            !qobject_cast<QLabel*>(widget) && !label->text().isEmpty()) {
            label->setBuddy(widget);
        }
    }
    for (QWidget* widget : widgets) {
        if (widget->window() != &window || widget->isHidden() || !isInteractiveControl(*widget)) {
            continue;
        }
        if (widget->property(MadeName).toBool()) {
            widget->setAccessibleName(QString());
        }
        if (!spokenName(*widget).trimmed().isEmpty()) {
            continue;
        }
        widget->setAccessibleName(madeName(*widget, window));
        widget->setProperty(MadeName, true);
    }
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette withReadableDisabledText(QPalette palette) {
    constexpr double Wanted = 3.2; // a little over 3:1, for rounding in the colour's bytes
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button}, {QPalette::Text, QPalette::Window},
        {QPalette::ButtonText, QPalette::Window},
    };
    for (const auto& [text, back] : pairs) {
        const QColor background = palette.color(QPalette::Disabled, back);
        QColor shown = palette.color(QPalette::Disabled, text);
        if (contrastRatio(shown, background) >= Wanted) {
            continue;
        }
        // Towards the enabled text, or black or white when that is no better.
        QColor target = palette.color(QPalette::Active, text);
        if (contrastRatio(target, background) < Wanted) {
            target = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
        }
        const QColor from = shown;
        for (int step = 1; step <= 20 && contrastRatio(shown, background) < Wanted; ++step) {
            const double t = step / 20.0;
            shown = QColor::fromRgbF(
                static_cast<float>(from.redF() + (target.redF() - from.redF()) * t),
                static_cast<float>(from.greenF() + (target.greenF() - from.greenF()) * t),
                static_cast<float>(from.blueF() + (target.blueF() - from.blueF()) * t));
        }
        palette.setColor(QPalette::Disabled, text, shown);
    }
    return palette;
}

} // namespace radio::gui
