/*
 * Expense and income items: a category tree window with its editor, the item editor, an item list
 * with a category tree and a report pop-up, and a picker. kTypes and useExpenseTypes give the list
 * and the picker the same category columns. The editor picks a category by running TfrmExpenseType
 * modally. The list filters by the AutoCode prefix of the clicked node. The picker sorts its
 * top-level categories numerically and opens on the first branch when Ctx.IsIncomeSelect was set,
 * else on the second, and resets the flag every time.
 */
#include "records/masterdata/Expense.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>

HV_WINDOW(TfrmExpenseType, "frmExpenseType", WindowOpenMode::Modal, "frmExpenseType", "NJBExpenseType");
HV_WINDOW(TfrmExpenseInfo, "frmExpenseInfo", WindowOpenMode::MdiChild, "frmExpenseInfo", "NJBExpense");
HV_WINDOW(TfrmSelectExpense, "frmSelectExpense", WindowOpenMode::Inner, "frmExpenseInfo", "");

namespace {
// Table, key, name and parent columns. The code column, TypeCode, is set separately in
// useExpenseTypes.
const TypeTreeSource kTypes{QStringLiteral("JBExpenseType"), QStringLiteral("TypeNo"), QStringLiteral("TypeName"),
                            QStringLiteral("ParentNo")};

// The category tree of the item list and of the picker.
template <class W>
void useExpenseTypes(W& w)
{
    w.strTypeTableName = kTypes.table;
    w.strBTypeNo = kTypes.keyField;
    w.strBTypeCode = QStringLiteral("TypeCode");
    w.strBTypeName = kTypes.nameField;
    w.strParentFieldName = kTypes.parentField;
}

// Keys compared as numbers where both are digits ("10002" before
// "11110001"), else as text.
bool numericLess(const QString& a, const QString& b)
{
    auto digits = [](const QString& s) {
        // A key counts as digits only when it is not empty and has no other character.
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    if (digits(a) && digits(b)) {
        // Leading zeros are dropped, but the last character is kept: "000" becomes "0" and "007"
        // becomes "7".
        auto bare = [](const QString& s) {
            qsizetype i = 0;
            while (i + 1 < s.size() && s[i] == QLatin1Char('0'))
                ++i;
            return s.mid(i);
        };
        const QString x = bare(a), y = bare(b);
        // With fewer significant digits the number is smaller. Same-length digit strings then
        // compare as text, which matches numeric order. Keys equal after stripping, like "007" and
        // "7", fall back to plain text, so "007" comes first.
        if (x.size() != y.size())
            return x.size() < y.size();
        if (x != y)
            return x < y;
    }
    return a < b;
}
} // namespace

// ---- the category tree -----------------------------------------------------------

TfrmExpenseTypeEdit::TfrmExpenseTypeEdit(QWidget* owner) : TfrmTypeEdit(owner, QStringLiteral("frmExpenseTypeEdit"))
{
    setWindowTitle(tx("费用项目类别编辑", "Expense/Income Type Edit"));
    BindFields(QStringLiteral("TypeCode"), QStringLiteral("TypeName"));
}

TfrmExpenseType::TfrmExpenseType(QWidget* owner) : TfrmTypeBase(owner, QStringLiteral("frmExpenseType"))
{
    setWindowTitle(tx("费用/收入类别", "Expense/Income Type"));
    strTableName = kTypes.table;
    strParaID = kTypes.parentField;
    strSelfID = kTypes.keyField;
    strName = kTypes.nameField;
    frmTypeEdit = new TfrmExpenseTypeEdit(this);
}

// ---- the item editor ---------------------------------------------------------------

TfrmExepenseEdit::TfrmExepenseEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmExepenseEdit"))
{
    setWindowTitle(tx("费用项目编辑", "Expense/Income edit"));
    // Each plain field is one FormRow. The type row is laid out by hand because it holds the box
    // and its button.
    auto* form = new QFormLayout(pnlBody);
    suidbExpenseCode = FormRow(form, tx("项目编号", "Code"), Named<QLineEdit>(pnlBody, "suidbExpenseCode"));
    suidbExpenseName = FormRow(form, tx("项目名称", "Name"), Named<QLineEdit>(pnlBody, "suidbExpenseName"));
    auto* typeRow = new QHBoxLayout;
    suiedtType = Named<QLineEdit>(pnlBody, "suiedtType");
    suiedtType->setReadOnly(true);
    suibtType = Named<QPushButton>(pnlBody, "suibtType", QStringLiteral("......."));
    suibtType->setAutoDefault(false);
    typeRow->addWidget(suiedtType, 1);
    typeRow->addWidget(suibtType);
    auto* typeLabel = new QLabel(tx("项目类别", "Type"), pnlBody);
    typeLabel->setBuddy(suiedtType);
    form->addRow(typeLabel, typeRow);
    suidbMemo = FormRow(form, tx("备注", "Memo"), Named<QPlainTextEdit>(pnlBody, "suidbMemo"));
    // Tab moves to the next control instead of typing a tab into the memo.
    suidbMemo->setTabChangesFocus(true);
    DataLink::bind(suidbExpenseCode, *dtsBaseInfo, QStringLiteral("ExpenseCode"));
    DataLink::bind(suidbExpenseName, *dtsBaseInfo, QStringLiteral("ExpenseName"));
    DataLink::bind(suiedtType, *dtsBaseInfo, QStringLiteral("TypeName"));
    DataLink::bind(suidbMemo, *dtsBaseInfo, QStringLiteral("Memo"));
    connect(suibtType, &QPushButton::clicked, this, [this] { Guarded([this] { suibtTypeClick(); }); });
    // A copy to go on with waits for its category.
    NotCopiedFields << QStringLiteral("TypeNo") << QStringLiteral("TypeName");
}

void TfrmExepenseEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // The type button is disabled in mode 3. Only mode 1 goes on to append a row.
    suibtType->setEnabled(intEdit != 3);
    if (intEdit != 1)
        return;
    dtsBaseInfo->append();
    // The category chosen in the list.
    if (!strTypeNOValue.isEmpty()) {
        dtsBaseInfo->setValue(QStringLiteral("TypeNo"), strTypeNOValue);
        dtsBaseInfo->setValue(QStringLiteral("TypeName"), strTypeNameValue);
    }
}

