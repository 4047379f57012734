// The test driver itself: it does what a user's mouse and keyboard do, and
// refuses what a user could not do (hidden, disabled, covered controls,
// actions without a button on screen), naming the control.
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct Form {
    QDialog w;
    QLineEdit* edit = new QLineEdit(&w);
    QComboBox* combo = new QComboBox(&w);
    QCheckBox* box = new QCheckBox(QStringLiteral("结款"), &w);
    QDateEdit* date = new QDateEdit(&w);
    QPushButton* hidden = new QPushButton(QStringLiteral("隐藏"), &w);
    QPushButton* off = new QPushButton(QStringLiteral("禁用"), &w);
    QToolBar* bar = new QToolBar(&w);
    QAction* save = new QAction(QStringLiteral("保存"), &w);
    QAction* noButton = new QAction(QStringLiteral("无按钮"), &w);
    QAction* bound = new QAction(QStringLiteral("绑定"), &w);
    QPushButton* boundButton = new QPushButton(QStringLiteral("绑定"), &w);
    int saved = 0, boundHits = 0;

    Form()
    {
        w.setObjectName("frmDriver");
        edit->setObjectName("suiedtName");
        combo->setObjectName("suicmbType");
        combo->addItems({QStringLiteral("采购入库"), QStringLiteral("其他入库"), QStringLiteral("调拨入库")});
        date->setObjectName("dbOrderDate");
        date->setDisplayFormat("yyyy-MM-dd");
        hidden->setObjectName("btHidden");
        off->setObjectName("btOff");
        off->setEnabled(false);
        save->setObjectName("bSave");
        noButton->setObjectName("bNoButton");
        bound->setObjectName("bBound");
        boundButton->setObjectName("btBound");
        AddToolButton(bar, "suitbSave", save, QStringLiteral("保存"));
        BindButton(boundButton, bound);
        auto* lay = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{bar, edit, combo, box, date, hidden, off, boundButton})
            lay->addWidget(c);
        QObject::connect(save, &QAction::triggered, [this] { ++saved; });
        QObject::connect(bound, &QAction::triggered, [this] { ++boundHits; });
        w.resize(400, 400);
        w.show();
        hidden->hide();
        settle();
    }
};

} // namespace

