/*
 * Holds three static tables built once on first call: foreign-key names paired with refusal
 * sentences, the relations where one document's rows name another document or its line, and the
 * columns other documents' postings maintain. ReferenceRefusal turns a database foreign-key error
 * into the matching sentence. The save and delete code read DrawnOnRelations and PostedColumns by
 * table. Every lookup compares names without case.
 */
#include "core/documents/DocumentReferences.h"
#include "platform/db/DbError.h"
#include "platform/ui/Text.h"

const std::vector<DocumentReference>& DocumentReferences()
{
    // Two keys share one sentence: the stock-in header and its lines both name the manufacturing
    // order, so the user reads the same refusal whichever constraint the database reports.
    static const std::vector<DocumentReference> references = {
        {"cksavecheck_wholeorderno_fkey", "该盘点单已有盘点数录入单，不能删除！",
         "The check bill has input quantity bills, it can not be deleted!"},
        {"scmanuorder_mplanorderno_fkey", "该主生产计划单已有生产单，不能删除！",
         "The MPS has manufacture bills, it can not be deleted!"},
        {"scinstoreorder_manuorderno_fkey", "该生产单已有生产验收入库单，不能删除！",
         "The manufacture bill has manufacture stock-in bills, it can not be deleted!"},
        {"scinstoreorderdetail_order_fkey", "该生产单已有生产验收入库单，不能删除！",
         "The manufacture bill has manufacture stock-in bills, it can not be deleted!"},
        {"sctakematerialdetail_order_fkey", "该生产单已有领料单，不能删除！",
         "The manufacture bill has taken-material bills, it can not be deleted!"},
        {"screturnmaterialdetail_order_fkey", "该生产单已有退料单，不能删除！",
         "The manufacture bill has returned-material bills, it can not be deleted!"},
    };
    return references;
}

QString ReferenceRefusal(const std::exception& e)
{
    // Only a DbError with SQLSTATE 23503, the standard foreign-key violation, is translated. Any
    // other exception or state gives an empty string, so the caller keeps its own message.
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db || db->sqlState() != QLatin1String("23503"))
        return {};
    // The first entry matching case-insensitively wins, so "SCManuOrder_MPlanOrderNo_fkey" matches
    // the lower-case entry. A key not listed gives an empty string.
    for (const DocumentReference& r : DocumentReferences())
        if (db->constraint().compare(QLatin1String(r.constraint), Qt::CaseInsensitive) == 0)
            return tx(r.zh, r.en);
    return {};
}

