/*
 * Runs the retail day-end and the check that should come before it, in two dialogs. The day-end
 * dialog checks the bAdd right and disables both buttons. It then hands the connection,
 * Ctx.MinusStorage and the user to DayEndRules::Run, whose progress callback drives the progress
 * bar, and the kind of outcome picks the message box. The check button runs DayEndRules::Check the
 * same way and shows each finding. When negative stock is reported, it opens the frmQTSaleCheck
 * list modally; that list is filled read-only from DayEndRules::CheckListSql and can be exported.
 */
#include "records/frontdesk/QTDaySale.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/frontdesk/DayEndRules.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

HV_WINDOW(TfrmQTDaySale_Total, "frmQTDaySale_Total", WindowOpenMode::Modal, "frmQTDaySale_Total", "NQTDayCollate");
// Registered under the name that suiButton2Click passes to WindowCatalogue::createRequired.
HV_WINDOW(TfrmQTSaleCheck, "frmQTSaleCheck", WindowOpenMode::Inner, "", "");

TfrmQTDaySale_Total::TfrmQTDaySale_Total(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmQTDaySale_Total"))
{
    setWindowTitle(tx("零售日结", "POS sales daily-balance"));
    lblHint = Named<QLabel>(suiForm1, "lblHint",
                            tx("说明：\n"
                               "1、零售数据日结将前台零售单汇总，生成已审核的销售出库单和收款单，"
                               "并从各零售仓库中减去库存；\n"
                               "2、日结可以一天多次，也可以多天一次，建议每天日结一次；\n"
                               "3、日结之前请先进行零售数据检查。",
                               "Hint :\n"
                               "1. The daily-balance totals the POS bills into audited sales bills and gathering bills.\n"
                               "2. The sold goods are taken off the stock of the retail warehouses.\n"
                               "3. It may run several times a day, or once for several days.\n"
                               "4. Running it once every day is advised.\n"
                               "5. Check the POS bills before the daily-balance."));
    lblHint->setWordWrap(true);
    body()->addWidget(lblHint);
    // The bar stays hidden until the first progress call, which shows it; it is hidden again
    // whenever a run or check ends.
    pgbBackup = Named<QProgressBar>(suiForm1, "pgbBackup");
    pgbBackup->setRange(0, 100);
    pgbBackup->hide();
    body()->addWidget(pgbBackup);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    suiButton1 = AddButton(suiForm1, "suiButton1", tx("零售数据日结", "Daily-balance"), bottom);
    suiButton2 = AddButton(suiForm1, "suiButton2", tx("零售数据检查", "Check Pos Bill"), bottom);
    body()->addLayout(bottom);
    connect(suiButton1, &QPushButton::clicked, this, [this] { Guarded([this] { suiButton1Click(); }); });
    connect(suiButton2, &QPushButton::clicked, this, [this] { Guarded([this] { suiButton2Click(); }); });
    resize(520, 260);
}

// Callback for Run and Check. repaint draws the new value at once, so the bar moves even while the
// synchronous work keeps the event loop from painting.
void TfrmQTDaySale_Total::progress(int value)
{
    pgbBackup->setValue(value);
    pgbBackup->show();
    pgbBackup->repaint();
}

void TfrmQTDaySale_Total::suiButton1Click()
{
    // The day-end writes the documents and the books of the till sales.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bAdd")))
        return;
    // Both buttons stay off for the whole run, so neither a second day-end nor a check can start
    // while one is posting.
    suiButton1->setEnabled(false);
    suiButton2->setEnabled(false);
    DayEndRules::Outcome o;
    try {
        o = DayEndRules::Run(Db(), Ctx.MinusStorage, Ctx.CurUserName, [this](int v) { progress(v); });
    } catch (...) {
        pgbBackup->hide();
        suiButton1->setEnabled(true);
        suiButton2->setEnabled(true);
        throw;
    }
    pgbBackup->hide();
    suiButton1->setEnabled(true);
    suiButton2->setEnabled(true);
    // Posted is logged under the user and shown as info; Nothing is info only; Busy is a warning;
    // any other kind is shown as an error with the outcome's message.
    switch (o.kind) {
    case DayEndRules::Outcome::Posted:
        WriteLog(Ctx.CurUserName, tx("零售数据日结", "POS sales daily-balance"));
        ShowInfoMsg(o.message);
        break;
    case DayEndRules::Outcome::Nothing:
        ShowInfoMsg(o.message);
        break;
    case DayEndRules::Outcome::Busy:
        ShowWarnMsg(o.message);
        break;
    default:
        ShowErrorMsg(o.message);
    }
}

void TfrmQTDaySale_Total::suiButton2Click()
{
    // Shows the bar at 10 before Check reports anything, so the operator sees the work start.
    progress(10);
    DayEndRules::CheckResult c;
    try {
        c = DayEndRules::Check(Db(), Ctx.MinusStorage, [this](int v) { progress(v); });
    } catch (const std::exception& e) {
        pgbBackup->hide();
        RethrowIfSessionLost(e);
        ShowErrorMsg(tx("零售数据检查失败！失败原因:", "Checking data failed! Reason:") + FailureReason(e));
        return;
    }
    // No till lines waiting: only this note is shown, with no findings or list.
    if (c.empty) {
        pgbBackup->hide();
        ShowInfoMsg(tx("没有汇总的零售数据!", "No pos bill for doing Daily-balance!"));
        return;
    }
    // Each finding is its own modal error box, shown one after another before the list.
    for (const QString& f : c.findings)
        ShowErrorMsg(f);
    if (c.negativeStock) {
        // The list is parented to this dialog and deleted by unique_ptr when exec returns; if the
        // window is not a QDialog it is just deleted unshown.
        std::unique_ptr<QWidget> list(WindowCatalogue::createRequired(QStringLiteral("frmQTSaleCheck"), this));
        if (auto* d = qobject_cast<QDialog*>(list.get()))
            d->exec();
    }
    // Jumps to 100 just before hiding, so the closing message follows a full bar.
    progress(100);
    pgbBackup->hide();
    ShowInfoMsg(tx("数据检查完毕！", "Checking data has finishied!"));
}

TfrmQTSaleCheck::TfrmQTSaleCheck(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmQTSaleCheck"))
{
    setWindowTitle(tx("零售数据检查", "Minus goods lsit"));
    // Name of the column setup that initDbGrid applies to the list in IniForm.
    strMDataSQL = QStringLiteral("SQLQTSaleCheck");
    dtsQTSaleCheck = new DataSet(this);
    dtsQTSaleCheck->setObjectName(QStringLiteral("dtsQTSaleCheck"));
    DBGridEh1 = Named<DBGrid>(suiForm1, "DBGridEh1");
    DBGridEh1->setDataSet(dtsQTSaleCheck);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowNumbers(true);
    body()->addWidget(DBGridEh1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    suiButton1 = AddButton(suiForm1, "suiButton1", tx("导 出", "Export"), bottom);
    suiButton2 = AddButton(suiForm1, "suiButton2", tx("退 出", "Exit"), bottom);
    body()->addLayout(bottom);
    connect(suiButton1, &QPushButton::clicked, this, [this] { Guarded([this] { suiButton1Click(); }); });
    connect(suiButton2, &QPushButton::clicked, this, [this] { Close(); });
    resize(860, 460);
}

// Runs the base IniForm first, then opens the list, makes every column read-only and lays out the
// grid's columns under strMDataSQL.
void TfrmQTSaleCheck::IniForm()
{
    TfrmRootDialog::IniForm();
    dtsQTSaleCheck->open(DayEndRules::CheckListSql());
    for (int i = 0; i < dtsQTSaleCheck->fieldCount(); ++i)
        dtsQTSaleCheck->field(i).setReadOnly(true);
    initDbGrid(DBGridEh1, strMDataSQL);
}

void TfrmQTSaleCheck::suiButton1Click() { ExportGridToChosenFile(DBGridEh1); }