TEST(WindowDriver, TypesChoosesTicksAndTriggersThroughTheScreen)
{
    Form f;
    QString edited;
    QObject::connect(f.edit, &QLineEdit::textEdited, [&](const QString& t) { edited = t; });
    typeText(f.edit, "old");
    typeText(f.edit, QStringLiteral("扳手A-1"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("扳手A-1"));
    EXPECT_EQ(edited, QStringLiteral("扳手A-1"));
    EXPECT_TRUE(f.edit->hasFocus());

    int activated = -1;
    QObject::connect(f.combo, &QComboBox::activated, [&](int i) { activated = i; });
    EXPECT_TRUE(choose(f.combo, QStringLiteral("调拨入库")));
    EXPECT_EQ(activated, 2);
    EXPECT_TRUE(choose(f.combo, QStringLiteral("采购入库")));
    EXPECT_EQ(f.combo->currentIndex(), 0);

    tick(f.box, true);
    EXPECT_TRUE(f.box->isChecked());
    tick(f.box, false);
    EXPECT_FALSE(f.box->isChecked());

    typeDate(f.date, QDate(2026, 12, 13));
    EXPECT_EQ(f.date->date(), QDate(2026, 12, 13));

    EXPECT_TRUE(trigger(&f.w, "bSave"));
    EXPECT_EQ(f.saved, 1);
    EXPECT_TRUE(trigger(&f.w, "bBound"));
    EXPECT_EQ(f.boundHits, 1);
}

TEST(WindowDriver, RefusesWhatAUserCannotReachAndNamesIt)
{
    Form f;
    EXPECT_NONFATAL_FAILURE(click(f.hidden), "btHidden in frmDriver: not visible");
    EXPECT_NONFATAL_FAILURE(click(f.off), "btOff in frmDriver: not enabled");
    EXPECT_NONFATAL_FAILURE(trigger(&f.w, "bNoButton"), "cannot trigger bNoButton: no button of it on screen");
    f.save->setEnabled(false);
    EXPECT_NONFATAL_FAILURE(trigger(&f.w, "bSave"), "cannot trigger bSave: not enabled");
    f.save->setEnabled(true);
    f.bar->hide();
    EXPECT_NONFATAL_FAILURE(trigger(&f.w, "bSave"), "not visible");
    EXPECT_EQ(f.saved, 0);

    // A label laid over the edit covers it; an edit outside the window's area is cut off.
    settle(); // the layout closes the toolbar's gap
    auto* cover = new QLabel(QStringLiteral("盖住"), &f.w);
    cover->setGeometry(f.edit->geometry());
    cover->show();
    cover->raise();
    EXPECT_NONFATAL_FAILURE(typeText(f.edit, "x"), "covered by");
    EXPECT_TRUE(f.edit->text().isEmpty());
    delete cover;
    auto* far = new QLineEdit(&f.w);
    far->setObjectName("suiedtFar");
    far->setGeometry(390, 390, 80, 20);
    far->show();
    EXPECT_NONFATAL_FAILURE(typeText(far, "x"), "outside the visible area of frmDriver");
    far->setReadOnly(true);
    far->setGeometry(10, 300, 80, 20);
    EXPECT_NONFATAL_FAILURE(typeText(far, "x"), "read-only");
    EXPECT_NONFATAL_FAILURE(choose(f.combo, QStringLiteral("没有")), "has no item");
}

// A dialog owned by a small widget (a window's MDI area) is a window of its
// own: its owner's edges do not hide it.
TEST(WindowDriver, ReachesADialogOwnedByASmallerWidget)
{
    Form f;
    auto* owner = new QLabel(&f.w);
    owner->setGeometry(10, 10, 40, 20);
    owner->show();
    QDialog dlg(owner);
    dlg.setObjectName("dlgOwned");
    auto* edit = new QLineEdit(&dlg);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(edit);
    dlg.resize(300, 200);
    int done = -1;
    QObject::connect(&dlg, &QDialog::finished, [&](int r) { done = r; });
    dlg.show();
    settle();
    EXPECT_TRUE(seen(&dlg));
    typeText(edit, "x");
    EXPECT_EQ(edit->text(), "x");
    pressKeyIn(&dlg, Qt::Key_Escape);
    EXPECT_EQ(done, QDialog::Rejected);
}

// What a user only looks at (an auditor, a stamp) is seen when its whole
// face is on screen, disabled or read-only as it may be.
TEST(WindowDriver, SeesWhatIsWhollyOnScreen)
{
    Form f;
    EXPECT_TRUE(seen(f.off));
    f.edit->setReadOnly(true);
    EXPECT_TRUE(seen(f.edit));
    EXPECT_NONFATAL_FAILURE(seen(f.hidden), "cannot see btHidden in frmDriver: not visible");
    auto* half = new QLabel(QStringLiteral("已审核"), &f.w);
    half->setObjectName("imgCheck");
    half->setGeometry(360, 10, 80, 20); // its right part beyond the window's edge
    half->show();
    EXPECT_NONFATAL_FAILURE(seen(half), "imgCheck in frmDriver: cut off by frmDriver");
    half->move(10, 10);
    auto* cover = new QLabel(QStringLiteral("盖住"), &f.w);
    cover->setGeometry(60, 20, 80, 20); // over its lower right corner only
    cover->show();
    cover->raise();
    EXPECT_NONFATAL_FAILURE(seen(half), "covered by");
    cover->hide();
    EXPECT_TRUE(seen(half));
}

// A split tool button (print and its templates): the arrow opens the menu,
// the item runs, the button's own action does not.
TEST(WindowDriver, ChoosesFromAToolButtonsMenu)
{
    Form f;
    auto* menu = new QMenu(&f.w);
    int printed = 0;
    QObject::connect(menu->addAction(QStringLiteral("样式一")), &QAction::triggered, [&] { ++printed; });
    auto* button = f.w.findChild<QToolButton*>("suitbSave");
    ASSERT_NE(button, nullptr);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    settle();
    EXPECT_TRUE(buttonMenu(button, QStringLiteral("样式一")));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(f.saved, 0);
    EXPECT_NONFATAL_FAILURE(buttonMenu(button, QStringLiteral("样式二")), "no menu item 样式二");
    EXPECT_EQ(printed, 1);
}

// Work that queues itself again without end keeps the program busy: the
// watchdog fails the step instead of the test hanging.
TEST(WindowDriver, WaitsForTheProgramToBeIdleUnderAWatchdog)
{
    Form f;
    EXPECT_TRUE(waitIdle());
    bool spinning = true;
    std::function<void()> spin = [&] {
        if (spinning)
            QTimer::singleShot(0, &f.w, spin);
    };
    spin();
    EXPECT_NONFATAL_FAILURE(waitIdle(500), "still busy");
    spinning = false;
    EXPECT_TRUE(waitIdle());
}

TEST(WindowDriver, TypesIntoGridCellsAndClicksRows)
{
    DataSet ds;
    ds.createDataSet({{"GoodsCode", FieldType::String, 20}, {"Quantity", FieldType::Float, 0}});
    for (const char* code : {"A01", "B02"}) {
        ds.append();
        ds.setValue("GoodsCode", QString::fromLatin1(code));
        ds.post();
    }
    DBGrid grid;
    grid.setObjectName("dbgDetail");
    grid.setDataSet(&ds);
    DBGrid::Column c;
    c.fieldName = "GoodsCode";
    c.title = QStringLiteral("商品编号");
    c.readOnly = true;
    grid.addColumn(c);
    c.fieldName = "Quantity";
    c.title = QStringLiteral("数量");
    c.readOnly = false;
    grid.addColumn(c);
    c.fieldName = "Price";
    c.visible = false;
    grid.resize(400, 200);
    grid.show();
    settle();
    EXPECT_TRUE(typeCell(&grid, 1, "Quantity", "12.5"));
    EXPECT_EQ(ds.valueAt(1, ds.fieldIndex("Quantity")).toDouble(), 12.5);
    clickRow(&grid, 0);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_NONFATAL_FAILURE(typeCell(&grid, 0, "GoodsCode", "X"), "opens no editor");
}

// A document's lines: Enter goes on to the next cell and opens its editor,
// the first two columns stay in place, a typed code fills the name. Each
// step types into the cell it names, whatever Enter left open before; a
// step whose text never reaches its cell fails, naming it.
TEST(WindowDriver, TypesIntoTheCellAskedForWhereEnterMovesOn)
{
    DataSet ds;
    ds.createDataSet({{"GoodsCode", FieldType::String, 20}, {"GoodsName", FieldType::String, 20},
                      {"Quantity", FieldType::Float, 0}, {"Price", FieldType::Float, 0},
                      {"StoreName", FieldType::String, 20}});
    for (int i = 0; i < 6; ++i) {
        ds.append();
        ds.post();
    }
    ds.fieldByName("GoodsCode").setOnChange([&ds](Field& f) { ds.setValue("GoodsName", "货" + f.asString()); });
    DBGrid grid;
    grid.setObjectName("dbgDetail");
    grid.setDataSet(&ds);
    grid.setEnterMovesNext(true);
    for (const char* field : {"GoodsCode", "GoodsName", "Quantity", "Price", "StoreName"}) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(field);
        c.kind = c.fieldName.endsWith("Code") || c.fieldName == "StoreName" ? DBGrid::ColumnKind::Ellipsis
                                                                           : DBGrid::ColumnKind::Text;
        grid.addColumn(c);
    }
    grid.setFrozenCols(2);
    // Narrow: the columns on the right scroll the grid under the frozen ones.
    grid.resize(320, 240);
    grid.show();
    settle();
    const struct {
        int row;
        const char *field, *text;
    } steps[] = {{0, "GoodsCode", "A1"}, {0, "Quantity", "2"}, {0, "Price", "1.5"}, {0, "StoreName", "总仓"},
                 {4, "GoodsCode", "B2"}, {4, "Quantity", "3"}, {2, "StoreName", "门市"}, {2, "GoodsCode", "C3"},
                 {2, "GoodsName", "灯泡"}, {3, "GoodsName", "螺丝"}, {3, "Quantity", "7"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.row) + " " + s.field);
        EXPECT_TRUE(typeCell(&grid, s.row, s.field, QString::fromUtf8(s.text)));
        EXPECT_EQ(ds.valueAt(s.row, ds.fieldIndex(s.field)).toString(), QString::fromUtf8(s.text));
    }
    EXPECT_EQ(ds.valueAt(4, ds.fieldIndex("GoodsName")).toString(), "货B2");
    // Scrolled to the right columns, a frozen cell is typed where it shows.
    ASSERT_TRUE(clickCell(&grid, 1, "StoreName"));
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(typeCell(&grid, 1, "GoodsName", "扳手"));
    EXPECT_EQ(ds.valueAt(1, ds.fieldIndex("GoodsName")).toString(), "扳手");

    // Enter that something else takes leaves the text in the editor.
    struct EatEnter : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return;
        }
    } eat;
    qApp->installEventFilter(&eat);
    EXPECT_NONFATAL_FAILURE(typeCell(&grid, 5, "Quantity", "9"), "did not hand the text 9 to row 5 field Quantity of dbgDetail");
    qApp->removeEventFilter(&eat);
    pressKey(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(ds.valueAt(5, ds.fieldIndex("Quantity")).isNull());
}

