// Documents other documents' rows refer to by foreign key: every such key of
// the template is declared with its sentence, and deleting a referred
// document (or its lines) is refused with that sentence in either build.
#include "core/documents/DocumentReferences.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"

namespace {
class DocumentReferencesTest : public AccountSetTest {};
} // namespace

// Every foreign key from one document's rows to another document's header
// or lines (a document's own lines aside) is declared, and every declared
// one exists.
TEST_F(DocumentReferencesTest, EveryKeyBetweenDocumentsHasItsSentence)
{
    DbResult q = Db().select(R"(
        WITH documents AS (SELECT DISTINCT lower(TableName) AS header FROM XTOrderKind)
        SELECT c.conname::text FROM pg_constraint c
        JOIN documents d ON c.confrelid::regclass::text IN (d.header, d.header || 'detail')
        WHERE c.contype = 'f' AND c.conrelid::regclass::text <> d.header || 'detail'
          AND c.conrelid <> c.confrelid
        ORDER BY 1)");
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    QStringList declared;
    for (const DocumentReference& r : DocumentReferences())
        declared << QString::fromLatin1(r.constraint);
    declared.sort();
    EXPECT_EQ(keys, declared);
}

// Each declared reference, its rows made and the referred rows deleted as
// the document window deletes them (lines first): the sentence of that key.
TEST_F(DocumentReferencesTest, DeletingAReferredDocumentGivesItsSentence)
{
    Db().execScript(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', '01', '总仓', 0);
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES ('G1', '00001', '扳手', 0);
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES
            ('D1', '01', '车间', '0', '01');
        INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo) VALUES ('QP1', now(), 'S1');
        INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, FinishDate) VALUES ('MP1', now(), 'G1', 1, now());
        INSERT INTO SCManuOrder (OrderNo, OrderDate, GoodsNo, Quantity) VALUES ('SC1', now(), 'G1', 1);
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('SC1', 1, 'G1', 1);
    )");
    const struct {
        const char* constraint;
        const char* referring; // the rows that refer
        const char* remove;    // the delete that is refused
    } cases[] = {
        {"cksavecheck_wholeorderno_fkey",
         "INSERT INTO CKSaveCheck (OrderNo, OrderDate, StoreNo, WholeOrderNo) VALUES ('LR1', now(), 'S1', 'QP1')",
         "DELETE FROM CKWholeCheckDetail WHERE OrderNo = 'QP1'; DELETE FROM CKWholeCheck WHERE OrderNo = 'QP1'"},
        {"scmanuorder_mplanorderno_fkey", "UPDATE SCManuOrder SET MPlanOrderNo = 'MP1' WHERE OrderNo = 'SC1'",
         "DELETE FROM SCMPlan WHERE OrderNo = 'MP1'"},
        {"scinstoreorder_manuorderno_fkey",
         "INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, ManuOrderNo) "
         "VALUES ('RK1', now(), 'S1', 'G1', 1, 'SC1')",
         "DELETE FROM SCManuOrderDetail WHERE OrderNo = 'SC1'; DELETE FROM SCManuOrder WHERE OrderNo = 'SC1'"},
        {"scinstoreorderdetail_order_fkey",
         "INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity) VALUES ('RK1', now(), 'S1', 'G1', 1); "
         "INSERT INTO SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, RelateOrderNo, OrderSerialNo) "
         "VALUES ('RK1', 1, 'G1', 'SC1', 1)",
         "DELETE FROM SCManuOrderDetail WHERE OrderNo = 'SC1'"},
        {"sctakematerialdetail_order_fkey",
         "INSERT INTO SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo) VALUES ('LL1', now(), 'S1', 'D1'); "
         "INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, RelatedOrderNo, OrderSerialNo) "
         "VALUES ('LL1', 1, 'G1', 'SC1', 1)",
         "DELETE FROM SCManuOrderDetail WHERE OrderNo = 'SC1'"},
        {"screturnmaterialdetail_order_fkey",
         "INSERT INTO SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo) VALUES ('TL1', now(), 'S1', 'D1'); "
         "INSERT INTO SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, RelatedOrderNo, OrderSerialNo) "
         "VALUES ('TL1', 1, 'G1', 'SC1', 1)",
         "DELETE FROM SCManuOrderDetail WHERE OrderNo = 'SC1'"},
    };
    ASSERT_EQ(std::size(cases), DocumentReferences().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.constraint);
        const DocumentReference* declared = nullptr;
        for (const DocumentReference& r : DocumentReferences())
            if (QLatin1String(r.constraint) == QLatin1String(c.constraint))
                declared = &r;
        ASSERT_NE(declared, nullptr);
        for (const bool english : {false, true}) {
            Build::setEnglish(english);
            QString refusal;
            try {
                Transaction t(Db());
                Db().execScript(QString::fromLatin1(c.referring));
                Db().execScript(QString::fromLatin1(c.remove));
                t.commit();
            } catch (const DbError& e) {
                refusal = ReferenceRefusal(e);
            }
            EXPECT_EQ(refusal, QString::fromUtf8(english ? declared->en : declared->zh));
        }
    }
    Build::setEnglish(false);
    // Any other error, a key to master data among them, is none of these.
    EXPECT_TRUE(ReferenceRefusal(DbError("x", "23505")).isEmpty());
    DbError other("x", "23503");
    other.setConstraint("cwexpensedetail_expenseno_fkey");
    EXPECT_TRUE(ReferenceRefusal(other).isEmpty());
}

