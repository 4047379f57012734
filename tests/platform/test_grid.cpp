// The data grid over an in-memory dataset, driven offscreen through its
// header, cells and editors.
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Text.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A click on the cell at (row, column) of a plain view.
void clickCellAt(QTableView* v, int row, int column)
{
    click(v->viewport(), v->visualRect(v->model()->index(row, column)).center());
}

// The editor the grid has open (closed ones wait for deletion).
template <class T>
T* editorIn(QAbstractItemView* v)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return v->viewport()->findChild<T*>();
}

DBGrid::Column col(const char* field, const char* title, int width = 90)
{
    DBGrid::Column c;
    c.fieldName = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

// A window of document lines: a grid over ds that goes on with Enter, and
// a tool button after it that would take the focus should Enter leave it.
struct LinesWindow {
    QWidget window;
    DBGrid* grid = new DBGrid(&window);

    LinesWindow(DataSet& ds, std::initializer_list<DBGrid::Column> columns, int frozen = 0)
    {
        auto* after = new QToolButton(&window);
        after->setText("删除行");
        auto* rows = new QVBoxLayout(&window);
        rows->addWidget(grid);
        rows->addWidget(after);
        grid->setDataSet(&ds);
        for (const DBGrid::Column& c : columns)
            grid->addColumn(c);
        grid->setFrozenCols(frozen);
        grid->setEnterMovesNext(true);
        window.resize(700, 300);
        window.show();
        QApplication::processEvents();
    }
};

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.createDataSet({{"GoodsCode", FieldType::String, 20},
                          {"GoodsName", FieldType::String, 40},
                          {"Quantity", FieldType::Float, 0},
                          {"Price", FieldType::Float, 0},
                          {"Flag", FieldType::SmallInt, 0},
                          {"Unit", FieldType::String, 10}});
        const struct {
            const char* code;
            const char* name;
            double qty;
            double price;
            int flag;
            const char* unit;
        } rows[] = {{"B02", "乙", 2, 1.5, 0, "kg"},
                    {"A01", "甲", 5, 2.25, 1, "pcs"},
                    {"C03", "丙", 1, 10, 0, "kg"},
                    {"A01", "丁", 3, 4, 1, "box"}};
        for (const auto& r : rows) {
            ds.append();
            ds.setValue("GoodsCode", QString::fromUtf8(r.code));
            ds.setValue("GoodsName", QString::fromUtf8(r.name));
            ds.setValue("Quantity", r.qty);
            ds.setValue("Price", r.price);
            ds.setValue("Flag", r.flag);
            ds.setValue("Unit", QString::fromUtf8(r.unit));
            ds.post();
        }
        ds.mergeChangeLog();
        ds.first();
        grid.resize(900, 400);
        grid.setDataSet(&ds);
        grid.addColumn(col("GoodsCode", "商品编号", 80));
        grid.addColumn(col("GoodsName", "商品名称", 120));
        grid.addColumn(col("Quantity", "数量"));
        grid.addColumn(col("Price", "单价"));
        grid.addColumn(col("Flag", "标志"));
        grid.addColumn(col("Unit", "单位"));
        grid.show();
        QApplication::processEvents();
    }

    QString codeAt(int row) const { return ds.valueAt(row, ds.fieldIndex("GoodsCode")).toString(); }
    QString title(int section) const { return grid.model()->headerData(section, Qt::Horizontal).toString(); }

    ScriptedPrompts prompts;
    DataSet ds;
    DBGrid grid;
};

} // namespace

TEST_F(GridTest, ColumnsFollowTheColumnList)
{
    grid.clearColumns();
    DBGrid::Column hidden = col("Price", "单价", 60);
    hidden.visible = false;
    hidden.tag = 4;
    DBGrid::Column code = col("GoodsCode", "商品编号", 75);
    code.tag = 1;
    code.readOnly = true;
    grid.addColumn(code);
    grid.addColumn(col("NoSuchField", "缺少"));
    grid.addColumn(hidden);
    grid.addColumn(col("goodsname", "商品名称", 130)); // field names without case
    ds.fieldByName("Quantity").setDisplayLabel("数量");
    grid.addColumn(col("Quantity", "")); // no title: the field's label

    ASSERT_EQ(grid.columnCount(), 5);
    ASSERT_EQ(grid.model()->columnCount(), 5);
    EXPECT_EQ(title(4), "数量");
    EXPECT_EQ(title(0), "商品编号");
    EXPECT_EQ(grid.columnWidth(0), 75);
    EXPECT_EQ(grid.columnWidth(3), 130);
    EXPECT_TRUE(grid.isColumnHidden(2)); // still part of the grid
    EXPECT_EQ(grid.findColumn("PRICE"), 2);
    EXPECT_EQ(grid.findColumn("Memo"), -1);
    // A column whose field the data lack stays empty and shifts nothing.
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "");
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), "乙");
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid.visibleTitles(), (QStringList{"商品编号", "缺少", "商品名称", "数量"}));

    // Changes to a column take effect through applyColumns.
    grid.column(2).visible = true;
    grid.column(2).width = 55;
    grid.column(0).title = "编号";
    grid.applyColumns();
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.columnWidth(2), 55);
    EXPECT_EQ(title(0), "编号");

    // The layout as the user left it: order and widths, tags kept.
    grid.horizontalHeader()->moveSection(2, 0);
    grid.setColumnWidth(0, 99);
    const QList<DBGrid::Column> vis = grid.visualColumns();
    ASSERT_EQ(vis.size(), 5);
    EXPECT_EQ(vis[0].fieldName, "Price");
    EXPECT_EQ(vis[0].tag, 4);
    EXPECT_EQ(vis[1].fieldName, "GoodsCode");
    EXPECT_EQ(vis[1].width, 99);
    EXPECT_EQ(vis[1].tag, 1);
}

// A whole column list at once: the same grid as column by column, the sort
// markers of the old list gone, the frozen block rebuilt.
TEST_F(GridTest, SetColumnsReplacesTheListAtOnce)
{
    grid.setTitleSort(true);
    grid.setFrozenCols(1);
    clickTitle(grid.horizontalHeader(), 2);
    ASSERT_EQ(grid.sortMarkers(), QStringList{"Quantity ASC"});
    DBGrid::Column hidden = col("Price", "单价", 60);
    hidden.visible = false;
    grid.setColumns({col("GoodsName", "商品名称", 130), hidden, col("Quantity", "数量", 70)});
    ASSERT_EQ(grid.columnCount(), 3);
    ASSERT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(title(0), "商品名称");
    EXPECT_EQ(title(2), "数量");
    EXPECT_EQ(grid.columnWidth(0), 130);
    EXPECT_EQ(grid.columnWidth(2), 70);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_TRUE(grid.sortMarkers().isEmpty());
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), ds.valueAt(1, ds.fieldIndex("GoodsName")).toString());
    auto* frozen = grid.findChild<QTableView*>("frozenColumns");
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
}

