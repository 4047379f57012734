#include "tests/support/WindowDriver.h"
#include "platform/grid/DBGrid.h"
#include "platform/dataset/DataSet.h"
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QStyleOptionToolButton>
#include <QTreeWidget>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QElapsedTimer>
#include <QTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QToolTip>
#include <QTreeView>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <QMouseEvent>
#include <QWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QToolButton>
#include <map>
#include <memory>
#include <vector>

namespace {

QString nameOf(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = QStringLiteral("<%1>").arg(QString::fromLatin1(w->metaObject()->className()));
    // Name the nearest named ancestor too: many inner widgets have no name.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            n += QStringLiteral(" in ") + p->objectName();
            break;
        }
    return n;
}

QPoint aim(const QWidget* w, QPoint at) { return at.x() < 0 ? w->rect().center() : at; }

// The widget a click at global point g lands on inside w's window.
QWidget* hitAt(const QWidget* w, QPoint local)
{
    QWidget* top = w->window();
    const QPoint p = w->mapTo(top, local);
    QWidget* hit = top->childAt(p);
    return hit ? hit : top;
}

void activate(QWidget* w)
{
    QWidget* top = w->window();
    // A window under a modal one cannot be raised; the modal one itself can.
    QWidget* modal = QApplication::activeModalWidget();
    if (QApplication::activeWindow() != top && (!modal || modal == top)) {
        top->raise();
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
}

// Key clicks for plain characters, an input method's commit for the rest.
void sendText(QWidget* target, const QString& text)
{
    QString pending;
    const auto commit = [&] {
        if (pending.isEmpty())
            return;
        QInputMethodEvent e;
        e.setCommitString(pending);
        QApplication::sendEvent(target, &e);
        pending.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            commit();
            QTest::keyClick(target, c.toLatin1());
        } else {
            pending += c;
        }
    }
    commit();
}

// Where keys typed into w go: the focus of w's own window (an editable
// combo's line, a spin box's text), never a widget of another window.
QWidget* focusOf(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == w->window() ? f : w;
}

// The text control inside a compound control (spin boxes, editable combos).
QWidget* textControl(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(w))
        return w->findChild<QLineEdit*>();
    return w;
}

} // namespace

namespace {
// Waits asked for that have neither found their window nor given up.
int g_modalWaits = 0;

// Polls for a modal window other than the one up when it was asked for:
// the steps before it may settle events first (a click waits for its
// target), so the first look can come before the new window's loop.
void whenNewModal(std::function<void(QWidget*)> action, QPointer<QWidget> before, int tries, bool first)
{
    QTimer::singleShot(first ? 0 : 10, [action, before, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != before) {
            --g_modalWaits;
            action(w);
        } else if (tries > 0) {
            whenNewModal(action, before, tries - 1, false);
        } else {
            --g_modalWaits;
            ADD_FAILURE() << "no modal window came up";
        }
    });
}

void onNamedModal(const QString& name, std::function<void(QWidget*)> fn, int tries)
{
    QTimer::singleShot(10, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name) {
            --g_modalWaits;
            fn(w);
        } else if (tries > 0) {
            onNamedModal(name, fn, tries - 1);
        } else {
            --g_modalWaits;
            ADD_FAILURE() << "no modal window " << name.toStdString();
        }
    });
}
} // namespace

void whenModal(std::function<void(QWidget*)> action, int tries)
{
    ++g_modalWaits;
    whenNewModal(std::move(action), QApplication::activeModalWidget(), tries, true);
}

void onModal(const QString& name, std::function<void(QWidget*)> fn, int tries)
{
    ++g_modalWaits;
    onNamedModal(name, std::move(fn), tries);
}

void finishModalWaits()
{
    // Each wait gives up by itself after its tries; events run until then,
    // so a window that never came fails the test that waited for it.
    QElapsedTimer t;
    t.start();
    while (g_modalWaits > 0 && t.elapsed() < 60000)
        QTest::qWait(10);
}

QStringList modalsWhile(const std::function<void()>& steps)
{
    QStringList opened;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            opened << m->objectName();
            m->close();
        }
    });
    watch.start(10);
    steps();
    settle(50);
    return opened;
}

QString unreachable(const QWidget* w, QPoint at)
{
    if (!w)
        return QStringLiteral("no such control");
    if (!w->isVisible())
        return QStringLiteral("not visible");
    if (!w->isEnabled())
        return QStringLiteral("not enabled");
    if (w->width() <= 0 || w->height() <= 0)
        return QStringLiteral("has no size");
    const QPoint p = aim(w, at);
    if (!w->rect().contains(p))
        return QStringLiteral("point (%1,%2) is outside it").arg(p.x()).arg(p.y());
    // Every ancestor clips: the point must lie inside each of them. A window (a
    // dialog owned by a smaller widget) is clipped by nothing it is owned by.
    for (const QWidget* a = w->isWindow() ? nullptr : w->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) {
        if (!a->rect().contains(w->mapTo(a, p)))
            return QStringLiteral("outside the visible area of %1").arg(nameOf(a));
    }
    QWidget* hit = hitAt(w, p);
    if (hit != w && !w->isAncestorOf(hit))
        return QStringLiteral("covered by %1").arg(nameOf(hit));
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A popup (a date box's calendar) lies in the window of the control
        // that opened it.
        const QWidget* in = w->window();
        while (in->windowType() == Qt::Popup && in->parentWidget())
            in = in->parentWidget()->window();
        if (modal != in && !modal->isAncestorOf(in))
            return QStringLiteral("behind the modal window %1").arg(nameOf(modal));
    }
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != w->window())
        return QStringLiteral("behind the popup %1").arg(nameOf(popup));
    return {};
}

QString unseen(const QWidget* w)
{
    if (!w)
        return QStringLiteral("no such control");
    if (!w->isVisible())
        return QStringLiteral("not visible");
    if (w->width() <= 0 || w->height() <= 0)
        return QStringLiteral("has no size");
    // The whole face: each corner inside every ancestor and not covered.
    const QRect r = w->rect();
    for (const QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()}) {
        for (const QWidget* a = w->isWindow() ? nullptr : w->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget())
            if (!a->rect().contains(w->mapTo(a, p)))
                return QStringLiteral("cut off by %1").arg(nameOf(a));
        QWidget* hit = hitAt(w, p);
        if (hit != w && !w->isAncestorOf(hit))
            return QStringLiteral("covered by %1").arg(nameOf(hit));
    }
    return {};
}

bool seen(const QWidget* w)
{
    const QString why = unseen(w);
    if (why.isEmpty())
        return true;
    ADD_FAILURE() << "a user cannot see " << (w ? nameOf(w) : QStringLiteral("(null)")).toStdString() << ": "
                  << why.toStdString();
    return false;
}

bool reachable(const QWidget* w, QPoint at)
{
    // What the user acts on is what the screen shows: children a layout
    // adds are shown once queued work has run.
    QApplication::processEvents();
    const QString why = unreachable(w, at);
    if (why.isEmpty())
        return true;
    ADD_FAILURE() << "a user cannot use " << (w ? nameOf(w) : QStringLiteral("(null)")).toStdString() << ": "
                  << why.toStdString();
    return false;
}

bool click(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods)
{
    if (!reachable(w, pos))
        return false;
    activate(w);
    const QPoint p = aim(w, pos);
    QWidget* hit = hitAt(w, p);
    const QPoint hp = hit->mapFrom(w->window(), w->mapTo(w->window(), p));
    QPointer<QWidget> guard(hit);
    QTest::mousePress(hit, Qt::LeftButton, mods, hp);
    if (guard)
        QTest::mouseRelease(hit, Qt::LeftButton, mods, hp);
    return true;
}

