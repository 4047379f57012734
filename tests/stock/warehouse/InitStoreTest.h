#pragma once
// An account set with two warehouses and three goods, and the opening-stock
// window driven offscreen.
#include "core/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/warehouse/InitStoreGoods.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/ScriptedPrompts.h"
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
        DataSet& d = *w->dtsDetail;
        d.setRecNo(row);
        d.edit();
        d.setValue("GoodsCode", code);
        d.setValue("Quantity", qty);
        d.setValue("CKPrice", cost);
        d.post();
    }
    struct Line {
        QString code;
        double qty, cost;
        int row = -1; // -1: the next row
    };
    // A new note in the store typed (its code) with the lines, saved; its number.
    static QString saveNew(TfrmInitStoreGoods* w, const QList<Line>& lines, const QString& store = "01")
    {
        w->bAdd->trigger();
        if (!store.isEmpty()) {
            w->dtsMain->edit();
            w->dtsMain->setValue("StoreName", store);
        }
        for (int i = 0; i < lines.size(); ++i)
            line(w, lines[i].row < 0 ? i : lines[i].row, lines[i].code, lines[i].qty, lines[i].cost);
        w->bSave->trigger();
        return w->dtsMain->value("OrderNo").toString();
    }
    static void show(TfrmInitStoreGoods* w, const QString& number)
    {
        w->strMTableIDValue = number;
        w->RefreshOrder();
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