TEST_F(GridTest, TitleClickSortsWithMarkersOverSeveralColumns)
{
    int marked = 0;
    QObject::connect(&grid, &DBGrid::sortMarkingChanged, [&] { ++marked; });
    QHeaderView* h = grid.horizontalHeader();

    clickTitle(h, 0); // title sort is off by default
    EXPECT_EQ(marked, 0);
    EXPECT_TRUE(grid.sortMarkers().isEmpty());

    grid.setTitleSort(true);
    clickTitle(h, 0);
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(grid.sortMarkers(), QStringList{"GoodsCode ASC"});
    EXPECT_EQ(ds.sort(), "GoodsCode ASC");
    EXPECT_EQ(codeAt(0), "A01");
    EXPECT_EQ(codeAt(3), "C03");
    EXPECT_EQ(title(0), "商品编号 ▲");

    clickTitle(h, 0); // again: the other direction
    EXPECT_EQ(grid.sortMarkers(), QStringList{"GoodsCode DESC"});
    EXPECT_EQ(codeAt(0), "C03");
    EXPECT_EQ(title(0), "商品编号 ▼");

    // Ctrl adds a column; the first keeps its direction.
    clickTitle(h, 2, Qt::ControlModifier);
    EXPECT_EQ(grid.sortMarkers(), (QStringList{"GoodsCode DESC", "Quantity ASC"}));
    EXPECT_EQ(codeAt(2), "A01");
    EXPECT_EQ(ds.valueAt(2, ds.fieldIndex("Quantity")).toDouble(), 3);
    EXPECT_EQ(ds.valueAt(3, ds.fieldIndex("Quantity")).toDouble(), 5);
    clickTitle(h, 2, Qt::ControlModifier);
    EXPECT_EQ(grid.sortMarkers(), (QStringList{"GoodsCode DESC", "Quantity DESC"}));
    EXPECT_EQ(ds.valueAt(2, ds.fieldIndex("Quantity")).toDouble(), 5);
    EXPECT_EQ(title(2), "数量 ▼");

    // A plain click starts over with that column alone.
    clickTitle(h, 1);
    EXPECT_EQ(grid.sortMarkers(), QStringList{"GoodsName ASC"});
    EXPECT_EQ(title(0), "商品编号");
    EXPECT_EQ(marked, 5);

    // Without auto sort the window decides: markers move, the rows stay.
    grid.setAutoSort(false);
    const QString before = ds.sort();
    clickTitle(h, 3);
    EXPECT_EQ(grid.sortMarkers(), QStringList{"Price ASC"});
    EXPECT_EQ(ds.sort(), before);
    EXPECT_EQ(marked, 6);

    // Rows back in the loaded order lose their markers.
    ds.setSort("");
    EXPECT_TRUE(grid.sortMarkers().isEmpty());
    EXPECT_EQ(title(3), "单价");
}

// Titles "band|title" take a second title row: the header grows to two rows
// while such a column shows and back to one without; a click on the lower
// title sorts by its column as any title does.
TEST_F(GridTest, TwoLevelTitlesStandUnderTheirBand)
{
    QHeaderView* h = grid.horizontalHeader();
    const int one = h->height();
    grid.column(2).title = "报价|数量";
    grid.column(3).title = "报价|单价";
    grid.applyColumns();
    settle(20);
    EXPECT_GE(h->height(), 2 * one - 4);
    EXPECT_GE(h->height(), 2 * h->fontMetrics().height());
    screenShot(&grid, "grid-two-level-titles");
    grid.setTitleSort(true);
    click(h->viewport(), QPoint(h->sectionViewportPosition(3) + h->sectionSize(3) / 2, h->height() * 3 / 4));
    EXPECT_EQ(grid.sortMarkers(), QStringList{"Price ASC"});
    EXPECT_EQ(title(3), "报价|单价 ▲");
    grid.setColumnHidden(2, true);
    grid.setColumnHidden(3, true);
    settle(20);
    EXPECT_LT(h->height(), 2 * one - 4);
}

TEST_F(GridTest, FooterSumsFollowEditsAndRows)
{
    grid.column(0).footer = DBGrid::FooterKind::Text;
    grid.column(0).footerText = tx("合计", "Total");
    grid.column(2).footer = DBGrid::FooterKind::Sum;
    grid.column(3).footer = DBGrid::FooterKind::Sum;
    grid.column(3).displayFormat = "0.00";
    grid.column(1).footer = DBGrid::FooterKind::Count;
    grid.column(5).footer = DBGrid::FooterKind::Sum; // text field: nothing to sum
    grid.applyColumns();
    grid.setFooterVisible(true);
    QApplication::processEvents();

    EXPECT_EQ(grid.footerValue(0), "合计");
    EXPECT_EQ(grid.footerValue(1), "4");
    EXPECT_EQ(grid.footerValue(2), "11");
    EXPECT_EQ(grid.footerValue(3), "17.75");
    EXPECT_EQ(grid.footerValue(4), "");
    EXPECT_EQ(grid.footerValue(5), "");
    auto* footer = grid.findChild<QWidget*>("gridFooter");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    // The footer sits between the rows and the scroll bar.
    EXPECT_EQ(footer->geometry().top(), grid.viewport()->geometry().bottom() + 1);

    // An edit in a cell, a new row, a deleted row.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 2), "7.5"));
    EXPECT_EQ(grid.footerValue(2), "13.5");
    ds.append();
    ds.setValue("Quantity", 100);
    ds.setValue("Price", 0.125);
    ds.post();
    EXPECT_EQ(grid.footerValue(2), "113.5");
    EXPECT_EQ(grid.footerValue(3), "17.88");
    EXPECT_EQ(grid.footerValue(1), "5");
    ds.first();
    ds.remove();
    EXPECT_EQ(grid.footerValue(2), "111.5");
    EXPECT_EQ(grid.footerValue(1), "4");
    // Filtered rows leave the sum.
    ds.setFilter("GoodsCode='A01'");
    ds.setFiltered(true);
    EXPECT_EQ(grid.footerValue(2), "10.5");

    grid.setFooterVisible(false);
    EXPECT_FALSE(footer->isVisible());
}

TEST_F(GridTest, CheckBoxAndPickListWriteToTheDataSet)
{
    DBGrid::Column& flag = grid.column(4);
    flag.kind = DBGrid::ColumnKind::CheckBox;
    DBGrid::Column& unit = grid.column(5);
    unit.kind = DBGrid::ColumnKind::PickList;
    unit.pickList = QStringList{"kg", "pcs", "box"};
    grid.applyColumns();
    QAbstractItemModel* m = grid.model();

    EXPECT_EQ(m->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m->index(1, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->index(1, 4).data().toString(), ""); // the box, not "1"

    clickCellAt(&grid, 0, 4);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(ds.value("Flag").toInt(), 1);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    clickCellAt(&grid, 0, 4);
    EXPECT_EQ(ds.value("Flag").toInt(), 0);

    // Other values for checked and unchecked.
    grid.column(4).checkedValue = 5;
    grid.column(4).uncheckedValue = -1;
    grid.applyColumns();
    clickCellAt(&grid, 2, 4); // moving posts the row left
    EXPECT_EQ(ds.rowStatus(0), DataSet::RowStatus::Modified);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.value("Flag").toInt(), 5);
    clickCellAt(&grid, 2, 4);
    EXPECT_EQ(ds.value("Flag").toInt(), -1);

    // Read-only column or grid: the box stays.
    grid.column(4).readOnly = true;
    grid.applyColumns();
    clickCellAt(&grid, 2, 4);
    EXPECT_EQ(ds.value("Flag").toInt(), -1);
    grid.column(4).readOnly = false;
    grid.applyColumns();
    grid.setReadOnly(true);
    clickCellAt(&grid, 2, 4);
    EXPECT_EQ(ds.value("Flag").toInt(), -1);
    clickCellAt(&grid, 2, 5);
    pressKey(&grid, Qt::Key_F2);
    EXPECT_EQ(editorIn<QComboBox>(&grid), nullptr);
    grid.setReadOnly(false);

    // The pick list: choosing an entry writes it at once.
    openEditor(&grid, 2, "Unit");
    auto* box = editorIn<QComboBox>(&grid);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), "kg");
    choose(box, "box");
    EXPECT_EQ(ds.value("Unit").toString(), "box");

    // With stored keys the cell shows the entry and the field gets the key.
    clickCellAt(&grid, 3, 0);
    grid.column(5).pickList = QStringList{"千克", "个", "箱"};
    grid.column(5).keyList = QStringList{"kg", "pcs", "box"};
    grid.applyColumns();
    EXPECT_EQ(m->index(0, 5).data().toString(), "千克");
    EXPECT_EQ(m->index(1, 5).data().toString(), "个");
    openEditor(&grid, 1, "Unit");
    box = editorIn<QComboBox>(&grid);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->currentText(), "个");
    choose(box, "千克");
    EXPECT_EQ(ds.value("Unit").toString(), "kg");
    EXPECT_EQ(m->index(1, 5).data().toString(), "千克");
}

