#pragma once
// An account set with two suppliers and two clients, a cash account and
// audited warehouse notes open for settlement; payment and receipt windows
// driven offscreen.
#include "documents/payments/PayDocument.h"
#include "documents/payments/SelectPayDetail.h"
#include "platform/grid/DBGrid.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

class PayTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K1', '01', '总仓');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES
                ('S''1', '01', '供''应商'), ('S2', '02', '另一供应商');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C''1', '01', '客''户'), ('C2', '02', '另一客户');
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A''1', '9001', '现''金', '21120015', 5000);
        )");
    }
    void TearDown() override
    {
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    static const PaySide& sideOf(bool sales) { return sales ? PaySide::Client() : PaySide::Supplier(); }

    // An audited note of the side: receipt/delivery (inOut 1) or return (2).
    static void note(bool sales, const QString& no, const QString& partner, double amount, int inOut = 1,
                     const QString& day = QString())
    {
        const PaySide& s = sideOf(sales);
        Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Amount, CheckFlag, "
                                 "Operator) VALUES (?, coalesce(CAST(? AS timestamp), localtimestamp(0)), ?, 'K1', ?, "
                                 "CAST(? AS numeric), 1, '李四')")
                      .arg(s.note, s.partnerNo),
                  {no, day.isEmpty() ? QVariant() : QVariant(day), partner, inOut, amount});
    }

    struct PayLine {
        QString no;
        double now, adjust = 0;
        int tableType = 1;
    };
    // A stored, unaudited payment or receipt with its lines.
    static void payment(bool sales, const QString& no, int type, double amount, const QList<PayLine>& lines,
                        const QString& partner = QString())
    {
        const PaySide& s = sideOf(sales);
        double adjust = 0;
        for (const PayLine& l : lines)
            adjust += l.adjust;
        Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, PayType, Amount, TAdjustAmount, "
                                 "RePayType, CheckFlag, RedFlag, HasRed) VALUES (?, localtimestamp(0), '李四', ?, ?, "
                                 "CAST(? AS numeric), CAST(? AS numeric), ?, 0, 0, 0)")
                      .arg(s.master, s.partnerNo),
                  {no, partner.isEmpty() ? (sales ? "C'1" : "S'1") : partner, type, amount, adjust,
                   UsesAccount(type) ? QVariant("A'1") : QVariant()});
        int serial = 0;
        for (const PayLine& l : lines)
            Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, "
                                     "Amount) VALUES (?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), "
                                     "CAST(? AS numeric))")
                          .arg(s.detail),
                      {no, ++serial, l.no, l.tableType, l.now, l.adjust, l.now + l.adjust});
    }

    // The window, with the stored document number shown as a drill-down
    // opens it.
    TfrmPayDocument* open(bool sales, const QString& number = QString())
    {
        Ctx.OpenOrderNo = number;
        TfrmPayDocument* w = sales ? static_cast<TfrmPayDocument*>(new TfrmXSPay) : new TfrmJHPay;
        w->showInMdi(&area);
        return w;
    }

    // The code a clerk types for a partner of the fixture.
    static QString codeOf(const QString& partner) { return partner.endsWith('2') ? "02" : "01"; }

    // A new document as the clerk starts it: 新增, the type chosen, the
    // partner's code typed (none when empty), the account's code where the
    // type uses one.
    static void start(TfrmPayDocument* w, const QString& partner, int type)
    {
        switchTo(w);
        trigger(w, "bAdd");
        choose(w->suicmbPayType, w->suicmbPayType->itemText(type - 1));
        if (!partner.isEmpty()) {
            typeAndEnter(w->suidbPartnerName, codeOf(partner));
            EXPECT_EQ(w->dtsMain->value(w->side().partnerNo).toString(), partner);
        }
        if (UsesAccount(type)) {
            typeAndEnter(w->suidbRePayName, "9001");
            EXPECT_EQ(w->dtsMain->value("RePayType").toString(), "A'1");
        }
    }

    static double number(const QString& sql, const QVariantList& params = {})
    {
        return Db().scalar(sql, params).toDouble();
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
};