// Keys typed without aiming go where the focus is as each is pressed: the
// first opens the current cell's editor, the rest follow into it, and after
// Enter into the cell the grid went on to. Nothing focused fails.
TEST(WindowDriver, TypesKeysWhereTheFocusIs)
{
    DataSet ds;
    ds.createDataSet({{"GoodsCode", FieldType::String, 20}, {"GoodsName", FieldType::String, 20}});
    ds.append();
    ds.post();
    DBGrid grid;
    grid.setObjectName("dbgDetail");
    grid.setDataSet(&ds);
    grid.setEnterMovesNext(true);
    for (const char* field : {"GoodsCode", "GoodsName"}) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(field);
        grid.addColumn(c);
    }
    grid.resize(320, 200);
    grid.show();
    settle();
    ASSERT_TRUE(clickCell(&grid, 0, "GoodsCode"));
    typeKeys("A1");
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    typeKeys(QStringLiteral("灯泡"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ds.valueAt(0, ds.fieldIndex("GoodsCode")).toString(), "A1");
    EXPECT_EQ(ds.valueAt(0, ds.fieldIndex("GoodsName")).toString(), QStringLiteral("灯泡"));

    grid.hide();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_NONFATAL_FAILURE(typeKeys("x"), "no control has the focus to type x");
}