void TfrmExepenseEdit::suibtTypeClick()
{
    // Nothing happens in mode 3 or while the dataset is closed.
    if (intEdit == 3 || !dtsBaseInfo->active())
        return;
    // Owned by this dialog, the tree works as a picker.
    TfrmExpenseType tree(this);
    tree.exec();
    // An empty return key means nothing was picked, and the record is left untouched.
    if (tree.strReturnTypeNo.isEmpty())
        return;
    EditRecord(*dtsBaseInfo);
    dtsBaseInfo->setValue(QStringLiteral("TypeNo"), tree.strReturnTypeNo);
    dtsBaseInfo->setValue(QStringLiteral("TypeName"), tree.strReturnTypeName);
}

bool TfrmExepenseEdit::FormKeyDown(QKeyEvent* e)
{
    // Enter on the read-only type box opens the picker when the button is enabled. The key is
    // consumed either way, so the base handler never gets it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && suiedtType->hasFocus()) {
        if (suibtType->isEnabled())
            suibtType->click();
        return true;
    }
    return TfrmRootSet::FormKeyDown(e);
}

void TfrmExepenseEdit::suibtSaveClick()
{
    // refuse always returns false, so each failed check returns its result directly.
    auto refuse = [](const QString& text, QWidget* focus) {
        ShowInfoMsg(text);
        focus->setFocus();
        return false;
    };
    SaveWithPattern(
        [&] {
            if (suidbExpenseCode->text().trimmed().isEmpty())
                return refuse(tx("费用编号不能为空", "The code can not be empty!"), suidbExpenseCode);
            if (suidbExpenseName->text().trimmed().isEmpty())
                return refuse(tx("费用名称不能为空", "The name can not be empty!"), suidbExpenseName);
            // The category is checked through the box showing TypeName. The focus goes to the
            // button because the box is read-only.
            if (suiedtType->text().trimmed().isEmpty())
                return refuse(tx("费用项目类别不能为空", "The type can not be empty!"), suibtType);
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suidbExpenseCode);
}

// ---- the item list -----------------------------------------------------------------

TfrmExpenseInfo::TfrmExpenseInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmExpenseInfo"))
{
    setWindowTitle(tx("费用/收入项目资料", "Expense/Income "));
    strMDataSQL = QStringLiteral("SQLExpense");
    strMTableName = QStringLiteral("JBExpense");
    strBTableKey = QStringLiteral("ExpenseNo");
    useExpenseTypes(*this);
    suitreeType = Named<QTreeWidget>(splBody, "suitreeType");
    suitreeType->setHeaderHidden(true);
    suitreeRoot = new QTreeWidgetItem(suitreeType, QStringList{tx("所有类别", "All types")});
    splBody->insertWidget(0, suitreeType);
    // The category tree sits left of the list, starting at 180 and 600 pixels wide.
    splBody->setSizes({180, 600});
    connect(suitreeType, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { suitreeTypeClick(node); }); });
    setRootSetForm(new TfrmExepenseEdit(this));
}

