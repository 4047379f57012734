/*
 * Each test starts with G1 at 20 in 总仓 at cost 2, and one audited purchase order, purchase return,
 * sales order and sales return to copy from. A Note describes one entry, and saveNew types it in
 * the window in a fixed order: type, partner, warehouse, settlement, then either a copied source
 * or one typed line. To check what a save or audit posted, a test takes balances() before it and
 * moves() after it; the result is a map holding only the values that changed.
 */
#pragma once
// An account set with one goods held in one warehouse, a supplier, a client,
// a settlement account and audited orders and returns of both sides (dated
// today, so the pickers list them); the receipt and delivery windows driven
// as a user drives them.
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/warehouse/CKJHOrder.h"
#include "stock/warehouse/CKXSOrder.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <map>

class StockNoteTest : public OrderWindowTest {
public:
    // The defaults make a complete note of type 1: unsettled, with one typed line of 10 at 5.
    // Setting any of the flags to false skips that entry, so a test can check that the save is
    // refused.
    struct Note {
        int type = 1;               // index + 1 of the type box; 0 leaves it empty
        bool settled = false;
        QString source;             // copied from this order or return
        double qty = 10, price = 5; // the typed line when not copied
        // account is read only when settled is true; line is read only when source is empty.
        bool partner = true, store = true, line = true, account = true;
    };

protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        // It is also reset in TearDown, so a test that changes it does not carry the change into
        // the next test.
        Ctx.MinusStorage = false;
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', '01', '总仓', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) VALUES
                ('G1', '00001', '扳手', '把', 2, 0);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'G1', 20, 2, 40);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '01', '五金厂');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax)
                VALUES ('C1', '01', '张三商行', 0, 30, 5000);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A1', '9001', '现金', '21120015', 1000);
            INSERT INTO JHOrder (OrderNo, SupplierNo, StoreNo, CheckFlag, Amount) VALUES ('JH01', 'P1', 'S1', 1, 50);
            INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, TaxRate, InStoreQty, UnitRate)
                VALUES ('JH01', 1, 'G1', 10, 5, 0, 4, 1);
            INSERT INTO JHReOrder (OrderNo, SupplierNo, StoreNo, CheckFlag, Amount) VALUES ('JT01', 'P1', 'S1', 1, 15);
            INSERT INTO JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, TaxRate, InStoreQty, UnitRate,
                                         RelateOrderNo, OrderSerialNo)
                VALUES ('JT01', 1, 'G1', 3, 5, 0, 0, 1, 'JH01', 1);
            INSERT INTO XSOrder (OrderNo, ClientNo, StoreNo, CheckFlag, Amount) VALUES ('XS01', 'C1', 'S1', 1, 80);
            INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, TaxRate, OutStoreQty, UnitRate)
                VALUES ('XS01', 1, 'G1', 10, 8, 0, 7, 1);
            INSERT INTO XSReOrder (OrderNo, ClientNo, StoreNo, CheckFlag, Amount) VALUES ('XT01', 'C1', 'S1', 1, 16);
            INSERT INTO XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, TaxRate, OutStoreQty, UnitRate,
                                         RelateOrderNo, OrderSerialNo)
                VALUES ('XT01', 1, 'G1', 2, 8, 0, 0, 1, 'XS01', 1);
            UPDATE JHOrder SET OrderDate = current_date;
            UPDATE JHReOrder SET OrderDate = current_date;
            UPDATE XSOrder SET OrderDate = current_date;
            UPDATE XSReOrder SET OrderDate = current_date;
        )");
    }
    void TearDown() override
    {
        Ctx.MinusStorage = false;
        // A test that switches to the English build leaves the next test in the Chinese one.
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    template <class W>
    W* open()
    {
        auto* w = new W;
        w->showInMdi(&area);
        return w;
    }

    // The picker the source button opens for a note of type 1 or 2.
    static QString sourcePicker(TfrmStockNote* w, int type)
    {
        // Type 1 opens an order picker and any other type a return picker. Any window that is not
        // a purchase receipt gets the sales pickers.
        const bool purchase = qobject_cast<TfrmCKJHOrder*>(w) != nullptr;
        return purchase ? (type == 1 ? "frmSelectBOrder" : "frmSelectReBOrder")
                        : (type == 1 ? "frmSelectSOrder" : "frmSelectReSOrder");
    }
    // Copies the source through the button beside the order number.
    static void pickSource(TfrmStockNote* w, int type, const QString& source, QStringList* listed = nullptr)
    {
        // The picker's choice is set up before the click that opens it.
        pickDocument(sourcePicker(w, type), source, listed);
        click(w->btSelectOrder);
        settle();
    }
    // Types a line: goods code, quantity and price.
    static void typeLine(TfrmStockNote* w, int row, const QString& code, double qty, double price)
    {
        typeCell(w->dbgDetail, row, "GoodsCode", code);
        typeCell(w->dbgDetail, row, "Quantity", QString::number(qty));
        typeCell(w->dbgDetail, row, "Price", QString::number(price));
    }
    // A stored note brought into the window through its picker, as a user finds it.
    static void show(TfrmStockNote* w, const QString& number)
    {
        // Only frmCKXSOrder uses the delivery picker; every other window uses the receipt picker.
        pickDocument(w->objectName() == QLatin1String("frmCKXSOrder") ? "frmSelectCKXSOrder" : "frmSelectCKJHOrder",
                     number);
        trigger(w, "bQuery");
        EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), number);
    }
    // A new note entered as described, saved; its number (empty when refused).
    static QString saveNew(TfrmStockNote* w, const Note& n)
    {
        trigger(w, "bAdd");
        // The index is 1-based: type 2 chooses the box's second item.
        if (n.type > 0)
            choose(w->suiCmbInStoreType, w->suiCmbInStoreType->itemText(n.type - 1));
        // "01" is the code of both P1 and C1, so the same typed code finds the supplier in a
        // receipt and the client in a delivery.
        if (n.partner)
            typeAndEnter(w->suidbPartnerName, "01");
        // "01" is the code of S1, the only warehouse.
        if (n.store)
            typeAndEnter(w->suidbStoreName, "01");
        if (n.settled) {
            tick(w->chkCollateMoney);
            // 9001 is the code of account A1, whose 1000 is tracked under "account".
            if (n.account)
                typeAndEnter(w->suidbRePayType, "9001");
        }
        // A copied source brings its own lines, so qty and price are not used.
        if (!n.source.isEmpty())
            pickSource(w, n.type, n.source);
        else if (n.line)
            typeLine(w, 0, "00001", n.qty, n.price);
        trigger(w, "bSave");
        // A save button that is still enabled counts as a refused save; otherwise the number the
        // window shows is returned.
        return w->bSave->isEnabled() ? QString() : w->dbOrderNo->text();
    }

    static double num(const QString& sql, const QVariantList& params = {})
    {
        return Db().scalar(sql, params).toDouble();
    }
    // Every balance a note's postings touch.
    static std::map<QString, double> balances()
    {
        // The keys are only labels that moves() reports. "pays" counts the rows of JHPay and
        // XSReceive together, so a new payment or receipt note shows as +1.
        return {
            {"stock", num("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = 'G1'")},
            {"cost", num("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G1'")},
            {"NeedPay", num("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'P1'")},
            {"NeedRecive", num("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C1'")},
            {"account", num("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A1'")},
            {"JH01 in", num("SELECT coalesce(InStoreQty, 0) FROM JHOrderDetail WHERE OrderNo = 'JH01'")},
            {"JH01 returned", num("SELECT coalesce(ReturnQty, 0) FROM JHOrderDetail WHERE OrderNo = 'JH01'")},
            {"JT01 in", num("SELECT coalesce(InStoreQty, 0) FROM JHReOrderDetail WHERE OrderNo = 'JT01'")},
            {"XS01 out", num("SELECT coalesce(OutStoreQty, 0) FROM XSOrderDetail WHERE OrderNo = 'XS01'")},
            {"XS01 returned", num("SELECT coalesce(ReturnQty, 0) FROM XSOrderDetail WHERE OrderNo = 'XS01'")},
            {"XT01 out", num("SELECT coalesce(OutStoreQty, 0) FROM XSReOrderDetail WHERE OrderNo = 'XT01'")},
            {"pays", num("SELECT (SELECT count(*) FROM JHPay) + (SELECT count(*) FROM XSReceive)")},
        };
    }
    // The differences of now against before, rounded to 6 places, without zeros.
    static std::map<QString, double> moves(const std::map<QString, double>& before)
    {
        std::map<QString, double> out;
        for (const auto& [k, v] : balances()) {
            // Rounding removes floating-point noise: a difference of 0.30000000000000004 becomes
            // 0.3, and 1e-12 becomes 0 and is dropped. before.at throws for a missing key, so
            // before must come from balances().
            const double d = std::round((v - before.at(k)) * 1e6) / 1e6;
            if (d != 0)
                out[k] = d;
        }
        return out;
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        // The text is empty when no prompt has been shown.
        return t.isEmpty() ? QString() : t.last();
    }
};
