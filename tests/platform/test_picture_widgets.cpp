// The picture button (hover picture, target rectangle), the tile control
// (groups of columns, clicks, detail pages) and the navigation bar.
#include "platform/ui/ImageEx.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/TileControl.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Makes a pixmap of the given size filled with one colour. The tests tell pictures apart by
// cacheKey(), and each pixmap made here is its own object.
QPixmap solid(int w, int h, const QColor& c = Qt::red)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// Sends an enter event straight to the widget at local point (1,1), with the matching global
// point. The hover handling then runs without a real mouse and without the widget being shown.
void enter(QWidget* w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

// Counterpart of enter(): a bare Leave event, which is what ends the widget's hot state in these
// tests.
void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

// ---- TImageEx ------------------------------------------------------------------

TEST(ImageEx, TargetRectangleTruncatesCentresAndShiftsWhileHot)
{
    // One placement case: picture size, control size, the three placement flags, and the rectangle
    // expected while the mouse is not over the control.
    struct Case {
        const char* name;
        QSize picture, control;
        bool stretch, proportional, center;
        QRect normal;
    } cases[] = {
        {"wide, shrunk and centred", {200, 100}, {100, 100}, false, true, true, {0, 25, 100, 50}},
        {"wide, shrunk", {200, 100}, {100, 100}, false, true, false, {0, 0, 100, 50}},
        {"tall, shrunk and centred", {100, 200}, {100, 100}, false, true, true, {25, 0, 50, 100}},
        {"smaller, proportional only: kept", {50, 40}, {100, 100}, false, true, false, {0, 0, 50, 40}},
        {"smaller, centred", {50, 40}, {100, 100}, false, true, true, {25, 30, 50, 40}},
        {"stretched to the control", {30, 20}, {100, 80}, true, false, false, {0, 0, 100, 80}},
        {"stretched, in proportion", {30, 20}, {100, 100}, true, true, true, {0, 17, 100, 66}},
        {"truncated width", {2, 3}, {10, 10}, true, true, true, {2, 0, 6, 10}},
        {"larger, centred towards zero", {121, 121}, {100, 100}, false, false, true, {-10, -10, 121, 121}},
    };
    // Worked cases. A 200x100 picture shrunk into 100x100 scales by 0.5 to 100x50, and centring
    // puts its top at (100-50)/2 = 25. Stretching 30x20 in proportion into 100x100 gives
    // 100x66.67, kept as 66, top (100-66)/2 = 17. A 2x3 picture in 10x10 becomes 6.67 wide, kept
    // as 6, left 2. A 121x121 picture centred in 100x100 gives -10.5, shown as -10: the offset
    // goes towards zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImageEx img;
        img.resize(c.control);
        img.setStretch(c.stretch);
        img.setProportional(c.proportional);
        img.setCenter(c.center);
        img.setPicture(solid(c.picture.width(), c.picture.height()));
        EXPECT_EQ(img.destRect(), c.normal);
        enter(&img);
        // While hot, the same rectangle is moved 2 px up and 2 px left. After leave() it must be
        // back exactly, so the shift is not applied twice.
        EXPECT_EQ(img.destRect(), c.normal.translated(-2, -2));
        leave(&img);
        EXPECT_EQ(img.destRect(), c.normal);
    }
}