// Every relation of documents drawing on others names real tables and
// columns of the template, a kind of document, and a drawn document with
// lines where it names lines; every column the postings keep exists. And
// each foreign key from one document's rows to another's is one of them,
// so a save or delete meets it as a sentence before the server does.
TEST_F(DocumentReferencesTest, EveryRelationNamesTheTemplate)
{
    auto hasColumn = [](const QString& table, const QString& column) {
        return Db()
            .scalar("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass(?) AND attname = lower(?) "
                    "AND NOT attisdropped",
                    {table, column})
            .toInt()
            == 1;
    };
    for (const DrawnOn& r : DrawnOnRelations()) {
        SCOPED_TRACE(QString("%1.%2 -> %3").arg(r.table, r.document, r.drawn).toStdString());
        EXPECT_TRUE(hasColumn(r.table, r.document));
        EXPECT_TRUE(hasColumn(r.table, "OrderNo"));
        EXPECT_TRUE(hasColumn(r.header, "OrderNo"));
        EXPECT_TRUE(hasColumn(r.drawn, "CheckFlag"));
        if (r.line) {
            EXPECT_TRUE(hasColumn(r.table, r.line));
            EXPECT_TRUE(hasColumn(QString(r.drawn) + "Detail", "SerialNo"));
            EXPECT_TRUE(hasColumn(QString(r.drawn) + "Detail", "GoodsNo"));
        }
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTOrderKind WHERE OrderKind = ?", {r.kind}).toInt(), 1);
        if (r.where) // the condition reads as SQL over the rows and their header
            EXPECT_NO_THROW(Db().select(QString("SELECT 1 FROM %1 r JOIN %2 h ON h.OrderNo = r.OrderNo WHERE %3 LIMIT 0")
                                            .arg(r.table, r.header, r.where)));
    }
    for (const QString table : {"JHOrder", "JHOrderDetail", "JHReOrder", "JHReOrderDetail", "XSOrder", "XSOrderDetail",
                                "XSReOrder", "XSReOrderDetail", "CKJHCheck", "CKXSCheck", "JHExpense", "XSExpense",
                                "SCMPlan", "SCManuOrder", "SCManuOrderDetail"})
        for (const QString& column : PostedColumns(table))
            EXPECT_TRUE(hasColumn(table, column)) << table.toStdString() << "." << column.toStdString();

    DbResult q = Db().select(R"(
        WITH documents AS (SELECT DISTINCT lower(TableName) AS header FROM XTOrderKind)
        SELECT c.conrelid::regclass::text, a.attname::text, d.header FROM pg_constraint c
        JOIN documents d ON c.confrelid::regclass::text IN (d.header, d.header || 'detail')
        JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]
        WHERE c.contype = 'f' AND c.conrelid::regclass::text <> d.header || 'detail'
          AND c.conrelid <> c.confrelid
        ORDER BY 1, 2)");
    while (q.next()) {
        bool declared = false;
        for (const DrawnOn& r : DrawnOnRelations())
            declared |= q.value(0).toString().compare(r.table, Qt::CaseInsensitive) == 0
                        && q.value(1).toString().compare(r.document, Qt::CaseInsensitive) == 0
                        && q.value(2).toString().compare(r.drawn, Qt::CaseInsensitive) == 0;
        EXPECT_TRUE(declared) << q.value(0).toString().toStdString() << "." << q.value(1).toString().toStdString();
    }
}
