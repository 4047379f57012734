// The document window with lines, driven offscreen through a small sales
// document: line numbers and the arithmetic of typed figures.
#include "documents/engine/RootOrderBill.h"
#include "platform/dataset/DataSet.h"
#include "tests/documents/engine/OrderWindowTest.h"

namespace {

class TfrmTTBill : public TfrmRootOrderBill {
public:
    explicit TfrmTTBill(const QString& name) : TfrmRootOrderBill(nullptr, name)
    {
        strMDataSQL = "SQLTTBill";
        strDDataSQL = "SQLTTBillDetail";
        strMTableName = "TTBill";
        strDTableName = "TTBillDetail";
        strJBBillName = "TTBill";
        strMTableID = strDTableID = "OrderNo";
    }
    int lastSerial() const { return intSeria; }

protected:
    void NewOrder() override
    {
        TfrmRootOrderBill::NewOrder();
        dtsMain->append();
        dtsMain->setValue("Operator", Ctx.CurUserName);
        dtsMain->post();
    }
    QString LineKeyField() const override { return "GoodsNo"; }
};

class RootOrderBillTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Db().execScript(R"(
            CREATE TABLE TTBill (OrderNo citext PRIMARY KEY, OrderDate timestamp(3), Operator citext,
                CheckFlag smallint NOT NULL DEFAULT 0, CheckMan citext, CheckDate timestamp(3),
                RedFlag smallint NOT NULL DEFAULT 0, HasRed smallint NOT NULL DEFAULT 0);
            CREATE TABLE TTBillDetail (OrderNo citext NOT NULL, SerialNo integer NOT NULL, GoodsNo citext,
                Unit citext, UnitRate numeric(18,4), MixUnit citext, Quantity numeric(18,4),
                UnitQuantity numeric(18,4), OrigPrice numeric(18,6), Price numeric(18,6), UnitPrice numeric(18,6),
                Discount numeric(18,4), SaleAmount numeric(18,4), TaxRate numeric(9,4), TaxAmount numeric(18,4),
                Amount numeric(18,4), PRIMARY KEY (OrderNo, SerialNo));
            INSERT INTO JBBill (BillName, PreNo) VALUES ('TTBill', 'TB');
            INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
                ('SQLTTBill', '测试单', '单据', 'select a.* from TTBill a'),
                ('SQLTTBillDetail', '测试单明细', '单据', 'select * from TTBillDetail');
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
                ('SQLTTBill', 1, 'OrderNo', '单号', 1), ('SQLTTBillDetail', 1, 'OrderNo', '单号', 1),
                ('SQLTTBillDetail', 2, 'GoodsNo', '商品', 0), ('SQLTTBillDetail', 3, 'Quantity', '数量', 0);
        )");
    }
};

} // namespace

TEST_F(RootOrderBillTest, LinesAreNumberedAndTypedFiguresFollow)
{
    auto* w = new TfrmTTBill("frmSaleOrder");
    w->showInMdi(&area);
    w->bAdd->trigger();
    DataSet& d = *w->dtsDetail;
    ASSERT_GT(d.recordCount(), 0);
    // every appended line takes the next number, blank ones too
    for (int r = 0; r < d.recordCount(); ++r)
        EXPECT_EQ(d.valueAt(r, d.fieldIndex("SerialNo")).toInt(), r + 1);
    EXPECT_EQ(w->lastSerial(), d.recordCount());

    d.first();
    d.edit();
    for (const auto& [k, v] : {std::pair<const char*, double>{"Quantity", 3}, {"TaxRate", 17}, {"OrigPrice", 10}})
        d.setValue(k, v);
    d.setValue("GoodsNo", "G1");
    d.setValue("Discount", 90);
    EXPECT_DOUBLE_EQ(d.fieldByName("Price").asFloat(), 9);
    EXPECT_DOUBLE_EQ(d.fieldByName("SaleAmount").asFloat(), 27);
    EXPECT_NEAR(d.fieldByName("Amount").asFloat(), 31.59, 1e-9);

    // a quantity of 0 is refused and the line keeps its figures
    d.setValue("Quantity", 0);
    EXPECT_EQ(prompts->texts(), QStringList{"数量不可为0"});
    EXPECT_DOUBLE_EQ(d.fieldByName("Quantity").asFloat(), 3);
    EXPECT_DOUBLE_EQ(d.fieldByName("SaleAmount").asFloat(), 27);
}
