/*
 * This modal dialog lists in three notes what recalculating costs will change. On "开始重算" it
 * refuses anyone who is not a system user, asks for confirmation, and runs CostRecalc::Run on the
 * default connection. A progress form advances by the steps that Run reports. A failure, unless
 * the session is lost, is shown as an error and the completion message is skipped.
 */
#include "stock/costing/AdjCostPrice.h"
#include "core/data/PubUtils.h"
#include "core/windows/ProgressForm.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "stock/costing/CostRecalc.h"
#include <QLabel>
#include <QPushButton>

// Registered for the Chinese build only: the English build has neither the
// window nor its menu item.
static const bool hv_window_adjcost = WindowCatalogue::add(WindowClassInfo{
    "frmAdjCostPrice", "TfrmAdjCostPrice", WindowOpenMode::Modal, "", "N35",
    [](QWidget* parent) -> QWidget* { return new TfrmAdjCostPrice(parent); }, true});

TfrmAdjCostPrice::TfrmAdjCostPrice(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmAdjCostPrice"))
{
    setWindowTitle(QStringLiteral("重算成本"));
    auto* note = Named<QLabel>(suiForm1, "Label1");
    note->setText(QStringLiteral("注意："));
    body()->addWidget(note);
    const char* const notes[] = {" 1、重算成本之后，系统将对所有的商品的成本重新核算。所有的商品的成本将更新，请确认。",
                                 "2、重算成本之后，所有销售单、零售单的商品成本将更新为最新成本价与成本金额。",
                                 "3、重算成本后，所有商品的销售毛利与利润重新核算"};
    for (const char* n : notes) {
        auto* l = new QLabel(QString::fromUtf8(n), suiForm1);
        l->setWordWrap(true);
        body()->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    suiButton1 = AddButton(suiForm1, "suiButton1", QStringLiteral("开始重算"), buttons);
    suiButton2 = AddButton(suiForm1, "suiButton2", QStringLiteral("取消"), buttons);
    body()->addLayout(buttons);
    connect(suiButton1, &QPushButton::clicked, this, [this] { Guarded([this] { suiButton1Click(); }); });
    connect(suiButton2, &QPushButton::clicked, this, [this] { Close(); });
    resize(460, 240);
}

void TfrmAdjCostPrice::suiButton1Click()
{
    // The refusal comes before the confirmation, so only a system user is ever asked.
    if (!IsSysUser(Ctx.CurUserCode)) {
        ShowInfoMsg(QStringLiteral("对不起，只有系统管理员才拥有此权限！"));
        return;
    }
    if (!prompt::yesNo(QStringLiteral("提示"), QStringLiteral("重算成本后将更新为最新成本，旧成本将无法恢复！是否需要重算？"),
                       prompt::Icon::Information))
        return;
    try {
        // The progress form lives only inside the try block, so it is destroyed when Run returns
        // or throws.
        TfrmProgressForm progress(this);
        progress.show();
        // QWidget::repaint paints at once, so the form is drawn before the long run blocks the
        // event loop.
        progress.repaint();
        CostRecalc::Run(Db(), [&progress](int steps) { progress.ProgressStep(steps); });
    } catch (const std::exception& e) {
        // A lost session propagates out of the handler; any other failure ends here with a
        // message.
        RethrowIfSessionLost(e);
        prompt::show(prompt::Icon::Error, QStringLiteral("错误"), QStringLiteral("重算失败！原因：") + FailureReason(e));
        return;
    }
    ShowInfoMsg(QStringLiteral("重算完成!"));
}
