#pragma once
// An account set with two warehouses, two goods and the types of other
// receipts and issues; the transfer, other receipt/issue and loss windows
// driven as a user drives them: tool buttons, the warehouse pickers, typed
// cells and chosen boxes.
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "stock/warehouse/CKLose.h"
#include "stock/warehouse/CKMove.h"
#include "stock/warehouse/CKOtherInOut.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QLineEdit>

class StockMoveTest : public OrderWindowTest {
public:
    struct Line {
        QString code;
        QString qty;
    };

protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.MinusStorage = false;
        Ctx.GetBillType = 1; // serial numbers: DB0001, DB0002, ...
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
                ('S1', '01', '总仓', 0), ('S2', '02', '门市', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, SRefPrice,
                                 StopFlag) VALUES
                ('G1', '00001', '扳手', '把', '箱', 2, 2, 5, 0), ('G2', '00002', '螺丝钉', '个', NULL, NULL, 0.5, 1, 0);
            INSERT INTO JBSTInOutType (STInOutTypeNo, Name, InOutFlag) VALUES
                (1, '赠品入库', 0), (2, '样品退回', 0), (3, '内部领用', 1);
        )");
    }
    void TearDown() override
    {
        Ctx.MinusStorage = false;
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

    // Chooses the warehouse of code in the picker the header button opens.
    static void pickStore(QWidget* w, const char* button, const QString& code)
    {
        onModal("frmSelectStore", [code](QWidget* picker) {
            auto* grid = child<DBGrid>(picker, "dbgSelect");
            DataSet* rows = grid->dataSet();
            for (int r = 0; r < rows->recordCount(); ++r)
                if (rows->valueAt(r, rows->fieldIndex("StoreCode")).toString() == code)
                    return doubleClickRow(grid, r);
            ADD_FAILURE() << "no warehouse " << code.toStdString() << " in the picker";
            picker->close();
        });
        clickButton(w, QString::fromLatin1(button));
    }
    // Lines typed into the grid from its first row: goods code, then quantity.
    static void typeLines(TfrmRootStockOrder* w, const QList<Line>& lines)
    {
        for (int i = 0; i < lines.size(); ++i) {
            typeCell(w->dbgDetail, i, "GoodsCode", lines[i].code);
            typeCell(w->dbgDetail, i, "Quantity", lines[i].qty);
        }
    }
    // A new transfer from out to in (warehouse codes; empty: none), saved;
    // its number, empty when the save was refused.
    static QString newTransfer(TfrmCKMove* w, const QString& out, const QString& in, const QList<Line>& lines)
    {
        trigger(w, "bAdd");
        if (!out.isEmpty())
            pickStore(w, "btSelectOutStore", out);
        if (!in.isEmpty())
            pickStore(w, "btSelectInStore", in);
        typeLines(w, lines);
        return saved(w);
    }
    // A new other receipt or issue: direction and type as the boxes show them.
    static QString newOther(TfrmCKOtherInOut* w, const QString& direction, const QString& type, const QString& store,
                            const QList<Line>& lines)
    {
        trigger(w, "bAdd");
        if (!direction.isEmpty())
            choose(w->suiCmbStoreType, direction);
        if (!type.isEmpty())
            choose(w->suidblkbInOutType, type);
        if (!store.isEmpty())
            pickStore(w, "btSelectStore", store);
        typeLines(w, lines);
        return saved(w);
    }
    static QString newLoss(TfrmCKLose* w, const QString& store, const QList<Line>& lines)
    {
        trigger(w, "bAdd");
        if (!store.isEmpty())
            pickStore(w, "btSelectStore", store);
        typeLines(w, lines);
        return saved(w);
    }
    static QString saved(TfrmRootStockOrder* w)
    {
        trigger(w, "bSave");
        return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
    }
    // Reverses the shown note through the window's menu (its tool button is
    // hidden), confirming the question.
    void reverse(TfrmRootStockOrder* w)
    {
        prompts->answer(prompt::Answer::Yes);
        contextMenu(w->pnlMain, tx("冲红", "Invalid"), QPoint(2, 2));
    }
    // Finds a stored note through the window's picker: every status, its
    // number typed, the row double-clicked.
    static void show(TfrmRootStockOrder* w, const QString& number)
    {
        const QString picker = w->objectName() == "frmCKMove"        ? "frmSelectCKMove"
                               : w->objectName() == "frmCKOtherInOut" ? "frmSelecCKOtherInOut"
                                                                      : "frmSelectCKLose";
        onModal(picker, [number, picker](QWidget* p) {
            choose(child<QComboBox>(p, "suicmbStatus"), tx("全部", "All"));
            typeText(child<QLineEdit>(p, "edtOrderNo"), number);
            clickButton(p, "btQuery");
            auto* grid = child<DBGrid>(p, "dbgMain");
            DataSet* rows = grid->dataSet();
            for (int r = 0; r < rows->recordCount(); ++r)
                if (rows->valueAt(r, rows->fieldIndex("OrderNo")).toString() == number)
                    return doubleClickRow(grid, r);
            ADD_FAILURE() << "no note " << number.toStdString() << " in " << picker.toStdString();
            p->close();
        });
        trigger(w, "bQuery");
        EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), number);
    }
    // A note the picker's date range cannot find (it has no date) opens by
    // its number, as a query's drill-down opens it.
    static void showByNumber(TfrmRootStockOrder* w, const QString& number)
    {
        w->strMTableIDValue = number;
        w->RefreshOrder();
    }

    static void hold(const QString& goods, const QString& store, double qty)
    {
        Db().exec("INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) "
                  "VALUES (?, ?, CAST(? AS numeric), 2, CAST(? AS numeric) * 2) "
                  "ON CONFLICT (StoreNo, GoodsNo) DO UPDATE SET Quantity = EXCLUDED.Quantity, Amount = EXCLUDED.Amount",
                  {store, goods, qty, qty});
    }
    static double stock(const QString& goods, const QString& store)
    {
        return Db().scalar("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?",
                           {goods, store})
            .toDouble();
    }
    static double lost(const QString& goods, const QString& store)
    {
        return Db().scalar("SELECT coalesce(sum(LoseQty), 0) FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?",
                           {goods, store})
            .toDouble();
    }
    static int flag(const QString& table, const QString& column, const QString& number)
    {
        return Db().scalar(QString("SELECT coalesce(%1, 0) FROM %2 WHERE OrderNo = ?").arg(column, table), {number}).toInt();
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
};