TEST(WindowDriver, OpensMenusTabsAndTreeNodesAndBringsWindowsForward)
{
    QDialog w;
    w.setObjectName("frmMenus");
    auto* lay = new QVBoxLayout(&w);
    QMenu menu;
    int picked = 0;
    QObject::connect(menu.addAction(QStringLiteral("月报表")), &QAction::triggered, [&] { ++picked; });
    auto* report = new QToolButton(&w);
    report->setObjectName("bbtAA");
    report->setText(QStringLiteral("报表"));
    report->setMenu(&menu);
    report->setPopupMode(QToolButton::InstantPopup);
    auto* tabs = new QTabWidget(&w);
    auto* first = new QWidget;
    auto* second = new QWidget;
    second->setObjectName("tsSecond");
    tabs->addTab(first, QStringLiteral("一"));
    tabs->addTab(second, QStringLiteral("二"));
    auto* tree = new QTreeWidget(&w);
    tree->setObjectName("tvTypes");
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("所有类别")});
    auto* leaf = new QTreeWidgetItem(root, {QStringLiteral("五金")});
    QTreeWidgetItem* clicked = nullptr;
    QObject::connect(tree, &QTreeWidget::itemClicked, [&](QTreeWidgetItem* it) { clicked = it; });
    for (QWidget* c : std::initializer_list<QWidget*>{report, tabs, tree})
        lay->addWidget(c);
    w.resize(400, 400);
    w.show();
    settle();

    EXPECT_TRUE(buttonMenu(report, QStringLiteral("月报表")));
    EXPECT_EQ(picked, 1);
    EXPECT_NONFATAL_FAILURE(buttonMenu(report, QStringLiteral("年报表")), "no menu item 年报表");
    EXPECT_EQ(picked, 1);

    EXPECT_TRUE(clickTab(tabs, second));
    EXPECT_EQ(tabs->currentWidget(), second);
    tabs->setTabVisible(1, false);
    EXPECT_NONFATAL_FAILURE(clickTab(tabs, second), "cannot choose the tab tsSecond of");

    root->setExpanded(false); // the node is opened as a user opens it
    clickItem(tree, leaf);
    EXPECT_EQ(clicked, leaf);
    EXPECT_EQ(tree->currentItem(), leaf);

    // Two windows of an MDI area, the one behind brought forward by its tab.
    QMdiArea area;
    area.setViewMode(QMdiArea::TabbedView);
    auto* back = new QLineEdit;
    back->setObjectName("edtBack");
    auto* front = new QLineEdit;
    area.addSubWindow(back);
    area.addSubWindow(front);
    area.resize(400, 300);
    area.show();
    area.setActiveSubWindow(area.subWindowList().last());
    settle();
    EXPECT_NONFATAL_FAILURE(typeText(back, "x"), "edtBack");
    EXPECT_TRUE(switchTo(back));
    typeText(back, QStringLiteral("前面"));
    EXPECT_EQ(back->text(), QStringLiteral("前面"));

    // Windows on top of each other: Ctrl+Tab goes to the one behind.
    area.setViewMode(QMdiArea::SubWindowView);
    for (QMdiSubWindow* s : area.subWindowList())
        s->setGeometry(10, 10, 300, 200);
    area.setActiveSubWindow(area.subWindowList().last());
    settle();
    EXPECT_NONFATAL_FAILURE(typeText(back, "y"), "covered by");
    EXPECT_TRUE(switchTo(back));
    typeText(back, QStringLiteral("又前"));
    EXPECT_EQ(back->text(), QStringLiteral("又前"));

    // A dialog that had the desktop's focus is gone: the window in front
    // gets it back, with the control that had it.
    {
        QDialog picker(&area);
        picker.show();
        QApplication::setActiveWindow(&picker);
        settle();
    }
    settle();
    ASSERT_NE(QApplication::focusWidget(), back);
    EXPECT_TRUE(switchTo(back));
    EXPECT_EQ(QApplication::focusWidget(), back);
}

