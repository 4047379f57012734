// Lookups of the document window with lines: partners, stores and employees
// of the master by component tag and by their name columns; the stores and
// transfer accounts of a line; the grid's buttons and double-click.
#include "platform/ui/DataBind.h"
#include "tests/documents/engine/OrderBillTest.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

class OrderBillLookupTest : public OrderBillTest {
protected:
    // Chooses the listed row whose key is key.
    static std::function<void(QWidget*)> choosing(const QString& key)
    {
        return [key](QWidget* w) {
            auto* p = qobject_cast<TfrmSelect*>(w);
            ASSERT_TRUE(p);
            ASSERT_TRUE(p->dtsSelect->locate(p->strTableKey, key)) << key.toStdString();
            p->suibtSelect->click();
        };
    }
};

} // namespace

TEST_F(OrderBillLookupTest, ATaggedEditLooksUpOnEnterAndWhenItsNameIsOverwritten)
{
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    auto* w = open("frmBuyOrder", [&](TfrmTestBill* w) {
        edit = new QLineEdit(w->pnlMain);
        edit->setObjectName("suiedtSupplierName");
        edit->setProperty("tag", 1);
        DataLink::bind(edit, *w->dtsMain, "SupplierName");
        button = new QPushButton(w->pnlMain);
        button->setObjectName("btSelectSupplier");
        button->setProperty("tag", 1);
        // Side by side in the header, as the window lays out its own pairs.
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        static_cast<QGridLayout*>(w->pnlMain->layout())->addLayout(row, 10, 0, 1, 2);
    });
    ModalScript modal;
    DataSet& m = *w->dtsMain;
    // browsing: the edit is read-only, so the button does nothing
    button->click();
    EXPECT_TRUE(modal.seen.isEmpty());

    w->bAdd->trigger();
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
    Q_EMIT edit->editingFinished();
    EXPECT_TRUE(modal.seen.isEmpty());
    EXPECT_EQ(m.value("SupplierNo").toString(), "P2");
    EXPECT_EQ(m.value("SupplierName").toString(), "华北五金");

    // A partial name opens the picker with it; left without a choice, the partner is cleared.
    w->bCancel->trigger();
    w->bAdd->trigger();
    typeText(edit, "五金");
    pressKey(edit, Qt::Key_Return);
    ASSERT_EQ(modal.seen, QStringList{"frmSelectSupplier"});
    EXPECT_TRUE(modal.presets[0].startsWith("五金|五金|")) << modal.presets[0].toStdString();
    EXPECT_TRUE(m.fieldByName("SupplierNo").isNull());
    EXPECT_TRUE(m.fieldByName("SupplierName").isNull());

    // The button searches with the edit's text and the picker's choice is taken.
    modal.choose = choosing("P2");
    typeText(edit, "五金");
    button->click();
    EXPECT_EQ(m.value("SupplierNo").toString(), "P2");
    EXPECT_EQ(m.value("TelePhone").toString(), "010-2");
}

TEST_F(OrderBillLookupTest, NameColumnsStartTheirLookupAndEmployeeNameSwapsBetweenTags)
{
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, LinkMan, StopFlag) VALUES "
              "('C1', 'KH01', '张三', '小张', 0)");
    auto* w = open("frmSaleOrder");
    w->bAdd->trigger();
    ModalScript modal;
    DataSet& m = *w->dtsMain;

    // the client lookup is the window's own (virtual) one
    m.setValue("ClientName", "KH01");
    EXPECT_EQ(w->clientLookups, 1);
    EXPECT_EQ(m.value("ClientNo").toString(), "C1");
    EXPECT_EQ(m.value("ClientCode").toString(), "KH01");
    EXPECT_EQ(m.value("ClientName").toString(), "张三");
    EXPECT_EQ(m.value("LinkMan").toString(), "小张");
    // no partner and an empty name: nothing to look up
    m.setValue("ClientNo", QVariant());
    m.setValue("ClientName", "");
    EXPECT_EQ(w->clientLookups, 1);

    // A store not found and not chosen: number null, code and name empty text.
    m.setValue("StoreName", "01");
    EXPECT_EQ(m.value("StoreNo").toString(), "S1");
    m.setValue("StoreName", "不存在");
    EXPECT_EQ(modal.seen, QStringList{"frmSelectStore"});
    EXPECT_TRUE(m.fieldByName("StoreNo").isNull());
    for (const char* f : {"StoreCode", "StoreName"}) {
        EXPECT_FALSE(m.fieldByName(f).isNull()) << f;
        EXPECT_EQ(m.value(f).toString(), "") << f;
    }

    // EmployeeName starts as any employee (tag 60); after a salesman lookup
    // (tag 6) it looks among salesmen only, until the next employee lookup.
    modal.seen.clear();
    m.setValue("EmployeeName", "Y02");
    EXPECT_EQ(m.value("EmployeeNo").toString(), "E2");
    w->SelectCounterman();
    EXPECT_EQ(modal.seen, QStringList{"frmSelectEmployee"});
    EXPECT_TRUE(m.fieldByName("EmployeeNo").isNull());
    m.setValue("EmployeeName", "Y02");
    EXPECT_EQ(modal.seen.size(), 2) << "a non-salesman is not found as salesman";
    m.setValue("EmployeeName", "Y01");
    EXPECT_EQ(m.value("EmployeeNo").toString(), "E1");
    w->SelectEmployee(); // searches the code 王五: the picker, left without a choice
    EXPECT_EQ(modal.seen.size(), 3);
    m.setValue("EmployeeName", "Y02");
    EXPECT_EQ(modal.seen.size(), 3);
    EXPECT_EQ(m.value("EmployeeNo").toString(), "E2");
}