QString restOn(QWidget* w)
{
    if (!reachable(w))
        return {};
    activate(w);
    // A tip still up from before goes first.
    QToolTip::hideText();
    runEventsUntil([] { return !QToolTip::isVisible(); }, 3000);
    const QPoint p = aim(w, QPoint(-1, -1));
    QWidget* hit = hitAt(w, p);
    QTest::mouseMove(hit, hit->mapFrom(w->window(), w->mapTo(w->window(), p)));
    // The tip comes up as it does for a user: after the mouse rested a while.
    runEventsUntil([] { return QToolTip::isVisible(); }, 3000);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void doubleClick(QWidget* w, QPoint pos)
{
    if (!reachable(w, pos))
        return;
    activate(w);
    const QPoint p = aim(w, pos);
    QWidget* hit = hitAt(w, p);
    const QPoint hp = hit->mapFrom(w->window(), w->mapTo(w->window(), p));
    QPointer<QWidget> guard(hit);
    QTest::mousePress(hit, Qt::LeftButton, Qt::NoModifier, hp);
    if (guard)
        QTest::mouseRelease(hit, Qt::LeftButton, Qt::NoModifier, hp);
    if (guard)
        QTest::mouseDClick(hit, Qt::LeftButton, Qt::NoModifier, hp);
}

void clickTitle(QHeaderView* h, int section, Qt::KeyboardModifiers mods)
{
    const QPoint p(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    // Aimed through the view the header belongs to: a frozen copy's header
    // above it takes the click as it would on screen.
    QWidget* view = h->parentWidget() ? h->parentWidget() : h->viewport();
    click(view, h->viewport()->mapTo(view, p), mods);
}

void drag(QWidget* w, QPoint from, QPoint to)
{
    if (!reachable(w, from))
        return;
    activate(w);
    QTest::mouseMove(w, from);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    // In steps, as a hand drags it.
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(w, from + (to - from) * i / 6);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

void resizeTitle(QHeaderView* h, int section, int width)
{
    if (!h || h->isSectionHidden(section)) {
        ADD_FAILURE() << "no title " << section << " to resize";
        return;
    }
    const int edge = h->sectionViewportPosition(section) + h->sectionSize(section) - 1;
    const QPoint from(edge, h->height() / 2);
    drag(h->viewport(), from, QPoint(edge + width - h->sectionSize(section), from.y()));
    EXPECT_EQ(h->sectionSize(section), width) << "title " << section << " of " << nameOf(h).toStdString();
}

void moveTitle(QHeaderView* h, int section, int to)
{
    if (!h || h->isSectionHidden(section) || to < 0 || to >= h->count()) {
        ADD_FAILURE() << "no title " << section << " to move to " << to;
        return;
    }
    const QPoint from(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    const int target = h->logicalIndex(to);
    const int left = h->sectionViewportPosition(target);
    const bool leftwards = to < h->visualIndex(section);
    // A quarter into the target title: the side the title is to land on.
    const QPoint dest(leftwards ? left + h->sectionSize(target) / 4 : left + h->sectionSize(target) * 3 / 4, from.y());
    drag(h->viewport(), from, dest);
}

namespace {
// A click on tab at of bar, which a user can only make on a shown, enabled tab.
bool clickTabAt(QTabBar* bar, int at, const QString& name)
{
    if (!bar->isTabVisible(at) || !bar->isTabEnabled(at)) {
        ADD_FAILURE() << "a user cannot choose the tab " << name.toStdString() << " of " << nameOf(bar).toStdString()
                      << (bar->isTabVisible(at) ? ": not enabled" : ": not shown");
        return false;
    }
    if (!click(bar, bar->tabRect(at).center()))
        return false;
    EXPECT_EQ(bar->currentIndex(), at) << "the tab " << name.toStdString() << " did not open";
    return bar->currentIndex() == at;
}
} // namespace

namespace {
// The window of a work area that holds w, or null.
QMdiSubWindow* subWindowOf(QWidget* w)
{
    QMdiSubWindow* sub = nullptr;
    for (QWidget* p = w; p && !sub; p = p->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(p);
    return sub && sub->mdiArea() ? sub : nullptr;
}
} // namespace

bool switchTo(QWidget* w)
{
    QMdiSubWindow* sub = subWindowOf(w);
    if (!sub) {
        if (!w || !w->isVisible()) {
            ADD_FAILURE() << "no window to bring forward";
            return false;
        }
        activate(w);
        return true;
    }
    QMdiArea* area = sub->mdiArea();
    if (area->activeSubWindow() == sub) {
        // Its program window may have lost the desktop's focus to a dialog since closed.
        activate(w);
        return true;
    }
    if (area->viewMode() == QMdiArea::TabbedView) {
        auto* bar = area->findChild<QTabBar*>();
        const int at = area->subWindowList().indexOf(sub);
        if (!bar || at < 0 || at >= bar->count()) {
            ADD_FAILURE() << "no tab for " << nameOf(w).toStdString();
            return false;
        }
        return clickTabAt(bar, at, sub->windowTitle());
    }
    // Along the title, clear of its icon and its buttons.
    const int y = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) / 2;
    for (int x = 40; x < sub->width() - 80; x += 16) {
        const QPoint p(x, y);
        if (hitAt(sub, p) == sub && unreachable(sub, p).isEmpty()) {
            click(sub, p);
            settle();
            return area->activeSubWindow() == sub;
        }
    }
    // No part of its title shows: a click on a part of it that shows and
    // does nothing itself (a label, a panel).
    for (int y = 8; y < sub->height(); y += 16) {
        for (int x = 8; x < sub->width(); x += 16) {
            const QPoint p(x, y);
            QWidget* hit = hitAt(sub, p);
            if (hit != sub && !sub->isAncestorOf(hit))
                continue;
            if (!qobject_cast<QLabel*>(hit) && QString::fromLatin1(hit->metaObject()->className()) != QLatin1String("QWidget")
                && QString::fromLatin1(hit->metaObject()->className()) != QLatin1String("QFrame"))
                continue;
            if (!unreachable(sub, p).isEmpty())
                continue;
            click(hit, hit->mapFrom(sub, p));
            settle();
            if (area->activeSubWindow() == sub)
                return true;
        }
    }
    // Nothing of it shows: Ctrl held, Tab pressed n times, activates
    // the n-th window of the area in the order they were last used.
    activate(area);
    for (int n = 1; n < area->subWindowList().size() && area->activeSubWindow() != sub; ++n) {
        QWidget* f = QApplication::focusWidget();
        if (!f || !area->isAncestorOf(f))
            f = area->activeSubWindow() ? area->activeSubWindow()->widget() : area;
        QTest::keyPress(f, Qt::Key_Control);
        for (int i = 0; i < n; ++i)
            QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(f, Qt::Key_Control);
        settle();
    }
    if (area->activeSubWindow() == sub)
        return true;
    ADD_FAILURE() << "a user cannot bring " << nameOf(w).toStdString() << " forward: it lies behind others";
    return false;
}

bool clickTab(QTabBar* bar, const QString& text)
{
    if (!bar) {
        ADD_FAILURE() << "no tab bar for " << text.toStdString();
        return false;
    }
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i) {
        tabs << bar->tabText(i);
        if (bar->tabText(i) == text)
            return clickTabAt(bar, i, text);
    }
    ADD_FAILURE() << "no tab " << text.toStdString() << " (tabs: " << tabs.join(", ").toStdString() << ")";
    return false;
}

bool clickTab(QTabWidget* tabs, QWidget* page)
{
    const int at = tabs && page ? tabs->indexOf(page) : -1;
    if (at < 0) {
        ADD_FAILURE() << "no such tab in " << (tabs ? nameOf(tabs) : QStringLiteral("(null)")).toStdString();
        return false;
    }
    return clickTabAt(tabs->tabBar(), at, page->objectName().isEmpty() ? tabs->tabText(at) : page->objectName());
}

bool clickButton(const QWidget* w, const QString& name)
{
    auto* b = w->findChild<QAbstractButton*>(name);
    if (!b) {
        ADD_FAILURE() << "no button " << name.toStdString() << " in " << w->objectName().toStdString();
        return false;
    }
    return click(b);
}

void closeBox(QWidget* w)
{
    QWidget* window = w ? w->window() : nullptr;
    if (!window || !window->isVisible() || !window->windowHandle()) {
        ADD_FAILURE() << "no shown window to close";
        return;
    }
    window->windowHandle()->close();
    settle();
}

namespace {
// Notes whether a close reached a window while it lives.
class CloseWatch : public QObject {
public:
    explicit CloseWatch(QWidget* w) { w->installEventFilter(this); }
    bool closed = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        closed = closed || e->type() == QEvent::Close;
        return false;
    }
};

// Where the title of sub shows its close button (empty: it shows none),
// laid out as the frame paints its title.
QRect titleCloseButton(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    if (sub->mdiArea()->activeSubWindow() == sub) {
        opt.state |= QStyle::State_Active;
        opt.titleBarState |= QStyle::State_Active;
    }
    QStyle* style = sub->style();
    const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, sub) ? 0 : 4;
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub) + (border ? (sub->isMinimized() ? 8 : 4) : 0);
    const int height = title - (sub->isMinimized() ? 2 * border : border);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    return style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
}
} // namespace

