#pragma once
// An account set with two warehouses and three goods, and the opening-stock
// window driven as a user drives it.
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/warehouse/InitStoreGoods.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QPair>

class InitStoreTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.MinusStorage = false;
        Ctx.GetBillType = 1; // serial numbers: QC0001, QC0002, ...
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
                ('S1', '01', '总仓', 0), ('S2', '02', '门市', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) VALUES
                ('G1', '00001', '扳手', '把', 2, 0), ('G2', '00002', '螺丝钉', '个', 0.5, 0),
                ('G3', '00003', '灯泡', '只', 3, 0);
        )");
    }
    void TearDown() override
    {
        Ctx.MinusStorage = false;
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    TfrmInitStoreGoods* open()
    {
        auto* w = new TfrmInitStoreGoods;
        w->showInMdi(&area);
        return w;
    }
    // Line row (0-based) takes goods by its code, then quantity and cost.
    static void line(TfrmInitStoreGoods* w, int row, const QString& code, double qty, double cost)
    {
        typeCell(w->dbgDetail, row, "GoodsCode", code);
        typeCell(w->dbgDetail, row, "Quantity", QString::number(qty));
        typeCell(w->dbgDetail, row, "CKPrice", QString::number(cost));
    }
    struct Line {
        QString code;
        double qty, cost;
        int row = -1; // -1: the next row
    };
    // A new note in the store typed (its code) with the lines, saved; its number.
    static QString saveNew(TfrmInitStoreGoods* w, const QList<Line>& lines, const QString& store = "01")
    {
        trigger(w, "bAdd");
        if (!store.isEmpty())
            typeAndEnter(w->suidbStoreName, store);
        for (int i = 0; i < lines.size(); ++i)
            line(w, lines[i].row < 0 ? i : lines[i].row, lines[i].code, lines[i].qty, lines[i].cost);
        trigger(w, "bSave");
        return w->dbOrderNo->text();
    }
    // Opens a stored note through 查询单 and the picker.
    static void show(TfrmInitStoreGoods* w, const QString& number)
    {
        pickDocument("frmSelectCKInitStore", number);
        trigger(w, "bQuery");
    }
    // Stock of goods in store S1 (0 when it has no row).
    static double stock(const QString& goods, const QString& store = "S1")
    {
        return Db().scalar("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?",
                           {goods, store})
            .toDouble();
    }
    static double cost(const QString& goods)
    {
        return Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = ?", {goods}).toDouble();
    }
    static void hold(const QString& goods, double qty, double cost)
    {
        Db().exec("INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) "
                  "VALUES ('S1', ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric))",
                  {goods, qty, cost, qty * cost});
        Db().exec("UPDATE JBGoods SET CostPrice = CAST(? AS numeric) WHERE GoodsNo = ?", {cost, goods});
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
};
