// Lookups of the document window with lines: partners, stores and employees
// of the master by component tag and by their name columns; the stores and
// transfer accounts of a line; the grid's buttons and double-click.
#include "platform/ui/DataBind.h"
#include "tests/documents/engine/OrderBillTest.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

class OrderBillLookupTest : public OrderBillTest {
protected:
    void SetUp() override
    {
        OrderBillTest::SetUp();
        // The line columns the clerk types into or picks for.
        Db().exec("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag, ReadFlag) VALUES "
                  "('SQLTTOrderDetail', 10, 'OutRePayName', '转出帐户', 0, 0), "
                  "('SQLTTOrderDetail', 11, 'InRePayName', '转入帐户', 0, 0), "
                  "('SQLTTOrderDetail', 12, 'ExpenseName', '费用项目', 0, 0)");
    }
    // Leaves the edit as a clerk does, with Tab.
    static void leave(QWidget* edit) { pressKey(edit, Qt::Key_Tab); }
};

} // namespace

TEST_F(OrderBillLookupTest, ATaggedEditLooksUpOnEnterAndWhenItsNameIsOverwritten)
{
    auto* w = open("frmBuyOrder", header({{"suiedtSupplierName", "btSelectSupplier", 1, "SupplierName"}}));
    auto* edit = child<QLineEdit>(w, "suiedtSupplierName");
    auto* button = child<QToolButton>(w, "btSelectSupplier");
    ModalScript modal;
    DataSet& m = *w->dtsMain;
    // browsing: the edit is read-only, so the button does nothing
    click(button);
    EXPECT_TRUE(modal.seen.isEmpty());

    trigger(w, "bAdd");
    typeText(edit, "GYS01");
    EXPECT_TRUE(m.fieldByName("SupplierName").isNull()) << "typing alone looks nothing up";
    pressKey(edit, Qt::Key_Return);
    EXPECT_TRUE(modal.seen.isEmpty());
    EXPECT_EQ(m.value("SupplierNo").toString(), "P1");
    EXPECT_EQ(m.value("SupplierName").toString(), "华南五金");
    EXPECT_EQ(m.value("TelePhone").toString(), "020-1");

    // Enter once chosen does nothing; overwriting the name and leaving looks up again.
    pressKey(edit, Qt::Key_Return);
    EXPECT_TRUE(modal.seen.isEmpty());
    EXPECT_EQ(m.value("SupplierNo").toString(), "P1");
    typeText(edit, "GYS02");
    leave(edit);
    EXPECT_TRUE(modal.seen.isEmpty());
    EXPECT_EQ(m.value("SupplierNo").toString(), "P2");
    EXPECT_EQ(m.value("SupplierName").toString(), "华北五金");

    // A partial name opens the picker with it; left without a choice, the partner is cleared.
    trigger(w, "bCancel");
    trigger(w, "bAdd");
    typeText(edit, "五金");
    pressKey(edit, Qt::Key_Return);
    ASSERT_EQ(modal.seen, QStringList{"frmSelectSupplier"});
    EXPECT_TRUE(modal.presets[0].startsWith("五金|五金|")) << modal.presets[0].toStdString();
    EXPECT_TRUE(m.fieldByName("SupplierNo").isNull());
    EXPECT_TRUE(m.fieldByName("SupplierName").isNull());

    // The button searches with the edit's text and the picker's choice is taken.
    modal.choose = choosing("P2");
    typeText(edit, "五金");
    const int pickers = int(modal.seen.size());
    click(button);
    ASSERT_EQ(modal.seen.size(), pickers + 1) << modal.seen.join(", ").toStdString();
    EXPECT_TRUE(modal.presets.last().startsWith("五金|五金|")) << modal.presets.last().toStdString();
    EXPECT_EQ(m.value("SupplierNo").toString(), "P2");
    EXPECT_EQ(m.value("TelePhone").toString(), "010-2");
}

