#pragma once
// The warehouse fixture of the stock notes plus a workshop making lamps:
// the manufacturing order JG0001 of 10 lamps (20 bases, 30 bulbs; audited,
// not completed) of 一车间, and the material windows driven as a user
// drives them: the workshop from its tree, the order from the order picker.
#include "core/windows/TypeBase.h"
#include "production/manufacturing/InStoreOrder.h"
#include "production/manufacturing/MaterialNote.h"
#include "tests/stock/warehouse/StockMoveTest.h"
#include <QTreeWidget>

class ManufacturingTest : public StockMoveTest {
protected:
    void SetUp() override
    {
        StockMoveTest::SetUp();
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag) VALUES
                ('P1', 'P01', '台灯', '台', 0, 0, 1), ('A1', 'A01', '灯座', '个', 2.5, 0, 0),
                ('B1', 'B01', '灯泡', '只', 1, 0, 0);
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode) VALUES
                ('D1', '01', '一车间', '0001'), ('D2', '02', '二车间', '0002');
        )");
        order("JG0001", "D1", 10, {{"A1", 20}, {"B1", 30}});
    }

    // The window a clerk works in next, the only one open: the others
    // closed first.
    template <class W>
    W* only()
    {
        prompts->defaultAnswer = prompt::Answer::Yes;
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return open<W>();
    }

    struct OrderLine {
        QString goods;
        double qty;
    };
    // An audited manufacturing order of department of qty lamps.
    static void order(const QString& no, const QString& department, double qty, const QList<OrderLine>& lines,
                      int completed = 0)
    {
        Db().exec("INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, BeginDate, EndDate, "
                  "InStoreQty, InAllFlag, CheckFlag) VALUES (?, localtimestamp(0), ?, 'P1', CAST(? AS numeric), "
                  "localtimestamp(0), localtimestamp(0), 0, CAST(? AS smallint), 1)",
                  {no, department, qty, completed});
        for (int i = 0; i < lines.size(); ++i)
            Db().exec("INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) "
                      "VALUES (?, ?, ?, CAST(? AS numeric), 0, 0)",
                      {no, i + 1, lines[i].goods, lines[i].qty});
    }
    static double line(const QString& no, int serial, const char* column)
    {
        return Db().scalar(QString("SELECT coalesce(%1, 0) FROM SCManuOrderDetail WHERE OrderNo = ? AND SerialNo = ?")
                               .arg(column),
                           {no, serial})
            .toDouble();
    }
    static double header(const QString& no, const char* column)
    {
        return Db().scalar(QString("SELECT coalesce(%1, 0) FROM SCManuOrder WHERE OrderNo = ?").arg(column), {no})
            .toDouble();
    }

    // The workshop chosen in its tree: the n-th department under the root.
    static void pickDepartment(QWidget* w, int n)
    {
        onModal("frmDepartMent", [n](QWidget* p) {
            auto* tree = static_cast<TfrmTypeBase*>(p);
            doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(n));
        });
        clickButton(w, "btSelectDepartment");
    }
    // "选生产单": the order of number chosen in the order picker (every
    // order it offers is recorded in offered).
    static void pickOrder(TfrmRootStockOrder* w, const QString& number, QStringList* offered = nullptr)
    {
        onModal("frmSelectSCManu", [number, offered](QWidget* p) {
            auto* grid = child<DBGrid>(p, "dbgMain");
            DataSet* rows = grid->dataSet();
            int found = -1;
            for (int r = 0; r < rows->recordCount(); ++r) {
                const QString no = rows->valueAt(r, rows->fieldIndex("OrderNo")).toString();
                if (offered)
                    offered->append(no);
                if (no == number)
                    found = r;
            }
            if (found >= 0)
                return doubleClickRow(grid, found);
            if (!number.isEmpty())
                ADD_FAILURE() << "no order " << number.toStdString() << " in the picker";
            p->close();
        });
        trigger(w, "bOtherB");
    }
    // A new note of warehouse 01 and the first workshop filled from order.
    static void enter(TfrmRootStockOrder* w, const QString& number)
    {
        trigger(w, "bAdd");
        pickStore(w, "btSelectStore", "01");
        pickDepartment(w, 0);
        pickOrder(w, number);
    }
    // The quantities of the lines with goods, by goods code.
    static std::map<QString, double> lines(TfrmRootStockOrder* w)
    {
        std::map<QString, double> out;
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r) {
            const QString code = d.valueAt(r, d.fieldIndex("GoodsCode")).toString();
            if (!code.isEmpty())
                out[code] += d.valueAt(r, d.fieldIndex("Quantity")).toDouble();
        }
        return out;
    }
};
