/*
 * A modal dialog that edits the single settings row the mobile client reads. IniForm loads the row
 * with LoadMobileSettings and fills two count fields, a check box and three radio pairs. bOKClick
 * checks the write right and validates the counts with CheckMobileCounts into a fresh
 * MobileSettings. It then copies each chart choice as 0 or 1, saves with SaveMobileSettings and
 * closes only on success. Until OK, the widgets hold the edited state and nothing is written.
 */
#include "records/mobile/MobileSet.h"
#include "core/data/Rights.h"
#include "core/data/DataModule.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/mobile/MobileRules.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

HV_WINDOW(TfrmMobileSet, "frmMobileSet", WindowOpenMode::Modal, "frmMobileSet", "N39");

namespace {

// A titled pair of radio buttons, the first for 0 and the second for 1.
QGroupBox* RadioPair(QWidget* parent, const QString& title, const char* name0, const QString& caption0,
                     const char* name1, const QString& caption1, QRadioButton*& b0, QRadioButton*& b1)
{
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    b0 = Named<QRadioButton>(box, name0, caption0);
    b1 = Named<QRadioButton>(box, name1, caption1);
    row->addWidget(b0);
    row->addWidget(b1);
    // Checking b0 here gives each pair a selection before IniForm sets the stored one.
    b0->setChecked(true);
    return box;
}

} // namespace

TfrmMobileSet::TfrmMobileSet(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmMobileSet"))
{
    setWindowTitle(tx("手机端参数设置", "Mobile Settings"));
    auto* report = new QGroupBox(tx("手机报表默认设置", "Mobile report defaults"), suiForm1);
    auto* form = new QFormLayout(report);
    suiedtRptLines = FormRow(form, tx("报表显示查询行数", "Report query rows"), Named<QLineEdit>(report, "suiedtRptLines"));
    suiedtAddGoodsCount =
        FormRow(form, tx("添加商品查询行数", "Goods query rows"), Named<QLineEdit>(report, "suiedtAddGoodsCount"));
    body()->addWidget(report);

    auto* chart = new QGroupBox(tx("手机图表统计设置", "Mobile chart settings"), suiForm1);
    auto* charts = new QVBoxLayout(chart);
    // Checked means Chart3D = 1, both when IniForm loads the row and when bOKClick saves it.
    chkChart3D = Named<QCheckBox>(chart, "chkChart3D", tx("图表默认2D", "2D charts by default"));
    charts->addWidget(chkChart3D);
    charts->addWidget(RadioPair(chart, tx("默认日期汇总方式", "Date totals"), "rbChartMonth0", tx("按日期汇总", "By day"),
                                "rbChartMonth1", tx("按月汇总", "By month"), rbChartMonth0, rbChartMonth1));
    charts->addWidget(RadioPair(chart, tx("图表默认汇总方式", "Chart totals"), "rbChartQuantityTotal0",
                                tx("按金额汇总", "By amount"), "rbChartQuantityTotal1", tx("按数量汇总", "By quantity"),
                                rbChartQuantityTotal0, rbChartQuantityTotal1));
    charts->addWidget(RadioPair(chart, tx("图表默认显示方式", "Chart type"), "rbChartBar0", tx("线状图", "Lines"),
                                "rbChartBar1", tx("柱状图", "Bars"), rbChartBar0, rbChartBar1));
    body()->addWidget(chart);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    bOK = AddButton(suiForm1, "bOK", tx("确定", "OK"), row);
    bCancel = AddButton(suiForm1, "bCancel", tx("取消", "Cancel"), row);
    body()->addLayout(row);
    // Guarded wraps the click, so an exception thrown by bOKClick goes to the application's
    // handler instead of out of the signal.
    connect(bOK, &QPushButton::clicked, this, [this] { Guarded([this] { bOKClick(); }); });
    connect(bCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmMobileSet::IniForm()
{
    TfrmRootDialog::IniForm();
    MobileSettings s;
    // The result is not used: with no row yet, s keeps its defaults, so the form shows 20 and 20
    // and every chart choice at 0.
    LoadMobileSettings(Db(), s);
    suiedtRptLines->setText(QString::number(s.RptLines));
    suiedtAddGoodsCount->setText(QString::number(s.AddGoodsCount));
    // Any stored value other than 1, such as 2, selects the 0 button, so each pair always shows
    // exactly one choice.
    chkChart3D->setChecked(s.Chart3D == 1);
    (s.ChartMonth == 1 ? rbChartMonth1 : rbChartMonth0)->setChecked(true);
    (s.ChartQuantityTotal == 1 ? rbChartQuantityTotal1 : rbChartQuantityTotal0)->setChecked(true);
    (s.ChartBar == 1 ? rbChartBar1 : rbChartBar0)->setChecked(true);
}

void TfrmMobileSet::bOKClick()
{
    // The right is checked before any validation, so a user without it sees only the refusal.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bEdit")))
        return;
    MobileSettings s;
    // Only whole numbers of at least 1 pass; "0" or "abc" in either field returns a refusal, and
    // nothing is saved.
    const QString refusal = CheckMobileCounts(suiedtRptLines->text(), suiedtAddGoodsCount->text(), s);
    if (!refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        return;
    }
    s.Chart3D = chkChart3D->isChecked() ? 1 : 0;
    s.ChartMonth = rbChartMonth1->isChecked() ? 1 : 0;
    s.ChartQuantityTotal = rbChartQuantityTotal1->isChecked() ? 1 : 0;
    s.ChartBar = rbChartBar1->isChecked() ? 1 : 0;
    // On failure the dialog stays open with the edits intact, so OK can be pressed again.
    const QString failure = SaveMobileSettings(Db(), s);
    if (!failure.isEmpty()) {
        ShowErrorMsg(failure);
        return;
    }
    Close();
}
