/*
 * Test helpers for the menu and navigation tests. UrlCatcher registers itself with
 * QDesktopServices for the https, http and file schemes, so that URLs the program opens are
 * collected in urls instead of reaching the desktop. MenuTest sets up a logged-in administrator
 * and account before each test. Its static helpers read a menu's layout or the MDI children by
 * object name. typedOrder puts a purchase order into an unsaved editing state.
 */
#include "tests/shell/main/menu_support.h"
#include "documents/purchase/BuyOrder.h"
#include "platform/grid/DBGrid.h"
#include <QMdiSubWindow>
#include <QMenu>

UrlCatcher::UrlCatcher()
{
    // QDesktopServices calls the slot named "open" with the QUrl for each of these schemes while
    // this object is registered.
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    // Unregistering in the destructor keeps a destroyed catcher from staying registered as the
    // handler.
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void MenuTest::SetUp()
{
    MainTest::SetUp();
    Ctx.CurUserNo = "001";
    Ctx.CurUserCode = "system";
    Ctx.CurUserName = "系统管理员";
    Ctx.CurAccountName = "测试帐套";
}

QStringList MenuTest::layout(QWidget* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << (a->isVisible() ? "-" : "(-)");
        else
            out << (a->menu() ? a->menu()->objectName() : a->objectName());
    }
    return out;
}

QStringList MenuTest::children(TfrmMain& main)
{
    QStringList out;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        if (s->widget())
            out << s->widget()->objectName();
    return out;
}

TfrmBuyOrder* MenuTest::typedOrder(TfrmMain& main)
{
    // The goods code '001' inserted here is the one typed into the first detail row below.
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, BRefPrice, StopFlag) "
              "VALUES ('G1', '001', '螺丝', '个', 2, 3, 0)");
    main.ClickMainMenuItem("NJHORder");
    auto* order = main.findChild<TfrmBuyOrder*>("frmBuyOrder");
    EXPECT_NE(order, nullptr) << "the purchase order did not open";
    // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void;
    // callers get nullptr and must check it.
    if (!order)
        return nullptr;
    trigger(order, "bAdd");
    typeCell(order->dbgDetail, 0, "GoodsCode", "001");
    typeCell(order->dbgDetail, 0, "Quantity", "4");
    EXPECT_TRUE(order->bSave->isEnabled()) << "the new order is not being edited";
    return order;
}
