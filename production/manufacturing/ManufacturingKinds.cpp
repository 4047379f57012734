#include "production/manufacturing/ManufacturingKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

QString ZeroReceiptText() { return tx("成品数量不能为0！", "The Quantity of finished product can't be 0"); }

namespace {
// The words that differ between the two material notes.
struct NoteWords {
    const char* storeEn;
    const char* emptyLinesEn;
    const char* redMemoEn;
};

DocumentDeclaration materialNote(MaterialKind kind, const char* Table, const char* Module, const NoteWords& w)
{
    DocumentDeclaration d = DocumentOf(QString::fromLatin1(Table), QString::fromLatin1(Module),
                                       [kind](StockOperation Operation, const QString& Module, const QString&,
                                              DataSet& Main, DataSet& Lines) {
                                           PostMaterial(kind, Operation, Module, Main, Lines);
                                       });
    DocumentRules& r = d.rules;
    r.blankLine = QStringLiteral("GoodsNo");
    r.sums = {QStringLiteral("CKAmount")};
    StockChecks checks;
    checks.header = {{QStringLiteral("StoreNo"), {"仓库不能为空！ ", w.storeEn}},
                     {QStringLiteral("DepartmentNo"), {"部门车间不能为空！ ", "The workshop  can not be empty! "}}};
    checks.emptyLinesEn = w.emptyLinesEn;
    // A line of no or a negative quantity would move stock and the order
    // the wrong way: an issue is never a disguised return.
    checks.positiveQuantities = true;
    r.validate = ChecksOf(checks);
    r.redHeader = {QStringLiteral("CKAmount")};
    r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
    r.redMemoEn = w.redMemoEn;
    return d;
}
} // namespace

const DocumentDeclaration& MaterialDocument(MaterialKind Kind)
{
    static const DocumentDeclaration issue =
        materialNote(MaterialKind::Issue, "SCTakeMaterial", "frmSCTakeMaterial",
                     {"The Warehouse  can not be empty! ", "Bill list can not be empty!  ", "Invalided bill ["});
    static const DocumentDeclaration back =
        materialNote(MaterialKind::Return, "SCReturnMaterial", "frmReturnMaterial",
                     {"The Warehouse  can not be empty!  ", "Bill list can not be empty!   ", "Invalied bill ["});
    return Kind == MaterialKind::Issue ? issue : back;
}

const DocumentDeclaration& ManuReceiptDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(
            QStringLiteral("SCInStoreOrder"), QStringLiteral("frmSCInStoreOrder"),
            [](StockOperation Operation, const QString& Module, const QString&, DataSet& Main, DataSet& Lines) {
                PostManuReceipt(Operation, Module, Main, Lines);
            });
        DocumentRules& r = d.rules;
        const QString quantity = QStringLiteral("Quantity"), value = QStringLiteral("CKAmount");
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {value};
        // The unit cost only of a quantity the save can take: the checks
        // refuse an empty or 0 quantity right after.
        r.complete = [quantity, value](DataSet& Main, DataSet&) {
            if (const double qty = Main.value(quantity).toDouble(); qty > 0)
                Main.setValue(QStringLiteral("CKPrice"), Main.value(value).toDouble() / qty);
        };
        StockChecks checks;
        checks.noDateEn = "The bill date can't be empty!";
        checks.header = {{QStringLiteral("StoreNo"), {"仓库不能为空！ ", "the warehouse can't be empty!"}},
                         {QStringLiteral("GoodsNo"), {"商品不能为空！ ", "the goods can not bet empty"}},
                         {quantity, {"入库数量不能为空！ ", "the Quantity of stock-in can not be empty"}}};
        // A receipt of nothing has no unit cost; one below 0 would undo others.
        checks.headerRules = [quantity](DataSet& Main) {
            const double qty = Main.value(quantity).toDouble();
            if (qty == 0)
                throw CheckRefusal(ZeroReceiptText(), quantity);
            if (qty < 0)
                throw CheckRefusal(tx("入库数量必须大于0！", "The in-stock quantity must be greater than 0!"), quantity);
        };
        // A product without components consumes nothing: its receipt has no lines.
        checks.linesRequired = false;
        r.validate = ChecksOf(checks);
        r.redHeader = {quantity, value};
        r.redLines = {quantity, value};
        // The receipt's English build words its number failures its own way.
        r.numberFailedEn = "get bill no. has false!";
        r.redNumberFailedEn = "Get bill no. false!";
        return d;
    }();
    return d;
}

HV_DOCUMENT_KIND(MaterialDocument(MaterialKind::Issue));
HV_DOCUMENT_KIND(MaterialDocument(MaterialKind::Return));
HV_DOCUMENT_KIND(ManuReceiptDocument());
