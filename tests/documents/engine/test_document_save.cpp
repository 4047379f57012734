// The save of a document without its window: columns other documents'
// postings keep are never written from the copy, lines keep their numbers.
#include "core/documents/DocumentSave.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"

namespace {
class DocumentSaveTest : public AccountSetTest {};
} // namespace

// A manufacturing order whose copy was read before a receipt and an issue
// posted on it: the save writes what the window edits and keeps the
// received, issued and consumed quantities as the postings left them.
TEST_F(DocumentSaveTest, CountersOthersPostAreNeverWrittenFromTheCopy)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES ('P1', '001', '桌子', 0), ('M1', '002', '木板', 0);
        INSERT INTO SCManuOrder (OrderNo, OrderDate, GoodsNo, Quantity) VALUES ('SC1', now(), 'P1', 10);
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('SC1', 1, 'M1', 20);
    )");
    DataSet main, lines;
    main.open("SELECT * FROM SCManuOrder WHERE OrderNo = 'SC1'");
    lines.open("SELECT * FROM SCManuOrderDetail WHERE OrderNo = 'SC1' ORDER BY SerialNo");
    // What the postings did meanwhile.
    Db().exec("UPDATE SCManuOrder SET InStoreQty = 4, InAllFlag = 0 WHERE OrderNo = 'SC1'");
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = 9, UsedQty = 8 WHERE OrderNo = 'SC1'");
    main.edit();
    main.setValue("Quantity", 12);
    main.setValue("Memo", "改");
    main.post();
    lines.edit();
    lines.setValue("Quantity", 24);
    lines.post();
    lines.append();
    lines.setValue("GoodsNo", "P1");
    lines.setValue("Quantity", 1);
    lines.setValue("TakeQuantity", 5); // a new line starts at nothing
    lines.post();
    {
        Transaction t(Db());
        DocumentSave::Document d;
        d.master = "SCManuOrder";
        d.detail = "SCManuOrderDetail";
        d.number = "SC1";
        d.main = &main;
        d.lines = &lines;
        DocumentSave::Write(Db(), d);
        t.commit();
    }
    DbResult h = Db().select("SELECT CAST(Quantity AS float8), Memo, CAST(InStoreQty AS float8) FROM SCManuOrder");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toDouble(), 12);
    EXPECT_EQ(h.value(1).toString(), "改");
    EXPECT_EQ(h.value(2).toDouble(), 4);
    DbResult l = Db().select("SELECT SerialNo, GoodsNo, CAST(Quantity AS float8), CAST(TakeQuantity AS float8), "
                             "CAST(UsedQty AS float8) FROM SCManuOrderDetail ORDER BY SerialNo");
    QStringList got;
    while (l.next())
        got << QString("%1|%2|%3|%4|%5").arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                                             l.value(3).toString(), l.value(4).toString());
    EXPECT_EQ(got, QStringList({"1|M1|24|9|8", "2|P1|1|0|0"}));
}
