/*
 * Base fixture for sales document tests. SetUp resets the account-set options and seeds goods,
 * stock, two clients and a settlement account. document writes an order or a return straight into
 * its header and detail tables, summing the amounts and costs from the lines. open stores the
 * wanted number in Ctx.OpenOrderNo, only then builds the window, and shows it in the MDI area, so
 * a test stores the rows first and opens after.
 */
#pragma once
// Sales orders and returns over a fresh account set: goods with a cost, a
// store with stock, a client with credit and a settlement account, every
// key holding a quotation mark; documents written as stored rows and opened
// in their windows.
#include "documents/sales/SaleOrder.h"
#include "documents/sales/SaleReturnOrder.h"
#include "platform/dataset/DataSet.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/ScriptedPrompts.h"
#include <tuple>

class SalesTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so that the options set below override whatever it leaves in
        // Ctx.
        OrderWindowTest::SetUp();
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        // Negative stock and below-cost sales start refused; a test that needs otherwise sets the
        // flag itself.
        Ctx.MinusStorage = false;
        Ctx.UnderCostSale = false;
        // The seed stock rows keep Amount equal to Quantity times cost, for example G'1 with 20 at
        // 2 is 40. G'3 has a single unit. C'1 owes 10.5 with limits 30 and 5000, C'2 has all
        // zeros, and A'1 holds 1000.
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, SRefPrice,
                                 StopFlag) VALUES
                ('G''1', '001', '螺''丝', '个', '盒', 10, 2, 3, 0), ('G''2', '002', '螺母', '个', NULL, NULL, 1, 1.5, 0),
                ('G''3', '003', '扳''手', '把', NULL, NULL, 5, 6, 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K''1', '01', '总''仓', 0);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('K''1', 'G''1', 20, 2, 40), ('K''1', 'G''2', 10, 1, 10), ('K''1', 'G''3', 1, 5, 5);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax, StopFlag) VALUES
                ('C''1', 'KH''01', '客''户甲', 10.5, 30, 5000, 0), ('C''2', 'KH02', '客户乙', 0, 0, 0, 0);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A''1', '9001', '现''金', '21120015', 1000);
        )");
    }

    using Line = std::tuple<QString, double, double>; // goods, quantity, price

    // A stored sales order or return (table XSOrder or XSReOrder) of client
    // C'1 out of store K'1, settled through A'1; cost from the goods.
    static void document(const QString& table, const QString& no, int type, const QList<Line>& lines, double pre = 0,
                         const QString& returnOrderNo = {})
    {
        // amount and cost are summed over the lines for the header, and serial ends as the line
        // count stored in RecordCount.
        double amount = 0, cost = 0;
        int serial = 0;
        // A return's detail has RelateOrderNo and OrderSerialNo where an order's has ReturnQty,
        // and its header adds ReturnOrderNo.
        const bool ret = table == "XSReOrder";
        // With no source order, the link columns are stored NULL, and OrderSerialNo is NULL too.
        const QVariant from = returnOrderNo.isEmpty() ? QVariant() : QVariant(returnOrderNo);
        for (const auto& [goods, qty, price] : lines) {
            const double c = Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = ?", {goods}).toDouble();
            ++serial;
            // Each line has rate 1, discount 100 and tax 0, so SaleAmount and Amount are both
            // qty*price and CKAmount is qty*cost. For example, G'1 with 5 at 3 stores 15 and 10.
            // OutStoreQty starts at 0.
            Db().exec("INSERT INTO " + table + "Detail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, "
                      "OrigPrice, Price, DisCount, SaleAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, "
                      "OutStoreQty" + QString(ret ? ", RelateOrderNo, OrderSerialNo" : ", ReturnQty")
                          + ") VALUES (?, ?, ?, 'K''1', ?, '个', 1, ?, ?, 100, ?, 0, 0, ?, ?, ?, 0, "
                          + QString(ret ? "?, ?" : "0") + ")",
                      ret ? QVariantList{no, serial, goods, qty, price, price, qty * price, qty * price, c, qty * c, from,
                                         from.isNull() ? QVariant() : QVariant(serial)}
                          : QVariantList{no, serial, goods, qty, price, price, qty * price, qty * price, c, qty * c});
            amount += qty * price;
            cost += qty * c;
        }
        // SaleAmount repeats Amount because no tax is written, and pre goes into PreAmount
        // whatever the settlement type.
        Db().exec("INSERT INTO " + table
                      + " (OrderNo, OrderDate, Operator, ClientNo, StoreNo, SettleTypeFlag, PreAmount, RePayType, "
                        "Amount, SaleAmount, TaxAmount, CKAmount, RecordCount" + QString(ret ? ", ReturnOrderNo" : "")
                      + ") VALUES (?, '2026-03-01', '李四', 'C''1', 'K''1', ?, ?, 'A''1', ?, ?, 0, ?, ?"
                      + QString(ret ? ", ?" : "") + ")",
                  ret ? QVariantList{no, type, pre, amount, amount, cost, serial, from}
                      : QVariantList{no, type, pre, amount, amount, cost, serial});
    }
    static void order(const QString& no, int type, const QList<Line>& lines, double pre = 0)
    {
        document("XSOrder", no, type, lines, pre);
    }

    // The window type defaults to the order window; the return tests pass TfrmSaleReturnOrder.
    template <class W = TfrmSaleOrder>
    W* open(const QString& no = {})
    {
        Ctx.OpenOrderNo = no;
        auto* w = new W;
        w->showInMdi(&area);
        return w;
    }

    static QVariant scalar(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params); }
    // A null result reads as an empty string.
    static QString text(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toString(); }
};
