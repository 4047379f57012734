#pragma once
// An account set with two warehouses and goods whose stock rows agree with
// their costs, the administrator 李四 logged in and a clerk 王五 with rights
// on the costing windows but not on cost prices; the windows driven as a
// user drives them.
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"

class CostingTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.GetBillType = 1; // serial numbers: TJ0001, TJ0002, ...
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
                ('S1', '01', '总仓', 0), ('S2', '02', '门市', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, BRefPrice, SRefPrice, StopFlag)
            VALUES ('G1', '00001', '扳手', '把', 5, 4, 9, 0), ('G2', '00002', '螺丝钉', '个', 0.5, 0.4, 1, 0),
                   ('G3', '00003', '钳子', '把', 12, 10, 20, 0);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('S1', 'G1', 10, 5, 50), ('S2', 'G1', 20, 5, 100), ('S1', 'G2', 100, 0.5, 50);
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0);
        )");
    }
    void TearDown() override
    {
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }
    // The clerk holds rights 1 to rightsUpTo (3: browse, add, edit) of
    // module, and becomes the operator.
    void asClerk(const QStringList& modules, int rightsUpTo = 9)
    {
        for (const QString& m : modules)
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '103', ModuleId, r "
                      "FROM XTModule, generate_series(1, CAST(? AS integer)) r WHERE ModuleNo = ?",
                      {rightsUpTo, m});
        Ctx.CurUserNo = "103";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "王五";
    }
    template <class W>
    W* open(W* w)
    {
        w->resize(1100, 680);
        w->showInMdi(&area);
        return w;
    }
    static double number(const QString& sql, const QVariantList& params = {})
    {
        return Db().scalar(sql, params).toDouble();
    }
    static double cost(const QString& goods)
    {
        return number("SELECT CostPrice FROM JBGoods WHERE GoodsNo = ?", {goods});
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
    // The text a grid shows in a row of a column.
    static QString cell(DBGrid* g, int row, const char* field)
    {
        const int col = g->findColumn(field);
        EXPECT_GE(col, 0) << field;
        return col < 0 ? QString() : g->model()->index(row, col).data().toString();
    }
};
