// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/screen_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace radio::gui {
namespace {

constexpr const char* FitterName = "screenFit";
constexpr const char* AreaName = "screenFitArea";
constexpr const char* BodyName = "screenFitBody";

// The frame the window manager puts round a window: known once it has framed the window, before
// that a title bar as window managers draw it (see fitTitle) and thin borders.
QMargins frameOf(const QWidget& window) {
    if (window.windowFlags() & Qt::FramelessWindowHint) {
        return {};
    }
    if (const QWindow* handle = window.windowHandle()) {
        if (const QMargins known = handle->frameMargins(); !known.isNull()) {
            return known;
        }
    }
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    constexpr int TitlePadding = 12;
    constexpr int Border = 4;
    return {Border, QFontMetrics(font).height() + TitlePadding, Border, Border};
}

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

// What the area leaves for the window itself inside its frame.
QSize roomFor(const QWidget& window) {
    const QMargins frame = frameOf(window);
    return availableArea(window).size().shrunkBy(frame).expandedTo(QSize(0, 0));
}

bool fits(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// A row of the window's buttons: a button box, or a layout with buttons of its own in it (an
// address field may stand beside OK and Cancel).
bool holdsButtons(QLayoutItem& item) {
    if (QWidget* widget = item.widget()) {
        return qobject_cast<QDialogButtonBox*>(widget) || qobject_cast<QAbstractButton*>(widget);
    }
    if (QLayout* row = item.layout()) {
        for (int i = 0; i < row->count(); ++i) {
            if (QWidget* widget = row->itemAt(i)->widget();
                widget && qobject_cast<QAbstractButton*>(widget)) {
                return true;
            }
        }
    }
    return false;
}

// The index in top of the window's row of buttons: the last item of a column of items, or the
// only item of the last row of a grid that holds more than spacers; -1 when the window has none
// there.
int buttonRowIndex(QLayout& top) {
    if (auto* column = qobject_cast<QBoxLayout*>(&top)) {
        const int last = column->count() - 1;
        const bool vertical = column->direction() == QBoxLayout::TopToBottom;
        return vertical && last > 0 && holdsButtons(*column->itemAt(last)) ? last : -1;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(&top)) {
        // Spacers below it (a message box's room for its title) do not count.
        int found = -1;
        int foundRow = -1;
        bool alone = true;
        for (int i = 0; i < grid->count(); ++i) {
            if (grid->itemAt(i)->spacerItem()) {
                continue;
            }
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (row > foundRow) {
                found = i;
                foundRow = row;
                alone = true;
            } else if (row == foundRow) {
                alone = false;
            }
        }
        return found >= 0 && grid->count() > 1 && alone && holdsButtons(*grid->itemAt(found))
                   ? found
                   : -1;
    }
    return -1;
}

int verticalSpacingOf(const QLayout& layout) {
    if (const auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
        return grid->verticalSpacing();
    }
    return layout.spacing();
}

// Whether the user may make the window smaller or larger than it opens.
bool resizable(const QWidget& window) {
    const QLayout* top = window.layout();
    if (top && top->sizeConstraint() == QLayout::SetFixedSize) {
        return false;
    }
    return window.minimumSize() != window.maximumSize();
}

// The window's body, in a scroll area as large as the body asks, up to a limit: what the screen
// leaves once the window's margins and buttons have their room.
class BodyArea : public QScrollArea {
public:
    explicit BodyArea(QWidget& window) : QScrollArea(&window), window_(window) {
        setObjectName(QLatin1String(AreaName));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    void setLimit(QSize limit) {
        limit_ = limit;
        updateGeometry();
    }

    QSize sizeHint() const override {
        const QWidget* body = widget();
        if (!body) {
            return QScrollArea::sizeHint();
        }
        QSize need = body->sizeHint().expandedTo(body->minimumSizeHint());
        const int barWidth = verticalScrollBar()->sizeHint().width();
        const int barHeight = horizontalScrollBar()->sizeHint().height();
        const bool down = need.height() > limit_.height();
        if (down) {
            need.rwidth() += barWidth;
        }
        if (need.width() > limit_.width()) {
            need.rheight() += barHeight;
            if (!down && need.height() > limit_.height()) {
                need.rwidth() += barWidth;
            }
        }
        const int frame = 2 * frameWidth();
        return need.boundedTo(limit_) + QSize(frame, frame);
    }

    // A window of a fixed size keeps the size the body asks for; one the user resizes may be
    // made as small as a few lines.
    QSize minimumSizeHint() const override {
        return resizable(window_) ? QScrollArea::minimumSizeHint() : sizeHint();
    }

private:
    QWidget& window_;
    QSize limit_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

class ScreenFit : public QObject {
public:
    explicit ScreenFit(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(FitterName));
        window.installEventFilter(this);
        // A control that takes the focus in a scrolled body comes into view, whatever moved the
        // focus there (Tab, Enter moving on, an access key, the window's own code).
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (area_ && now && area_->widget() && area_->widget()->isAncestorOf(now)) {
                area_->ensureWidgetVisible(now);
            }
        });
    }

    BodyArea* area() const { return area_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || fitting_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            // Before the window system shows the window: it opens with this size. A message box
            // sizes itself to its text and the screen as it is shown, and is fitted after.
            if (!qobject_cast<QMessageBox*>(&window_)) {
                fit(Moment::Opening);
            }
            break;
        case QEvent::ShowToParent:
            // After the window's own showing (a dialog goes over its owner).
            fit(Moment::Opened);
            opened_ = true;
            break;
        case QEvent::Hide:
            opened_ = false;
            break;
        case QEvent::Resize:
            // A window that grows while open (the ESN window's service mode), once the layout
            // that grew it is through.
            if (opened_ && !regrowing_ && !fits(window_.size(), roomFor(window_))) {
                regrowing_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        regrowing_ = false;
                        if (opened_ && !fits(window_.size(), roomFor(window_))) {
                            fit(Moment::Grown);
                        }
                    },
                    Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    enum class Moment { Opening, Opened, Grown };

    void fit(Moment moment) {
        if (!window_.isWindow() ||
            (window_.windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            return;
        }
        fitting_ = true;
        const QSize room = roomFor(window_);
        if (QLayout* top = window_.layout()) {
            top->activate();
        }
        if (!area_ && !fits(smallestSize(), room)) {
            giveUpRoomOfViews(smallestSize() - room);
            if (!fits(smallestSize(), room)) {
                putBodyInArea();
            }
        }
        bool resized = false;
        if (area_) {
            const QSize before = window_.size();
            limitArea(room);
            resized = window_.size() != before;
        }
        if (!fits(window_.size(), room)) {
            const QSize target = window_.size().boundedTo(room);
            if (window_.minimumSize() == window_.maximumSize()) {
                // Of a fixed size its own code gave it (a message box).
                window_.setFixedSize(target);
            } else {
                window_.resize(target.expandedTo(window_.minimumSize()));
            }
            resized = true;
        }
        // A window nobody has placed yet is placed when it is shown, by its kind (a dialog over
        // its owner); it is checked once that is done.
        if (resized || moment != Moment::Opening || window_.testAttribute(Qt::WA_Moved)) {
            place(resized);
        }
        fitting_ = false;
    }

    QSize smallestSize() const {
        if (QLayout* top = window_.layout()) {
            top->activate();
        }
        return window_.minimumSizeHint().expandedTo(window_.minimumSize());
    }

    // A list, table or text given a smallest size for comfort scrolls its own contents: on a
    // screen too small for the window it gives up as much of that size as the window lacks.
    void giveUpRoomOfViews(QSize lacking) {
        for (auto* view : window_.findChildren<QAbstractScrollArea*>()) {
            if (view->window() != &window_ || !view->isVisibleTo(&window_) ||
                view->minimumSize() == view->maximumSize()) {
                continue;
            }
            const auto relaxed = [](int own, int least, int lacking) {
                return own > least ? std::max(least, own - std::max(0, lacking)) : own;
            };
            const QSize own = view->minimumSize();
            const QSize least = view->minimumSizeHint();
            const QSize given(relaxed(own.width(), least.width(), lacking.width()),
                              relaxed(own.height(), least.height(), lacking.height()));
            if (given != own) {
                view->setMinimumSize(given);
                lacking -= own - given;
            }
        }
    }

    // The body's limit: the room less what the window's margins, spacing and buttons take.
    void limitArea(QSize room) {
        QLayout* top = window_.layout();
        QSize limit = room.shrunkBy(top->contentsMargins());
        for (int i = 0; i < top->count(); ++i) {
            QLayoutItem* item = top->itemAt(i);
            if (item->widget() == area_ || item->isEmpty()) {
                continue;
            }
            limit.rheight() -= item->sizeHint().height() + std::max(0, top->spacing());
        }
        area_->setLimit(limit.expandedTo(QSize(0, 0)));
        top->activate();
        if (!resizable(window_)) {
            window_.adjustSize();
        } else {
            // Wide enough for the body and its scroll bar where the screen has the room.
            window_.resize(window_.size().expandedTo(window_.sizeHint()).boundedTo(room));
        }
        // The scroll bars as the area's final size needs them from the first painting on.
        top->activate();
        QEvent settled(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(area_, &settled);
    }

    // The window with its frame inside the available area: where it is when it is inside, else
    // as near as it can be; a window made smaller to fit is centred on the area first.
    void place(bool centre) {
        const QRect available = availableArea(window_);
        QRect framed(window_.pos(), window_.size().grownBy(frameOf(window_)));
        if (available.contains(framed)) {
            return;
        }
        if (centre) {
            framed.moveCenter(available.center());
        }
        const int x =
            std::clamp(framed.left(), available.left(),
                       std::max(available.left(), available.right() + 1 - framed.width()));
        const int y =
            std::clamp(framed.top(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - framed.height()));
        window_.move(x, y);
    }

    // Moves everything of the window above its button row into a scroll area in its place.
    void putBodyInArea() {
        QLayout* top = window_.layout();
        if (!top || qobject_cast<QMainWindow*>(&window_)) {
            return;
        }
        // The button row stays in view below the body, and so do the lines of text just above
        // it, where a window says how a command went.
        std::vector<QLayoutItem*> kept;
        int rowIndex = buttonRowIndex(*top);
        if (rowIndex >= 0) {
            kept.push_back(top->takeAt(rowIndex));
            while (qobject_cast<QBoxLayout*>(top) && --rowIndex > 0 &&
                   qobject_cast<QLabel*>(top->itemAt(rowIndex)->widget())) {
                kept.insert(kept.begin(), top->takeAt(rowIndex));
            }
        }
        const QMargins margins = top->contentsMargins();
        const int spacing = verticalSpacingOf(*top);
        const QLayout::SizeConstraint constraint = top->sizeConstraint();

        auto* body = new QWidget;
        body->setObjectName(QLatin1String(BodyName));
        // The body takes the layout from the window, and the controls in it.
        body->setLayout(top);
        // Laid out as the window was, never squeezed to its smallest: it scrolls instead.
        body->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        // A gap between the body and the scroll bar beside it.
        top->setContentsMargins(0, 0, std::max(0, spacing), 0);
        top->setSizeConstraint(QLayout::SetDefaultConstraint);

        area_ = new BodyArea(window_);
        area_->setWidget(body);
        auto* outer = new QVBoxLayout(&window_);
        outer->setContentsMargins(margins);
        outer->setSpacing(spacing);
        outer->setSizeConstraint(constraint);
        outer->addWidget(area_, 1);
        for (QLayoutItem* item : kept) {
            if (QLayout* row = item->layout()) {
                outer->addLayout(row);
            } else if (QWidget* widget = item->widget()) {
                outer->addWidget(widget, 0, item->alignment());
                delete item;
            } else {
                outer->addItem(item);
            }
        }
        if (window_.isVisible()) {
            area_->show();
        }
    }

    QWidget& window_;
    QPointer<BodyArea> area_;
    bool fitting_ = false;
    bool opened_ = false;
    bool regrowing_ = false;
};

} // namespace

void keepOnScreen(QWidget& window) {
    if (!window.findChild<QObject*>(QLatin1String(FitterName), Qt::FindDirectChildrenOnly)) {
        new ScreenFit(window);
    }
}

QScrollArea* screenFitArea(QWidget& window) {
    // The fitter is found by its name, like the window's focus keeper.
    auto* fit = static_cast<ScreenFit*>(
        window.findChild<QObject*>(QLatin1String(FitterName), Qt::FindDirectChildrenOnly));
    return fit ? fit->area() : nullptr;
}

} // namespace radio::gui