bool closeSubWindow(QWidget* w)
{
    QMdiSubWindow* sub = subWindowOf(w);
    if (!sub) {
        ADD_FAILURE() << (w ? nameOf(w) : QStringLiteral("(null)")).toStdString() << " is in no window of a work area";
        return false;
    }
    const std::string name = nameOf(sub->widget() ? sub->widget() : sub).toStdString();
    QMdiArea* area = sub->mdiArea();
    QPointer<QMdiSubWindow> guard(sub);
    CloseWatch watch(sub);
    if (area->viewMode() == QMdiArea::TabbedView) {
        auto* bar = area->findChild<QTabBar*>();
        const int at = area->subWindowList().indexOf(sub);
        const auto side = QTabBar::ButtonPosition(
            bar ? bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar) : 0);
        QWidget* button = bar && at >= 0 && at < bar->count() ? bar->tabButton(at, side) : nullptr;
        if (!button || !bar->isTabVisible(at) || !button->isVisible()) {
            ADD_FAILURE() << "the tab of " << name << " shows no close button";
            return false;
        }
        if (!click(button))
            return false;
    } else {
        const QRect box = titleCloseButton(sub);
        if (box.isEmpty() || !sub->isVisible()) {
            ADD_FAILURE() << "the title of " << name << " shows no close button";
            return false;
        }
        const QString why = unreachable(sub, box.center());
        if (!why.isEmpty()) {
            ADD_FAILURE() << "a user cannot reach the close button of " << name << ": " << why.toStdString();
            return false;
        }
        // The frame takes a click on the button it last saw the mouse over,
        // and a move that ends its drag of the title marks no button: the
        // mouse travels onto the button in steps, as a user's mouse does.
        activate(sub);
        settle();
        const QPoint at = box.center();
        for (const QPoint step : {QPoint(box.left(), at.y()), at}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(step), QPointF(sub->mapToGlobal(step)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sub, &move);
        }
        click(sub, at);
    }
    settle();
    if (guard && !watch.closed) {
        ADD_FAILURE() << "the close button of " << name << " closed nothing";
        return false;
    }
    return true;
}

void tick(QAbstractButton* box, bool on)
{
    if (!box) {
        ADD_FAILURE() << "no check box";
        return;
    }
    // Aimed at the indicator (where the laid-out box has it): a click
    // beside a short caption hits nothing.
    if (box->isChecked() != on && reachable(box)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        const auto element = qobject_cast<QRadioButton*>(box) ? QStyle::SE_RadioButtonIndicator
                                                               : QStyle::SE_CheckBoxIndicator;
        const QRect r = qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box)
                            ? box->style()->subElementRect(element, &opt, box)
                            : box->rect();
        click(box, r.isValid() ? r.center() : QPoint(-1, -1));
    }
    EXPECT_EQ(box->isChecked(), on) << nameOf(box).toStdString() << " did not change";
}

bool trigger(QAction* a)
{
    if (!a) {
        ADD_FAILURE() << "no action";
        return false;
    }
    const QString name = a->objectName().isEmpty() ? a->text() : a->objectName();
    if (!a->isEnabled()) {
        ADD_FAILURE() << "a user cannot trigger " << name.toStdString() << ": not enabled";
        return false;
    }
    QStringList why;
    QList<QAbstractButton*> buttons;
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            buttons << b;
    // Push buttons that stand for the action (BindButton) name it in a property.
    if (auto* owner = qobject_cast<QWidget*>(a->parent()))
        for (QAbstractButton* b : owner->window()->findChildren<QAbstractButton*>())
            if (b->property("boundAction").value<QObject*>() == a)
                buttons << b;
    for (QAbstractButton* b : buttons) {
        const QString u = unreachable(b);
        if (u.isEmpty())
            return click(b);
        why << nameOf(b) + QStringLiteral(" ") + u;
    }
    ADD_FAILURE() << "a user cannot trigger " << name.toStdString() << ": no button of it on screen"
                  << (why.isEmpty() ? std::string() : " (" + why.join("; ").toStdString() + ")");
    return false;
}

bool trigger(const QWidget* w, const QString& actionName)
{
    auto* a = w->findChild<QAction*>(actionName);
    if (!a) {
        ADD_FAILURE() << "no action " << actionName.toStdString() << " in " << w->objectName().toStdString();
        return false;
    }
    return trigger(a);
}

bool menuItem(QMenu* menu, const QString& item)
{
    if (!menu || !menu->isVisible()) {
        ADD_FAILURE() << "the menu for " << item.toStdString() << " is not open";
        return false;
    }
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->text().remove('&') == QString(item).remove('&') || a->objectName() == item) {
            if (!a->isEnabled()) {
                ADD_FAILURE() << "menu item " << item.toStdString() << " is not enabled";
                return false;
            }
            const QRect r = menu->actionGeometry(a);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, r.center());
            return true;
        }
    }
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            items << a->text();
    ADD_FAILURE() << "no menu item " << item.toStdString() << " (items: " << items.join(", ").toStdString() << ")";
    return false;
}

namespace {
// A menu runs its own loop: picks item once the menu is up. Shared with the
// queued calls, which may outlive the gesture that opened the menu.
struct MenuPick {
    bool done = false;
    bool over = false;
    bool shown = false; // the menu came up (a missing item failed already)
    QString item;
};

void pickWhenUp(std::shared_ptr<MenuPick> pick, int tries)
{
    QTimer::singleShot(10, [pick, tries] {
        if (pick->over)
            return;
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            pick->over = true;
            pick->shown = true;
            pick->done = menuItem(m, pick->item);
            if (!pick->done)
                m->close();
        } else if (tries > 0) {
            pickWhenUp(pick, tries - 1);
        } else {
            pick->over = true;
        }
    });
}

std::shared_ptr<MenuPick> startPick(const QString& item)
{
    auto pick = std::make_shared<MenuPick>();
    pick->item = item;
    pickWhenUp(pick, 100);
    return pick;
}

// After the gesture that opens the menu: waits until it was handled.
bool waitPick(const std::shared_ptr<MenuPick>& pick)
{
    runEventsUntil([&] { return pick->over; }, 2000);
    pick->over = true;
    return pick->done;
}
} // namespace