TEST_F(GridTest, TextEditorWritesThroughTheFieldAndReportsBadValues)
{
    QAbstractItemModel* m = grid.model();
    openEditor(&grid, 1, "Quantity");
    auto* line = editorIn<QLineEdit>(&grid);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "5");
    typeInto(line, "12.125");
    clickCellAt(&grid, 2, 2); // leaving the row hands the text over and posts
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_DOUBLE_EQ(ds.valueAt(1, ds.fieldIndex("Quantity")).toDouble(), 12.125);
    EXPECT_EQ(ds.rowStatus(1), DataSet::RowStatus::Modified);

    // A text that is no number: Enter and Tab are refused with a sentence
    // in the build's language naming the column; the cell keeps the text,
    // red, and the focus, a click elsewhere too; Esc gives the edit up.
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        prompts.clear();
        QWidget* editor = openEditor(&grid, 2, "Quantity");
        ASSERT_NE(editor, nullptr);
        typeKeys("1,5");
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Tab)})
            pressKey(editor, key);
        clickCellAt(&grid, 0, 1);
        settle(20);
        const QString sentence = tx("数量：“1,5”不是有效的数字，请输入数字，或按 Esc 恢复原来的值。",
                                    "数量: \"1,5\" is not a number. Type a number, or press Esc to get the value back.");
        EXPECT_EQ(prompts.texts(), (QStringList{sentence, sentence}));
        auto* line = editorIn<QLineEdit>(&grid);
        ASSERT_NE(line, nullptr) << "the cell is not left";
        EXPECT_EQ(line->text(), "1,5");
        EXPECT_TRUE(line->hasFocus());
        EXPECT_EQ(line->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_DOUBLE_EQ(ds.valueAt(2, ds.fieldIndex("Quantity")).toDouble(), 1);
        if (!english)
            screenShot(&grid, "grid-figure-refused");
        pressKey(line, Qt::Key_Escape);
        settle();
        EXPECT_EQ(editorIn<QLineEdit>(&grid), nullptr);
        EXPECT_DOUBLE_EQ(ds.valueAt(2, ds.fieldIndex("Quantity")).toDouble(), 1);
    }
    Build::setEnglish(false);
    // Mended, the figure is written.
    ASSERT_TRUE(typeCell(&grid, 2, "Quantity", "1.5"));
    EXPECT_DOUBLE_EQ(ds.value("Quantity").toDouble(), 1.5);
    ds.cancel();
    openEditor(&grid, 2, "GoodsName");
    ASSERT_NE(editorIn<QLineEdit>(&grid), nullptr);
    clickCellAt(&grid, 3, 1);
    EXPECT_EQ(ds.rowStatus(2), DataSet::RowStatus::Unchanged);
    // The same text typed over it is written again: its look-up runs again.
    int changes = 0;
    ds.fieldByName("GoodsName").setOnChange([&changes](Field&) { ++changes; });
    const QString same = ds.valueAt(2, ds.fieldIndex("GoodsName")).toString();
    ASSERT_TRUE(typeCell(&grid, 2, "GoodsName", same));
    EXPECT_EQ(changes, 1);
    ds.fieldByName("GoodsName").setOnChange({});
    ds.cancel();

    // A save path takes the text still in the editor.
    openEditor(&grid, 3, "GoodsName");
    line = editorIn<QLineEdit>(&grid);
    ASSERT_NE(line, nullptr);
    typeInto(line, "戊");
    grid.commitEdit();
    EXPECT_EQ(ds.value("GoodsName").toString(), "戊");
    EXPECT_EQ(editorIn<QLineEdit>(&grid), nullptr);
    ds.post();

    // Switching to read-only does the same.
    openEditor(&grid, 3, "GoodsName");
    typeInto(editorIn<QLineEdit>(&grid), "己");
    grid.setReadOnly(true);
    EXPECT_EQ(ds.value("GoodsName").toString(), "己");
}

