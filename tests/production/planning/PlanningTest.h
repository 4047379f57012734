#pragma once
// A lamp assembled from 2 bases and 3 bulbs, a workshop; the plan and order
// windows driven as a user drives them: the product typed into the header,
// the quantity typed over, dates typed, the department from its tree, a
// plan taken over through the tool bar's picker.
#include "core/windows/TypeBase.h"
#include "production/planning/PlanningWindows.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include <QDateTimeEdit>
#include <QTreeWidget>
#include <QLineEdit>
#include <map>

class PlanningTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.GetBillType = 1; // serial numbers: MP0001, JG0001, ...
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, StopFlag, CombineFlag) VALUES
                ('P1', 'P01', '台灯', 'T1', '台', 0, 0, 1), ('A1', 'A01', '灯座', 'A', '个', 2.5, 0, 1),
                ('B1', 'B01', '灯泡', 'E27', '只', 1, 0, 1);
            INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES
                ('P1', 'A1', 2, 0), ('P1', 'B1', 3, 0);
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
                VALUES ('D1', '01', '装配车间', '0', 'D1');
        )");
    }
    void TearDown() override
    {
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    template <class W>
    W* open()
    {
        auto* w = new W;
        w->resize(1100, 680);
        w->showInMdi(&area);
        return w;
    }

    // An audited plan of quantity for the lamp, already ManuQuantity in
    // audited orders (one stored order of that quantity, so the books hold).
    static void auditedPlan(const QString& no, double quantity, double inProduction = 0)
    {
        Db().exec("INSERT INTO SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, ManuQuantity, "
                  "CheckFlag, CheckMan, CheckDate) VALUES (?, date_trunc('day', now()), '李四', 'P1', ?, "
                  "CAST('2026-12-31' AS timestamp), ?, 1, '李四', date_trunc('day', now()))",
                  {no, quantity, inProduction});
        if (inProduction > 0)
            Db().exec("INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, DepartmentName, GoodsNo, Quantity, "
                      "BeginDate, EndDate, MPlanOrderNo, CheckFlag) VALUES (?, now(), 'D1', '装配车间', 'P1', ?, now(), "
                      "now(), ?, 1)",
                      {"OLD-" + no, inProduction, no});
    }
    static double manuQuantity(const QString& plan)
    {
        return Db().scalar("SELECT ManuQuantity FROM SCMPlan WHERE OrderNo = ?", {plan}).toDouble();
    }
    static QString orderValue(const QString& no, const QString& column)
    {
        return Db().scalar(QString("SELECT %1::text FROM SCManuOrder WHERE OrderNo = ?").arg(column), {no}).toString();
    }

    // The workshop chosen from the department tree.
    static void pickDepartment(TfrmSCManuOrder* w)
    {
        onModal("frmDepartMent", [](QWidget* p) {
            auto* tree = static_cast<TfrmTypeBase*>(p);
            doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(0));
        });
        clickButton(w, "btSelectDepartment");
    }
    // A new order of the workshop taking over plan through "主生产计划".
    static void takeOver(TfrmSCManuOrder* w, const QString& plan, QStringList* offered = nullptr)
    {
        trigger(w, "bAdd");
        pickDepartment(w);
        pickDocument("frmSelectSCMPlan", plan, offered);
        click(w->btBB);
    }
    static void typeDates(TfrmSCManuOrder* w, const QDate& begin, const QDate& end)
    {
        typeDate(w->suidbBeginDate, begin);
        typeDate(w->suidbEndDate, end);
    }
    // A new order in w (a new window when none) taking plan over, running
    // through December.
    TfrmSCManuOrder* orderOfPlan(const QString& plan, TfrmSCManuOrder* w = nullptr)
    {
        if (!w)
            w = open<TfrmSCManuOrder>();
        takeOver(w, plan);
        typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
        return w;
    }
    static QString saved(TfrmRootStockOrder* w)
    {
        trigger(w, "bSave");
        return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
    }
    // The quantities of the lines with goods, by goods code.
    static std::map<QString, double> lines(TfrmRootStockOrder* w)
    {
        std::map<QString, double> out;
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r) {
            const QString code = d.valueAt(r, d.fieldIndex("GoodsCode")).toString();
            if (!code.isEmpty())
                out[code] = d.valueAt(r, d.fieldIndex("Quantity")).toDouble();
        }
        return out;
    }
    static void expectBooks()
    {
        DbResult r = Db().select("SELECT Kind || ' ' || KeyNo || ': ' || Booked || ' <> ' || Moved FROM CheckBooks()");
        while (r.next())
            ADD_FAILURE() << r.value(0).toString().toStdString();
    }
};