bool buttonMenu(QAbstractButton* button, const QString& item)
{
    if (!button) {
        ADD_FAILURE() << "no button for the menu item " << item.toStdString();
        return false;
    }
    // A split tool button opens its menu from the arrow at its right edge;
    // other buttons drop theirs when pressed.
    QPoint at(-1, -1);
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        if (!tool->menu() && (!tool->defaultAction() || !tool->defaultAction()->menu())) {
            ADD_FAILURE() << nameOf(button).toStdString() << " has no menu";
            return false;
        }
        if (tool->popupMode() == QToolButton::MenuButtonPopup) {
            QStyleOptionToolButton opt;
            opt.initFrom(tool);
            opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
            opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
            opt.toolButtonStyle = tool->toolButtonStyle();
            const QRect r = tool->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, tool);
            at = r.isValid() ? r.center() : QPoint(tool->width() - 4, tool->height() / 2);
        }
    }
    if (!reachable(button, at))
        return false;
    activate(button);
    auto pick = startPick(item);
    const QPoint p = at.x() < 0 ? button->rect().center() : at;
    QPointer<QAbstractButton> guard(button);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, p);
    const bool done = waitPick(pick);
    if (guard && guard->isDown())
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, p);
    if (!done && !pick->shown)
        ADD_FAILURE() << "no menu with " << item.toStdString() << " from " << (guard ? nameOf(guard) : QString()).toStdString();
    return done;
}

bool buttonMenu(const QWidget* w, const QString& buttonName, const QString& item)
{
    auto* b = w->findChild<QAbstractButton*>(buttonName);
    if (!b) {
        ADD_FAILURE() << "no button " << buttonName.toStdString() << " in " << w->objectName().toStdString();
        return false;
    }
    return buttonMenu(b, item);
}

bool contextMenu(QWidget* target, const QString& item, QPoint pos)
{
    if (!reachable(target, pos))
        return false;
    activate(target);
    auto pick = startPick(item);
    const QPoint p = aim(target, pos);
    QWidget* hit = hitAt(target, p);
    const QPoint hp = hit->mapFrom(target->window(), target->mapTo(target->window(), p));
    QTest::mouseClick(hit, Qt::RightButton, Qt::NoModifier, hp);
    QContextMenuEvent e(QContextMenuEvent::Mouse, hp, hit->mapToGlobal(hp));
    QApplication::sendEvent(hit, &e);
    const bool done = waitPick(pick);
    if (!done && !pick->shown)
        ADD_FAILURE() << "no context menu with " << item.toStdString() << " on " << nameOf(target).toStdString();
    return pick->done;
}

namespace {
QModelIndex firstShown(QAbstractItemView* view, int row)
{
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (QModelIndex at = view->model()->index(row, c); at.isValid() && !view->visualRect(at).isEmpty())
            return at;
    return {};
}

// The point of a cell on screen, after scrolling to it; the widget it lies
// on may be a frozen copy of the view above it.
bool aimCell(QAbstractItemView* view, const QModelIndex& ix, QWidget*& on, QPoint& p)
{
    if (!ix.isValid())
        return false;
    view->scrollTo(ix);
    // In the view's coordinates: a frozen copy of the view above the cell is
    // part of the view and takes the click as it would on screen. A cell the
    // copy shows is aimed at there: the view's own cell under it may lie
    // anywhere beneath the copy once the view has scrolled sideways.
    on = view;
    for (auto* copy : view->findChildren<QAbstractItemView*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect r = copy->isVisible() && copy->model() == view->model() ? copy->visualRect(ix) : QRect();
        if (!r.isEmpty()) {
            p = copy->viewport()->mapTo(view, r.center());
            return true;
        }
    }
    const QRect r = view->visualRect(ix);
    if (r.isEmpty())
        return false;
    p = view->viewport()->mapTo(view, r.center());
    return true;
}

void mouseAt(QAbstractItemView* view, const QModelIndex& ix, bool twice, Qt::KeyboardModifiers mods)
{
    QWidget* vp = nullptr;
    QPoint p;
    if (!aimCell(view, ix, vp, p)) {
        ADD_FAILURE() << "no item " << ix.data().toString().toStdString() << " on screen in "
                      << nameOf(view).toStdString();
        return;
    }
    click(vp, p, mods);
    if (twice)
        doubleClick(vp, p);
}

void mouse(QAbstractItemView* view, int row, bool twice, Qt::KeyboardModifiers mods)
{
    if (!reachable(view))
        return;
    const QModelIndex ix = firstShown(view, row);
    if (!ix.isValid()) {
        ADD_FAILURE() << "no row " << row << " in " << nameOf(view).toStdString();
        return;
    }
    mouseAt(view, ix, twice, mods);
}
} // namespace

void clickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers mods) { mouse(view, row, false, mods); }

void doubleClickRow(QAbstractItemView* view, int row) { mouse(view, row, true, Qt::NoModifier); }

int rowWith(DBGrid* grid, const QString& field, const QVariant& value)
{
    DataSet* ds = grid ? grid->dataSet() : nullptr;
    const int f = ds ? ds->fieldIndex(field) : -1;
    if (f < 0) {
        ADD_FAILURE() << "no field " << field.toStdString() << " in " << (grid ? nameOf(grid) : QString()).toStdString();
        return -1;
    }
    const QString wanted = value.toString();
    for (int row = 0; row < ds->recordCount(); ++row)
        if (ds->valueAt(row, f).toString() == wanted)
            return row;
    ADD_FAILURE() << "no row with " << field.toStdString() << " = " << wanted.toStdString() << " in "
                  << nameOf(grid).toStdString();
    return -1;
}

bool clickRowWith(DBGrid* grid, const QString& field, const QVariant& value, Qt::KeyboardModifiers mods)
{
    const int row = rowWith(grid, field, value);
    if (row < 0)
        return false;
    clickRow(grid, row, mods);
    return true;
}

namespace {
// Opens the closed parents of index in a tree from the top down as a user
// does: a click on the parent, then the Right key.
bool openParents(QAbstractItemView* view, const QModelIndex& index)
{
    auto* tree = qobject_cast<QTreeView*>(view);
    if (!tree)
        return true;
    QModelIndexList chain;
    for (QModelIndex p = index.parent(); p.isValid() && p != tree->rootIndex(); p = p.parent())
        chain.prepend(p);
    for (const QModelIndex& p : chain) {
        if (tree->isExpanded(p))
            continue;
        QWidget* on = nullptr;
        QPoint at;
        if (!aimCell(tree, p, on, at)) {
            ADD_FAILURE() << "item " << p.data().toString().toStdString() << " of " << nameOf(tree).toStdString()
                          << " is not on screen";
            return false;
        }
        click(on, at);
        QTest::keyClick(tree, Qt::Key_Right);
        settle();
        if (!tree->isExpanded(p)) {
            ADD_FAILURE() << "item " << p.data().toString().toStdString() << " of " << nameOf(tree).toStdString()
                          << " does not open";
            return false;
        }
    }
    return true;
}
} // namespace

void clickItem(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers mods)
{
    if (reachable(view) && openParents(view, index))
        mouseAt(view, index, false, mods);
}

void doubleClickItem(QAbstractItemView* view, const QModelIndex& index)
{
    if (reachable(view) && openParents(view, index))
        mouseAt(view, index, true, Qt::NoModifier);
}

namespace {
QModelIndex indexOf(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!tree || !item || item->treeWidget() != tree) {
        ADD_FAILURE() << "no such node in " << (tree ? nameOf(tree) : QStringLiteral("(null)")).toStdString();
        return {};
    }
    // The model index of the node, reached as the tree's own model gives it.
    QTreeWidgetItem* parent = item->parent();
    const int row = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    QModelIndex parentIx;
    if (parent) {
        QList<QTreeWidgetItem*> chain;
        for (QTreeWidgetItem* p = parent; p; p = p->parent())
            chain.prepend(p);
        for (QTreeWidgetItem* p : chain) {
            const int r = p->parent() ? p->parent()->indexOfChild(p) : tree->indexOfTopLevelItem(p);
            parentIx = tree->model()->index(r, 0, parentIx);
        }
    }
    return tree->model()->index(row, 0, parentIx);
}
} // namespace

void clickItem(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers mods)
{
    const QModelIndex ix = indexOf(tree, item);
    if (ix.isValid())
        clickItem(static_cast<QAbstractItemView*>(tree), ix, mods);
}

void doubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QModelIndex ix = indexOf(tree, item);
    if (ix.isValid())
        doubleClickItem(static_cast<QAbstractItemView*>(tree), ix);
}

bool scrollTo(QAbstractItemView* view, const QModelIndex& index)
{
    if (!reachable(view))
        return false;
    QWidget* vp = view->viewport();
    for (int turns = 0; turns < 500; ++turns) {
        const QRect r = view->visualRect(index);
        if (!r.isEmpty() && vp->rect().contains(r))
            return true;
        // A notch up when the item lies above, down otherwise.
        const QPoint at = vp->rect().center();
        const int notch = r.top() < 0 || r.left() < 0 ? 120 : -120;
        const bool sideways = r.top() >= 0 && r.bottom() <= vp->height();
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), sideways ? QPoint(notch, 0) : QPoint(0, notch), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
        settle();
    }
    ADD_FAILURE() << "the wheel does not bring the item into sight in " << nameOf(view).toStdString();
    return false;
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    if (!reachable(w))
        return;
    activate(w);
    if (w->focusPolicy() != Qt::NoFocus && !w->hasFocus())
        w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key(key), mods);
}

void pressKeyIn(QWidget* window, int key, Qt::KeyboardModifiers mods)
{
    if (!reachable(window, QPoint(0, 0)) && !window->isVisible())
        return;
    activate(window);
    QWidget* f = window->window()->focusWidget();
    QTest::keyClick(f ? f : window, Qt::Key(key), mods);
}

void typeInto(QWidget* w, const QString& text)
{
    if (!w) {
        ADD_FAILURE() << "no control to type into";
        return;
    }
    QWidget* t = textControl(w);
    if (!t) {
        ADD_FAILURE() << nameOf(w).toStdString() << " takes no typing";
        return;
    }
    if (!click(w))
        return;
    if (!t->hasFocus())
        t->setFocus(Qt::MouseFocusReason);
    QWidget* f = focusOf(t);
    if (auto* line = qobject_cast<QLineEdit*>(t); line && line->isReadOnly()) {
        ADD_FAILURE() << "a user cannot type into " << nameOf(w).toStdString() << ": read-only";
        return;
    }
    QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(f, Qt::Key_Delete);
        return;
    }
    sendText(f, text);
}

void typeText(QLineEdit* edit, const QString& text) { typeInto(edit, text); }

void typeOn(QWidget* w, const QString& text)
{
    QWidget* t = w ? textControl(w) : nullptr;
    if (!t) {
        ADD_FAILURE() << "no control to type into";
        return;
    }
    if (!t->hasFocus() && !t->isAncestorOf(QApplication::focusWidget()) && !click(w))
        return;
    if (!reachable(w))
        return;
    activate(w);
    sendText(focusOf(t), text);
}

void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* f = QApplication::focusWidget();
        if (!f) {
            ADD_FAILURE() << "no control has the focus to type " << text.toStdString() << " into";
            return;
        }
        sendText(f, QString(c));
    }
}

void typeAndEnter(QWidget* w, const QString& text)
{
    typeInto(w, text);
    // Enter where the text went: the application's focus may still be in
    // another window that has not yet given up activation.
    if (QWidget* t = w ? textControl(w) : nullptr)
        QTest::keyClick(focusOf(t), Qt::Key_Return);
}

bool choose(QComboBox* box, const QString& itemText)
{
    if (!box) {
        ADD_FAILURE() << "no combo box";
        return false;
    }
    const int target = box->findText(itemText);
    if (target < 0) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        ADD_FAILURE() << nameOf(box).toStdString() << " has no item " << itemText.toStdString() << " ("
                      << items.join(", ").toStdString() << ")";
        return false;
    }
    if (box->isEditable()) {
        typeAndEnter(box, itemText);
    } else {
        if (!reachable(box))
            return false;
        activate(box);
        box->setFocus(Qt::MouseFocusReason);
        // Home, then down to the item: each step as the keyboard does it.
        if (box->currentIndex() != target) {
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < box->count() && box->currentIndex() < target; ++i)
                QTest::keyClick(box, Qt::Key_Down);
        }
    }
    const bool ok = box->currentText() == itemText;
    EXPECT_TRUE(ok) << nameOf(box).toStdString() << " shows " << box->currentText().toStdString() << ", not "
                    << itemText.toStdString();
    return ok;
}

void typeDate(QDateTimeEdit* edit, const QDate& date)
{
    // A click into the text, not on the calendar's arrow.
    if (!click(edit, QPoint(std::min(12, edit->width() / 4), edit->height() / 2)))
        return;
    QWidget* f = focusOf(edit);
    // The first section marked (Home, then Shift+Right over it), then the
    // digits of each section in full: a full section moves on to the next.
    QTest::keyClick(f, Qt::Key_Home);
    const QString first = edit->sectionText(edit->sectionAt(0));
    for (int i = 0; i < first.size(); ++i)
        QTest::keyClick(f, Qt::Key_Right, Qt::ShiftModifier);
    const QString fmt = edit->displayFormat();
    const QString dateFmt = fmt.left(fmt.indexOf(' ') < 0 ? fmt.size() : fmt.indexOf(' '));
    const QString text = date.toString(dateFmt);
    for (const QChar c : text)
        if (c.isDigit())
            QTest::keyClick(f, c.toLatin1());
    QTest::keyClick(f, Qt::Key_Tab);
    // What the box shows (a month box keeps its day).
    EXPECT_EQ(edit->date().toString(dateFmt), text)
        << nameOf(edit).toStdString() << " took " << edit->date().toString().toStdString();
}

bool clickInText(QWidget* w, int position)
{
    auto* line = qobject_cast<QLineEdit*>(w ? textControl(w) : nullptr);
    if (!line) {
        ADD_FAILURE() << "no text to click into in " << (w ? nameOf(w).toStdString() : std::string("nothing"));
        return false;
    }
    // The first point the line puts the cursor at position for, read off
    // the line as it lays its text out.
    const int y = line->height() / 2;
    int x = 0;
    while (x < line->width() - 1 && line->cursorPositionAt(QPoint(x, y)) < position)
        ++x;
    return click(w, line->mapTo(w, QPoint(x + 1, y)));
}

namespace {
// The point of the cell on screen (scrolled to), after checking a user can
// reach it; false (the test failed, naming why) when they cannot.
bool aimAtCell(DBGrid* grid, int row, const QString& field, QWidget*& on, QPoint& p)
{
    if (!reachable(grid))
        return false;
    const int col = grid->findColumn(field);
    if (col < 0 || !grid->model() || row >= grid->model()->rowCount()) {
        ADD_FAILURE() << "no cell " << row << "/" << field.toStdString() << " in " << nameOf(grid).toStdString();
        return false;
    }
    if (grid->isColumnHidden(col)) {
        ADD_FAILURE() << "a user cannot reach column " << field.toStdString() << " of " << nameOf(grid).toStdString()
                      << ": hidden";
        return false;
    }
    if (!aimCell(grid, grid->model()->index(row, col), on, p)) {
        ADD_FAILURE() << "cell " << row << "/" << field.toStdString() << " is not on screen";
        return false;
    }
    return reachable(on, p);
}

// The cursor to the cell: a click, unless the cursor is in it already and
// the grid has the keyboard.
bool gotoCell(DBGrid* grid, int row, const QString& field)
{
    QWidget* on = nullptr;
    QPoint p;
    if (!aimAtCell(grid, row, field, on, p))
        return false;
    QWidget* f = QApplication::focusWidget();
    const bool inGrid = f && (f == grid || grid->isAncestorOf(f));
    if (inGrid && grid->currentIndex() == grid->model()->index(row, grid->findColumn(field)))
        return true;
    return click(on, p);
}

// F2 opens the editor of the current cell. A click on a cell that was
// already chosen opens it by itself once the double-click time is over
// (and F2 meanwhile does nothing): the user waits for it.
QWidget* openCellEditor(DBGrid* grid)
{
    const auto editor = [grid]() -> QWidget* {
        QWidget* e = QApplication::focusWidget();
        return e && e != grid && grid->isAncestorOf(e) ? e : nullptr;
    };
    QTest::keyClick(grid, Qt::Key_F2);
    // A loaded machine delivers the delayed opening late: wait for it, and
    // press F2 once more when the double-click time has passed in vain.
    const int doubleClick = QApplication::doubleClickInterval() + 50;
    QElapsedTimer t;
    t.start();
    bool again = false;
    while (!editor() && t.elapsed() < doubleClick + 3000) {
        settle(10);
        if (!again && !editor() && t.elapsed() > doubleClick) {
            QTest::keyClick(grid, Qt::Key_F2);
            again = true;
        }
    }
    return editor();
}
} // namespace