// A date cell is typed into the date box: a date typed (over the cell's
// date, into a blank cell) is the value written; a text that is no date is
// refused in the cell, which keeps its red text and the focus (Enter and
// Tab leave it no more), and Esc gives the edit up.
TEST(GridDates, ADateCellTakesADateTypedAndKeepsATextThatIsNoneWhereItStands)
{
    ScriptedPrompts prompts;
    DataSet ds;
    ds.createDataSet({{"Code", FieldType::String, 10}, {"Due", FieldType::DateTime, 0}});
    for (const char* code : {"A", "B"}) {
        ds.append();
        ds.setValue("Code", QString::fromLatin1(code));
        if (QByteArray(code) == "A")
            ds.setValue("Due", QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
        ds.post();
    }
    LinesWindow w(ds, {col("Code", "编号"), col("Due", "交货日期", 120)});
    const auto due = [&ds](int row) { return ds.valueAt(row, ds.fieldIndex("Due")).toDateTime(); };
    ASSERT_TRUE(typeCell(w.grid, 0, "Due", "2027-03-20"));
    EXPECT_EQ(due(0), QDateTime(QDate(2027, 3, 20), QTime(0, 0)));
    ASSERT_TRUE(typeCell(w.grid, 1, "Due", "20270308"));
    EXPECT_EQ(due(1), QDateTime(QDate(2027, 3, 8), QTime(0, 0)));

    QWidget* editor = openEditor(w.grid, 1, "Due");
    ASSERT_NE(qobject_cast<DateBox*>(editor), nullptr);
    typeKeys("2027-02-30");
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
        pressKey(editor, key);
        settle(20);
        ASSERT_NE(editorIn<DateBox>(w.grid), nullptr) << "the cell is not left";
        EXPECT_TRUE(editorIn<DateBox>(w.grid)->hasFocus());
        EXPECT_TRUE(editorIn<DateBox>(w.grid)->isRefused());
        EXPECT_EQ(due(1), QDateTime(QDate(2027, 3, 8), QTime(0, 0)));
    }
    screenShot(&w.window, "grid-date-refused");
    pressKey(editorIn<DateBox>(w.grid), Qt::Key_Escape);
    settle();
    EXPECT_EQ(editorIn<DateBox>(w.grid), nullptr);
    EXPECT_EQ(due(1), QDateTime(QDate(2027, 3, 8), QTime(0, 0)));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(GridTest, RowThatCannotBePostedKeepsCursorAndSort)
{
    grid.setTitleSort(true);
    ds.beforePost = [](DataSet& d) {
        if (d.value("GoodsName").toString().isEmpty())
            throw DataSetError("商品名称不能为空");
    };
    QAbstractItemModel* m = grid.model();
    openEditor(&grid, 1, "GoodsName");
    typeInto(editorIn<QLineEdit>(&grid), "");
    clickCellAt(&grid, 3, 1);
    EXPECT_TRUE(prompts.shown("商品名称不能为空"));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    QApplication::processEvents(); // the grid goes back to the dataset's row
    EXPECT_EQ(grid.currentIndex().row(), 1);

    prompts.clear();
    clickTitle(grid.horizontalHeader(), 0);
    EXPECT_TRUE(prompts.shown("商品名称不能为空"));
    EXPECT_TRUE(grid.sortMarkers().isEmpty());
    EXPECT_EQ(title(0), "商品编号");
    EXPECT_EQ(ds.sort(), "");
}

// Each kind of number reads one way on screen and in the footer: amounts as
// money, prices as money with up to four decimals, quantities with up to
// the four decimals they are stored with; a column's own format and a
// masked cost win.
TEST(GridAlone, AmountsShowAsMoney)
{
    DBGrid grid;
    DataSet ds;
    ds.createDataSet({{"Amount", FieldType::Float, 0},
                      {"TaxAmount", FieldType::Float, 0},
                      {"Quantity", FieldType::Float, 0},
                      {"Price", FieldType::Float, 0},
                      {"CostAmount", FieldType::Float, 0},
                      {"PayAmount", FieldType::Float, 0},
                      {"Memo", FieldType::String, 20}});
    ds.append();
    for (const char* f : {"Amount", "TaxAmount", "Quantity", "Price", "CostAmount", "PayAmount"})
        ds.setValue(f, -1234567.125);
    ds.setValue("Memo", "Amount");
    ds.post();
    ds.append();
    ds.post(); // empty amounts stay empty
    ds.findField("CostAmount")->setMasked(true, "******");
    grid.setDataSet(&ds);
    for (const char* f : {"Amount", "TaxAmount", "Quantity", "Price", "CostAmount", "PayAmount", "Memo"}) {
        DBGrid::Column c;
        c.fieldName = f;
        c.footer = DBGrid::FooterKind::Sum;
        if (QByteArray(f) == "PayAmount")
            c.displayFormat = "0.0";
        grid.addColumn(c);
    }
    grid.setFooterVisible(true);
    grid.show();
    QStringList shown, empty, footer;
    for (int c = 0; c < 7; ++c) {
        shown << grid.model()->index(0, c).data().toString();
        empty << grid.model()->index(1, c).data().toString();
        footer << grid.footerValue(c);
    }
    EXPECT_EQ(shown, QStringList({"-1,234,567.13", "-1,234,567.13", "-1234567.125", "-1,234,567.125", "******",
                                  "-1234567.1", "Amount"}));
    EXPECT_EQ(empty, QStringList({"", "", "", "", "******", "", ""}));
    EXPECT_EQ(footer.mid(0, 2), QStringList({"-1,234,567.13", "-1,234,567.13"}));
    EXPECT_EQ(grid.visibleRows().value(0).value(0), "-1234567.125"); // exported as the number
}

// Computed figures of one kind read alike in every column of that kind, and
// so do their footers, empty or not.
TEST(GridAlone, NumbersOfOneKindReadAlike)
{
    const QStringList fields = {"Quantity", "TakeQty", "CKPrice", "Price", "CKAmount", "Amount"};
    DBGrid grid;
    DataSet ds;
    std::vector<DataSet::FieldDef> defs;
    for (const QString& f : fields)
        defs.push_back({f, FieldType::Float, 0});
    ds.createDataSet(defs);
    grid.setDataSet(&ds);
    for (const QString& f : fields) {
        DBGrid::Column c;
        c.fieldName = f;
        c.footer = DBGrid::FooterKind::Sum;
        grid.addColumn(c);
    }
    grid.setFooterVisible(true);
    grid.show();
    auto footers = [&] {
        QStringList out;
        for (int c = 0; c < fields.size(); ++c)
            out << grid.footerValue(c);
        return out;
    };
    EXPECT_EQ(footers(), QStringList({"0", "0", "0.00", "0.00", "0.00", "0.00"}));
    ds.append();
    const double cost = 125.0 / 7; // a unit cost worked out: 17.857142...
    for (const QString& f : fields)
        ds.setValue(f, f.endsWith("Price") ? cost : f.endsWith("Amount") ? 7 * 6.25 : 20.0 / 3);
    ds.post();
    QStringList shown;
    for (int c = 0; c < fields.size(); ++c)
        shown << grid.model()->index(0, c).data().toString();
    EXPECT_EQ(shown, QStringList({"6.6667", "6.6667", "17.8571", "17.8571", "43.75", "43.75"}));
    EXPECT_EQ(footers(), QStringList({"6.6667", "6.6667", "17.8571", "17.8571", "43.75", "43.75"}));
}

// Money reads as money under every name it has, and a footer sums money as
// money whatever its cells read in: a cost shown with the cost view's three
// decimals totals as money, an empty one too; a masked cost stays masked
// and a column's own format stands. Other numbers total as their cells read.
TEST(GridAlone, MoneyReadsAsMoneyUnderEveryNameAndInEveryFooter)
{
    struct Case {
        const char* field;
        const char* fieldFormat;  // the window's (the cost view's)
        const char* columnFormat; // the column's own
        bool masked;
        double first, second;
        QStringList cells;
        QString footer, emptyFooter;
    } cases[] = {
        {"NowCollated", "", "", false, 18, 24.5, {"18.00", "24.50"}, "42.50", "0.00"},
        {"Adjust", "", "", false, 0, -1.5, {"0.00", "-1.50"}, "-1.50", "0.00"},
        {"NeedPay", "", "", false, 11200, 150, {"11,200.00", "150.00"}, "11,350.00", "0.00"},
        {"NeedRecive", "", "", false, 7995, 0, {"7,995.00", "0.00"}, "7,995.00", "0.00"},
        {"Deposit", "", "", false, 20, 0.5, {"20.00", "0.50"}, "20.50", "0.00"},
        {"Balance", "", "", false, 29, 1, {"29.00", "1.00"}, "30.00", "0.00"},
        {"RealSaleCKAmount", "0.###", "", false, 520, 35.7654, {"520", "35.765"}, "555.77", "0.00"},
        {"CKPrice", "0.###", "", false, 2.5, 1.125, {"2.5", "1.125"}, "3.625", "0"},
        {"SaleCKAmount", "0.###", "", true, 520, 35.7654, {"******", "******"}, "******", "******"},
        {"PayAmount", "", "0.0", false, 1.25, 2, {"1.3", "2.0"}, "3.3", "0.0"},
        {"DisCount", "", "", false, 100, 95, {"100", "95"}, "195", "0"},
    };
    std::vector<DataSet::FieldDef> defs;
    for (const Case& c : cases)
        defs.push_back({QString::fromLatin1(c.field), FieldType::Float, 0});
    DataSet ds;
    ds.createDataSet(defs);
    for (int row = 0; row < 2; ++row) {
        ds.append();
        for (const Case& c : cases)
            ds.setValue(QString::fromLatin1(c.field), row == 0 ? c.first : c.second);
        ds.post();
    }
    DBGrid grid;
    grid.setDataSet(&ds);
    for (const Case& c : cases) {
        Field& f = ds.fieldByName(QString::fromLatin1(c.field));
        f.setDisplayFormat(QString::fromLatin1(c.fieldFormat));
        if (c.masked)
            f.setMasked(true, "******");
        DBGrid::Column column = col(c.field, c.field);
        column.footer = DBGrid::FooterKind::Sum;
        column.displayFormat = QString::fromLatin1(c.columnFormat);
        grid.addColumn(column);
    }
    grid.setFooterVisible(true);
    grid.show();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.field);
        EXPECT_EQ((QStringList{grid.model()->index(0, i).data().toString(), grid.model()->index(1, i).data().toString()}),
                  c.cells);
        EXPECT_EQ(grid.footerValue(i), c.footer);
    }
    // A new document's lines: nothing typed yet.
    while (!ds.isEmpty()) {
        ds.first();
        ds.remove();
    }
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(grid.footerValue(i), cases[i].emptyFooter) << cases[i].field;
}