// A window of a work area closed by its own close control: the tab's close
// button in tabbed view, the button on its title otherwise; refused, naming
// the window, where it shows none or another window covers it.
TEST(WindowDriver, ClosesAWindowOfAnAreaByItsOwnCloseButton)
{
    QMdiArea area;
    area.setTabsClosable(true);
    area.resize(500, 400);
    area.show();
    const auto add = [&area](const char* name, QRect at) {
        auto* w = new QLineEdit;
        w->setObjectName(name);
        QMdiSubWindow* s = area.addSubWindow(w);
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->setGeometry(at);
        s->show();
        return QPointer<QLineEdit>(w);
    };
    QPointer<QLineEdit> first = add("edtFirst", {10, 10, 300, 200}), second = add("edtSecond", {150, 150, 300, 200}),
                        third = add("edtThird", {10, 10, 300, 200});
    settle();
    // The one behind another: its title is covered.
    EXPECT_NONFATAL_FAILURE(closeSubWindow(first), "close button of edtFirst");
    // Brought forward by a click on its title first.
    ASSERT_TRUE(switchTo(second));
    EXPECT_TRUE(closeSubWindow(second));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(area.subWindowList().size(), 2);
    // A frame without a close button.
    QMdiSubWindow* frame = area.subWindowList().last();
    ASSERT_EQ(frame->widget(), third);
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame->show();
    settle();
    EXPECT_NONFATAL_FAILURE(closeSubWindow(third), "title of edtThird shows no close button");
    EXPECT_FALSE(third.isNull());

    // Tabbed: the tab's button, shown on the current tab only as the main
    // window shows it.
    area.setViewMode(QMdiArea::TabbedView);
    area.setActiveSubWindow(area.subWindowList().first());
    settle();
    auto* bar = area.findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count(); ++i)
        if (QWidget* b = bar->tabButton(i, QTabBar::RightSide))
            b->setVisible(i == bar->currentIndex());
    EXPECT_NONFATAL_FAILURE(closeSubWindow(third), "tab of edtThird shows no close button");
    EXPECT_TRUE(closeSubWindow(first));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_NONFATAL_FAILURE(closeSubWindow(bar), "in no window of a work area");
}

