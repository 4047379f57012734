// The assembly and dismantling queries: a total per note drilling to its
// component lines, a line drilling to its note's window, the product filter
// and the cost columns an operator without the cost right cannot read.
#include "core/documents/RootOrder.h"
#include "tests/reports/QueryWindowTest.h"

namespace {
class AssemblyQueries : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag, CombineFlag) VALUES
                ('P1', 'P01', '台灯', '台', 0, 1), ('Q1', 'Q01', '吊灯', '台', 0, 1),
                ('A1', 'A01', '灯座', '个', 0, 0), ('B1', 'B01', '灯泡', '只', 0, 0);
            INSERT INTO CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount, CheckFlag) VALUES
                ('ZZ01', current_date, 'S1', 'P1', 2, 8, 16, 1), ('ZZ02', current_date, 'S1', 'Q1', 1, 5, 5, 0),
                ('ZZ03', current_date - 400, 'S1', 'P1', 1, 8, 8, 1);
            INSERT INTO CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES
                ('ZZ01', 1, 'A1', 4, 2.5, 10), ('ZZ01', 2, 'B1', 6, 1, 6), ('ZZ01', 3, NULL, NULL, NULL, NULL),
                ('ZZ02', 1, 'B1', 5, 1, 5), ('ZZ03', 1, 'A1', 2, 2.5, 5);
            INSERT INTO CKDepart (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount, CheckFlag) VALUES
                ('CF01', current_date, 'S1', 'P1', 1, 8, 8, 1);
            INSERT INTO CKDepartDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES
                ('CF01', 1, 'A1', 2, 2.5, 5), ('CF01', 2, 'B1', 3, 1, 3);
        )");
    }
};
} // namespace

TEST_F(AssemblyQueries, TotalDrillsToTheLinesAndALineToItsNote)
{
    struct Kind {
        const char *total, *detail, *document, *first;
        QStringList notes, lines;
    } kinds[] = {{"frmQryCKCombineTotal", "frmQryCKCombineDetail", "frmCKCombine", "ZZ01", {"ZZ01", "ZZ02"}, {"A01", "B01"}},
                 {"frmQryCKDepartTotal", "frmQryCKDepartDetail", "frmCKDepart", "CF01", {"CF01"}, {"A01", "B01"}}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.total);
        auto* total = open(k.total);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(column(total, "OrderNo"), k.notes);
        EXPECT_EQ(column(total, "GoodsName").value(0), "台灯");
        screenShot(total, k.total);
        doubleClickRow(total->dbgReport, 0);
        QApplication::sendPostedEvents();
        ASSERT_EQ(total->drilledWindows().size(), 1);
        auto* detail = qobject_cast<TfrmRootReport*>(total->drilledWindows().first());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->objectName(), k.detail);
        EXPECT_EQ(column(detail, "GoodsCode"), k.lines);
        EXPECT_EQ(column(detail, "ProductName").value(0), "台灯");
        screenShot(detail, k.detail);
        doubleClickRow(detail->dbgReport, 0);
        QApplication::sendPostedEvents();
        ASSERT_EQ(detail->drilledWindows().size(), 1);
        auto* doc = qobject_cast<TfrmRootOrder*>(detail->drilledWindows().first());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->objectName(), k.document);
        EXPECT_EQ(doc->dbOrderNo->text(), k.first);
        total->Close();
    }
}

TEST_F(AssemblyQueries, ProductFilterAndMaskedCost)
{
    auto* total = open("frmQryCKCombineTotal");
    ASSERT_NE(total, nullptr);
    setText(total, "suiEdtGoodsName", "吊灯");
    click(total->suiBtQuery);
    EXPECT_EQ(column(total, "OrderNo"), QStringList({"ZZ02"}));
    total->Close();
    loginClerk({6350, 6351});
    for (const char* form : {"frmQryCKCombineTotal", "frmQryCKCombineDetail"}) {
        SCOPED_TRACE(form);
        auto* w = open(form);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->dtsReport->isEmpty());
        EXPECT_EQ(w->dtsReport->fieldByName("CKAmount").displayText(), "******");
        EXPECT_NE(w->dtsReport->fieldByName("Quantity").displayText(), "******");
        w->Close();
    }
}