// However narrow its settings make it, a column shows its whole title in
// the header's font and style: a caption of the English build is often
// longer than the Chinese one its width was chosen for. A column wide
// enough keeps its width, frozen or not, and a style that gives the titles
// more room widens the columns again.
// A date column is as wide as the dates it shows, a time of day included,
// whatever narrower width its settings give: on opening, for a line added
// and for a date changed; a wider setting stays.
TEST(GridDates, ADateColumnShowsItsDatesWhole)
{
    DataSet ds;
    ds.createDataSet({{"Code", FieldType::String, 10}, {"Due", FieldType::DateTime, 0}, {"Day", FieldType::Date, 0}});
    ds.append();
    ds.setValue("Code", "A");
    ds.setValue("Due", QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    ds.setValue("Day", QDate(2026, 12, 16));
    ds.post();
    LinesWindow w(ds, {col("Code", "编号"), col("Due", "日期", 30), col("Day", "日", 30)});
    DBGrid* g = w.grid;
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    // The texts of rows that their columns cut.
    auto cut = [&] {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            for (int c = 1; c <= 2; ++c) {
                const QString text = g->model()->index(r, c).data().toString();
                if (g->fontMetrics().horizontalAdvance(text) + margins > g->columnWidth(c))
                    out << text;
            }
        return out;
    };
    EXPECT_EQ(cut(), QStringList{});
    const int dayWide = g->columnWidth(1);
    ds.append();
    ds.setValue("Code", "B");
    ds.setValue("Due", QDateTime(QDate(2026, 12, 16), QTime(16, 54, 50)));
    ds.post();
    EXPECT_EQ(g->model()->index(1, 1).data().toString(), "2026-12-16 16:54:50");
    EXPECT_EQ(cut(), QStringList{});
    EXPECT_GT(g->columnWidth(1), dayWide);
    ds.first();
    ds.edit();
    ds.setValue("Day", QDate(2027, 12, 28));
    ds.setValue("Due", QDateTime(QDate(2027, 12, 28), QTime(8, 0)));
    ds.post();
    EXPECT_EQ(cut(), QStringList{});
    // Set again wider than they need, the columns keep their widths.
    g->column(1).width = 300;
    g->applyColumns();
    EXPECT_EQ(g->columnWidth(1), 300);
    screenShot(&w.window, "grid-dates-whole");
}

// A footer's figure shows whole, however narrow its column's settings: its
// column grows to it as columns grow to their titles, and keeps its width
// when the figure shrinks again.
TEST(GridFooter, AFooterFigureTooWideForItsColumnWidensIt)
{
    DataSet ds;
    ds.createDataSet({{"Code", FieldType::String, 10}, {"Price", FieldType::Float, 0}});
    for (const char* code : {"A", "B"}) {
        ds.append();
        ds.setValue("Code", code);
        ds.post();
    }
    LinesWindow w(ds, {col("Code", "编号"), col("Price", "价", 40)});
    DBGrid* g = w.grid;
    g->column(1).footer = DBGrid::FooterKind::Sum;
    g->applyColumns();
    g->setFooterVisible(true);
    settle();
    auto* footer = g->findChild<QWidget*>("gridFooter");
    ASSERT_NE(footer, nullptr);
    // Whether the footer's cell holds its figure, margins included.
    const auto whole = [&] {
        return footer->fontMetrics().horizontalAdvance(g->footerValue(1)) + 6 <= g->columnWidth(1);
    };
    ASSERT_TRUE(typeCell(g, 0, "Price", "100000"));
    ASSERT_TRUE(typeCell(g, 1, "Price", "499.0002"));
    settle();
    EXPECT_EQ(g->footerValue(1), "100,499.0002");
    EXPECT_TRUE(whole()) << g->columnWidth(1);
    screenShot(&w.window, "grid-footer-whole");
    const int wide = g->columnWidth(1);
    ASSERT_TRUE(typeCell(g, 0, "Price", "1"));
    settle();
    EXPECT_EQ(g->footerValue(1), "500.0002");
    EXPECT_EQ(g->columnWidth(1), wide);
    // Set narrower again by the window, the column still shows its figure.
    g->column(1).width = 20;
    g->applyColumns();
    EXPECT_TRUE(whole()) << g->columnWidth(1);
}

TEST(GridAlone, AColumnShowsItsWholeTitle)
{
    DataSet ds;
    ds.createDataSet({{"Amount", FieldType::Float, 0},
                      {"BRefPrice", FieldType::Float, 0},
                      {"CheckFlag", FieldType::SmallInt, 0},
                      {"Memo", FieldType::String, 20}});
    DBGrid grid;
    grid.setDataSet(&ds);
    grid.resize(900, 300);
    // The titles the header cuts: their text and the margins the style keeps
    // on either side (padding) do not fit their sections.
    auto cut = [&grid](int padding) {
        QStringList out;
        const QHeaderView* h = grid.horizontalHeader();
        const int margin = padding >= 0 ? padding : h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < grid.columnCount(); ++i)
            if (!h->isSectionHidden(i)
                && h->fontMetrics().horizontalAdvance(grid.column(i).title) + 2 * margin > h->sectionSize(i))
                out << grid.column(i).title;
        return out;
    };
    grid.setColumns({col("Amount", "Amount excl. Tax", 40), col("BRefPrice", "Ref. Purchase Price", 300),
                     col("CheckFlag", "Audited", 30), col("Memo", "Memo", 150)});
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(cut(-1), QStringList());
    EXPECT_EQ(grid.columnWidth(1), 300);
    EXPECT_EQ(grid.columnWidth(3), 150);
    // Set one by one, changed, frozen: the same.
    grid.clearColumns();
    grid.addColumn(col("CheckFlag", "Audited", 30));
    grid.addColumn(col("BRefPrice", "Ref. Purchase Price", 300));
    grid.addColumn(col("Memo", "Memo", 150));
    grid.column(2).title = "Memo of the line";
    grid.column(2).width = 20;
    grid.applyColumns();
    grid.setFrozenCols(2);
    QApplication::processEvents();
    EXPECT_EQ(cut(-1), QStringList());
    EXPECT_EQ(grid.columnWidth(1), 300);
    auto* frozen = grid.findChild<QTableView*>("frozenColumns");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->columnWidth(0), grid.columnWidth(0));
    EXPECT_EQ(frozen->columnWidth(1), 300);
    // Titles in a larger type with room on either side.
    grid.setStyleSheet("QHeaderView::section { padding: 0px 20px; font-size: 16pt; }");
    QApplication::processEvents();
    EXPECT_EQ(cut(20), QStringList());
    EXPECT_EQ(grid.columnWidth(1), 300);
}

