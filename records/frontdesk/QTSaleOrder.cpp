/*
 * Three read-only back-office views of till data. TfrmQTSaleOrder shows one till sale on the
 * TfrmRootOrder document frame: its head fields are bound read-only to dtsMain, its editing
 * buttons are hidden, and their actions are disabled again after every toolbar refresh. Its query
 * button opens TfrmSelectQTSaleORder, a picker with no status filter, and loads the sale chosen
 * there. TfrmQTOnOverLog lists the cashiers' shift log joined to shop and cashier names. It
 * filters that list by two date ranges and two name texts, all passed as bound parameters.
 */
#include "records/frontdesk/QTSaleOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <memory>

HV_WINDOW(TfrmQTSaleOrder, "frmQTSaleOrder", WindowOpenMode::MdiChild, "frmQTSaleOrder", "NQTSaleOrder");
HV_WINDOW(TfrmSelectQTSaleORder, "frmSelectQTSaleORder", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmQTOnOverLog, "frmQTOnOverLog", WindowOpenMode::TopLevel, "frmQTOnOverLog", "NQTCashierLog");

TfrmQTSaleOrder::TfrmQTSaleOrder(QWidget* parent) : TfrmRootOrder(parent, QStringLiteral("frmQTSaleOrder"))
{
    setWindowTitle(tx("前台零售单", "Front-POS bill"));
    lblTitle->setText(tx("前台零售单", "Front-POS bill"));
    strMDataSQL = QStringLiteral("SQLQTSaleOrder");
    strDDataSQL = QStringLiteral("SQLQTSaleOrderDetail");
    strJBBillName = QStringLiteral("XSOrder");
    slstFieldNames = QStringList{QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("Amount")};

    // The head panel's layout is used as a grid; these fields start at row 2.
    auto* head = static_cast<QGridLayout*>(pnlMain->layout());
    int row = 2, col = 0;
    // Each field puts its caption at col and its read-only editor at col+1, three pairs to a row.
    // The 9 fields fill rows 2, 3 and 4, and after Memo col wraps to 0 on row 5, so the day-end
    // box lands at row 5, column 1.
    auto edit = [&](QLineEdit*& e, const char* name, const char* field, const QString& caption) {
        e = Named<QLineEdit>(pnlMain, name);
        e->setReadOnly(true);
        DataLink::bind(e, *dtsMain, QString::fromLatin1(field));
        head->addWidget(new QLabel(caption, pnlMain), row, col);
        head->addWidget(e, row, col + 1);
        col += 2;
        if (col == 6)
            col = 0, ++row;
    };
    edit(suidbShopName, "suidbShopName", "ShopName", tx("零售店", "Shop"));
    edit(suidbStoreName, "suidbStoreName", "StoreName", tx("仓  库", "Warehouse"));
    edit(suidbAmount, "suidbAmount", "Amount", tx("总金额", "Total"));
    edit(suidbRealAmount, "suidbRealAmount", "RealAmount", tx("应收金额", "Amount due"));
    edit(suidbCashierName, "suidbCashierName", "CashierName", tx("收银员", "Cashier"));
    edit(suidbEmployeeName, "suidbEmployeeName", "EmployeeName", tx("导购员", "Shopping guide"));
    edit(suidbCardCode, "suidbCardCode", "CardCode", tx("卡  号", "Card No"));
    edit(suidbAdjustAmount, "suidbAdjustAmount", "AdjustAmount", tx("抹零金额", "Rounding"));
    edit(suidbMemo, "suidbMemo", "Memo", tx("备  注", "Memo"));
    suiDBTotalFlag = Named<QCheckBox>(pnlMain, "suiDBTotalFlag");
    suiDBTotalFlag->setText(tx("是否日结", "Is Banlaced"));
    suiDBTotalFlag->setEnabled(false);
    // The day-end flag TotalFlag is bound with 1 and 0 for the box's two states; the box stays
    // disabled, like the editors.
    DataLink::bind(suiDBTotalFlag, *dtsMain, QStringLiteral("TotalFlag"), 1, 0);
    head->addWidget(suiDBTotalFlag, row, col + 1);

    // A sale of the till is only looked at here.
    for (QToolButton* b : {suitbAdd, suitbEdit, suitbDeleteLine, suitbDeleteOrder, suitbSave, suitbCancel, suitbPrc,
                           suitbUnCheck})
        for (QAction* a : suitbHead->actions())
            if (suitbHead->widgetForAction(a) == b)
                a->setVisible(false);
    // The bottom panel is not shown for a till sale.
    pnlBottom->hide();
}