TEST_F(OrderBillLookupTest, NameColumnsStartTheirLookupAndEmployeeNameSwapsBetweenTags)
{
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, LinkMan, StopFlag) VALUES "
              "('C1', 'KH01', '张三', '小张', 0)");
    // The salesman's pair as the documents have it (tag 6), and a button
    // for any employee (tag 60).
    auto* w = open("frmSaleOrder", header({{"suiedtClientName", "", 2, "ClientName"},
                                           {"suiedtStoreName", "", 3, "StoreName"},
                                           {"suiedtEmployeeName", "btSelectEmployee", 6, "EmployeeName"},
                                           {"", "btSelectAnyEmployee", 60, ""}}));
    auto* client = child<QLineEdit>(w, "suiedtClientName");
    auto* store = child<QLineEdit>(w, "suiedtStoreName");
    auto* employee = child<QLineEdit>(w, "suiedtEmployeeName");
    trigger(w, "bAdd");
    ModalScript modal;
    DataSet& m = *w->dtsMain;

    // An empty client box left looks nothing up.
    click(client);
    leave(client);
    EXPECT_EQ(w->clientLookups, 0);
    // the client lookup is the window's own (virtual) one
    typeText(client, "KH01");
    leave(client);
    EXPECT_EQ(w->clientLookups, 1);
    EXPECT_EQ(m.value("ClientNo").toString(), "C1");
    EXPECT_EQ(m.value("ClientCode").toString(), "KH01");
    EXPECT_EQ(m.value("ClientName").toString(), "张三");
    EXPECT_EQ(m.value("LinkMan").toString(), "小张");
    EXPECT_EQ(client->text(), "张三");
    EXPECT_TRUE(modal.seen.isEmpty());

    // A store not found and not chosen: number null, code and name empty text.
    typeText(store, "01");
    leave(store);
    EXPECT_EQ(m.value("StoreNo").toString(), "S1");
    typeText(store, "不存在");
    leave(store);
    EXPECT_EQ(modal.seen, QStringList{"frmSelectStore"});
    EXPECT_TRUE(m.fieldByName("StoreNo").isNull());
    for (const char* f : {"StoreCode", "StoreName"}) {
        EXPECT_FALSE(m.fieldByName(f).isNull()) << f;
        EXPECT_EQ(m.value(f).toString(), "") << f;
    }

    // EmployeeName starts as any employee (tag 60); after a salesman lookup
    // (tag 6) it looks among salesmen only, until the next employee lookup.
    modal.seen.clear();
    typeText(employee, "Y02");
    leave(employee);
    EXPECT_TRUE(modal.seen.isEmpty());
    EXPECT_EQ(m.value("EmployeeNo").toString(), "E2");
    clickButton(w, "btSelectEmployee");
    EXPECT_EQ(modal.seen, QStringList{"frmSelectEmployee"});
    EXPECT_TRUE(m.fieldByName("EmployeeNo").isNull());
    typeText(employee, "Y02");
    leave(employee);
    EXPECT_EQ(modal.seen.size(), 2) << "a non-salesman is not found as salesman";
    typeText(employee, "Y01");
    leave(employee);
    EXPECT_EQ(modal.seen.size(), 2);
    EXPECT_EQ(m.value("EmployeeNo").toString(), "E1");
    clickButton(w, "btSelectAnyEmployee"); // searches the code 王五: the picker, left without a choice
    EXPECT_EQ(modal.seen.size(), 3);
    typeText(employee, "Y02");
    leave(employee);
    EXPECT_EQ(modal.seen.size(), 3);
    EXPECT_EQ(m.value("EmployeeNo").toString(), "E2");
}

TEST_F(OrderBillLookupTest, TransferAccountsOfALineCannotBeTheSame)
{
    auto* w = open("frmCWTransfer");
    trigger(w, "bAdd");
    ModalScript modal;
    DataSet& d = *w->dtsDetail;
    struct Step {
        const char* side;
        const char* choose; // empty: the picker is left without a choice
        const char* type;
        const char* name;
        bool refused;
    } steps[] = {
        {"Out", "001", "001", "现金", false},
        {"In", "001", "", "", true},
        {"In", "002", "002", "工商银行", false},
        {"Out", "002", "", "", true},
        {"Out", "", "", "", false},
        {"In", "002", "002", "工商银行", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.side) + " " + s.choose);
        prompts->clear();
        modal.seen.clear();
        modal.choose = *s.choose ? choosing(s.choose) : std::function<void(QWidget*)>();
        const QString side = QString::fromLatin1(s.side);
        doubleClickCell(w->dbgDetail, 0, side + "RePayName");
        ASSERT_EQ(modal.seen, QStringList{"frmSelectRePay"});
        EXPECT_EQ(modal.presets[0].section('|', 0, 1), "|"); // the whole list
        EXPECT_EQ(d.recNo(), 0);
        EXPECT_EQ(d.value(side + "RePayType").toString(), QString::fromUtf8(s.type));
        EXPECT_FALSE(d.fieldByName(side + "RePayName").isNull());
        EXPECT_EQ(d.value(side + "RePayName").toString(), QString::fromUtf8(s.name));
        EXPECT_EQ(prompts->texts(), s.refused ? QStringList{"转出帐户与转入帐户不能相同！"} : QStringList{});
        modal.presets.clear();
    }
}