TEST_F(OrderBillLookupTest, TransferAccountsOfALineCannotBeTheSame)
{
    auto* w = open("frmCWTransfer");
    w->bAdd->trigger();
    ModalScript modal;
    DataSet& d = *w->dtsDetail;
    d.first();
    d.edit();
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
        d.setValue(side + "RePayName", QVariant());
        ASSERT_EQ(modal.seen, QStringList{"frmSelectRePay"});
        EXPECT_EQ(modal.presets[0].section('|', 0, 1), "|"); // the whole list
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
    w->dbgDetailDblClick("GoodsCode"); // browsing
    EXPECT_TRUE(modal.seen.isEmpty());

    w->bAdd->trigger();
    DataSet& d = *w->dtsDetail;
    d.setRecNo(2);
    w->dbgDetailDblClick("Quantity");
    EXPECT_TRUE(modal.seen.isEmpty());
    w->dbgDetailDblClick("GoodsCode");
    EXPECT_EQ(modal.seen, QStringList{"frmSelectGoods"});
    EXPECT_EQ(modal.presets, QStringList{"|| a.StopFlag=0"});

    // the store button opens every store; the chosen one goes into the line
    modal.choose = choosing("S2");
    w->dbgDetailEditButtonClick("StoreName");
    EXPECT_EQ(modal.seen.last(), "frmSelectStore");
    EXPECT_EQ(modal.presets.last().section('|', 0, 1), "|");
    EXPECT_EQ(d.value("StoreNo").toString(), "S2");
    EXPECT_EQ(d.value("StoreCode").toString(), "02");
    EXPECT_EQ(d.value("StoreName").toString(), "门市");
    EXPECT_EQ(d.recNo(), 2);

    // the unit button offers the goods' units
    modal.choose = {};
    w->FillGoods("1111000001", QString());
    w->dbgDetailEditButtonClick("Unit");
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
        w->bAdd->trigger();
        ModalScript modal;
        Ctx.IsIncomeSelect = !c.income;
        DataSet& d = *w->dtsDetail;
        d.first();
        d.edit();
        d.setValue("ExpenseName", QString::fromUtf8(c.typed));
        if (QString(c.typed).startsWith("F")) {
            // a code is not a name: the picker opens with it and is left
            ASSERT_EQ(modal.seen, QStringList{"frmSelectExpense"});
            EXPECT_TRUE(d.fieldByName("ExpenseNo").isNull());
            modal.choose = choosing(c.expense);
            d.setValue("ExpenseName", QString::fromUtf8(c.typed));
        } else {
            EXPECT_TRUE(modal.seen.isEmpty());
            EXPECT_EQ(Ctx.IsIncomeSelect, c.income);
        }
        EXPECT_EQ(d.value("ExpenseNo").toString(), c.expense);
        EXPECT_FALSE(d.fieldByName("ExpenseCode").isNull());
        EXPECT_EQ(d.value("ExpenseName").toString(), QString::fromUtf8(c.name));
    }
}

TEST_F(OrderBillLookupTest, LeavingTheGridPostsTheLine)
{
    QLineEdit* other = nullptr;
    auto* w = open("frmSaleOrder", [&other](TfrmTestBill* w) { other = new QLineEdit(w->pnlMain); });
    w->bAdd->trigger();
    QApplication::setActiveWindow(&area);
    DataSet& d = *w->dtsDetail;
    d.setRecNo(1);
    w->dbgDetail->setFocus();
    d.edit();
    d.setValue("GoodsNo", "1111000003");
    ASSERT_TRUE(d.isEditing());
    ASSERT_TRUE(w->dbgDetail->hasFocus());
    other->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_FALSE(d.isEditing());
    EXPECT_EQ(d.valueAt(1, d.fieldIndex("GoodsNo")).toString(), "1111000003");
}