TEST(GridAlone, OutlivesItsDataSet)
{
    DBGrid grid;
    auto ds = std::make_unique<DataSet>();
    ds->createDataSet({{"Amount", FieldType::Float, 0}});
    ds->append();
    ds->setValue("Amount", 2.5);
    ds->post();
    grid.setDataSet(ds.get());
    DBGrid::Column c = col("Amount", "金额");
    c.footer = DBGrid::FooterKind::Sum;
    grid.addColumn(c);
    grid.setFooterVisible(true);
    grid.show();
    EXPECT_EQ(grid.footerValue(0), "2.50");
    EXPECT_EQ(grid.visibleRows(), QList<QStringList>{QStringList{"2.5"}}); // exported as the number
    ds.reset();
    EXPECT_EQ(grid.dataSet(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.footerValue(0), "");
    EXPECT_TRUE(grid.visibleRows().isEmpty());
    EXPECT_FALSE(grid.grab().isNull());
}

TEST_F(GridTest, EnterMovesToTheNextCellWhenAsked)
{
    grid.column(1).visible = false;
    grid.applyColumns();
    clickCellAt(&grid, 0, 0);
    pressKey(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 0));

    grid.setEnterMovesNext(true);
    pressKey(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, 2)); // past the hidden column
    clickCellAt(&grid, 0, 5);
    pressKey(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 0)); // on to the next row
    EXPECT_EQ(ds.recNo(), 1);

    // Enter in an editor hands the text over and goes on, also from the
    // line inside an ellipsis editor.
    grid.column(2).kind = DBGrid::ColumnKind::Ellipsis;
    grid.applyColumns();
    openEditor(&grid, 1, "Quantity");
    auto* line = editorIn<QLineEdit>(&grid);
    ASSERT_NE(line, nullptr);
    typeInto(line, "8");
    pressKey(line, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(ds.value("Quantity").toDouble(), 8);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 3));
}

// A frozen cell's editor ended by Enter goes on to the next column of the
// grid, and the focus stays in the grid, not on the tool button after it.
TEST_F(GridTest, EnterInAFrozenCellGoesOnInTheGrid)
{
    LinesWindow lines(ds, {col("GoodsCode", "商品编号", 80), col("GoodsName", "商品名称", 120), col("Quantity", "数量")}, 1);
    DBGrid* g = lines.grid;

    for (const auto& [row, code] : {std::pair{1, "Z09"}, std::pair{3, "Y08"}}) {
        ASSERT_TRUE(typeCell(g, row, "GoodsCode", code));
        EXPECT_EQ(codeAt(row), code);
        EXPECT_EQ(g->currentIndex(), g->model()->index(row, 1));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == g || g->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
    }
    // Typing goes on in the cell Enter moved to.
    ASSERT_TRUE(typeCell(g, 3, "GoodsName", "戊"));
    EXPECT_EQ(ds.valueAt(3, ds.fieldIndex("GoodsName")).toString(), "戊");
}

// A cell whose look-up opens a modal picker when Enter commits it: once the
// picker is answered, that cell's editor is gone and the grid has the focus
// at the next cell, or where the picker's choice moved the cursor (on to the
// next line); typing goes on there. Frozen or not, plain or with a button.
TEST_F(GridTest, EnterOnACellWhosePickerOpensGoesOnInTheGrid)
{
    for (int i = 0; i < 4; ++i) {
        ds.append();
        ds.post();
    }
    LinesWindow lines(ds, {col("GoodsCode", "商品编号", 80), col("GoodsName", "商品名称", 120), col("Quantity", "数量"),
                           col("Unit", "单位")});
    QWidget& window = lines.window;
    DBGrid* g = lines.grid;
    // The cells under the editors left shown, in the grid's own cells and in
    // its frozen columns'.
    const auto editedCells = [g] {
        QSet<QModelIndex> out;
        QList<QTableView*> views = g->findChildren<QTableView*>();
        views << g;
        for (auto* v : views)
            for (auto* e : v->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (e->isVisible())
                    out << v->indexAt(e->geometry().center());
        return out;
    };

    const struct Case {
        const char* field;
        int frozen;
        DBGrid::ColumnKind kind;
        bool nextLine; // the choice moves the cursor on to the next line
        int next;      // the column the cursor is on afterwards
    } cases[] = {
        {"GoodsCode", 1, DBGrid::ColumnKind::Text, false, 1},
        {"GoodsCode", 1, DBGrid::ColumnKind::Ellipsis, false, 1},
        {"GoodsName", 0, DBGrid::ColumnKind::Text, false, 2},
        {"GoodsName", 1, DBGrid::ColumnKind::Ellipsis, false, 2},
        {"GoodsCode", 1, DBGrid::ColumnKind::Ellipsis, true, 0},
        {"GoodsName", 0, DBGrid::ColumnKind::Text, true, 1},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 frozen %2 kind %3 next line %4")
                         .arg(c.field)
                         .arg(c.frozen)
                         .arg(int(c.kind))
                         .arg(c.nextLine)
                         .toStdString());
        const int column = g->findColumn(c.field);
        g->column(column).kind = c.kind;
        g->setFrozenCols(c.frozen);
        g->applyColumns();
        // The look-up: a picker whose choice fills the line.
        ds.fieldByName(c.field).setOnChange([&window, this, &c](Field&) {
            QDialog picker(&window);
            picker.setObjectName("frmPicker");
            auto* search = new QLineEdit(&picker);
            auto* ok = new QPushButton("确定", &picker);
            ok->setObjectName("bOK");
            auto* lay = new QVBoxLayout(&picker);
            lay->addWidget(search);
            lay->addWidget(ok);
            QObject::connect(ok, &QPushButton::clicked, &picker, &QDialog::accept);
            search->setFocus();
            if (picker.exec() != QDialog::Accepted)
                return;
            ds.setValue("Unit", "picked");
            if (c.nextLine)
                ds.next();
        });
        onModal("frmPicker", [](QWidget* picker) { click(child<QPushButton>(picker, "bOK")); });
        ASSERT_TRUE(typeCell(g, row, c.field, "typed"));
        finishModalWaits();
        ds.fieldByName(c.field).setOnChange({});
        EXPECT_EQ(ds.valueAt(row, ds.fieldIndex("Unit")).toString(), "picked");
        EXPECT_EQ(g->currentIndex(), g->model()->index(c.nextLine ? row + 1 : row, c.next));
        // The window is active again, as the desktop makes it once its picker is gone.
        ASSERT_TRUE(switchTo(&window));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == g || g->isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
        for (const QModelIndex& edited : editedCells())
            EXPECT_EQ(edited, g->currentIndex())
                << "an editor is left open on row " << edited.row() << " column " << edited.column();
        ASSERT_TRUE(typeCell(g, row, "Quantity", "7"));
        EXPECT_EQ(ds.valueAt(row, ds.fieldIndex("Quantity")).toDouble(), 7);
        ++row;
    }
}