TEST_F(OrderBillLookupTest, GridButtonsAndDoubleClickOpenThePickersOnlyWhileEntering)
{
    auto* w = open("frmSaleOrder");
    DBGrid& g = *w->dbgDetail;
    EXPECT_EQ(g.frozenCols(), 2);
    const std::pair<const char*, DBGrid::ColumnKind> kinds[] = {
        {"GoodsCode", DBGrid::ColumnKind::Ellipsis}, {"Unit", DBGrid::ColumnKind::Ellipsis},
        {"StoreName", DBGrid::ColumnKind::Ellipsis}, {"GoodsName", DBGrid::ColumnKind::Text},
        {"BarCode", DBGrid::ColumnKind::Text},
    };
    for (const auto& [field, kind] : kinds)
        EXPECT_EQ(g.column(g.findColumn(field)).kind, kind) << field;

    ModalScript modal;
    doubleClickCell(&g, 0, "GoodsCode"); // browsing
    EXPECT_TRUE(modal.seen.isEmpty());

    trigger(w, "bAdd");
    DataSet& d = *w->dtsDetail;
    doubleClickCell(&g, 2, "Quantity");
    EXPECT_TRUE(modal.seen.isEmpty());
    pressKey(QApplication::focusWidget(), Qt::Key_Escape);
    doubleClickCell(&g, 2, "GoodsCode");
    EXPECT_EQ(modal.seen, QStringList{"frmSelectGoods"});
    EXPECT_EQ(modal.presets, QStringList{"|| a.StopFlag=0"});
    EXPECT_EQ(d.recNo(), 2);

    // the store button opens every store; the chosen one goes into the line
    modal.choose = choosing("S2");
    cellButton(&g, 2, "StoreName");
    EXPECT_EQ(modal.seen.last(), "frmSelectStore");
    EXPECT_EQ(modal.presets.last().section('|', 0, 1), "|");
    EXPECT_EQ(d.recNo(), 2);
    EXPECT_EQ(d.value("StoreNo").toString(), "S2");
    EXPECT_EQ(d.value("StoreCode").toString(), "02");
    EXPECT_EQ(d.value("StoreName").toString(), "门市");

    // the unit button offers the goods' units
    modal.choose = {};
    ASSERT_TRUE(typeCell(&g, 2, "GoodsCode", "00001"));
    ASSERT_EQ(d.valueAt(2, d.fieldIndex("GoodsNo")).toString(), "1111000001");
    const int seen = modal.seen.size();
    cellButton(&g, 2, "Unit");
    ASSERT_EQ(modal.seen.size(), seen + 1);
    EXPECT_EQ(modal.seen.last(), "frmSelectUnit");
}

TEST_F(OrderBillLookupTest, ATypedExpenseItemFillsTheLineFromTheIncomeOrExpenseBranch)
{
    const struct {
        const char* window;
        const char* typed;
        const char* expense;
        const char* name;
        bool income;
    } cases[] = {{"frmCWIncome", "利息收入", "X2", "利息收入", true}, {"frmCWExpense", "F01", "X1", "房租", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* w = open(c.window);
        trigger(w, "bAdd");
        ModalScript modal;
        Ctx.IsIncomeSelect = !c.income;
        DataSet& d = *w->dtsDetail;
        // The typed line, read by its row wherever Enter leaves the cursor.
        const auto line = [&d](const char* field) { return d.valueAt(0, d.fieldIndex(field)); };
        ASSERT_TRUE(typeCell(w->dbgDetail, 0, "ExpenseName", QString::fromUtf8(c.typed)));
        if (QString(c.typed).startsWith("F")) {
            // a code is not a name: the picker opens with it and is left
            ASSERT_EQ(modal.seen, QStringList{"frmSelectExpense"});
            EXPECT_TRUE(line("ExpenseNo").isNull());
            modal.choose = choosing(c.expense);
            ASSERT_TRUE(typeCell(w->dbgDetail, 0, "ExpenseName", QString::fromUtf8(c.typed))); // typed again
            EXPECT_EQ(modal.seen.size(), 2);
        } else {
            EXPECT_TRUE(modal.seen.isEmpty());
            EXPECT_EQ(Ctx.IsIncomeSelect, c.income);
        }
        EXPECT_EQ(line("ExpenseNo").toString(), c.expense);
        EXPECT_FALSE(line("ExpenseCode").isNull());
        EXPECT_EQ(line("ExpenseName").toString(), QString::fromUtf8(c.name));
    }
}

TEST_F(OrderBillLookupTest, LeavingTheGridPostsTheLine)
{
    auto* w = open("frmSaleOrder", [](TfrmTestBill* w) {
        auto* other = new QLineEdit(w->pnlMain);
        other->setObjectName("suiedtOther");
        static_cast<QGridLayout*>(w->pnlMain->layout())->addWidget(other, 10, 0, 1, 2);
    });
    trigger(w, "bAdd");
    DataSet& d = *w->dtsDetail;
    auto* other = child<QLineEdit>(w, "suiedtOther");
    // a line being entered: its goods typed into the cell, the editor still open
    QWidget* editor = openEditor(w->dbgDetail, 1, "GoodsName");
    ASSERT_TRUE(editor);
    typeOn(editor, "灯泡");
    ASSERT_EQ(d.recNo(), 1);
    click(other);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(d.isEditing());
    EXPECT_EQ(d.valueAt(1, d.fieldIndex("GoodsNo")).toString(), "1111000003");
}
