/*
 * Builds the declarations of the assembly and the dismantling note from one function that differs
 * only in kind, table, module and refusal texts. Each declaration posts through PostAssembly, sums
 * the lines' CKAmount, derives the header's CKPrice from that value and the header quantity, and
 * refuses a save without warehouse, goods or quantity, or with a quantity of 0. AssemblyDocument
 * builds both declarations as function-local statics and returns a reference to one of them; both
 * are then passed to HV_DOCUMENT_KIND.
 */
#include "stock/assembly/AssemblyKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

namespace {
// The words that differ between the two notes.
struct NoteWords {
    // Each is a Chinese and English pair, as the initialisers in AssemblyDocument show.
    Words store, goods, quantity;
    // An English text only, copied unpaired into the rules' redMemoEn.
    const char* redMemoEn;
};

// The lambda captures kind by value, so each declaration's postings call PostAssembly with its own
// kind; its third argument is ignored.
DocumentDeclaration declare(AssemblyKind kind, const char* Table, const char* Module, const NoteWords& w)
{
    DocumentDeclaration d = DocumentOf(QString::fromLatin1(Table), QString::fromLatin1(Module),
                                       [kind](StockOperation Operation, const QString& Module, const QString&,
                                              DataSet& Main, DataSet& Lines) {
                                           PostAssembly(kind, Operation, Module, Main, Lines);
                                       });
    // A reference, so every rule set below lands in d before it is returned.
    DocumentRules& r = d.rules;
    const QString quantity = QStringLiteral("Quantity"), value = QStringLiteral("CKAmount");
    r.blankLine = QStringLiteral("GoodsNo");
    // The components scale with the product quantity typed into the header.
    r.linesFollowHeader = true;
    r.sums = {value};
    // The product's unit cost is its components'.
    r.complete = [quantity, value](DataSet& Main, DataSet&) {
        // A quantity of 0 leaves CKPrice as it was, so nothing is divided by zero. For example, a
        // value of 120 and a quantity of 4 give 30.
        if (const double qty = Main.value(quantity).toDouble(); qty != 0)
            Main.setValue(QStringLiteral("CKPrice"), Main.value(value).toDouble() / qty);
    };
    StockChecks checks;
    // Each required header field is paired with its own refusal text.
    checks.header = {{QStringLiteral("StoreNo"), w.store}, {QStringLiteral("GoodsNo"), w.goods}, {quantity, w.quantity}};
    checks.headerRules = [kind, quantity](DataSet& Main) {
        // A null quantity also converts to 0 here.
        if (Main.value(quantity).toDouble() == 0)
            throw CheckRefusal(ZeroProductText(kind), quantity);
    };
    // A component taken out or put in with no or a negative quantity would
    // move stock the wrong way.
    checks.positiveQuantities = true;
    r.validate = ChecksOf(checks);
    r.redHeader = {quantity, value};
    r.redLines = {quantity, value};
    r.redMemoEn = w.redMemoEn;
    return d;
}
} // namespace

const DocumentDeclaration& AssemblyDocument(AssemblyKind Kind)
{
    // Both statics are built on the first call, whichever kind is asked for, and live until
    // program exit.
    static const DocumentDeclaration assembly =
        declare(AssemblyKind::Assembly, "CKCombine", "frmCKCombine",
                {{"组装仓库不能为空！ ", "The Warehouse  can not be empty!  "},
                 {"组装商品不能为空！ ", "The Assembling goods  can not be empty! "},
                 {"组装数量不能为空！ ", "The Quantity of assembled  can not be empty! "},
                 "Invalided bill ["});
    static const DocumentDeclaration dismantling =
        declare(AssemblyKind::Dismantling, "CKDepart", "frmCKDepart",
                {{"拆卸仓库不能为空！ ", "The Warehouse  can not be empty! "},
                 {"拆卸商品不能为空！ ", "The Teardown Goods  can not be empty! "},
                 {"拆卸数量不能为空！ ", "The Quantity of teardowned  can not be empty!  "},
                 "Ivalided bill ["});
    // Any kind other than Assembly gets the dismantling declaration.
    return Kind == AssemblyKind::Assembly ? assembly : dismantling;
}

HV_DOCUMENT_KIND(AssemblyDocument(AssemblyKind::Assembly));
HV_DOCUMENT_KIND(AssemblyDocument(AssemblyKind::Dismantling));