bool clickCell(DBGrid* grid, int row, const QString& field)
{
    QWidget* on = nullptr;
    QPoint p;
    return aimAtCell(grid, row, field, on, p) && click(on, p);
}

bool doubleClickCell(DBGrid* grid, int row, const QString& field)
{
    QWidget* on = nullptr;
    QPoint p;
    if (!aimAtCell(grid, row, field, on, p))
        return false;
    doubleClick(on, p);
    settle();
    return true;
}

QWidget* openEditor(DBGrid* grid, int row, const QString& field)
{
    if (!gotoCell(grid, row, field))
        return nullptr;
    QWidget* ed = openCellEditor(grid);
    if (!ed)
        ADD_FAILURE() << "column " << field.toStdString() << " of " << nameOf(grid).toStdString()
                      << " opens no editor (read-only?)";
    return ed;
}

namespace {
// The cell editor a view of grid (the grid or its frozen columns) put
// around w, and that view; null when w is in no cell editor.
QWidget* cellEditorOf(DBGrid* grid, QWidget* w, QAbstractItemView*& view)
{
    for (QWidget* e = w; e && e != grid; e = e->parentWidget()) {
        QWidget* vp = e->parentWidget();
        auto* v = vp ? qobject_cast<QAbstractItemView*>(vp->parentWidget()) : nullptr;
        if (v && vp == v->viewport() && (v == grid || grid->isAncestorOf(v))) {
            view = v;
            return e;
        }
    }
    return nullptr;
}

// The cell an editor of view stands on: the view lays it over its cell.
QModelIndex cellUnder(QAbstractItemView* view, QWidget* editor)
{
    const QModelIndex at = view->indexAt(editor->geometry().center());
    return at.isValid() && view->visualRect(at) == editor->geometry() ? at : QModelIndex();
}

QString cellName(DBGrid* grid, const QModelIndex& at)
{
    if (!at.isValid())
        return QStringLiteral("no cell");
    const QString field = at.column() < grid->columnCount() ? grid->column(at.column()).fieldName : QString();
    return QStringLiteral("row %1 field %2").arg(at.row()).arg(field);
}

QString editorText(QWidget* editor)
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        return box->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* line = editor->findChild<QLineEdit*>())
        return line->text();
    return {};
}

// The cell holds text: the same words, or the same number however written.
bool cellHolds(const QVariant& v, const QString& text)
{
    if (v.isNull() || !v.isValid())
        return text.isEmpty();
    bool typed = false;
    const double number = text.toDouble(&typed);
    const int type = v.typeId();
    if (typed && (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                  || type == QMetaType::LongLong))
        return qAbs(v.toDouble() - number) <= 1e-9 * qMax(1.0, qAbs(number));
    return v.toString() == text;
}
} // namespace

bool typeCell(DBGrid* grid, int row, const QString& field, const QString& text)
{
    QWidget* ed = openEditor(grid, row, field);
    if (!ed)
        return false;
    // The keys go to the editor with the focus: it must be the one over this
    // cell, not one left open on another cell (Enter opens the next cell's).
    const QModelIndex cell = grid->model()->index(row, grid->findColumn(field));
    const std::string where = QStringLiteral("row %1 field %2 of %3").arg(row).arg(field, nameOf(grid)).toStdString();
    QAbstractItemView* view = nullptr;
    QPointer<QWidget> editor = cellEditorOf(grid, ed, view);
    if (!editor || cellUnder(view, editor) != cell) {
        ADD_FAILURE() << "typing into " << where << " would go to the editor of "
                      << (editor ? cellName(grid, cellUnder(view, editor)) : QStringLiteral("no cell")).toStdString();
        return false;
    }
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(ed, Qt::Key_Delete);
    else
        sendText(ed, text);
    if (!editor || !editor->isAncestorOf(QApplication::focusWidget()) && editor != QApplication::focusWidget()) {
        QWidget* f = QApplication::focusWidget();
        ADD_FAILURE() << "typing into " << where << " lost the keys to "
                      << (f ? nameOf(f) : QStringLiteral("no control")).toStdString();
        return false;
    }
    if (editorText(editor) != text) {
        ADD_FAILURE() << "the editor of " << where << " shows " << editorText(editor).toStdString() << ", not the typed "
                      << text.toStdString();
        return false;
    }
    // Enter commits what the editor holds to the cell; the column's handlers
    // may make of it what the column shows (a looked-up name, a rounding).
    bool committed = false, rowChanged = false;
    std::vector<QMetaObject::Connection> watch;
    QList<QAbstractItemView*> views = grid->findChildren<QAbstractItemView*>();
    views << grid;
    for (QAbstractItemView* v : views)
        if (v->itemDelegate()) // header views have none
            watch.push_back(QObject::connect(v->itemDelegate(), &QAbstractItemDelegate::commitData,
                                         [&](QWidget* w) { committed = committed || w == editor; }));
    watch.push_back(QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                                     [&](const QModelIndex& from, const QModelIndex& to) {
                                         rowChanged = rowChanged || (from.row() <= row && row <= to.row());
                                     }));
    const QPersistentModelIndex held(cell);
    QTest::keyClick(focusOf(ed), Qt::Key_Return);
    settle();
    for (const QMetaObject::Connection& c : watch)
        QObject::disconnect(c);
    if (!committed) {
        ADD_FAILURE() << "Enter did not hand the text " << text.toStdString() << " to " << where;
        return false;
    }
    const QVariant now = held.isValid() ? held.data(Qt::EditRole) : QVariant();
    if (!rowChanged && !cellHolds(now, text)) {
        ADD_FAILURE() << where << " holds " << now.toString().toStdString() << ", not the typed " << text.toStdString();
        return false;
    }
    return true;
}

bool cellButton(DBGrid* grid, int row, const QString& field)
{
    if (!gotoCell(grid, row, field))
        return false;
    openCellEditor(grid);
    settle();
    // The editor's button, in the grid's own view or in its frozen columns'.
    for (QToolButton* b : grid->findChildren<QToolButton*>())
        if (b->isVisible() && b->parentWidget() != grid && QApplication::focusWidget()
            && b->parentWidget()->isAncestorOf(QApplication::focusWidget()))
            return click(b);
    ADD_FAILURE() << "column " << field.toStdString() << " of " << nameOf(grid).toStdString()
                  << " has no button in its cell";
    return false;
}

void settle(int ms) { runEventsUntil({}, ms); }

