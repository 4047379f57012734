#include "core/documents/DocumentReferences.h"
#include "platform/db/DbError.h"
#include "platform/ui/Text.h"

const std::vector<DocumentReference>& DocumentReferences()
{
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
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db || db->sqlState() != QLatin1String("23503"))
        return {};
    for (const DocumentReference& r : DocumentReferences())
        if (db->constraint().compare(QLatin1String(r.constraint), Qt::CaseInsensitive) == 0)
            return tx(r.zh, r.en);
    return {};
}