TEST(ImageEx, HotPictureSignalsAndCursor)
{
    TImageEx img;
    // A new control is 105x105 and shows a pointing-hand cursor before any picture is set.
    EXPECT_EQ(img.size(), QSize(105, 105));
    EXPECT_EQ(img.cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy active(&img, &TImageEx::activeChanged);
    const QPixmap normal = solid(10, 10, Qt::red);
    const QPixmap hot = solid(10, 10, Qt::blue);
    img.setPicture(normal);
    img.setHotPicture(hot);

    enter(&img);
    // A second enter without a leave must not emit activeChanged again. The spy has to hold
    // exactly one signal, and its argument is true.
    enter(&img); // once per entering
    EXPECT_TRUE(img.active());
    EXPECT_EQ(img.shownPicture().cacheKey(), hot.cacheKey());
    ASSERT_EQ(active.count(), 1);
    EXPECT_TRUE(active[0][0].toBool());
    // A picture set while hot is the one shown after leaving.
    const QPixmap later = solid(10, 10, Qt::green);
    // A normal picture set while hot is stored but not shown. The hot picture stays on screen
    // until leave.
    img.setPicture(later);
    EXPECT_EQ(img.shownPicture().cacheKey(), hot.cacheKey());
    leave(&img);
    // A repeated leave emits nothing more. The count goes from 1 to 2, not 3, and the picture set
    // while hot is now the one shown.
    leave(&img);
    ASSERT_EQ(active.count(), 2);
    EXPECT_FALSE(active[1][0].toBool());
    EXPECT_EQ(img.shownPicture().cacheKey(), later.cacheKey());

    // Without a hot picture the normal one stays.
    TImageEx plain;
    // With no hot picture set, hovering keeps showing the normal picture.
    plain.setPicture(normal);
    enter(&plain);
    EXPECT_EQ(plain.shownPicture().cacheKey(), normal.cacheKey());

    // These spies are attached only after the hover checks, so they count the single click alone.
    // That click gives one pressed and one clicked.
    QSignalSpy clicks(&img, &TImageEx::clicked);
    QSignalSpy presses(&img, &TImageEx::pressed);
    img.show();
    click(&img);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(presses.count(), 1);
}

TEST(ImageEx, AutoSizeFollowsTheShownPicture)
{
    TImageEx img;
    // With auto size on, the control takes the size of whichever picture is shown. Setting the hot
    // picture changes nothing until the mouse enters, and leaving returns to 40x20.
    img.setAutoSize(true);
    img.setPicture(solid(40, 20));
    EXPECT_EQ(img.size(), QSize(40, 20));
    img.setHotPicture(solid(60, 30));
    EXPECT_EQ(img.size(), QSize(40, 20));
    enter(&img);
    EXPECT_EQ(img.size(), QSize(60, 30));
    leave(&img);
    EXPECT_EQ(img.size(), QSize(40, 20));
}

// ---- TileControl -----------------------------------------------------------------

TEST(TileControl, GroupsOfColumnsLaidOutByPosition)
{
    TileControl tc;
    // Two rows of regular tiles fit.
    tc.resize(1200, 2 * TileControl::Margin + 2 * TileControl::TileSize + TileControl::Gap);
    tc.show();
    ASSERT_EQ(tc.rowCount(), 2);
    // Item order is not position order.
    TileItem* large = tc.addItem("L", 0, 2, true);
    TileItem* a = tc.addItem("A", 0, 0);
    TileItem* hidden = tc.addItem("H", 0, 1);
    TileItem* b = tc.addItem("B", 0, 1);
    TileItem* c = tc.addItem("C", 0, 3);
    TileItem* nowhere = tc.addItem("X", -1, 0);
    TileItem* second = tc.addItem("G2", 1, 0);
    hidden->setVisible(false);
    tc.relayout();

    // A column is two regular tiles and one gap wide. Positions 0 and 1 share the first row, the
    // large tile at position 2 fills the second row, and position 3 starts the next column.
    const int s = TileControl::TileSize, g = TileControl::Gap, m = TileControl::Margin;
    const int column = 2 * s + g;
    EXPECT_EQ(a->geometry(), QRect(m, m, s, s));
    EXPECT_EQ(b->geometry(), QRect(m + s + g, m, s, s));
    EXPECT_EQ(large->geometry(), QRect(m, m + s + g, column, s));
    EXPECT_EQ(c->geometry(), QRect(m + column + g, m, s, s)); // next column
    // The next group starts after the two columns of the first.
    EXPECT_EQ(second->geometry().topLeft(), QPoint(m + 2 * column + g + TileControl::GroupGap, m));
    EXPECT_TRUE(nowhere->isHidden());
    EXPECT_EQ(large->size(), QSize(column, s));
    // Item lookup ignores case: "g2" finds the item named "G2". An unknown name gives nullptr.
    EXPECT_EQ(tc.item("g2"), second);
    EXPECT_EQ(tc.item("none"), nullptr);
    EXPECT_EQ(tc.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(TileControl::textFontDefault().families().contains(QStringLiteral("宋体")));
    EXPECT_EQ(a->textAlignment(), Qt::AlignHCenter | Qt::AlignBottom);
}

TEST(TileControl, ClickRunsTheHandlerThenOpensTheDetailPage)
{
    TileControl tc;
    tc.resize(800, 400);
    tc.show();
    TileItem* group = tc.addItem("NGroup", 0, 0, true);
    group->setDetailCaption("分组");
    int made = 0;
    // The handler builds the detail page only when the tile has none. Later clicks return at once,
    // so one page is made and then reused.
    group->setOnClick([&](TileItem* t) {
        if (t->detailControl())
            return;
        ++made;
        auto* page = new QLabel("page");
        page->setObjectName("NGroupDetailControl");
        t->setDetailControl(page);
    });
    TileItem* command = tc.addItem("NCommand", 0, 1);
    int runs = 0;
    command->setOnClick([&](TileItem*) { ++runs; });

    click(command);
    EXPECT_EQ(runs, 1);
    // A tile whose handler sets no detail control only runs the handler. No page opens and the
    // tiles stay shown.
    EXPECT_EQ(tc.openedItem(), nullptr); // no detail control: the tiles stay

    // The click handler runs before the control looks for a detail page. That is why the very
    // first click both creates the page and opens it.
    click(group); // the first click both makes and shows the page
    EXPECT_EQ(made, 1);
    ASSERT_EQ(tc.openedItem(), group);
    QWidget* page = group->detailControl();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(tc.detailTitle()->text(), "分组");
    EXPECT_FALSE(command->isVisible());
    // Not visible but not hidden itself: the tiles disappear because something above them is
    // hidden, not because each tile was hidden. Going back therefore needs no per-tile restore.
    EXPECT_FALSE(command->isHidden());

    // The back button closes the opened item and shows the tiles again. The detail page is hidden,
    // not destroyed.
    click(tc.backButton());
    EXPECT_EQ(tc.openedItem(), nullptr);
    EXPECT_TRUE(command->isVisible());
    EXPECT_FALSE(page->isVisible());

    click(group);
    EXPECT_EQ(made, 1);
    // Reopening reuses the very same page pointer, and the handler did not run its creation branch
    // again.
    EXPECT_EQ(group->detailControl(), page); // the same page again
    EXPECT_TRUE(page->isVisible());
}

// ---- NavBar ----------------------------------------------------------------------

TEST(NavBar, GroupsCollapseAndColours)
{
    NavBar bar;
    bar.resize(177, 500);
    bar.show();
    auto* t0 = new QTreeWidget;
    auto* t1 = new QTreeWidget;
    auto* t2 = new QTreeWidget;
    // The fourth argument false puts the caption only in the header's tooltip and leaves its text
    // empty. The other groups show their captions as text.
    bar.addGroup("bgA", "甲", t0, false);
    bar.addGroup("bgB", "乙", t1);
    bar.addGroup("bgC", "丙", t2);
    QSignalSpy clicks(&bar, &NavBar::groupClicked);

    EXPECT_EQ(bar.header(0)->toolTip(), "甲");
    EXPECT_TRUE(bar.header(0)->text().isEmpty()); // caption not shown
    EXPECT_EQ(bar.header(1)->text(), "乙");
    // The first group starts active, with its tree shown.
    EXPECT_TRUE(t0->isVisible());
    // Clicking a header emits groupClicked with its index and makes that group active. Only the
    // active group's tree is shown.
    click(bar.header(1));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(bar.activeGroup(), 1);
    EXPECT_TRUE(t1->isVisible());
    EXPECT_FALSE(t0->isVisible());

    // Hiding the active group moves activity to another group.
    bar.setGroupVisible(1, false);
    EXPECT_FALSE(bar.header(1)->isVisible());
    EXPECT_NE(bar.activeGroup(), 1);

    // Collapsing narrows the bar below 60 px, clears header captions and hides every tree. The
    // collapse button restores the full 177 px width.
    bar.setCollapsed(true);
    EXPECT_LT(bar.width(), 60);
    EXPECT_TRUE(bar.header(2)->text().isEmpty());
    EXPECT_FALSE(t0->isVisible());
    EXPECT_FALSE(t2->isVisible());
    click(bar.collapseButton());
    EXPECT_FALSE(bar.collapsed());
    EXPECT_EQ(bar.width(), 177);

    // Hot and pressed colours are kept as pairs and also written into the style sheet, by colour
    // name.
    bar.setHotColors({Qt::red, Qt::green});
    bar.setPressedColors({Qt::blue, Qt::yellow});
    EXPECT_EQ(bar.hotColors(), NavBar::Colors(Qt::red, Qt::green));
    EXPECT_EQ(bar.pressedColors(), NavBar::Colors(Qt::blue, Qt::yellow));
    EXPECT_TRUE(bar.styleSheet().contains(QColor(Qt::red).name()));
}