// Where asked, Down on the last line adds a blank line and goes to it, once
// until it is typed into; elsewhere, and in a read-only grid, Down only moves.
TEST_F(GridTest, DownOnTheLastLineAddsALineWhereAsked)
{
    const auto down = [this] {
        pressKey(&grid, Qt::Key_Down);
        return ds.recordCount();
    };
    clickCellAt(&grid, 3, 2);
    EXPECT_EQ(down(), 4) << "not asked";
    grid.setAppendOnDown(true);
    clickCellAt(&grid, 1, 2);
    EXPECT_EQ(down(), 4);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 2));
    clickCellAt(&grid, 3, 2);
    EXPECT_EQ(down(), 5);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(4, 2));
    EXPECT_EQ(down(), 5) << "the new line is still untouched";
    ASSERT_TRUE(typeCell(&grid, 4, "Quantity", "6"));
    EXPECT_EQ(down(), 6);
    EXPECT_EQ(ds.valueAt(4, ds.fieldIndex("Quantity")).toDouble(), 6);
    grid.setReadOnly(true);
    clickCellAt(&grid, 1, 2);
    EXPECT_EQ(ds.recordCount(), 5) << "the untouched line is dropped when left";
    clickCellAt(&grid, 4, 2);
    EXPECT_EQ(down(), 5) << "none added while read-only";
}

TEST_F(GridTest, EllipsisButtonReportsRowAndField)
{
    grid.column(0).kind = DBGrid::ColumnKind::Ellipsis;
    grid.applyColumns();
    QList<std::pair<int, QString>> clicked;
    QObject::connect(&grid, &DBGrid::editButtonClicked, [&](int row, const QString& f) { clicked.append({row, f}); });

    // The button in the current cell.
    clickCellAt(&grid, 2, 0);
    EXPECT_TRUE(clicked.isEmpty());
    const QRect r = grid.visualRect(grid.model()->index(2, 0));
    click(grid.viewport(), QPoint(r.right() - 3, r.center().y()));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0], std::make_pair(2, QString("GoodsCode")));

    // The button of the editor drops the typed text.
    openEditor(&grid, 2, "GoodsCode");
    auto* line = editorIn<QLineEdit>(&grid);
    ASSERT_NE(line, nullptr);
    typeInto(line, "typed");
    auto* button = grid.viewport()->findChild<QToolButton*>("ellipsisButton");
    ASSERT_NE(button, nullptr);
    click(button);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(codeAt(2), "C03");
}

TEST_F(GridTest, CurrentRowAndDataSetCursorFollowEachOther)
{
    grid.setRowSelect(true);
    QString field;
    QObject::connect(&grid, &DBGrid::currentFieldChanged, [&](const QString& f) { field = f; });
    clickCellAt(&grid, 2, 1);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(field, "GoodsName");
    EXPECT_EQ(grid.selectedRows(), QList<int>{2});

    ds.setRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    EXPECT_EQ(grid.selectedRows(), QList<int>{3});
    ds.first();
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // A new row left untouched goes away when the user clicks elsewhere.
    ds.append();
    EXPECT_EQ(grid.currentIndex().row(), 4);
    clickCellAt(&grid, 1, 1);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // Also when it stood above the row clicked: the cursor lands on that row.
    ds.insert();
    EXPECT_EQ(grid.currentIndex().row(), 1);
    clickCellAt(&grid, 3, 1); // C03, moved down by the new row
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.value("GoodsCode").toString(), "C03");
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), ds.recNo());

    // After a re-sort the grid stays on the dataset's row.
    ds.setRecNo(2); // C03
    ds.setSort("GoodsCode DESC");
    EXPECT_EQ(codeAt(ds.recNo()), "C03");
    EXPECT_EQ(grid.currentIndex().row(), ds.recNo());

    // Several rows at once.
    grid.setMultiSelect(true);
    clickCellAt(&grid, 0, 0);
    clickRow(&grid, 3, Qt::ControlModifier);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 3}));
    EXPECT_EQ(ds.recNo(), 3);
    // The cursor moved from code keeps the marked rows.
    ds.setRecNo(1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.selectedRows(), (QList<int>{0, 3}));
}

TEST_F(GridTest, VisibleTitlesAndRowsForExport)
{
    grid.column(4).kind = DBGrid::ColumnKind::CheckBox;
    grid.column(3).displayFormat = "0.00";
    grid.column(5).visible = false;
    grid.column(5).pickList = QStringList{"千克"};
    grid.column(5).keyList = QStringList{"kg"};
    grid.applyColumns();
    moveTitle(grid.horizontalHeader(), 1, 0); // the user put the name first

    EXPECT_EQ(grid.visibleTitles(), (QStringList{"商品名称", "商品编号", "数量", "单价", "标志"}));
    const QList<QStringList> rows = grid.visibleRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"乙", "B02", "2", "1.50", "0"}));
    EXPECT_EQ(rows[1], (QStringList{"甲", "A01", "5", "2.25", "1"}));

    grid.column(5).visible = true;
    grid.applyColumns();
    EXPECT_EQ(grid.visibleRows()[0].last(), "千克");
    EXPECT_EQ(grid.visibleRows()[1].last(), "pcs"); // no entry: the stored value

    // Masked fields stay masked in the export.
    ds.fieldByName("Price").setMasked(true);
    EXPECT_EQ(grid.visibleRows()[0][3], "******");
}

TEST_F(GridTest, CornerTitleRowNumbersColoursAndMenu)
{
    EXPECT_EQ(grid.cornerTitle(), "序号");
    Build::setEnglish(true);
    EXPECT_EQ(grid.cornerTitle(), "No.");
    Build::setEnglish(false);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(grid.model()->headerData(3, Qt::Vertical).toString(), "4");
    grid.setRowNumbers(false);
    EXPECT_EQ(grid.model()->headerData(3, Qt::Vertical).toString(), "");
    // The corner paints the title without trouble.
    auto* corner = grid.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->grab().isNull());

    grid.setCellBackground([](int row, const QString& f) { return row == 1 && f == "Price" ? QColor(Qt::red) : QColor(); });
    grid.setCellForeground([](int row, const QString&) { return row == 2 ? QColor(Qt::blue) : QColor(); });
    EXPECT_EQ(grid.model()->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.model()->index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid.model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

    QMenu menu;
    int copied = 0;
    QObject::connect(menu.addAction("复制"), &QAction::triggered, [&] { ++copied; });
    grid.setPopupMenu(&menu);
    EXPECT_EQ(grid.contextMenuPolicy(), Qt::CustomContextMenu);
    contextMenu(grid.viewport(), "复制", QPoint(10, 10));
    EXPECT_EQ(copied, 1);
}