void TfrmExpenseInfo::FormShow()
{
    TfrmRootBaseInfo::FormShow();
    try {
        // A DbError while loading the tree is shown as a message. The window still opens, with the
        // root selected.
        LoadTypeTree(suitreeType, suitreeRoot, QStringLiteral("0"));
    } catch (const DbError& e) {
        ShowErrorMsg(tx("打开数据失败！原因：", "Failed to open the data! Reason: ") + e.message());
    }
    suitreeType->setCurrentItem(suitreeRoot);
    WindowCatalogue::addMenuItems(
        suipopReport,
        {{"N103", "采购费用单汇总表", "Purchase expense bill summary"}, {"N104", "采购费用单明细表", "Purchase expense bill list"},
         {""}, {"N109", "销售费用单汇总表", "Sales expense bill summary"}, {"N110", "销售费用单明细表", "Sales expense bill list"},
         {""}, {"N142", "其他费用单汇总表", "Other-Expense Bill  summary"}, {"N143", "其他费用单明细表", "Other-Expense Bill  list"},
         {""}, {"N4", "费用汇总表", "Expense summary"}, {"N5", "费用明细表", "Expense list"},
         {""}, {"N7", "其他收入汇总表", "Other-income summary"}, {"N8", "其他收入明细表", "Other-income list"}});
    // The report button only when some report is built.
    ShowToolButton(bbtAA, !suipopReport->actions().isEmpty());
}

void TfrmExpenseInfo::suitreeTypeClick(QTreeWidgetItem* Node)
{
    // Does nothing without a node or while strBSQL is empty.
    if (!Node || strBSQL.isEmpty())
        return;
    const TNodeData d = NodeData(Node);
    // The clicked key and trimmed caption are kept on the list. E.g. AutoValue "001" filters on
    // AutoCode like the escaped "001" followed by "%", quoted, which matches that category and
    // every code below it.
    strBTypeNoValue = d.SonID;
    strBTypeNameValue = d.Soncaption.trimmed();
    // The category with all below it; the root stands for all.
    openList(d.SonID.isEmpty() ? QStringLiteral("1=1")
                               : QStringLiteral(" AutoCode like %1").arg(QuotedStr(LikeEscape(d.AutoValue) + QLatin1Char('%'))));
}

// ---- the picker --------------------------------------------------------------------

TfrmSelectExpense::TfrmSelectExpense(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectExpense"))
{
    setWindowTitle(tx("选择费用/收入项目", "Choose Expense/Income"));
    strMDataSQL = QStringLiteral("SQLSelectExpense");
    strRightModuleNo = QStringLiteral("frmExpenseInfo");
    strTableKey = QStringLiteral("ExpenseNo");
    strCodeFieldName = QStringLiteral("ExpenseCode");
    strNameFieldName = QStringLiteral("ExpenseName");
    strMTableName = QStringLiteral("JBExpense");
    useExpenseTypes(*this);
    frmSRootSet = new TfrmExepenseEdit(this);
}

void TfrmSelectExpense::FormShow()
{
    // Read once: the next lookup starts on the expense items again.
    const bool income = Ctx.IsIncomeSelect;
    Ctx.IsIncomeSelect = false;
    TfrmSelect::FormShow();
    // The top-level categories are taken out, sorted by SonID with numericLess, and put back. The
    // stable sort keeps equal keys in their loaded order.
    QList<QTreeWidgetItem*> top = suiTreeRoot->takeChildren();
    std::stable_sort(top.begin(), top.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return numericLess(NodeData(a).SonID, NodeData(b).SonID);
    });
    suiTreeRoot->addChildren(top);
    // Every branch is opened and the tree takes the focus before a branch is chosen.
    suiTreeSelect->expandAll();
    suiTreeSelect->setFocus();
    // Branch 0 when the flag was set, else branch 1. If that child does not exist, nothing is
    // selected or shown.
    if (QTreeWidgetItem* branch = suiTreeRoot->child(income ? 0 : 1)) {
        suiTreeSelect->setCurrentItem(branch);
        ShowTypeNode(branch);
    }
}
