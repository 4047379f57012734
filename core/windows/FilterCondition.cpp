/*
 * A dialog that collects query conditions into the caller's condition rows, plus the root window's
 * two ways of turning such rows into a WHERE clause and its explanation. The caller sets dtsFields
 * and dtsQuery before exec; FormShow fills the field list from dtsFields and binds the grid to
 * dtsQuery, and neither pointer is checked for null before dtsQuery is used. Choosing a field sets
 * the comparisons and which value entry is shown; Add appends one row to dtsQuery, and OK checks
 * that every required field has a row before BuildFilterString turns the rows into strFilterString
 * and strFilterExplain. ShowFilterDialog runs the dialog on the module's fields and drops the
 * connector that leads the built clause.
 */
#include "core/windows/FilterCondition.h"
#include "core/data/DataModule.h"
#include "core/data/FilterString.h"
#include "core/windows/Lookups.h"
#include "core/data/PubUtils.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <stdexcept>

HV_WINDOW(TfrmFilterCondition, "frmFilterCondition", WindowOpenMode::Inner, "", "");

namespace {

// Turns the UTF-8 literals of the value lists into QStrings.
QStringList texts(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// The fixed value lists of value-entry kinds 31 to 34.
QStringList valueList(int kind)
{
    // The item text is both the stored value and the shown text of a condition, so it has to be
    // what the filtered column holds.
    switch (kind) {
    case 31:
        return texts({"进货订单", "进货退回单"});
    case 32:
        return texts({"销售订单", "销售退回单"});
    case 33:
        return texts({"进货订单", "进货单", "进货退货单", "付款单", "销售订单", "销售单", "现款销售单", "销售退货单",
                      "收款单", "仓库盘点单", "仓库调拨单", "组装/拆卸单", "其他出入库", "费用单", "其他收入单",
                      "银行存取款"});
    case 34:
        return texts({"1", "0"});
    default:
        return {};
    }
}

// Master-data pickers of kinds 10 to 19: the lookup, its code column, and
// the columns that give the value and what is shown.
using LookupFn = bool (*)(const QString&, const QString&, const QString&, DataSet&);
// One picker kind: the lookup routine is called with its code column, and the found record's key
// column becomes the SQL value while its shown column goes into the edit box.
struct LookupKind {
    int kind;
    LookupFn lookup;
    const char* code;
    const char* key;
    const char* shown;
};
// Kind 16 shows the expense code rather than a name. Together with the tree list, these tables
// cover every kind that ChooseField sends to a picker: 10 to 19 here, and 20, 21, 22, 25 and 26 as
// trees.
const LookupKind kLookups[] = {
    {10, LookupGoods, "GoodsCode", "GoodsNo", "GoodsName"},
    {11, LookupClient, "ClientCode", "ClientNo", "ClientName"},
    {12, LookupSupplier, "SupplierCode", "SupplierNo", "SupplierName"},
    {13, LookupStore, "StoreCode", "StoreNo", "StoreName"},
    {14, LookupCounterman, "EmployeeCode", "EmployeeNo", "EmployeeName"},
    {15, LookupEmployee, "EmployeeCode", "EmployeeNo", "EmployeeName"},
    {16, LookupExpense, "ExpenseCode", "ExpenseNo", "ExpenseCode"},
    {17, LookupRePay, "AccSubjectCode", "AccSubjectNo", "AccSubjectName"},
    {18, LookupQTShop, "ShopCode", "ShopNo", "ShopName"},
    {19, LookupCashier, "CashierCode", "CashierNo", "CashierName"},
};
// Category trees of kinds 20 to 26, by window name.
const std::pair<int, const char*> kTrees[] = {
    {20, "frmSupplierType"}, {21, "frmGoodsType"}, {22, "frmClientTpye"}, {25, "frmExpenseType"}, {26, "frmDepartMent"}};


} // namespace

// The text, picker, list and date entries sit side by side on the second grid row; showEntry hides
// all but one of them.
TfrmFilterCondition::TfrmFilterCondition(QWidget* owner) : TfrmRootDialog(owner, QStringLiteral("frmFilterCondition"))
{
    setWindowTitle(tx("查找条件设置", "Query Condition Setting"));
    resize(640, 420);
    QWidget* top = Named<QWidget>(suiForm1, "pnlTop");
    auto* grid = new QGridLayout(top);
    grid->addWidget(new QLabel(tx("条件选择：", "Condition:"), top), 0, 0);
    cmbFields = Named<QComboBox>(top, "cmbFields");
    grid->addWidget(cmbFields, 0, 1);
    cmbOperator = Named<QComboBox>(top, "cmbOperator");
    grid->addWidget(cmbOperator, 0, 2);

    // The value entries share one place; the chosen field shows one of them.
    auto* value = new QHBoxLayout;
    value->setContentsMargins(0, 0, 0, 0);
    edtValue = Named<QLineEdit>(top, "edtValue");
    value->addWidget(edtValue, 1);
    btSelect = AddButton(top, "btSelect", QStringLiteral("......."), value);
    // The button is as wide as eight dots in its font, plus 8 pixels of margin.
    btSelect->setFixedWidth(btSelect->fontMetrics().horizontalAdvance(QStringLiteral("........")) + 8);
    cmbValue = Named<QComboBox>(top, "cmbValue");
    value->addWidget(cmbValue, 1);
    pnlDates = Named<QWidget>(top, "pnlDates");
    auto* dates = new QHBoxLayout(pnlDates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->addWidget(new QLabel(tx("开始日期：", "Begin date:"), pnlDates));
    edtBeginDate = Named<DateBox>(pnlDates, "edtBeginDate");
    dates->addWidget(edtBeginDate, 1);
    dates->addWidget(new QLabel(tx("结束日期：", "End date:"), pnlDates));
    edtEndDate = Named<DateBox>(pnlDates, "edtEndDate");
    dates->addWidget(edtEndDate, 1);
    value->addWidget(pnlDates, 1);
    grid->addLayout(value, 1, 0, 1, 3);

    grid->addWidget(new QLabel(tx("连接符号：", "Joint mark:"), top), 2, 0);
    cmbAndOr = Named<QComboBox>(top, "cmbAndOr");
    cmbAndOr->addItems({AndWord(), OrWord()});
    grid->addWidget(cmbAndOr, 2, 1);
    auto* add = new QHBoxLayout;
    btAdd = AddButton(top, "btAdd", tx("添  加", "Add"), add);
    grid->addLayout(add, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    m_body->addWidget(top);

    dbgCondition = Named<DBGrid>(suiForm1, "dbgCondition");
    dbgCondition->setReadOnly(true);
    dbgCondition->setRowSelect(true);
    m_body->addWidget(dbgCondition, 1);

    QWidget* bottom = Named<QWidget>(suiForm1, "pnlBottom");
    auto* buttons = new QHBoxLayout(bottom);
    btDelete = AddButton(bottom, "btDelete", tx("删  除", "Delete"), buttons);
    btClear = AddButton(bottom, "btClear", tx("清  空", "Clear"), buttons);
    buttons->addStretch(1);
    btOK = AddButton(bottom, "btOK", tx("确  定", "OK"), buttons);
    btCancel = AddButton(bottom, "btCancel", tx("取  消", "Cancel"), buttons);
    MarkDiscarding(btCancel);
    m_body->addWidget(bottom);

    // Until a field is chosen, the plain text entry is shown.
    showEntry(Entry::Text);
    // Wraps a parameterless handler so that each click runs it inside Guarded.
    auto on = [this](auto* sender, auto signal, void (TfrmFilterCondition::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    // Connected apart from the others because its handler takes the chosen index.
    connect(cmbFields, &QComboBox::currentIndexChanged, this, [this](int i) { Guarded([&] { ChooseField(i); }); });
    on(btSelect, &QPushButton::clicked, &TfrmFilterCondition::SelectValue);
    on(btAdd, &QPushButton::clicked, &TfrmFilterCondition::AddCondition);
    on(btDelete, &QPushButton::clicked, &TfrmFilterCondition::DeleteCondition);
    // Double-clicking a condition deletes it, just as the Delete button does.
    on(dbgCondition, &DBGrid::cellDoubleClicked, &TfrmFilterCondition::DeleteCondition);
    on(btClear, &QPushButton::clicked, &TfrmFilterCondition::ClearConditions);
    on(btOK, &QPushButton::clicked, &TfrmFilterCondition::Confirm);
    on(btCancel, &QPushButton::clicked, &TfrmFilterCondition::Cancel);
}

void TfrmFilterCondition::FormShow()
{
    TfrmRootDialog::FormShow();
    {
        // Blocks signals so that refilling the list does not run ChooseField for each item added.
        const QSignalBlocker quiet(cmbFields);
        cmbFields->clear();
        if (dtsFields)
            for (int row = 0; row < dtsFields->recordCount(); ++row)
                cmbFields->addItem(dtsFields->valueAt(row, dtsFields->fieldIndex(QStringLiteral("CFieldName"))).toString());
        // No field starts chosen, so Add refuses until the operator picks one.
        cmbFields->setCurrentIndex(-1);
    }
    dbgCondition->setDataSet(dtsQuery);
    dbgCondition->clearColumns();
    // The English build shows OperatorC, the comparison's shown text stored by AddCondition; other
    // builds show the Operator column, which holds the comparison code.
    const std::pair<const char*, QString> columns[] = {
        {"CFieldName", tx("条件项目", "Condition Item")},
        {Build::english() ? "OperatorC" : "Operator", tx("比较符", "Comparison")},
        {"CValue", tx("条件值", "Condition Value")},
        {"AndOr", tx("连接符号", "Joint Mark")}};
    for (const auto& [field, title] : columns) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(field);
        c.title = title;
        // The value column is 200 wide; every other column is 110.
        c.width = c.fieldName == QLatin1String("CValue") ? 200 : 110;
        dbgCondition->addColumn(c);
    }
    dbgCondition->applyColumns();
}

void TfrmFilterCondition::showEntry(Entry entry)
{
    m_entry = entry;
    // The picker entry reuses the edit box, read-only, so only a pick can set its text.
    edtValue->setVisible(entry == Entry::Text || entry == Entry::Picker);
    edtValue->setReadOnly(entry == Entry::Picker);
    btSelect->setVisible(entry == Entry::Picker);
    cmbValue->setVisible(entry == Entry::List);
    pnlDates->setVisible(entry == Entry::Dates);
}

void TfrmFilterCondition::ChooseField(int index)
{
    // An index of -1, as after clearing the list, leaves the comparisons and the value entry as
    // they were.
    if (!dtsFields || index < 0 || index >= dtsFields->recordCount())
        return;
    // Moves dtsFields to the chosen row, so that fieldByName reads that field's type and kind.
    dtsFields->setRecNo(index);
    const int type = dtsFields->fieldByName(QStringLiteral("DataType")).asInteger();
    const int kind = dtsFields->fieldByName(QStringLiteral("TypeValue")).asInteger();

    cmbOperator->clear();
    for (const QString& op : FilterOperators(type))
        cmbOperator->addItem(FilterOperatorText(op), op);
    // If the default comparison is not in the list, findData gives -1 and no comparison is
    // selected; AddCondition then refuses.
    cmbOperator->setCurrentIndex(cmbOperator->findData(DefaultFilterOperator(type)));

    edtValue->clear();
    // Clears the previous field's pick, so a key picked for one field cannot be stored under
    // another.
    strRealValue.clear();
    m_pick = nullptr;
    if (kind == 2) {
        // Kind 2 takes a date range that starts 15 days before today and ends today.
        edtBeginDate->setText(QDate::currentDate().addDays(-15).toString(ShortDateFormat));
        edtEndDate->setText(QDate::currentDate().toString(ShortDateFormat));
        showEntry(Entry::Dates);
    } else if (const QStringList list = valueList(kind); !list.isEmpty()) {
        cmbValue->clear();
        cmbValue->addItems(list);
        showEntry(Entry::List);
    } else if ((kind >= 10 && kind <= 22) || kind == 25 || kind == 26) {
        setPicker(kind);
        showEntry(Entry::Picker);
    } else {
        showEntry(Entry::Text);
    }
}

void TfrmFilterCondition::setPicker(int kind)
{
    // The two tables share no kind, so at most one of the loops below sets the picker.
    m_pick = nullptr;
    for (const LookupKind& k : kLookups) {
        if (k.kind != kind)
            continue;
        // No record has an empty code, so the lookup goes straight to its picker.
        m_pick = [k](QString& key, QString& shown) {
            DataSet found;
            if (!k.lookup(QString::fromLatin1(k.code), QString(), QStringLiteral("1=1"), found) || found.isEmpty())
                return false;
            key = found.value(QString::fromLatin1(k.key)).toString();
            shown = found.value(QString::fromLatin1(k.shown)).toString();
            return true;
        };
    }
    for (const auto& [treeKind, window] : kTrees) {
        if (treeKind != kind)
            continue;
        m_pick = [this, name = QString::fromLatin1(window)](QString& key, QString& shown) {
            // The tree window is owned by the unique_ptr, so it is deleted after exec, even when
            // the cast check below throws.
            std::unique_ptr<QWidget> made(WindowCatalogue::createRequired(name, this));
            auto* tree = qobject_cast<TfrmTypeBase*>(made.get());
            if (!tree)
                throw std::logic_error(name.toStdString() + " is not a category tree");
            tree->exec();
            // An empty type number means nothing was picked; the key stored is the tree's auto
            // code, not that number.
            if (tree->strReturnTypeNo.isEmpty())
                return false;
            key = tree->strReturnAutoCode;
            shown = tree->strReturnTypeName;
            return true;
        };
    }
}

void TfrmFilterCondition::SelectValue()
{
    QString key, shown;
    // A cancelled pick, or a field that has no picker, clears both the key and the text instead of
    // keeping the earlier pick.
    if (!m_pick || !m_pick(key, shown)) {
        key.clear();
        shown.clear();
    }
    strRealValue = key;
    edtValue->setText(shown);
}

// Always returns false; the callers return right after it anyway.
bool TfrmFilterCondition::refuse(const QString& text, QWidget* focus)
{
    prompt::show(prompt::Icon::Information, tx("提示", "Hint"), text);
    if (focus)
        focus->setFocus();
    return false;
}

void TfrmFilterCondition::AddCondition()
{
    // The checks run in a fixed order: the field, then the comparison, then the value for the
    // entry shown; each refusal moves focus to the control at fault.
    if (!dtsFields || cmbFields->currentIndex() < 0) {
        refuse(tx("请选择条件项目！ ", "Please choose the Condition name! "), cmbFields);
        return;
    }
    if (cmbOperator->currentIndex() < 0) {
        refuse(tx("请选择比较符！ ", "Please choose the Comparison code! "), cmbOperator);
        return;
    }
    dtsFields->setRecNo(cmbFields->currentIndex());
    const int type = dtsFields->fieldByName(QStringLiteral("DataType")).asInteger();
    QString value1, value2, shown;
    switch (m_entry) {
    case Entry::Text:
    case Entry::Picker:
        if (edtValue->text().trimmed().isEmpty()) {
            refuse(tx("请输入条件值！ ", "The  Condition data can not be empty!"), edtValue);
            return;
        }
        if (cmbAndOr->currentText().trimmed().isEmpty()) {
            refuse(tx("请选择连接符号！ ", "Please choose the Joint mark! "), cmbAndOr);
            return;
        }
        // DataType 2 requires a number; the check reads the edit box text, which is only done for
        // typed and picked values.
        if (type == 2 && !IsNumber(edtValue->text())) {
            refuse(tx("你输入的不是数字类型,请输入数字！ ", "You did not input figure! Please input figure! "), edtValue);
            return;
        }
        // A picked value stores the record key in CValue1 and the shown name in CValue; a typed
        // value goes into both.
        value1 = m_entry == Entry::Picker ? strRealValue : edtValue->text();
        shown = edtValue->text();
        break;
    case Entry::List:
        if (cmbValue->currentText().trimmed().isEmpty()) {
            refuse(tx("请输入条件值！ ", "The  Condition data can not be empty!! "), cmbValue);
            return;
        }
        value1 = shown = cmbValue->currentText();
        break;
    case Entry::Dates:
        if (!IsDate(edtBeginDate->text()) || !IsDate(edtEndDate->text())) {
            refuse(tx("请输入起止日期！ ", "Plese input beginning-ending Date"),
                   IsDate(edtBeginDate->text()) ? edtEndDate : edtBeginDate);
            return;
        }
        value1 = edtBeginDate->text().trimmed();
        value2 = edtEndDate->text().trimmed();
        // A range is shown as the begin date and the end date joined by the build's word for "to".
        shown = value1 + tx("至", " To ") + value2;
        break;
    }
    // The stored comparison is the item's code, not its shown text.
    const QString op = cmbOperator->currentData().toString();
    dtsQuery->append();
    // These columns are copied from dtsFields' current row, which was set to the chosen field just
    // above.
    for (const char* f : {"FieldsName", "CFieldName", "DataType", "TypeValue"})
        dtsQuery->setValue(QString::fromLatin1(f), dtsFields->value(QString::fromLatin1(f)));
    dtsQuery->setValue(QStringLiteral("Operator"), op);
    if (Build::english())
        dtsQuery->setValue(QStringLiteral("OperatorC"), cmbOperator->currentText());
    dtsQuery->setValue(QStringLiteral("AndOr"), cmbAndOr->currentText());
    dtsQuery->setValue(QStringLiteral("CValue1"), value1);
    // CValue2 is written only for a date range; other rows leave it unset.
    if (m_entry == Entry::Dates)
        dtsQuery->setValue(QStringLiteral("CValue2"), value2);
    dtsQuery->setValue(QStringLiteral("CValue"), shown);
    dtsQuery->post();
}

void TfrmFilterCondition::DeleteCondition()
{
    // Removes the current row; does nothing when the rows are closed or empty.
    if (dtsQuery->active() && !dtsQuery->isEmpty())
        dtsQuery->remove();
}

// Hands dtsQuery to CreateFilterRows, the same call that ShowFilterDialog uses when the rows are
// not yet open.
void TfrmFilterCondition::ClearConditions() { CreateFilterRows(*dtsQuery); }

void TfrmFilterCondition::Confirm()
{
    // known gathers every field name of the module, trimmed, for BuildFilterString.
    QStringList known;
    if (dtsFields) {
        const int nameField = dtsFields->fieldIndex(QStringLiteral("FieldsName"));
        const int demandField = dtsFields->fieldIndex(QStringLiteral("DemandFlag"));
        for (int row = 0; row < dtsFields->recordCount(); ++row) {
            const QString name = dtsFields->valueAt(row, nameField).toString();
            known << name.trimmed();
            // DemandFlag 1 marks a required field; without that column no field is required.
            if (demandField < 0 || dtsFields->valueAt(row, demandField).toInt() != 1)
                continue;
            if (!dtsQuery->lookup(QStringLiteral("FieldsName"), {name}, QStringLiteral("FieldsName")).isValid()) {
                ShowInfoMsg(tx("查询条件 [%1] 为必须添加的条件！%2请将它添加到查询条件中。",
                               "Query condition [%1] must be an adding condition! %2 please add it into query condition!")
                                .arg(name, QStringLiteral("\n")));
                // Returning before Close keeps the dialog open, so the missing condition can still
                // be added.
                return;
            }
        }
    }
    // A ConditionError leaves blnIsOK false, keeps its message in strError and still closes;
    // ShowFilterDialog then shows it. Other exceptions are not caught here.
    try {
        BuildFilterString(*dtsQuery, known, strFilterString, strFilterExplain);
        blnIsOK = true;
    } catch (const ConditionError& e) {
        strError = e.message();
    }
    Close();
}

void TfrmFilterCondition::Cancel()
{
    blnIsOK = false;
    Close();
}

// ---- the root window's operations -------------------------------------------

namespace {
// The module's filterable fields, in key order.
void openFields(const QString& moduleNo, DataSet& fields)
{
    // The table name depends on the build; the module number is a bound parameter.
    fields.open(QStringLiteral("SELECT * FROM %1 WHERE ModuleNo = ? ORDER BY ConditionId").arg(byBuild("XTFCondition")),
                {moduleNo});
}

QString withoutConnector(const QString& where)
{
    // Drops a leading AND or OR: " AND x=1" has "AND " among its first five characters, so the
    // text after "AND" remains: " x=1".
    const QString upper = where.toUpper();
    if (upper.left(5).contains(QLatin1String("AND ")))
        return where.mid(upper.indexOf(QLatin1String("AND")) + 3);
    if (upper.left(4).contains(QLatin1String("OR ")))
        return where.mid(upper.indexOf(QLatin1String("OR ")) + 3);
    return where;
}
} // namespace

bool TfrmRoot::ShowFilterDialog(QString& Where, QString& Explain)
{
    // Both outputs are cleared first, so every false return leaves them empty.
    Where.clear();
    Explain.clear();
    try {
        DataSet fields;
        openFields(strModuleNo, fields);
        // The rows are created only when closed, so conditions carry over from one opening of the
        // dialog to the next.
        if (!dtsQuery->active())
            CreateFilterRows(*dtsQuery);
        TfrmFilterCondition dlg(this);
        dlg.dtsFields = &fields;
        dlg.dtsQuery = dtsQuery;
        // A cancel leaves strFilterString empty, so this call still returns true, with an empty
        // Where.
        dlg.exec();
        if (!dlg.strError.isEmpty()) {
            ShowErrorMsg(dlg.strError);
            return false;
        }
        Where = withoutConnector(dlg.strFilterString);
        Explain = dlg.strFilterExplain;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Builds from rows the caller already holds, with no dialog, no required-field check and no
// dropping of the connector; only a ConditionError is caught and shown.
bool TfrmRoot::GetFilterString(DataSet& ConditionSet, QString& Where, QString& Explain)
{
    try {
        DataSet fields;
        openFields(strModuleNo, fields);
        QStringList known;
        for (int row = 0; row < fields.recordCount(); ++row)
            known << fields.valueAt(row, fields.fieldIndex(QStringLiteral("FieldsName"))).toString().trimmed();
        BuildFilterString(ConditionSet, known, Where, Explain);
        return true;
    } catch (const ConditionError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
}