TEST(WindowDriver, DragsGridTitlesAndFindsRowsByTheirValues)
{
    DataSet ds;
    ds.createDataSet({{"GoodsCode", FieldType::String, 20}, {"GoodsName", FieldType::String, 20}});
    for (const char* code : {"A01", "B02", "C03"}) {
        ds.append();
        ds.setValue("GoodsCode", QString::fromLatin1(code));
        ds.setValue("GoodsName", QStringLiteral("品") + QString::fromLatin1(code));
        ds.post();
    }
    DBGrid grid;
    grid.setObjectName("dbgGoods");
    grid.setDataSet(&ds);
    for (const char* f : {"GoodsCode", "GoodsName"}) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(f);
        c.width = 90;
        grid.addColumn(c);
    }
    grid.resize(400, 200);
    grid.show();
    settle();
    EXPECT_EQ(rowWith(&grid, "GoodsCode", "B02"), 1);
    EXPECT_TRUE(clickRowWith(&grid, "GoodsCode", "C03"));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_NONFATAL_FAILURE(rowWith(&grid, "GoodsCode", "Z99"), "no row with GoodsCode = Z99 in dbgGoods");
    resizeTitle(grid.horizontalHeader(), 1, 140);
    EXPECT_EQ(grid.columnWidth(1), 140);
    moveTitle(grid.horizontalHeader(), 1, 0);
    EXPECT_EQ(grid.horizontalHeader()->logicalIndex(0), 1);
}

