/*
 * A test fixture that layers a second warehouse, goods, guides, a cashier and audited opening
 * stock on top of the front-desk fixture's first warehouse and shop. Tests then write till sales
 * through till(), either on the default connection or on another session's. They run the day-end
 * through dayEnd() and check the outcome with the static readers for stock, the account subject
 * and the books check. Every seeded row uses fixed keys, so tests can name them directly.
 */
#pragma once
// What the day-end tests share: two warehouses with opening stock (posted as
// an audited opening-stock note, so the books check holds), two goods, two
// shopping guides, a cashier, and till sales written with plain SQL as the
// till program writes them.
#include "core/data/PubUtils.h"
#include "platform/db/Connection.h"
#include "records/frontdesk/QTDaySale.h"
#include "tests/records/frontdesk/FrontDeskTest.h"
#include "tests/support/PostingTable.h"

class DayEndTest : public FrontDeskTest {
public:
    using MasterWindowTest::rows;

protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        Ctx.MinusStorage = false;
        // The CKCurrStore rows repeat the opening notes' quantities and amounts store by store and
        // goods by goods, so current stock and the booked opening stock agree.
        Db().execScript(R"SQL(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('01000002', '002', '二号店仓');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice) VALUES
                ('G1', '00001', '铅笔', '支', 1), ('G2', '00002', '橡皮', '块', 0.5);
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, QTEmployeeFlag) VALUES
                ('E1', '001', '导购甲', 1), ('E2', '002', '导购乙', 1);
            INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password) VALUES
                ('C1', 'C1', '收银小王', '01000001', 'pw');
            INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('QC1', '2026-01-01', '01000001', 1),
                ('QC2', '2026-01-01', '01000002', 1);
            INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) VALUES
                ('QC1', 1, 'G1', '01000001', 100, 1, 100), ('QC1', 2, 'G2', '01000001', 10, 0.5, 5),
                ('QC2', 1, 'G1', '01000002', 100, 1, 100);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('01000001', 'G1', 100, 1, 100), ('01000001', 'G2', 10, 0.5, 5), ('01000002', 'G1', 100, 1, 100);
            -- The opening stock booked as its audit books it.
            SELECT CKStockBookRebuild(true);
        )SQL");
    }

public:
    // A till sale: lines "goods:quantity:price[:memo]" separated by ","; the
    // till writes the header and its lines in one transaction.
    static void till(Connection& c, const QString& no, const QString& when, const QString& store,
                     const QVariant& guide, double adjust, const QString& lines)
    {
        // The whole sale goes out as one script wrapped in BEGIN and COMMIT, so another session
        // sees either the header with all its lines or nothing.
        QString sql = QStringLiteral("BEGIN;");
        double total = 0;
        int serial = 0;
        QStringList values;
        for (const QString& l : lines.split(QLatin1Char(','))) {
            const QStringList p = l.split(QLatin1Char(':'));
            // Each line reads as goods:quantity:price[:memo]. For example "G1:3:2:gift" gives
            // quantity 3, price 2, amount 6 and memo 'gift'. Every line gets a discount of 100 and
            // a CKPrice of 0.8.
            const double qty = p[0 + 1].toDouble(), price = p[2].toDouble();
            total += qty * price;
            values << QStringLiteral("(%1, %2, %3, %4, %5, 100, %6, %7, %8)")
                          .arg(QuotedStr(no))
                          .arg(++serial)
                          .arg(QuotedStr(p[0]))
                          .arg(qty)
                          .arg(price)
                          .arg(qty * price)
                          .arg(QStringLiteral("0.8"))
                          .arg(p.size() > 3 ? QuotedStr(p[3]) : QStringLiteral("NULL"));
        }
        // Amount is the sum of the line amounts, and RealAmount and CashAmount are both that sum
        // less adjust. For example, lines "G1:3:2,G2:4:0.5" with adjust 1 give Amount 8 and
        // RealAmount 7. A null guide stores EmployeeNo as NULL.
        sql += QStringLiteral("INSERT INTO QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, "
                              "Operator, Amount, RealAmount, CashAmount, AdjustAmount, Memo) VALUES "
                              "(%1, %2, '01000001', %3, 'C1', %4, '收银小王', %5, %6, %6, %7, 'till note');")
                   .arg(QuotedStr(no), QuotedStr(when), QuotedStr(store),
                        guide.isNull() ? QStringLiteral("NULL") : QuotedStr(guide.toString()))
                   .arg(total)
                   .arg(total - adjust)
                   .arg(adjust);
        sql += QStringLiteral("INSERT INTO QTSaleORderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, "
                              "Amount, CKPrice, Memo) VALUES %1; COMMIT;")
                   .arg(values.join(QLatin1Char(',')));
        c.execScript(sql);
    }
    // The same sale written on the default connection.
    void till(const QString& no, const QString& when, const QString& store, const QVariant& guide, double adjust,
              const QString& lines)
    {
        till(Db(), no, when, store, guide, adjust, lines);
    }

    // Runs the day-end through its dialog, as the operator does; the last
    // message shown.
    QString dayEnd()
    {
        prompts->clear();
        // The handler is registered before the window opens, because open() blocks while the modal
        // dialog runs. It clicks suiButton1, then presses Esc to close the dialog.
        onModal("frmQTDaySale_Total", [](QWidget* d) {
            clickButton(d, "suiButton1");
            pressKeyIn(d, Qt::Key_Escape);
        });
        WindowCatalogue::open("frmQTDaySale_Total", &main);
        // An empty string means no message was shown at all.
        return prompts->texts().isEmpty() ? QString() : prompts->texts().last();
    }

    static double num(const QString& sql, const QVariantList& params = {})
    {
        return Db().scalar(sql, params).toDouble();
    }
    static double stock(const char* goods, const char* store)
    {
        return num("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?", {goods, store});
    }
    // The total of subject '003' across all JBAccountDetail rows, or 0 when there are none.
    static double account() { return num("SELECT coalesce(sum(Amount), 0) FROM JBAccountDetail WHERE AccSubjectNo = '003'"); }
    static QString books() { return BooksBreaks(Db()); }
};