void runEventsUntil(const std::function<bool()>& done, int ms)
{
    // Sleeps between events rather than polling for them: the tests spend
    // much of their time in here, and a busy wait costs a processor.
    QElapsedTimer t;
    t.start();
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (qint64 left = ms - t.elapsed(); left > 0 && !(done && done()); left = ms - t.elapsed()) {
        wake.start(int(left));
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

namespace {

QString plain(QString caption)
{
    // "资料管理(&A)" and "&File" name the same item as "资料管理" and "File".
    static const QRegularExpression accel(QStringLiteral("\\(&.\\)$"));
    caption.remove(accel);
    return caption.remove(QLatin1Char('&')).trimmed();
}

QAction* actionNamed(const QList<QAction*>& actions, const QString& step)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        if (name.compare(step, Qt::CaseInsensitive) == 0 || a->objectName().compare(step, Qt::CaseInsensitive) == 0
            || plain(a->text()) == plain(step))
            return a;
    }
    return nullptr;
}

QString itemsOf(const QList<QAction*>& actions)
{
    QStringList items;
    for (QAction* a : actions)
        if (!a->isSeparator() && a->isVisible())
            items << plain(a->text());
    return items.join(QStringLiteral(", "));
}

// Why a user could not click item a of the open menu m; empty when they can.
QString unreachableItem(QMenu* m, QAction* a)
{
    if (!a->isVisible())
        return QStringLiteral("hidden");
    if (!a->isEnabled())
        return QStringLiteral("not enabled");
    const QRect r = m->actionGeometry(a);
    if (r.isEmpty() || !m->rect().contains(r.center()))
        return QStringLiteral("not in the open menu");
    if (QScreen* s = m->screen(); s && !s->geometry().contains(m->mapToGlobal(r.center())))
        return QStringLiteral("off the screen");
    return {};
}

} // namespace

// Under X the server's own pointer stays where it was: a menu popping up
// under it gets its moves too, which take the hover (and the sub-menu due to
// open) to another item. It is put where the driver's events point.
static void pointerTo(QWidget* w, const QPoint& at)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCursor::setPos(w->mapToGlobal(at));
        settle();
    }
}

// Follows path[1..] from the open menu (named path[0]): sub-menus opened by
// a click (the Right key where that left one closed), then the item clicked.
static bool walkMenu(QMenu* menu, const QStringList& path)
{
    for (int i = 1; i < path.size(); ++i) {
        const QString step = path.mid(0, i + 1).join(QStringLiteral(" > "));
        if (!menu || !menu->isVisible()) {
            ADD_FAILURE() << "the menu " << path[i - 1].toStdString() << " did not open";
            if (QWidget* p = QApplication::activePopupWidget())
                p->close();
            return false;
        }
        QAction* a = actionNamed(menu->actions(), path[i]);
        const QString why = a ? unreachableItem(menu, a) : QStringLiteral("not in the menu (items: %1)").arg(itemsOf(menu->actions()));
        if (!why.isEmpty()) {
            ADD_FAILURE() << "a user cannot choose " << step.toStdString() << ": " << why.toStdString();
            // Escape closes the open menus, as a user would leave them.
            while (QWidget* p = QApplication::activePopupWidget())
                p->close();
            return false;
        }
        const QPoint at = menu->actionGeometry(a).center();
        pointerTo(menu, at);
        QTest::mouseMove(menu, at);
        if (i + 1 < path.size()) {
            QMenu* sub = a->menu();
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            settle();
            // On a busy X server the sub-menu may show a moment later, as a
            // user would see it.
            if (sub && !QTest::qWaitFor([&] { return sub->isVisible(); }, 1000)) {
                QTest::mouseMove(menu, at);
                QTest::keyClick(menu, Qt::Key_Right);
                settle();
                (void)QTest::qWaitFor([&] { return sub->isVisible(); }, 2000);
            }
            menu = sub;
        } else {
            // The item's command may run a modal window of its own here.
            QPointer<QMenu> guard(menu);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << step.toStdString() << " left its menu open";
                while (QWidget* p = QApplication::activePopupWidget())
                    p->close();
                return false;
            }
        }
    }
    return true;
}

bool menuBarItem(QWidget* window, const QStringList& path)
{
    auto* bar = qobject_cast<QMenuBar*>(window);
    if (!bar && window)
        bar = window->findChild<QMenuBar*>();
    if (!bar || path.isEmpty()) {
        ADD_FAILURE() << "no menu bar in " << (window ? nameOf(window).toStdString() : std::string("(null)"));
        return false;
    }
    // A bar whose menus are all hidden has no size: the missing menu is named first.
    QAction* top = actionNamed(bar->actions(), path[0]);
    if (!top || !top->isVisible()) {
        ADD_FAILURE() << "no menu " << path[0].toStdString() << " on the menu bar (menus: "
                      << itemsOf(bar->actions()).toStdString() << ")";
        return false;
    }
    if (!reachable(bar, QPoint(0, 0)))
        return false;
    activate(bar);
    const QRect tr = bar->actionGeometry(top);
    if (!top->isEnabled() || tr.isEmpty() || !bar->rect().contains(tr.center())) {
        ADD_FAILURE() << "a user cannot open the menu " << path[0].toStdString() << ": "
                      << (top->isEnabled() ? "not on the bar" : "not enabled");
        return false;
    }
    pointerTo(bar, tr.center());
    if (path.size() == 1) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, tr.center());
        return true;
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, tr.center());
    settle();
    // On a busy server the menu may show a moment later, as its sub-menus
    // may: a user waits for it, and clicks again when the click only closed
    // a popup still open.
    if (QMenu* m = top->menu(); m && !QTest::qWaitFor([m] { return m->isVisible(); }, 1000)) {
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, tr.center());
        settle();
        (void)QTest::qWaitFor([m] { return m->isVisible(); }, 2000);
    }
    return walkMenu(top->menu(), path);
}

bool menuItem(QMenu* menu, const QStringList& path)
{
    return walkMenu(menu, QStringList{menu ? nameOf(menu) : QString()} + path);
}

bool doubleClickTreeItem(QAbstractItemView* tree, const QStringList& path)
{
    if (!tree || !tree->model() || path.isEmpty()) {
        ADD_FAILURE() << "no tree";
        return false;
    }
    if (!reachable(tree))
        return false;
    QModelIndex found = tree->rootIndex();
    for (int i = 0; i < path.size(); ++i) {
        const QModelIndex parent = found;
        found = {};
        QStringList seen;
        for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
            const QModelIndex ix = tree->model()->index(r, 0, parent);
            seen << ix.data().toString();
            if (plain(seen.last()) == plain(path[i]))
                found = ix;
        }
        if (!found.isValid()) {
            ADD_FAILURE() << "no item " << path.mid(0, i + 1).join(" > ").toStdString() << " in "
                          << nameOf(tree).toStdString() << " (items: " << seen.join(", ").toStdString() << ")";
            return false;
        }
    }
    if (!openParents(tree, found))
        return false;
    QWidget* on = nullptr;
    QPoint p;
    if (!aimCell(tree, found, on, p) || !tree->viewport()->rect().contains(tree->viewport()->mapFrom(tree, p))) {
        ADD_FAILURE() << "item " << path.join(" > ").toStdString() << " of " << nameOf(tree).toStdString()
                      << " is not on screen";
        return false;
    }
    click(on, p);
    doubleClick(on, p);
    return true;
}

// ---- the watchdog -----------------------------------------------------------------

struct Watchdog::State {
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    int limit = 60;
    std::string step;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastSeen;
    std::string windows; // what the main thread saw last
    QTimer* heartbeat = nullptr;
    std::thread guard;
};

namespace {
std::string windowsUp()
{
    QStringList up;
    if (QWidget* m = QApplication::activeModalWidget())
        up << QStringLiteral("modal %1 \"%2\"").arg(m->objectName(), m->windowTitle());
    if (QWidget* p = QApplication::activePopupWidget())
        up << QStringLiteral("popup %1").arg(nameOf(p));
    if (QWidget* a = QApplication::activeWindow())
        up << QStringLiteral("active %1").arg(a->objectName());
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    up << QStringLiteral("shown: %1").arg(shown.join(QStringLiteral(", ")));
    return up.join(QStringLiteral("; ")).toStdString();
}
} // namespace