// The menu bar as a user opens it: the top menu, a sub-menu, the item; an
// item hidden, disabled or missing is refused, naming the path.
TEST(WindowDriver, OpensMenuBarItemsAndTreeItemsAsAUserDoes)
{
    QDialog w;
    w.setObjectName("frmMenus");
    auto* bar = new QMenuBar(&w);
    auto* lay = new QVBoxLayout(&w);
    lay->setMenuBar(bar);
    auto* tree = new QTreeView(&w);
    tree->setObjectName("tvMenu");
    lay->addWidget(tree);
    QMenu* top = bar->addMenu(QStringLiteral("资料管理(&A)"));
    top->setObjectName("NJB");
    QMenu* sub = top->addMenu(QStringLiteral("类别资料"));
    sub->setObjectName("N27");
    QStringList hits;
    auto item = [&](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, [&hits, name] { hits << name; });
        return a;
    };
    item(top, "NJBGoods", QStringLiteral("商品资料"));
    item(sub, "NJBGoodsType", QStringLiteral("商品类别"));
    item(sub, "NHidden", QStringLiteral("隐藏项"))->setVisible(false);
    item(sub, "NOff", QStringLiteral("禁用项"))->setEnabled(false);

    QStandardItemModel model;
    auto* goods = new QStandardItem(QStringLiteral("资料管理(&A)"));
    goods->appendRow(new QStandardItem(QStringLiteral("商品资料")));
    model.appendRow(goods);
    tree->setModel(&model);
    QObject::connect(tree, &QTreeView::doubleClicked, [&](const QModelIndex& ix) { hits << ix.data().toString(); });
    w.resize(400, 300);
    w.show();
    settle();

    EXPECT_TRUE(menuBarItem(&w, {"NJB", "NJBGoods"}));
    EXPECT_TRUE(menuBarItem(&w, {QStringLiteral("资料管理"), QStringLiteral("类别资料"), QStringLiteral("商品类别")}));
    EXPECT_EQ(hits, (QStringList{"NJBGoods", "NJBGoodsType"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NONFATAL_FAILURE(menuBarItem(&w, {"NJB", "N27", "NHidden"}), "NJB > N27 > NHidden: hidden");
    EXPECT_NONFATAL_FAILURE(menuBarItem(&w, {"NJB", "N27", "NOff"}), "not enabled");
    EXPECT_NONFATAL_FAILURE(menuBarItem(&w, {"NJB", "NNone"}), "not in the menu (items: 类别资料, 商品资料)");
    EXPECT_NONFATAL_FAILURE(menuBarItem(&w, {"NXS", "NNone"}), "no menu NXS on the menu bar");
    top->menuAction()->setVisible(false);
    EXPECT_NONFATAL_FAILURE(menuBarItem(&w, {"NJB", "NJBGoods"}), "no menu NJB");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(hits.size(), 2);

    EXPECT_TRUE(doubleClickTreeItem(tree, {QStringLiteral("资料管理"), QStringLiteral("商品资料")}));
    EXPECT_EQ(hits.value(2), QStringLiteral("商品资料"));
    EXPECT_NONFATAL_FAILURE(doubleClickTreeItem(tree, {QStringLiteral("资料管理"), QStringLiteral("客户资料")}),
                            "no item 资料管理 > 客户资料");
    tree->hide();
    EXPECT_NONFATAL_FAILURE(doubleClickTreeItem(tree, {QStringLiteral("资料管理")}), "tvMenu in frmMenus: not visible");
}

// A step that never finishes ends the program with the step's name and the
// windows that were up, instead of hanging the suite.
// A modal window nobody answers fails the test, naming it, and is closed,
// rather than holding the program until ctest gives it up.
TEST(WindowDriver, AModalWindowLeftUnansweredFailsTheTestAndCloses)
{
    failUnansweredModals(1000);
    QDialog forgotten;
    forgotten.setObjectName("dlgForgotten");
    forgotten.setWindowTitle(QStringLiteral("忘了回答"));
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = forgotten.exec(), "the modal window dlgForgotten (忘了回答) was left unanswered");
    failUnansweredModals();
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(WindowDriverDeathTest, WatchdogEndsAStepThatHangs)
{
    EXPECT_EXIT(
        {
            QDialog w;
            w.setObjectName("frmStuck");
            w.show();
            Watchdog dog(2);
            // However slowly the machine runs, the heartbeat sees the
            // window before the loop begins: each short wait a step of its own.
            for (int i = 0; i < 1500 && !dog.seen().contains("frmStuck"); ++i) {
                dog.step("waiting for the heartbeat");
                settle(20);
            }
            dog.step("a step that loops");
            for (;;)
                QThread::msleep(50); // a loop of its own: no events any more
        },
        ::testing::ExitedWithCode(3), "a step that loops\" did not finish within 2 s .*hangs in a loop.*frmStuck");
}
