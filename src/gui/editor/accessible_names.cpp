// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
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
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace radio::gui {

namespace {

// The accessible name made here for a control (not given by its window), so that it is made
// again in the new language while a name its window gives it later stays.
constexpr const char* MadeName = "radioprogMadeAccessibleName";

QString plain(QString text) {
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // "New(&N)", "新建(&N)", "路径(&A)：": the access key in brackets is shown, not said; nor is
    // the ellipsis of a command that opens a window ("About...(&A)").
    static const QRegularExpression accessKey(QStringLiteral("\\s*\\(&[^&()]\\)"));
    static const QRegularExpression ellipsis(QStringLiteral("(\\.\\.\\.|\u2026)\\s*$"));
    // "About...(&A)" as well as "载入(&L)...".
    text.remove(ellipsis);
    text.remove(accessKey);
    text.remove(ellipsis);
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

// The grid layout a control sits in and its row and column there.
struct GridPlace {
    QGridLayout* grid = nullptr;
    int row = 0;
    int col = 0;
};

GridPlace gridPlaceOf(QWidget& control) {
    QWidget* parent = control.parentWidget();
    if (!parent) {
        return {};
    }
    for (auto* grid : parent->findChildren<QGridLayout*>()) {
        if (const int at = grid->indexOf(&control); at >= 0) {
            int rowSpan = 0;
            int colSpan = 0;
            GridPlace place{grid};
            grid->getItemPosition(at, &place.row, &place.col, &rowSpan, &colSpan);
            return place;
        }
    }
    return {};
}

// The widget in a grid row nearest to the left of (or right of) a column, skipping empty cells.
QWidget* widgetBeside(const GridPlace& place, int step) {
    for (int col = place.col + step; col >= 0 && col < place.grid->columnCount(); col += step) {
        if (QLayoutItem* item = place.grid->itemAtPosition(place.row, col);
            item && item->widget() && item->widget()->isVisibleTo(item->widget()->window())) {
            return item->widget();
        }
    }
    return nullptr;
}

// The widget just before a control in its layout row (or column of a vertical box), if any.
QWidget* widgetBefore(QWidget& control) {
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
            // A field may stand a column or two away from its label ("CH.Name:  [field]").
            return widgetBeside({grid, row, col}, -1);
        }
        if (qobject_cast<QBoxLayout*>(layout) && at > 0) {
            return layout->itemAt(at - 1)->widget();
        }
        return nullptr;
    }
    return nullptr;
}

// The label just before a widget in its layout row (or column of a vertical box), if any.
QLabel* labelBefore(QWidget& control) {
    return qobject_cast<QLabel*>(widgetBefore(control));
}

// The label that names a control: the one whose buddy it is, else the one just before it.
QLabel* labelOf(QWidget& control, const QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() == &control && !plain(label->text()).isEmpty()) {
            return label;
        }
    }
    return labelBefore(control);
}

// What a button says of itself: its caption, or its command's (a toolbar button shows an
// action's caption without the ampersand that marks its access key, "New(N)").
QString ownCaption(QWidget& control) {
    if (auto* tool = qobject_cast<QToolButton*>(&control); tool && tool->defaultAction()) {
        return plain(tool->defaultAction()->text());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        return plain(button->text());
    }
    return {};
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

// The label heading the rows of a group of controls that is not the control's own label:
// "Decode:" before "Incept [list]  Inteval [field]  ASC  DESC  Random", so that the Decode and
// Encode lists, fields and options are told apart. It stands in the first column of the
// control's row or of a row above whose first column is empty up to it; a label followed
// directly by a field or list is that control's own label, not a heading.
QString rowHeading(QWidget& control, const QLabel* ownLabel) {
    const GridPlace place = gridPlaceOf(control);
    if (!place.grid || place.col == 0) {
        return {};
    }
    for (int row = place.row; row >= 0; --row) {
        QLayoutItem* first = place.grid->itemAtPosition(row, 0);
        if (!first) {
            continue;
        }
        auto* heading = qobject_cast<QLabel*>(first->widget());
        if (!heading || heading == ownLabel || plain(heading->text()).isEmpty()) {
            return {};
        }
        QWidget* next = widgetBeside({place.grid, row, 0}, 1);
        const auto* nextButton = qobject_cast<QAbstractButton*>(next);
        if (!qobject_cast<QLabel*>(next) && !(nextButton && !nextButton->text().isEmpty())) {
            return {};
        }
        return plain(heading->text());
    }
    return {};
}

// The control's name without the heading of its row.
QString ownName(QWidget& control, const QWidget& window, const QLabel*& label) {
    label = nullptr;
    if (QString own = ownCaption(control); !own.isEmpty()) {
        return own;
    }
    if (QLabel* named = labelOf(control, window); named && !plain(named->text()).isEmpty()) {
        label = named;
        return plain(named->text());
    }
    // A field after the option or check box that switches it on ("Offset(MHz)" and its field).
    if (auto* before = qobject_cast<QAbstractButton*>(widgetBefore(control));
        before && !plain(before->text()).isEmpty()) {
        return plain(before->text());
    }
    return {};
}

QString madeName(QWidget& control, const QWidget& window) {
    const QLabel* label = nullptr;
    if (QString own = ownName(control, window, label); !own.isEmpty()) {
        const QString heading = rowHeading(control, label);
        return heading.isEmpty() ? own : heading + QLatin1Char(' ') + own;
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

// A list as a screen reader meets it: by its name (its label), with its value said as the value.
// Qt's own interface for a list says the shown entry as its name on X11 and leaves the label to
// a relation that readers often do not follow, so a row of lists read as values alone.
class NamedList : public QAccessibleWidget {
public:
    explicit NamedList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
        }
        QString said = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && said.isEmpty()) {
            said = text(QAccessible::Value);
        }
        return said;
    }

    // The entries (the popup's list) and, for an editable list, its field.
    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            return QAccessible::queryAccessibleInterface(list()->view());
        }
        if (index == 1 && list()->isEditable()) {
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        }
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && child->object() == list()->view()) {
            return 0;
        }
        if (child && list()->isEditable() && child->object() == list()->lineEdit()) {
            return 1;
        }
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        state.editable = list()->isEditable();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (list()->view()->isVisible()) {
                list()->hidePopup();
            } else {
                list()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType()) {
        return new NamedList(static_cast<QComboBox*>(object));
    }
    return nullptr;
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
    static const bool listsNamed = [] {
        QAccessible::installFactory(namedListFactory);
        return true;
    }();
    Q_UNUSED(listsNamed);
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
        // Hidden ones too: a tab page or an option may show them without a new showing of the
        // window.
        if (widget->window() != &window || !isInteractiveControl(*widget)) {
            continue;
        }
        // A name the window gave a control itself stays; every other control is named here,
        // also where Qt would say something: a list's value, a caption with its access key.
        if (!widget->accessibleName().isEmpty() &&
            widget->accessibleName() != widget->property(MadeName).toString()) {
            continue;
        }
        const QString made = madeName(*widget, window);
        widget->setAccessibleName(made);
        widget->setProperty(MadeName, made);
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
