/*
 * Provides the fixture for the purchase tests, built on the order-window base. Its setup adds
 * goods, a store holding stock of one goods, two suppliers and a settlement account. document()
 * writes purchase orders or returns straight into their header and detail tables, with amounts
 * derived from quantity, price and tax. open() then shows a stored document in a window of the
 * chosen type. scalar() and text() read single values back for assertions.
 */
#pragma once
// Purchase orders and returns over a fresh account set: goods, a store with
// stock, a supplier and a settlement account, every key holding a quotation
// mark; documents written as stored rows and opened in their windows.
#include "documents/purchase/BuyOrder.h"
#include "documents/purchase/BuyReturnOrder.h"
#include "platform/dataset/DataSet.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/ScriptedPrompts.h"
#include <tuple>

class PurchaseTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the context flags and rows are set, so these values are not
        // overwritten by it.
        OrderWindowTest::SetUp();
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Ctx.MinusStorage = false;
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, BRefPrice,
                                 StopFlag) VALUES
                ('G''1', '001', '螺''丝', '个', '盒', 10, 2, 3, 0), ('G''2', '002', '螺母', '个', NULL, NULL, 0, 1, 0),
                ('G''3', '003', '扳''手', '把', NULL, NULL, 5, 6, 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K''1', '01', '总''仓', 0);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('K''1', 'G''1', 10, 2, 20);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag) VALUES
                ('S''1', 'GYS''01', '供''应商', 0), ('S''2', 'GYS02', '另一家', 0);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A''1', '9001', '现''金', '21120015', 1000);
        )");
    }

    using Line = std::tuple<QString, double, double>; // goods, quantity, price

    // A stored purchase order or return (table JHOrder or JHReOrder) of
    // supplier S'1 into store K'1, paid from A'1; lines taxed at tax per cent.
    static void document(const QString& table, const QString& no, int type, const QList<Line>& lines, double pre = 0,
                         double tax = 0, const QString& returnOrderNo = {})
    {
        // amount sums each line's taxed total and net sums its untaxed total; serial ends as the
        // line count.
        double amount = 0, net = 0;
        int serial = 0;
        const bool ret = table == "JHReOrder";
        for (const auto& [goods, qty, price] : lines) {
            // For example, 5 at 3 taxed at 10 gives n = 15 and t = 1.5, so the line's Amount is
            // 16.5.
            const double n = qty * price, t = n * tax / 100;
            // Return lines take RelateOrderNo as NULL when returnOrderNo is empty. OrderSerialNo
            // reads serial after ++serial, because a braced list is evaluated left to right, so it
            // equals the line's SerialNo.
            Db().exec("INSERT INTO " + table + "Detail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, "
                      "OrigPrice, Price, DisCount, BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty"
                          + QString(ret ? ", RelateOrderNo, OrderSerialNo" : "")
                          + ") VALUES (?, ?, ?, 'K''1', ?, '个', 1, ?, ?, 100, ?, ?, ?, ?, 0, 0"
                          + QString(ret ? ", ?, ?" : "") + ")",
                      ret ? QVariantList{no, ++serial, goods, qty, price, price, n, tax, t, n + t,
                                         returnOrderNo.isEmpty() ? QVariant() : QVariant(returnOrderNo), serial}
                          : QVariantList{no, ++serial, goods, qty, price, price, n, tax, t, n + t});
            amount += n + t;
            net += n;
        }
        // The header is written after its lines, with TaxAmount as amount minus net; for the
        // example that is 16.5 - 15 = 1.5.
        Db().exec("INSERT INTO " + table
                      + " (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, PreAmount, RePayType, "
                        "Amount, BuyAmount, TaxAmount, RecordCount" + QString(ret ? ", ReturnOrderNo" : "")
                      + ") VALUES (?, '2026-03-01', '李四', 'S''1', 'K''1', ?, ?, 'A''1', ?, ?, ?, ?"
                      + QString(ret ? ", ?" : "") + ")",
                  ret ? QVariantList{no, type, pre, amount, net, amount - net, serial,
                                     returnOrderNo.isEmpty() ? QVariant() : QVariant(returnOrderNo)}
                      : QVariantList{no, type, pre, amount, net, amount - net, serial});
    }
    static void order(const QString& no, int type, const QList<Line>& lines, double pre = 0, double tax = 0)
    {
        document("JHOrder", no, type, lines, pre, tax);
    }

    template <class W = TfrmBuyOrder>
    W* open(const QString& no = {})
    {
        // This is set before W is constructed, so the number is already in place when the window
        // is built; an empty no leaves it empty.
        Ctx.OpenOrderNo = no;
        auto* w = new W;
        w->showInMdi(&area);
        return w;
    }

    static QVariant scalar(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params); }
    // A NULL result becomes an empty string.
    static QString text(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toString(); }
};