const std::vector<DrawnOn>& DrawnOnRelations()
{
    // Fields in order: kind, naming table r, header h, document column, line column, drawn header
    // table, row filter. CKJHCheck and CKJHCheckRe share CKJHCheckDetail and differ only by
    // h.InOutTypeNo: 1 names JHOrder lines, 2 names JHReOrder lines. JHReOrder appears twice, once
    // per line through OrderSerialNo and once by the header's ReturnOrderNo with no line.
    static const std::vector<DrawnOn> relations = {
        // Notes drawn from orders: a receipt or delivery names an order line,
        // the return note a return's line.
        {"CKJHCheck", "CKJHCheckDetail", "CKJHCheck", "RelatedOrderNo", "OrderSerialNo", "JHOrder", "h.InOutTypeNo = 1"},
        {"CKJHCheckRe", "CKJHCheckDetail", "CKJHCheck", "RelatedOrderNo", "OrderSerialNo", "JHReOrder",
         "h.InOutTypeNo = 2"},
        {"CKXSCheck", "CKXSCheckDetail", "CKXSCheck", "RelatedOrderNo", "OrderSerialNo", "XSOrder", "h.InOutTypeNo = 1"},
        {"CKXSCheckRe", "CKXSCheckDetail", "CKXSCheck", "RelatedOrderNo", "OrderSerialNo", "XSReOrder",
         "h.InOutTypeNo = 2"},
        // Returns filled from an order.
        {"JHReOrder", "JHReOrderDetail", "JHReOrder", "RelateOrderNo", "OrderSerialNo", "JHOrder", nullptr},
        {"JHReOrder", "JHReOrder", "JHReOrder", "ReturnOrderNo", nullptr, "JHOrder", nullptr},
        {"XSReOrder", "XSReOrderDetail", "XSReOrder", "RelateOrderNo", "OrderSerialNo", "XSOrder", nullptr},
        {"XSReOrder", "XSReOrder", "XSReOrder", "ReturnOrderNo", nullptr, "XSOrder", nullptr},
        // Payments and receipts settle notes (TableType 1) and expense bills (2).
        {"JHPay", "JHPayDetail", "JHPay", "PayOrderNo", nullptr, "CKJHCheck", "r.TableType = 1"},
        {"JHPay", "JHPayDetail", "JHPay", "PayOrderNo", nullptr, "JHExpense", "r.TableType = 2"},
        {"XSReceive", "XSReceiveDetail", "XSReceive", "PayOrderNo", nullptr, "CKXSCheck", "r.TableType = 1"},
        {"XSReceive", "XSReceiveDetail", "XSReceive", "PayOrderNo", nullptr, "XSExpense", "r.TableType = 2"},
        // The production chain.
        {"SCMPlan", "SCMPlan", "SCMPlan", "SaleORder", nullptr, "XSOrder", nullptr},
        {"SCManuOrder", "SCManuOrder", "SCManuOrder", "MPlanOrderNo", nullptr, "SCMPlan", nullptr},
        {"SCTakeMaterial", "SCTakeMaterialDetail", "SCTakeMaterial", "RelatedOrderNo", "OrderSerialNo", "SCManuOrder",
         nullptr},
        {"SCReturnMaterial", "SCReturnMaterialDetail", "SCReturnMaterial", "RelatedOrderNo", "OrderSerialNo",
         "SCManuOrder", nullptr},
        {"SCInStoreOrder", "SCInStoreOrderDetail", "SCInStoreOrder", "RelateOrderNo", "OrderSerialNo", "SCManuOrder",
         nullptr},
        {"SCInStoreOrder", "SCInStoreOrder", "SCInStoreOrder", "ManuOrderNo", nullptr, "SCManuOrder", nullptr},
        // Count sheets of a whole check, which count only while it is open.
        {"CKSaveCheck", "CKSaveCheck", "CKSaveCheck", "WholeOrderNo", nullptr, "CKWholeCheck", nullptr,
         "盘点单《%1》已审核，其盘点数录入单不能再保存、审核或反审核！",
         "The check bill 《%1》 has been audited, its input quantity bills can not be saved, audited or unaudited any "
         "more!"},
    };
    return relations;
}

QStringList PostedColumns(const QString& table)
{
    // Each entry keeps its columns as a ready QStringList, so a match is returned as it stands.
    struct Posted {
        const char* table;
        QStringList columns;
    };
    // Detail tables are separate entries from their headers, so "JHOrder" gives only FinishFlag
    // and "JHOrderDetail" only the line counters.
    static const std::vector<Posted> posted = {
        // Order progress: received, delivered and returned, and the order
        // finished once every line is.
        {"JHOrder", {QStringLiteral("FinishFlag")}},
        {"JHOrderDetail", {QStringLiteral("InStoreQty"), QStringLiteral("ReturnQty")}},
        {"JHReOrder", {QStringLiteral("FinishFlag")}},
        {"JHReOrderDetail", {QStringLiteral("InStoreQty")}},
        {"XSOrder", {QStringLiteral("FinishFlag")}},
        {"XSOrderDetail", {QStringLiteral("OutStoreQty"), QStringLiteral("ReturnQty"), QStringLiteral("PlanFlag")}},
        {"XSReOrder", {QStringLiteral("FinishFlag")}},
        {"XSReOrderDetail", {QStringLiteral("OutStoreQty")}},
        // What payments and receipts settled.
        {"CKJHCheck", {QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")}},
        {"CKXSCheck", {QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")}},
        {"JHExpense", {QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")}},
        {"XSExpense", {QStringLiteral("PayAmount"), QStringLiteral("AdjustAmount")}},
        // The production chain's counters on the step before.
        {"SCMPlan", {QStringLiteral("ManuQuantity")}},
        {"SCManuOrder", {QStringLiteral("InStoreQty"), QStringLiteral("InAllFlag")}},
        {"SCManuOrderDetail", {QStringLiteral("TakeQuantity"), QStringLiteral("UsedQty")}},
    };
    // First case-insensitive match returns; an unlisted table gives an empty list, so no column of
    // it is held back.
    for (const Posted& p : posted)
        if (table.compare(QLatin1String(p.table), Qt::CaseInsensitive) == 0)
            return p.columns;
    return {};
}
