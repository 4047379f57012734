#pragma once
// An account set with two warehouses and three goods, and the single-sheet
// stocktake window driven as a user drives it: tool buttons, the warehouse
// picker, typed cells and the audit's method dialog.
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "stock/warehouse/CKAllCheck.h"
#include "stock/warehouse/CKCheck.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class StocktakeTest : public OrderWindowTest {
public:
    struct Line {
        QString code;
        QString counted;
    };

protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.MinusStorage = false;
        Ctx.GetBillType = 1; // serial numbers: PD0001, ...
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
                ('S1', '01', '总仓', 0), ('S2', '02', '门市', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, StopFlag) VALUES
                ('G1', '00001', '扳手', '把', '箱', 2, 2, 0), ('G2', '00002', '螺丝钉', '个', NULL, NULL, 0.5, 0),
                ('G3', '00003', '灯泡', '只', NULL, NULL, 3, 0);
        )");
    }
    void TearDown() override
    {
        Ctx.MinusStorage = false;
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    template <class W = TfrmCKCheck>
    W* open()
    {
        auto* w = new W;
        w->resize(1100, 680);
        w->showInMdi(&area);
        return w;
    }
    // Chooses the warehouse (its key) in the picker of the header's button.
    static void pickStore(QWidget* w, const QString& store)
    {
        pickRecord(QStringLiteral("frmSelectStore"), store);
        clickButton(w, QStringLiteral("btSelectStore"));
    }
    // Lines typed from the first row: goods code, then the count.
    static void typeLines(TfrmCKCheck* w, const QList<Line>& lines, int from = 0)
    {
        for (int i = 0; i < lines.size(); ++i) {
            typeCell(w->dbgDetail, from + i, "GoodsCode", lines[i].code);
            typeCell(w->dbgDetail, from + i, "RealQuantity", lines[i].counted);
        }
    }
    // A new sheet of the warehouse (key; empty: none) with the lines,
    // saved; its number, empty when the save was refused.
    static QString newSheet(TfrmCKCheck* w, const QString& store, const QList<Line>& lines)
    {
        trigger(w, "bAdd");
        if (!store.isEmpty())
            pickStore(w, store);
        typeLines(w, lines);
        trigger(w, "bSave");
        return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
    }
    // A new whole check of the warehouse, its lines from "开始盘点", saved.
    static QString newWholeCheck(TfrmCKAllCheck* w, const QString& store)
    {
        trigger(w, "bAdd");
        pickStore(w, store);
        clickButton(w, "suibtCreateGoods");
        trigger(w, "bSave");
        return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
    }
    // 2,100 goods L1, L2, ... at cost 1, g of Lg held in S1, and a new whole
    // check of S1 filled with them ("开始盘点"), not saved.
    TfrmCKAllCheck* filledLongCheck()
    {
        Db().execScript("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) "
                        "SELECT 'L' || g, 'L' || lpad(g::text, 5, '0'), '长' || g, '个', 1, 0 FROM generate_series(1, 2100) g;"
                        "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) "
                        "SELECT 'S1', 'L' || g, g, 1, g FROM generate_series(1, 2100) g;");
        auto* check = open<TfrmCKAllCheck>();
        trigger(check, "bAdd");
        pickStore(check, "S1");
        clickButton(check, "suibtCreateGoods");
        return check;
    }
    // A count sheet of the whole check with the lines (code, counted),
    // saved and, when asked, audited, in a window of its own closed after.
    QString newCountSheet(const QString& check, const QList<Line>& lines, bool audited)
    {
        auto* w = open<TfrmCKInputCheck>();
        trigger(w, "bAdd");
        if (!check.isEmpty())
            choose(w->suidbCheckOrderNo, check);
        for (int i = 0; i < lines.size(); ++i) {
            typeCell(w->dbgDetail, i, "GoodsCode", lines[i].code);
            typeCell(w->dbgDetail, i, "Quantity", lines[i].counted);
        }
        trigger(w, "bSave");
        const QString no = w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
        if (!no.isEmpty() && audited)
            trigger(w, "bCheck");
        if (!no.isEmpty())
            trigger(w, "bQuit");
        return no;
    }
    // Audits a stored count sheet in a window of its own.
    void auditCountSheet(const QString& number)
    {
        auto* w = open<TfrmCKInputCheck>();
        show(w, number);
        trigger(w, "bCheck");
        trigger(w, "bQuit");
    }
    // Audits the shown sheet, answering the method dialog (0 partial, 1
    // full, -1 cancel).
    static void audit(TfrmCKCheck* w, int method)
    {
        answerMethod(method);
        trigger(w, "bCheck");
    }
    static void answerMethod(int method)
    {
        onModal("frmCheckMethod", [method](QWidget* d) {
            if (method < 0)
                return (void)clickButton(d, "bCancel");
            clickButton(d, method == 1 ? "rbOption1" : "rbOption0");
            clickButton(d, "bOK");
        });
    }
    // A stored sheet brought into the window through its picker, as a user finds it.
    static void show(TfrmRootStockOrder* w, const QString& number)
    {
        const QString name = w->objectName();
        pickDocument(name == QLatin1String("frmCKCheck")      ? "frmSelectCKCheck"
                     : name == QLatin1String("frmCKAllCheck") ? "frmSelectCKAllCheck"
                                                              : "frmSelectInputCheck",
                     number);
        trigger(w, "bQuery");
        EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), number);
    }
    static void hold(const QString& goods, const QString& store, double qty)
    {
        Db().exec("INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) "
                  "VALUES (?, ?, CAST(? AS numeric), 2, CAST(? AS numeric) * 2) "
                  "ON CONFLICT (StoreNo, GoodsNo) DO UPDATE SET Quantity = EXCLUDED.Quantity, Amount = EXCLUDED.Amount",
                  {store, goods, qty, qty});
    }
    static double stock(const QString& goods, const QString& store = "S1")
    {
        return Db().scalar("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?",
                           {goods, store})
            .toDouble();
    }
    static int flag(const QString& table, const QString& column, const QString& number)
    {
        return Db().scalar(QString("SELECT coalesce(%1, 0) FROM %2 WHERE OrderNo = ?").arg(column, table), {number}).toInt();
    }
    // The stored lines as "goods book counted difference amount".
    static QStringList storedLines(const QString& table, const QString& number)
    {
        DbResult d = Db().select(QString("SELECT GoodsNo, AccountQuantity, RealQuantity, Quantity, CKAmount FROM %1 "
                                         "WHERE OrderNo = ? ORDER BY SerialNo").arg(table),
                                 {number});
        QStringList out;
        while (d.next())
            out << QString("%1 %2 %3 %4 %5").arg(d.value(0).toString()).arg(d.value(1).toDouble())
                       .arg(d.value(2).toDouble()).arg(d.value(3).toDouble()).arg(d.value(4).toDouble());
        return out;
    }
    // How the books check's gaps moved since before (only those that did).
    static std::map<QString, double> gapsMovedSince(const std::map<QString, double>& before)
    {
        const std::map<QString, double> now = BooksGaps(Db());
        std::map<QString, double> moved;
        for (const auto& [key, gap] : now)
            if (const double d = gap - (before.count(key) ? before.at(key) : 0.0); d != 0)
                moved[key] = d;
        for (const auto& [key, gap] : before)
            if (!now.count(key) && gap != 0)
                moved[key] = -gap;
        return moved;
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
};