Watchdog::Watchdog(int secondsPerStep) : d(new State)
{
    d->limit = secondsPerStep;
    d->started = d->lastSeen = std::chrono::steady_clock::now();
    d->heartbeat = new QTimer;
    d->heartbeat->setInterval(100);
    QObject::connect(d->heartbeat, &QTimer::timeout, [s = d] {
        const std::string up = windowsUp();
        std::lock_guard<std::mutex> g(s->lock);
        s->windows = up;
        s->lastSeen = std::chrono::steady_clock::now();
    });
    d->heartbeat->start();
    d->guard = std::thread([s = d] {
        std::unique_lock<std::mutex> g(s->lock);
        while (!s->stop) {
            s->wake.wait_for(g, std::chrono::milliseconds(500));
            if (s->stop)
                break;
            const auto now = std::chrono::steady_clock::now();
            if (now - s->started < std::chrono::seconds(s->limit))
                continue;
            // The heartbeat runs ten times a second while events flow.
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(now - s->lastSeen).count();
            std::fprintf(stderr,
                         "\nFAILED: the step \"%s\" did not finish within %d s (the program's event loop was last "
                         "seen %.1f s ago%s). Up then: %s\n",
                         s->step.c_str(), s->limit, quiet / 1000.0,
                         quiet >= 1000 ? ", so it hangs in a loop of its own" : ", so it waits for something",
                         s->windows.c_str());
            std::fflush(stderr);
            std::_Exit(3);
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> g(d->lock);
        d->stop = true;
    }
    d->wake.notify_all();
    d->guard.join();
    delete d->heartbeat;
    delete d;
}

void Watchdog::step(const QString& what)
{
    std::lock_guard<std::mutex> g(d->lock);
    d->step = what.toStdString();
    d->started = std::chrono::steady_clock::now();
}

QString Watchdog::seen() const
{
    std::lock_guard<std::mutex> g(d->lock);
    return QString::fromStdString(d->windows);
}

// What a user would find wrong with the controls of window as shown: a
// control outside the window or cut off by its parent, or two controls over
// each other. The parts of a composite control (a box's edit, a grid's
// scroll bars) are its own and left out.
namespace {

// A part of a combo box, spin box or list (its edit, a grid's frozen
// columns): the control it belongs to lays it out.
bool isPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A control a user reads or works: a named widget (not one of Qt's own
// "qt_..." parts), or an unnamed label, edit, button, spin box or list
// that is not a part of a combo box, spin box or list.
bool isControl(const QWidget* w, const QWidget* window)
{
    const QString n = w->objectName();
    if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")))
        return true;
    return (qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
            || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
            || qobject_cast<const QAbstractItemView*>(w))
           && !isPart(w, window);
}

QString controlName(const QWidget* w)
{
    const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->text().isEmpty() ? n + " \"" + label->text() + '"' : n;
}

// The scrolled content w lies in (the viewport of a scroll area that can
// scroll, below top), or null. The MDI area has none: what lies beyond its
// edge cannot be scrolled to.
const QWidget* scrolledViewport(const QWidget* w, const QWidget* top)
{
    for (const QWidget* a = w->parentWidget(); a && a != top; a = a->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
            area && area->viewport() == a
            && (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                || area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff))
            return a;
    return nullptr;
}

QRect inTop(const QWidget* w, const QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

} // namespace

QStringList layoutFaults(const QWidget* window, const QWidget* top, const QRect& area)
{
    struct Control {
        const QWidget* w;
        QRect face; // in top's coordinates, cut to what the panels around it show
    };
    std::vector<Control> controls;
    std::map<const QWidget*, QString> cut; // control -> why it is not wholly shown
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || !isControl(w, window))
            continue;
        if (w->width() <= 0 || w->height() <= 0) {
            cut[w] = QStringLiteral(" has no size");
            continue;
        }
        const QRect r = inTop(w, top);
        const bool scrolled = scrolledViewport(w, top);
        QRect face = r;
        for (const QWidget* a = w->parentWidget(); a && a != top; a = a->parentWidget()) {
            const QRect ar = inTop(a, top);
            if (!scrolled && !ar.contains(r) && !cut.count(w))
                cut[w] = QStringLiteral(" is cut off by ")
                         + (a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className()) : a->objectName());
            face &= ar;
        }
        if (!scrolled && !cut.count(w) && !area.contains(r))
            cut[w] = QStringLiteral(" lies outside the visible area");
        // What the panels show of it, less what another widget lying over
        // it hides (a panel drawn over a row of the header).
        QRect clipped = w->rect();
        for (const QWidget* a = w->parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget())
            clipped &= QRect(w->mapFrom(a, QPoint(0, 0)), a->size());
        // Its own children (a view's viewport) are drawn over it as parts of it.
        QRegion shown = w->visibleRegion();
        for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible() && !c->isWindow())
                shown += c->geometry() & clipped;
        if (!cut.count(w) && !isPart(w, window) && !clipped.isEmpty() && shown.boundingRect() != clipped)
            cut[w] = QStringLiteral(" is covered by another widget");
        controls.push_back({w, face});
    }
    QStringList faults;
    // The outermost control not wholly shown names the fault; those inside it follow.
    for (const auto& [w, why] : cut) {
        bool inner = false;
        for (const auto& [other, unused] : cut)
            inner = inner || (other != w && other->isAncestorOf(w));
        if (!inner)
            faults << controlName(w) + why;
    }
    // A control and one inside it (a panel and its edits, a grid and its
    // frozen columns) do not overlap; siblings and cousins do.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& a = controls[i];
            const Control& b = controls[j];
            if (a.w->isAncestorOf(b.w) || b.w->isAncestorOf(a.w))
                continue;
            const QRect both = a.face & b.face;
            if (both.width() > 0 && both.height() > 0)
                faults << controlName(a.w) + QStringLiteral(" overlaps ") + controlName(b.w);
        }
    return faults;
}

QStringList layoutFaults(const QWidget* window)
{
    for (const QWidget* p = window->isWindow() ? nullptr : window->parentWidget(); p;
         p = p->isWindow() ? nullptr : p->parentWidget())
        if (auto* mdi = qobject_cast<const QMdiArea*>(p)) {
            const QWidget* top = window->window();
            return layoutFaults(window, top, inTop(mdi->viewport(), top));
        }
    return layoutFaults(window, window, window->rect());
}

// With HV_SHOTS set to a folder, a picture of what the screen shows.
void screenShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("HV_SHOTS");
    if (dir.isEmpty())
        return;
    settle(50);
    QScreen* screen = w->screen();
    const QPixmap picture = QGuiApplication::platformName() == QLatin1String("xcb") && screen ? screen->grabWindow(0)
                                                                                            : w->window()->grab();
    picture.save(QDir(dir).filePath(name + ".png"));
}

void failUnansweredModals(int ms)
{
    static int limit = 0;
    static QPointer<QWidget> seen;
    static QElapsedTimer since;
    const bool started = limit > 0;
    limit = ms;
    if (started)
        return;
    auto* look = new QTimer(qApp);
    look->setInterval(200);
    QObject::connect(look, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != seen) {
            seen = modal;
            since.restart();
            return;
        }
        if (!modal || since.elapsed() < limit)
            return;
        ADD_FAILURE() << "the modal window " << nameOf(modal).toStdString() << " (" << modal->windowTitle().toStdString()
                      << ") was left unanswered for " << limit / 1000.0 << " s";
        seen = nullptr;
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    });
    look->start();
}

bool waitIdle(int watchdogMs)
{
    // Idle: a pass of the event loop finds nothing to do (no posted work, no
    // timer due, no input). Work that queues itself again never lets that
    // happen; the watchdog ends the wait.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    QElapsedTimer watchdog;
    watchdog.start();
    while (watchdog.elapsed() < watchdogMs)
        if (!loop->processEvents(QEventLoop::AllEvents))
            return true;
    ADD_FAILURE() << "the program is still busy after " << watchdogMs << " ms (work that never ends)";
    return false;
}