void TfrmQTSaleOrder::SetsuiToolar(int intType)
{
    // The base sets the actions for intType first; they are all then disabled whatever the state,
    // so even SetsuiToolar(3) after a query leaves the sale uneditable.
    TfrmRootOrder::SetsuiToolar(intType);
    for (QAction* a : {bAdd, bEdit, bDeleteLine, bDeleteOrder, bSave, bCancel, bCheck, bUnCheck, bRed, bCopy})
        a->setEnabled(false);
    suiDBTotalFlag->setEnabled(false);
}

void TfrmQTSaleOrder::bQueryExecute()
{
    // The picker is created without a parent and its stale filters are cleared before exec.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmSelectQTSaleORder")));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return;
    picker->strWhereStr.clear();
    picker->strExplainWhere.clear();
    picker->exec();
    // The chosen number is copied and cleared before the picker is destroyed; an empty number
    // means nothing was chosen, and the shown sale stays as it was.
    const QString no = picker->strOrderNo;
    picker->strOrderNo.clear();
    w.reset();
    if (no.isEmpty())
        return;
    // Loads the chosen sale by its key and puts the toolbar in state 3.
    strMTableIDValue = no;
    RefreshOrder();
    SetsuiToolar(3);
}

TfrmSelectQTSaleORder::TfrmSelectQTSaleORder(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectQTSaleORder"))
{
    SetPicker(QStringLiteral("选择前台零售单"), QStringLiteral("SQLSelectQTSaleOrder"), false);
    SetEnglishLogName(QStringLiteral("Choose Front-POS bill"));
    // Till sales are not audited: no status to choose.
    suicmbStatus->hide();
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == tx("状态", "State"))
            l->hide();
}

TfrmQTOnOverLog::TfrmQTOnOverLog(QWidget* parent) : TfrmRootSui(parent, QStringLiteral("frmQTOnOverLog"))
{
    setWindowTitle(tx("前台收银员交接班日志", "Cashier Log"));
    auto* top = Named<QWidget>(suiForm1, "pnlTop");
    auto* grid = new QGridLayout(top);
    // Date boxes start blank; a range filters only once both of its ends are set.
    auto date = [&](const char* name) {
        auto* d = Named<DateBox>(top, name);
        d->setBlank();
        return d;
    };
    dtOnBeginDate = date("dtOnBeginDate");
    dtOnEndDate = date("dtOnEndDate");
    dtOverBeginDate = date("dtOverBeginDate");
    dtOverEndDate = date("dtOverEndDate");
    suiEdtShop = Named<QLineEdit>(top, "suiEdtShop");
    edtCashier = Named<QLineEdit>(top, "edtCashier");
    grid->addWidget(new QLabel(tx("当班日期", "On duty"), top), 0, 0);
    grid->addWidget(dtOnBeginDate, 0, 1);
    grid->addWidget(new QLabel(tx("至", "To"), top), 0, 2);
    grid->addWidget(dtOnEndDate, 0, 3);
    grid->addWidget(new QLabel(tx("零售店", "Shop"), top), 0, 4);
    grid->addWidget(suiEdtShop, 0, 5);
    grid->addWidget(new QLabel(tx("交班日期", "Hand over"), top), 1, 0);
    grid->addWidget(dtOverBeginDate, 1, 1);
    grid->addWidget(new QLabel(tx("至", "To"), top), 1, 2);
    grid->addWidget(dtOverEndDate, 1, 3);
    grid->addWidget(new QLabel(tx("收银员", "Cashier"), top), 1, 4);
    grid->addWidget(edtCashier, 1, 5);
    suiButton1 = Named<QPushButton>(top, "suiButton1");
    suiButton1->setText(tx("查 询", "Search"));
    grid->addWidget(suiButton1, 1, 6);
    grid->setColumnStretch(7, 1);
    body()->addWidget(top);

    dtsSystemLog = new DataSet(this);
    dtsSystemLog->setObjectName(QStringLiteral("dtsSystemLog"));
    gdSystemLog = Named<DBGrid>(suiForm1, "gdSystemLog");
    gdSystemLog->setDataSet(dtsSystemLog);
    gdSystemLog->setReadOnly(true);
    gdSystemLog->setRowSelect(true);
    gdSystemLog->setRowNumbers(true);
    gdSystemLog->setTitleSort(true);
    gdSystemLog->setAutoSort(true);
    gdSystemLog->setPopupMenu(suiDetailMenu);
    AddColumnMenuItems(gdSystemLog, [this] { return strMDataSQL; });
    body()->addWidget(gdSystemLog, 1);
    connect(suiButton1, &QPushButton::clicked, this, [this] { Guarded([this] { suiButton1Click(); }); });
    resize(1000, 600);
}

