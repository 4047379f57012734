#include "stock/warehouse/WarehouseKinds.h"
#include "core/data/SameKeys.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

// ---- the documents ------------------------------------------------------------------

const DocumentDeclaration& OpeningStockDocument()
{
    // In at its cost; the un-audit takes it out with its cost, so the
    // average goes back to what it was.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKInitStore"), QStringLiteral("frmInitStoreGoods"),
                                           StockMovesOf({{{0, true}}, {{1, true}}, {{0, true}}}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("CKAmount")};
        // The lines keep the header's warehouse.
        r.complete = [](DataSet& Main, DataSet& Lines) {
            const QVariant store = Main.value(QStringLiteral("StoreNo"));
            for (Lines.first(); !Lines.eof(); Lines.next()) {
                Lines.edit();
                Lines.setValue(QStringLiteral("StoreNo"), store);
                Lines.post();
            }
        };
        StockChecks checks;
        checks.header = {{QStringLiteral("StoreNo"), {"仓库不能为空！ ", "Warehouse can not be empty! Please choose warehouse."}}};
        checks.lineRules = [](DataSet&, DataSet& Lines) {
            for (int row = 0; row < Lines.recordCount(); ++row) {
                const QString goods = Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("GoodsName"))).toString();
                const QString line = QString::number(Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("SerialNo"))).toInt());
                const auto refuse = [&](const QString& text, const QString& column) {
                    OrderRefusal r = CheckRefusal(text.arg(line, goods));
                    r.row = row;
                    r.column = column;
                    throw r;
                };
                if (Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("Quantity"))).toDouble() <= 0)
                    refuse(tx("第%1行商品【%2】的数量必须大于0！", "Line %1: the quantity of goods [%2] must be more than 0!"),
                           QStringLiteral("Quantity"));
                if (Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("CKPrice"))).toDouble() < 0)
                    refuse(tx("第%1行商品【%2】的成本价不能为负数！", "Line %1: the cost price of goods [%2] can not be minus!"),
                           QStringLiteral("CKPrice"));
            }
        };
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        r.emptyBillEn = "No Data can be audited!";
        r.alreadyAuditedEn = "The bill has been audited,it can not be audited again! ";
        return d;
    }();
    return d;
}

const DocumentDeclaration& TransferDocument()
{
    // The in-warehouse side always first; cost prices stay.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d =
            DocumentOf(QStringLiteral("CKMove"), QStringLiteral("frmCKMove"),
                       StockMovesOf({{{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}},
                                     {{1, false, QStringLiteral("InStoreNo")}, {0, false, QStringLiteral("OutStoreNo")}},
                                     {{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}}}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
        StockChecks checks;
        checks.header = {{QStringLiteral("OutStoreNo"), {"调出仓库不能为空！ ", "The Out-Warehouse data can not be empty! "}},
                         {QStringLiteral("InStoreNo"), {"调入仓库不能为空！ ", "The In-Warehouse data can not be empty! "}}};
        // The same warehouse as the server compares keys.
        checks.headerRules = [](DataSet& Main) {
            if (SameKey(Db(), Main.value(QStringLiteral("OutStoreNo")).toString(),
                        Main.value(QStringLiteral("InStoreNo")).toString()))
                throw CheckRefusal(tx("调入仓库与调出仓库不能相同！ ",
                                      "Out-allocation warehouse cannot be the same with the in-allocation warehouse! "),
                                   QStringLiteral("InStoreNo"));
        };
        checks.emptyLinesEn = "Bill list can not be empty!  ";
        checks.positiveQuantities = true;
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        return d;
    }();
    return d;
}

const DocumentDeclaration& OtherInOutDocument()
{
    // Written for a receipt; an issue turns it around.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKOtherInOut"), QStringLiteral("frmCKOtherInOut"),
                                           StockMovesOf({{{0}}, {{1}}, {{0}}, QStringLiteral("InOutFlag")}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("CKAmount")};
        StockChecks checks;
        checks.header = {{QStringLiteral("InOutFlag"),
                          {"出入库类型不能为空！ ", "The in-and-out type date can not be empty!  "},
                          {QStringLiteral("0"), QStringLiteral("1")}},
                         {QStringLiteral("InOutTypeNo"), {"收发货类型不能为空！ ", "The Business type date can not be empty! "}},
                         {QStringLiteral("StoreNo"), StoreEmptyWords()}};
        checks.emptyLinesEn = "Bill list can not be empty!  ";
        checks.positiveQuantities = true;
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        return d;
    }();
    return d;
}

const DocumentDeclaration& LossDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKLose"), QStringLiteral("frmCKLose"),
                                           StockMovesOf({{{1}}, {{0}}, {{1}}, {}, true}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("CKAmount")};
        // Its stock and loss postings are keyed by the warehouse.
        StockChecks checks;
        checks.header = {{QStringLiteral("StoreNo"), StoreEmptyWords()}};
        checks.positiveQuantities = true;
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        return d;
    }();
    return d;
}

HV_DOCUMENT_KIND(OpeningStockDocument());
HV_DOCUMENT_KIND(TransferDocument());
HV_DOCUMENT_KIND(OtherInOutDocument());
HV_DOCUMENT_KIND(LossDocument());
