/*
 * Lists a partner's documents from the side's pick SQL so the clerk can choose the ones a payment
 * or receipt settles; the two classes differ only in the PaySide they pass. IniForm loads the SQL
 * and opens the last fifteen days. The query button reopens on the date boxes and an order-number
 * fragment, while the advanced filter swaps the dates for a free condition; both keep strWhere and
 * its partner filter. Selecting copies the chosen rows into the caller's dtsReturn under the line
 * column names and closes with accept.
 */
#include "documents/payments/SelectPayDetail.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Each window name here matches the one its constructor passes to TfrmRootDialog.
HV_WINDOW(TfrmSelectPayDetail, "frmSelectPayDetail", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectReciveDetail, "frmSelectReciveDetail", WindowOpenMode::Inner, "", "");

TfrmSelectPayDetail::TfrmSelectPayDetail(QWidget* parent)
    : TfrmSelectPayDetail(parent, QStringLiteral("frmSelectPayDetail"), PaySide::Supplier())
{
}

TfrmSelectReciveDetail::TfrmSelectReciveDetail(QWidget* parent)
    : TfrmSelectPayDetail(parent, QStringLiteral("frmSelectReciveDetail"), PaySide::Client())
{
}

// Builds the same layout for both sides; only the title, the query button's caption and the column
// item's caption follow side.sales.
TfrmSelectPayDetail::TfrmSelectPayDetail(QWidget* parent, const QString& name, const PaySide& side)
    : TfrmRootDialog(parent, name), m_side(side)
{
    setWindowTitle(side.sales ? tx("收款选择销售单", "Choose sales bills") : tx("付款选择进货单", "Choose purchase bills"));
    resize(860, 520);
    dtsMain = new DataSet(this);
    dtsMain->setObjectName(QStringLiteral("dtsMain"));
    ShowOrderKinds(QStringLiteral("OrderKind"));

    QWidget* top = Named<QWidget>(suiForm1, "pnlTop");
    auto* row = new QHBoxLayout(top);
    auto labelled = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, top);
        label->setBuddy(w);
        row->addWidget(label);
        row->addWidget(w);
    };
    dbtBeginDate = Named<DateBox>(top, "dbtBeginDate");
    dbtEndDate = Named<DateBox>(top, "dbtEndDate");
    edtOrderNo = Named<QLineEdit>(top, "edtOrderNo");
    labelled(tx("开始日期", "Begin date"), dbtBeginDate);
    labelled(tx("结束日期", "End date"), dbtEndDate);
    labelled(tx("单号", "Bill No"), edtOrderNo);
    btQuery = AddButton(top, "btQuery", side.sales ? tx("查找", "Find") : tx("查询", "Query"), row);
    row->addStretch(1);
    m_body->addWidget(top);

    dbgMain = Named<DBGrid>(suiForm1, "dbgMain");
    dbgMain->setDataSet(dtsMain);
    dbgMain->setReadOnly(true);
    dbgMain->setRowSelect(true);
    dbgMain->setMultiSelect(true);
    DrawSerialTitle(dbgMain);
    dbgMain->setPopupMenu(suiDetailMenu);
    // The receipt dialog words its column item on its own.
    const auto [n1, n2] = AddColumnMenuItems(dbgMain, [this] { return m_side.pickSql; }, tx("保存界面", "Save Interface"),
                                             nullptr, side.sales ? tx("修改模块列设置", "Set Columns") : QString());
    // n1 and n2 are the two items AddColumnMenuItems returns; they are given pickSql, the same key
    // initDbGrid gets in IniForm.
    n1->setObjectName(QStringLiteral("N1"));
    n2->setObjectName(QStringLiteral("N2"));
    m_body->addWidget(dbgMain, 1);

    QWidget* bottom = Named<QWidget>(suiForm1, "pnlBottom");
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch(1);
    btSelect = AddButton(bottom, "btSelect", tx("选择", "Select"), buttons);
    suiButton3 = AddButton(bottom, "suiButton3", tx("高级查询", "Advanced"), buttons);
    suiButton5 = AddButton(bottom, "suiButton5", tx("导出", "Export"), buttons);
    suiButton4 = AddButton(bottom, "suiButton4", tx("打印", "Print"), buttons);
    // The print button is built but kept hidden and is not connected to any handler.
    suiButton4->hide();
    suiButton6 = AddButton(bottom, "suiButton6", tx("退出", "Quit"), buttons);
    MarkDiscarding(suiButton6);
    m_body->addWidget(bottom);

    // Each button runs its handler through GuardedAction, and double-clicking a row selects just
    // as the Select button does.
    auto on = [this](QPushButton* b, void (TfrmSelectPayDetail::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(btQuery, &TfrmSelectPayDetail::btQueryClick);
    on(btSelect, &TfrmSelectPayDetail::btSelectClick);
    on(suiButton3, &TfrmSelectPayDetail::suiButton3Click);
    on(suiButton5, &TfrmSelectPayDetail::suiButton5Click);
    on(suiButton6, &TfrmSelectPayDetail::suiButton6Click);
    connect(dbgMain, &DBGrid::cellDoubleClicked, this, [this] { GuardedAction([this] { dbgMainDblClick(); }); });
}

// Every query is sorted by date and then by document number, so the SQL passed in must end with
// its WHERE conditions; a DbError is shown as a message instead of propagating.
void TfrmSelectPayDetail::openOn(const QString& sql, const QVariantList& params)
{
    try {
        dtsMain->open(sql + QStringLiteral(" ORDER BY OrderDate, PDOrderNo"), params);
    } catch (const DbError&) {
        ShowErrorMsg(tx("SQL语句存在语法错误！", "The SQL sentence of the DD has solecism!"));
    }
}

namespace {
// Both bounds are inclusive and OrderDate is cut to its date, so a document timed late on the end
// day still counts.
const QString kDays = QStringLiteral(" AND CAST(OrderDate AS date) BETWEEN CAST(? AS date) AND CAST(? AS date)");
}

void TfrmSelectPayDetail::IniForm()
{
    TfrmRootDialog::IniForm();
    GetDataSQL(m_side.pickSql, MainSQL);
    // Without a pick SQL the dialog stays empty, and every query handler returns early on the same
    // check.
    if (MainSQL.isEmpty())
        return;
    // The default range runs 15 days back to today: opened on the 20th of a month, it shows
    // documents from the 5th on.
    const QDate today = QDate::currentDate();
    strBeginDate = today.addDays(-15).toString(QStringLiteral("yyyy-MM-dd"));
    strEndDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    dbtBeginDate->setDate(today.addDays(-15));
    dbtEndDate->setDate(today);
    // A blank condition becomes " 1=1 " so that the partner filter and kDays, which start with
    // AND, always have a clause to follow.
    if (strWhere.trimmed().isEmpty())
        strWhere = QStringLiteral(" 1=1 ");
    // SupplierNo (the same string as ClientNo in the receipt dialog) must be set before IniForm;
    // it is quoted into strWhere, so it also limits later queries and the advanced filter.
    if (!SupplierNo.isEmpty())
        strWhere += QStringLiteral(" And %1= %2").arg(m_side.partnerNo, QuotedStr(SupplierNo));
    openOn(MainSQL + QStringLiteral(" where ") + strWhere + kDays, {strBeginDate, strEndDate});
    initDbGrid(dbgMain, m_side.pickSql);
}

void TfrmSelectPayDetail::btQueryClick()
{
    if (MainSQL.isEmpty())
        return;
    // A query runs on the dates its boxes hold, never past a refused one.
    if (!DatesTaken())
        return;
    // The boxes can be blank after an advanced filter, which clears both of them.
    if (dbtBeginDate->isBlank() || dbtEndDate->isBlank()) {
        ShowInfoMsg(m_side.sales ? tx("请选择开始日期和结束日期！", "Please choose the beginning date and ending date!")
                                 : tx("请选择开始日期和结束日期！", "Please choose the  date to query!"));
        return;
    }
    strBeginDate = dbtBeginDate->text();
    strEndDate = dbtEndDate->text();
    QString sql = MainSQL + QStringLiteral(" where ") + strWhere + kDays;
    QVariantList params{strBeginDate, strEndDate};
    // A typed number matches anywhere in PDOrderNo: "12" becomes %12%, with the typed text passed
    // through LikeEscape first.
    if (const QString no = edtOrderNo->text().trimmed(); !no.isEmpty()) {
        sql += QStringLiteral(" And PDOrderNo LIKE ?");
        params << QStringLiteral("%") + LikeEscape(no) + QStringLiteral("%");
    }
    openOn(sql, params);
}

void TfrmSelectPayDetail::suiButton3Click()
{
    if (MainSQL.isEmpty())
        return;
    QString where, explain;
    // A cancelled dialog or an empty condition leaves the current list as it is.
    if (!ShowFilterDialog(where, explain) || where.trimmed().isEmpty())
        return;
    // The date and number boxes are cleared because the advanced result is no longer limited by
    // them; the partner part of strWhere still applies through AndCondition.
    dbtBeginDate->setBlank();
    dbtEndDate->setBlank();
    edtOrderNo->clear();
    openOn(MainSQL + QStringLiteral("\r\n where ") + AndCondition(strWhere, where), {});
    if (dtsMain->active())
        dtsMain->first();
}

void TfrmSelectPayDetail::suiButton5Click() { ExportGridToChosenFile(dbgMain); }

void TfrmSelectPayDetail::suiButton6Click() { reject(); }

void TfrmSelectPayDetail::btSelectClick()
{
    // Appends one line per selected row, or for the current row when none is selected; without a
    // dtsReturn, or with an empty list, it appends nothing and still accepts.
    if (dtsReturn && dtsMain->active() && !dtsMain->isEmpty()) {
        QList<int> rows = dbgMain->selectedRows();
        if (rows.isEmpty())
            rows << dtsMain->recNo();
        // StoreName's change handler is removed before the copy, so setting that field on each
        // appended line does not run it.
        if (Field* store = dtsReturn->findField(QStringLiteral("StoreName")))
            store->setOnChange(nullptr);
        auto at = [this](int r, const char* f) { return dtsMain->valueAt(r, dtsMain->fieldIndex(QString::fromLatin1(f))); };
        for (int r : rows) {
            const QVariant need = at(r, "NeedPayAmount"), real = at(r, "RealPayAmount");
            dtsReturn->append();
            dtsReturn->setValue(QStringLiteral("PayOrderNo"), at(r, "PDOrderNo"));
            dtsReturn->setValue(QStringLiteral("PDOrderDate"), at(r, "OrderDate"));
            dtsReturn->setValue(QStringLiteral("PDRelateOrderNo"), at(r, "BillOrderNo"));
            for (const char* same : {"CollateType", "StoreName", "TableType", "NeedPayAmount", "RealPayAmount"})
                dtsReturn->setValue(QString::fromLatin1(same), at(r, same));
            dtsReturn->setValue(QStringLiteral("PDOperator"), at(r, "Operator"));
            dtsReturn->setValue(QStringLiteral("PDCheckMan"), at(r, "CheckMan"));
            dtsReturn->setValue(QStringLiteral("PDCheckDate"), at(r, "CheckDate"));
            dtsReturn->setValue(QStringLiteral("PDDptNAme"), at(r, "DepartmentName"));
            dtsReturn->setValue(QStringLiteral("PDEployName"), at(r, "EmployeeName"));
            // NowCollated starts as the whole open amount: a need of 500 with 120 already settled
            // gives 380, and a null RealPayAmount leaves the full 500.
            dtsReturn->setValue(QStringLiteral("NowCollated"),
                                real.isNull() ? need.toDouble() : need.toDouble() - real.toDouble());
            dtsReturn->setValue(QStringLiteral("Adjust"), 0);
            dtsReturn->post();
        }
    }
    accept();
}