void TfrmQTOnOverLog::IniForm()
{
    TfrmRootSui::IniForm();
    // Base query kept in strSQL for suiButton1Click to extend. The LEFT JOINs keep log rows whose
    // shop or cashier is missing, with null names.
    strSQL = QStringLiteral("SELECT a.*, b.ShopName, c.CashierCode, c.CashierName FROM QTOnOverORder a "
                            "LEFT JOIN QTShop b ON a.ShopNo = b.ShopNo LEFT JOIN QTCashier c ON a.CashierNo = c.CashierNo");
    // On opening, the whole log is listed, ordered by on-duty time and then order number.
    dtsSystemLog->open(strSQL + QStringLiteral(" ORDER BY a.OnTime, a.OrderNo"));
    initDbGrid(gdSystemLog, strMDataSQL);
    gdSystemLog->setFrozenCols(2);
}

void TfrmQTOnOverLog::suiButton1Click()
{
    // 1=1 lets every filter below append its own AND clause in any combination.
    QString where = QStringLiteral(" WHERE 1=1");
    QVariantList params;
    // Both ends are compared as dates, so the time of day is ignored: a range from the 1st to the
    // 3rd includes an OnTime of 23:59 on the 3rd. Parameters are added from then to, in the order
    // of the two placeholders.
    auto days = [&](DateBox* from, DateBox* to, const char* field) {
        if (from->isBlank() || to->isBlank())
            return;
        where += QStringLiteral(" AND CAST(a.%1 AS date) >= CAST(? AS date) AND CAST(a.%1 AS date) <= CAST(? AS date)")
                     .arg(QLatin1String(field));
        params << from->date() << to->date();
    };
    days(dtOnBeginDate, dtOnEndDate, "OnTime");
    days(dtOverBeginDate, dtOverEndDate, "OverTime");
    // Typed text matches as text: its wildcards count as themselves.
    auto like = [&](QLineEdit* e, const char* field) {
        QString t = e->text().trimmed();
        if (t.isEmpty())
            return;
        // Backslashes are doubled first so that the escapes added for % and _ are not doubled. For
        // example, 50%_x becomes 50\%\_x, and the parameter becomes %50\%\_x%, a match anywhere in
        // the name.
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        where += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(field));
        params << QStringLiteral("%") + t + QStringLiteral("%");
    };
    like(suiEdtShop, "b.ShopName");
    like(edtCashier, "c.CashierName");
    // The dataset is reopened with the combined filter, then the grid's columns and its two frozen
    // columns are set up again.
    dtsSystemLog->close();
    dtsSystemLog->open(strSQL + where + QStringLiteral(" ORDER BY a.OnTime, a.OrderNo"), params);
    initDbGrid(gdSystemLog, strMDataSQL);
    gdSystemLog->setFrozenCols(2);
}