TEST_F(GridTest, FrozenColumnsStayInPlace)
{
    grid.column(1).visible = false; // hidden columns do not count
    grid.applyColumns();
    grid.setFrozenCols(2);
    QApplication::processEvents();
    auto* frozen = grid.findChild<QTableView*>("frozenColumns");
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    // They keep their widths (not the header's default a section shown
    // there again takes).
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.columnWidth(2), 90);
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_FALSE(frozen->isColumnHidden(2));
    EXPECT_TRUE(frozen->isColumnHidden(3));
    EXPECT_EQ(frozen->width(), grid.columnWidth(0) + grid.columnWidth(2));

    // Scrolling sideways leaves them; rows scroll together.
    grid.resize(300, 400); // narrow enough to scroll
    QApplication::processEvents();
    QScrollBar* bar = grid.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    for (int i = 0; i < 50 && bar->value() < bar->maximum(); ++i)
        click(bar, QPoint(bar->width() - 30, bar->height() / 2)); // the groove before the arrow
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    // A click there moves the cursor like any cell.
    clickCellAt(frozen, 3, 0);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(3, 0));

    // A title may not be dragged into or out of the frozen block; behind it
    // the columns move freely.
    grid.resize(900, 400);
    QApplication::processEvents();
    QHeaderView* titles = grid.horizontalHeader();
    moveTitle(titles, 4, 0);
    EXPECT_EQ(titles->logicalIndex(0), 0);
    moveTitle(titles, 4, 2);
    EXPECT_EQ(titles->logicalIndex(2), 2);
    QHeaderView* frozenTitles = frozen->horizontalHeader();
    const int pastBlock = frozen->width() + 20;
    drag(frozenTitles->viewport(), QPoint(frozenTitles->sectionViewportPosition(0) + 10, frozenTitles->height() / 2),
         QPoint(pastBlock + titles->sectionSize(5) * 3, frozenTitles->height() / 2));
    EXPECT_EQ(titles->logicalIndex(0), 0);
    moveTitle(titles, 5, 4);
    EXPECT_EQ(titles->logicalIndex(4), 5);

    // A frozen cell edits in the frozen block, where it can be seen.
    openEditor(&grid, 1, "GoodsCode");
    auto* line = editorIn<QLineEdit>(frozen);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(editorIn<QLineEdit>(&grid), nullptr);
    typeInto(line, "Z09");
    clickCellAt(frozen, 2, 0);
    EXPECT_EQ(codeAt(1), "Z09");

    // Resizing a frozen column widens the block.
    resizeTitle(frozenTitles, 0, 150);
    EXPECT_EQ(frozen->columnWidth(0), 150);
    EXPECT_EQ(frozen->width(), 150 + grid.columnWidth(2));

    grid.setFrozenCols(0);
    EXPECT_FALSE(frozen->isVisible());
}

// A grid with its footer, at every size around the one where the rows just
// fit without the footer and not with it (where the two scroll bars once
// kept showing and hiding each other for ever): the program comes to rest
// at each size, with a scroll bar exactly where the rows or columns do not
// fit.
TEST(GridSizes, ScrollBarsSettleAtEverySize)
{
    for (const int frozen : {0, 2}) {
        SCOPED_TRACE(frozen ? "two frozen columns" : "no frozen column");
        DataSet ds;
        ds.createDataSet({{"A", FieldType::String, 20}, {"B", FieldType::String, 20},
                          {"C", FieldType::Float, 0}, {"D", FieldType::Float, 0}});
        for (int i = 0; i < 5; ++i) {
            ds.append();
            ds.setValue("A", QString::number(i));
            ds.setValue("C", i);
            ds.post();
        }
        DBGrid grid;
        grid.setDataSet(&ds);
        for (const char* f : {"A", "B", "C", "D"}) {
            DBGrid::Column c = col(f, f, 100);
            if (QByteArray(f) == "C")
                c.footer = DBGrid::FooterKind::Sum;
            grid.addColumn(c);
        }
        grid.applyColumns();
        grid.setRowNumbers(true);
        grid.setFooterVisible(true);
        grid.setFrozenCols(frozen);
        grid.show();
        for (int h = 112; h <= 128; ++h)
            for (int w = 420; w <= 450; w += 2) {
                grid.resize(w, h);
                if (!waitIdle(2000)) {
                    ADD_FAILURE() << "still laying itself out at " << w << "x" << h;
                    return;
                }
                const QSize vp = grid.viewport()->size();
                const bool rowsFit = grid.verticalHeader()->length() <= vp.height();
                const bool columnsFit = grid.horizontalHeader()->length() <= vp.width();
                ASSERT_EQ(grid.verticalScrollBar()->isVisible(), !rowsFit) << w << "x" << h;
                ASSERT_EQ(grid.horizontalScrollBar()->isVisible(), !columnsFit) << w << "x" << h;
            }
    }
}

TEST(GridSizes, RowHeaderIsAsWideAsQtMeasuresItsNumbers)
{
    // Measured on the widest number, not row by row: the width Qt's own
    // header gives from every row's text, at each number of digits, with
    // and without numbers.
    for (const bool numbers : {true, false})
        for (const int rows : {0, 1, 9, 10, 99, 100, 101, 250, 1000, 12345}) {
            SCOPED_TRACE(QString("%1 rows%2").arg(rows).arg(numbers ? "" : ", no numbers").toStdString());
            DataSet ds;
            ds.createDataSet({{"A", FieldType::Integer, 0}});
            for (int i = 0; i < rows; ++i) {
                ds.append();
                ds.setValue("A", i);
                ds.post();
            }
            DBGrid grid;
            grid.setDataSet(&ds);
            grid.addColumn(col("A", "A", 60));
            grid.applyColumns();
            grid.setRowNumbers(numbers);
            grid.resize(300, 200);
            grid.show();
            QHeaderView plain(Qt::Vertical, &grid);
            plain.setModel(grid.model());
            if (rows > 0)
                EXPECT_EQ(grid.verticalHeader()->sizeHint(), plain.sizeHint());
            ASSERT_TRUE(waitIdle(2000));
            EXPECT_EQ(grid.verticalHeader()->width(),
                      std::max(grid.verticalHeader()->minimumWidth(), plain.sizeHint().width()));
        }
}

TEST(GridLarge, HundredThousandRowsSortAndSum)
{
    DataSet ds;
    ds.createDataSet({{"No", FieldType::Integer, 0}, {"Amount", FieldType::Float, 0}});
    for (int i = 0; i < 100000; ++i) {
        ds.append();
        ds.setValue("No", (i * 7919) % 100000);
        ds.setValue("Amount", 0.5);
        ds.post();
    }
    DBGrid grid;
    grid.resize(600, 400);
    grid.setDataSet(&ds);
    DBGrid::Column no;
    no.fieldName = "No";
    grid.addColumn(no);
    DBGrid::Column amount;
    amount.fieldName = "Amount";
    amount.footer = DBGrid::FooterKind::Sum;
    grid.addColumn(amount);
    grid.setFooterVisible(true);
    grid.setTitleSort(true);
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 100000);
    EXPECT_EQ(grid.footerValue(1), "50,000.00");
    // The last row can be scrolled into view above the footer.
    grid.scrollToBottom();
    QApplication::processEvents();
    const QRect last = grid.visualRect(grid.model()->index(99999, 0));
    EXPECT_LE(last.bottom(), grid.viewport()->height());
    EXPECT_GE(last.top(), 0);

    clickTitle(grid.horizontalHeader(), 0);
    EXPECT_EQ(ds.valueAt(0, 0).toInt(), 0);
    EXPECT_EQ(ds.valueAt(99999, 0).toInt(), 99999);
    EXPECT_EQ(grid.model()->index(12345, 0).data().toString(), "12345");
}
