// Audit, un-audit and reversal of payments and receipts through their
// windows over the real server: the balances each type moves, and the
// refusals that keep a document from being settled twice.
#include "tests/documents/payments/PayTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <QApplication>

namespace {

std::vector<PostingBalance> balances(bool sales)
{
    const QString note = sales ? "CKXSCheck" : "CKJHCheck";
    const QString partner = sales ? "SELECT %1 FROM JBClient WHERE ClientNo = 'C''1'"
                                  : "SELECT %1 FROM JBSupplier WHERE SupplierNo = 'S''1'";
    return {
        {"open", partner.arg(sales ? "NeedRecive" : "NeedPay")},
        {"advance", partner.arg("AdvanceAmount")},
        {"account", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"},
        {"N1 paid", QString("SELECT PayAmount FROM %1 WHERE OrderNo = 'N''1'").arg(note)},
        {"N2 paid", QString("SELECT PayAmount FROM %1 WHERE OrderNo = 'N''2'").arg(note)},
        {"N2 adjusted", QString("SELECT AdjustAmount FROM %1 WHERE OrderNo = 'N''2'").arg(note)},
    };
}

} // namespace

// Each type of both sides: audit, un-audit, audit again, reverse. A = 1000,
// the lines (types 1 and 3) 600 on N'1 and 350 + 50 adjusted on N'2.
TEST_F(PayTest, EachTypeMovesItsBalancesAndTakesThemBack)
{
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "receipts" : "payments");
        const QString partner = sales ? "C'1" : "S'1";
        note(sales, "N'1", partner, 600);
        note(sales, "N'2", partner, 700);
        const double money = sales ? 1 : -1; // the account receives or pays
        struct Type {
            int type;
            std::map<QString, double> audit;
        } types[] = {
            {1, {{"open", -1000}, {"account", money * 950}, {"N1 paid", 600}, {"N2 paid", 350}, {"N2 adjusted", 50}}},
            {2, {{"advance", 1000}, {"account", money * 1000}}},
            {3, {{"open", -1000}, {"advance", -1000}, {"N1 paid", 600}, {"N2 paid", 350}, {"N2 adjusted", 50}}},
            {4, {{"open", 1000}, {"advance", 1000}}},
            {5, {{"open", -1000}, {"account", money * 1000}}},
        };
        std::vector<PostingRow> rows;
        for (const Type& t : types) {
            const QString no = QString("P'%1%2").arg(sales ? "S" : "J").arg(t.type);
            if (SettlesDocuments(t.type))
                payment(sales, no, t.type, 1000, {{"N'1", 600}, {"N'2", 350, 50}});
            else
                payment(sales, no, t.type, 1000, {});
            std::map<QString, double> back;
            for (const auto& [k, v] : t.audit)
                back[k] = -v;
            // The stored document opened, the step taken on its tool bar
            // (reversal through the header's menu, confirmed), the window left.
            auto op = [this, sales, no](const QString& action) {
                return [this, sales, no, action] {
                    TfrmPayDocument* w = open(sales, no);
                    if (action == "冲红") {
                        prompts->answer(prompt::Answer::Yes);
                        orderMenu(w, action);
                    } else {
                        trigger(w, action);
                    }
                    discard(w, *prompts);
                };
            };
            const QString label = QString("type %1 ").arg(t.type);
            rows.push_back({label + "audit", op("bCheck"), t.audit});
            rows.push_back({label + "un-audit", op("bUnCheck"), back});
            rows.push_back({label + "audit again", op("bCheck"), t.audit});
            rows.push_back({label + "reversal", op("冲红"), back});
        }
        RunPostingTable(Db(), balances(sales), rows);
        const PaySide& s = sideOf(sales);
        // Every payment reversed once: its red copy negates amount, adjustment and lines.
        EXPECT_EQ(number(QString("SELECT count(*) FROM %1 WHERE HasRed = 1").arg(s.master)), 5);
        EXPECT_EQ(number(QString("SELECT sum(Amount) FROM %1 WHERE RedFlag = 1").arg(s.master)), -5000);
        EXPECT_EQ(number(QString("SELECT sum(TAdjustAmount) FROM %1 WHERE RedFlag = 1").arg(s.master)), -100);
        EXPECT_EQ(number(QString("SELECT sum(d.NowCollated) FROM %1 d JOIN %2 m ON m.OrderNo = d.OrderNo "
                                 "WHERE m.RedFlag = 1").arg(s.detail, s.master)),
                  -1900);
        prompts->clear();
    }
}

// The Part's two-receipt case, entered through the window: "选 单" picks
// both, "自动付款" spreads 1000 as 600 and 400, save and audit post it.
TEST_F(PayTest, PickAllocateSaveAndAuditInTheWindow)
{
    note(false, "N'1", "S'1", 600);
    note(false, "N'2", "S'1", 700);
    note(false, "N'3", "S2", 500); // another supplier's: never offered
    TfrmPayDocument* w = open(false);
    start(w, "S'1", Payable);
    onModal("frmSelectPayDetail", [](QWidget* d) {
        auto* dlg = static_cast<TfrmSelectPayDetail*>(d);
        EXPECT_EQ(dlg->dtsMain->recordCount(), 2);
        clickRow(dlg->dbgMain, 0);
        clickRow(dlg->dbgMain, 1, Qt::ControlModifier);
        clickButton(dlg, "btSelect");
    });
    trigger(w, "bOtherB");
    DataSet& d = *w->dtsDetail;
    EXPECT_EQ(d.recordCount(), 20); // two picked, padded to 20 rows
    EXPECT_EQ(d.valueAt(0, d.fieldIndex("PayOrderNo")).toString(), "N'1");
    EXPECT_EQ(d.valueAt(1, d.fieldIndex("NowCollated")).toDouble(), 700);

    click(w->spbtAutoPay);
    EXPECT_EQ(lastShown(), "请输入付款金额");
    typeAndEnter(w->suidbPayAmount, "1000");
    click(w->spbtAutoPay);
    EXPECT_EQ(d.valueAt(0, d.fieldIndex("NowCollated")).toDouble(), 600);
    EXPECT_EQ(d.valueAt(1, d.fieldIndex("NowCollated")).toDouble(), 400);
    EXPECT_EQ(d.valueAt(1, d.fieldIndex("Amount")).toDouble(), 400);
    typeCell(w->dbgDetail, 1, "NowCollated", "350");
    typeCell(w->dbgDetail, 1, "Adjust", "50");
    trigger(w, "bSave");
    const QString no = w->dtsMain->value("OrderNo").toString();
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    EXPECT_EQ(number("SELECT TAdjustAmount FROM JHPay WHERE OrderNo = ?", {no}), 50);
    EXPECT_EQ(number("SELECT Amount FROM JHPay WHERE OrderNo = ?", {no}), 1000);
    EXPECT_EQ(number("SELECT count(*) FROM JHPayDetail WHERE OrderNo = ?", {no}), 2);
    EXPECT_EQ(w->dtsDetail->recordCount(), 30);
    trigger(w, "bCheck");
    EXPECT_EQ(number("SELECT CheckFlag FROM JHPay WHERE OrderNo = ?", {no}), 1);
    EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"), -1000);
    EXPECT_EQ(number("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"), 5000 - 950);
    EXPECT_EQ(number("SELECT PayAmount FROM CKJHCheck WHERE OrderNo = 'N''2'"), 350);
    EXPECT_EQ(number("SELECT AdjustAmount FROM CKJHCheck WHERE OrderNo = 'N''2'"), 50);
}

// Saves refused: a rest left unallocated, a line of another partner.
TEST_F(PayTest, SaveRefusesAnUnallocatedRestAndAnotherPartnersDocument)
{
    note(false, "N'1", "S'1", 600);
    note(false, "N'2", "S'1", 700);
    note(false, "N'3", "S2", 500);
    TfrmPayDocument* w = open(false);
    start(w, "S'1", Payable);
    DataSet& d = *w->dtsDetail;
    onModal("frmSelectPayDetail", [](QWidget* dlg) {
        auto* s = static_cast<TfrmSelectPayDetail*>(dlg);
        clickRow(s->dbgMain, 0);
        clickRow(s->dbgMain, 1, Qt::ControlModifier);
        clickButton(s, "btSelect");
    });
    trigger(w, "bOtherB");
    typeAndEnter(w->suidbPayAmount, "1500");
    click(w->spbtAutoPay);
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "付款金额必须与付款明细的总金额相等！ ");
    EXPECT_EQ(number("SELECT count(*) FROM JHPay"), 0);

    // The supplier changed after picking would settle another's documents.
    typeAndEnter(w->suidbPartnerName, "02");
    ASSERT_EQ(w->dtsMain->value("SupplierNo").toString(), "S2");
    typeAndEnter(w->suidbPayAmount, "1300");
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "单据《N'1》不属于该往来单位！");
    EXPECT_EQ(number("SELECT count(*) FROM JHPay"), 0);
    EXPECT_EQ(d.recordCount(), 30);
}

// Audits refused under the locks: the target reversed meanwhile, a stored
// payment whose partner is not the document's, a second payment that would
// settle a receipt beyond its amount. Nothing moves.
TEST_F(PayTest, AuditRefusesTargetsThatCannotBeSettled)
{
    note(false, "N'1", "S'1", 600);
    note(false, "N'2", "S2", 700);
    payment(false, "P1", Payable, 600, {{"N'1", 600}});
    payment(false, "P2", Payable, 600, {{"N'1", 600}});
    payment(false, "P3", Payable, 700, {{"N'2", 700}});
    payment(false, "P4", Payable, 600, {{"N'9", 600}});
    struct Case {
        const char* name;
        QString no;
        std::function<void()> before;
        QString refusal;
    } cases[] = {
        {"target reversed meanwhile", "P1", [] { Db().exec("UPDATE CKJHCheck SET HasRed = 1 WHERE OrderNo = 'N''1'"); },
         "单据《N'1》不存在、未审核或已冲红，不能结算！"},
        {"target gone", "P4", [] {}, "单据《N'9》不存在、未审核或已冲红，不能结算！"},
        {"another supplier's receipt", "P3", [] {}, "单据《N'2》不属于该往来单位！"},
        {"settled beyond its amount", "P2",
         [] { Db().exec("UPDATE CKJHCheck SET HasRed = 0, PayAmount = 100 WHERE OrderNo = 'N''1'"); },
         "单据《N'1》的结算金额超过应结金额！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        prompts->clear();
        TfrmPayDocument* w = open(false, c.no);
        trigger(w, "bCheck");
        EXPECT_EQ(lastShown(), c.refusal);
        EXPECT_EQ(number("SELECT CheckFlag FROM JHPay WHERE OrderNo = ?", {c.no}), 0);
        EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"), 0);
        EXPECT_EQ(number("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"), 5000);
        discard(w, *prompts);
    }
    EXPECT_EQ(number("SELECT sum(PayAmount) FROM CKJHCheck"), 100);
}

// A payment's audit finds its targets and their partner as the server
// compares keys: a line naming its note in another case ('ni1' for 'Nİ1',
// a letter Qt lowers otherwise than the server) and a note whose supplier
// key is written in another case settle; a supplier whose key Qt folds as
// the note's ('Sſ8' beside 'SS8'; the server keeps 'ſ' apart) is another
// supplier, refused in either build.
TEST_F(PayTest, AnAuditFindsItsTargetsAndTheirPartnerAsTheServerComparesKeys)
{
    Db().exec("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('Sİ9', '09', '九号'), "
              "('SS8', '08', '八号'), ('Sſ8', '07', '七号')");
    note(false, "Nİ1", "S'1", 600);
    note(false, "N9", "si9", 300);
    note(false, "N8", "SS8", 200);
    payment(false, "P1", Payable, 600, {{"ni1", 600}});
    payment(false, "P2", Payable, 300, {{"N9", 300}}, "Sİ9");
    payment(false, "P3", Payable, 200, {{"N8", 200}}, "Sſ8");
    const struct Case {
        const char* what;
        bool english;
        QString no, refusal, note;
        double paid;
    } cases[] = {
        {"a line naming its note in another case", false, "P1", "", "Nİ1", 600},
        {"the note's supplier written in another case", true, "P2", "", "N9", 300},
        {"a supplier whose key Qt folds as the note's", false, "P3", "单据《N8》不属于该往来单位！", "N8", 0},
        {"the same, English build", true, "P3", "The bill《N8》does not belong to this partner!", "N8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        prompts->clear();
        TfrmPayDocument* w = open(false, c.no);
        trigger(w, "bCheck");
        EXPECT_EQ(number("SELECT CheckFlag FROM JHPay WHERE OrderNo = ?", {c.no}), c.refusal.isEmpty() ? 1 : 0)
            << lastShown().toStdString();
        if (!c.refusal.isEmpty())
            EXPECT_EQ(lastShown(), c.refusal);
        EXPECT_EQ(number("SELECT coalesce(PayAmount, 0) FROM CKJHCheck WHERE OrderNo = ?", {c.note}), c.paid);
        discard(w, *prompts);
    }
    EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'Sİ9'"), -300);
    EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'Sſ8'"), 0);
}

// A payment saved through the window is the partner's as the server
// compares keys: the note of 'Sİ9' whose supplier is written 'si9' is
// picked and saved; the note of 'SS8' picked, then the supplier 'Sſ8'
// chosen, is refused as another's.
TEST_F(PayTest, ASavedPaymentsDocumentsAreThePartnersAsTheServerComparesKeys)
{
    Db().exec("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('Sİ9', '09', '九号'), "
              "('SS8', '08', '八号'), ('Sſ8', '07', '七号')");
    note(false, "N9", "si9", 300);
    note(false, "N8", "SS8", 200);
    const struct Case {
        const char* what;
        QString code, codeAtSave, note, refusal;
    } cases[] = {
        {"the note's supplier written in another case", "09", "09", "N9", ""},
        {"a supplier whose key Qt folds as the note's", "08", "07", "N8", "单据《N8》不属于该往来单位！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmPayDocument* w = open(false);
        switchTo(w);
        trigger(w, "bAdd");
        choose(w->suicmbPayType, w->suicmbPayType->itemText(Payable - 1));
        typeAndEnter(w->suidbPartnerName, c.code);
        typeAndEnter(w->suidbRePayName, "9001");
        onModal("frmSelectPayDetail", [](QWidget* dlg) {
            auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
            ASSERT_EQ(d->dtsMain->recordCount(), 1);
            clickRow(d->dbgMain, 0);
            clickButton(d, "btSelect");
        });
        trigger(w, "bOtherB");
        ASSERT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("PayOrderNo")).toString(), c.note);
        if (c.codeAtSave != c.code)
            typeAndEnter(w->suidbPartnerName, c.codeAtSave);
        typeAndEnter(w->suidbPayAmount, QString::number(number("SELECT Amount FROM CKJHCheck WHERE OrderNo = ?", {c.note})));
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(number("SELECT count(*) FROM JHPayDetail WHERE PayOrderNo = ?", {c.note}), c.refusal.isEmpty() ? 1 : 0);
        EXPECT_EQ(lastShown(), c.refusal);
        discard(w, *prompts);
    }
}

// Two payments of one receipt picked at the same time: the second audit
// waits for the first's lock and is refused once the first commits.
TEST_F(PayTest, TheSecondOfTwoConcurrentPaymentsIsRefused)
{
    note(true, "N'1", "C'1", 600);
    payment(true, "R2", Payable, 600, {{"N'1", 600}});
    OtherSession other(dbName, [](Connection& c) {
        // The first receipt's audit, holding the delivery's row.
        c.exec("UPDATE CKXSCheck SET PayAmount = 600 WHERE OrderNo = 'N''1'");
    });
    TfrmPayDocument* w = open(true, "R2");
    trigger(w, "bCheck");
    other.release();
    EXPECT_EQ(lastShown(), "单据《N'1》的结算金额超过应结金额！");
    EXPECT_EQ(number("SELECT PayAmount FROM CKXSCheck WHERE OrderNo = 'N''1'"), 600);
    EXPECT_EQ(number("SELECT CheckFlag FROM XSReceive WHERE OrderNo = 'R2'"), 0);
}

// A return in the settlement: its negative payable is offered and settled
// with its sign, and un-audit and reversal of a generated receipt are refused.
TEST_F(PayTest, ReturnsSettleWithTheirSignAndGeneratedReceiptsStay)
{
    note(true, "N'1", "C'1", 600);
    note(true, "N'2", "C'1", 100, 2); // a return receipt
    payment(true, "R1", Payable, 500, {{"N'1", 600}, {"N'2", -100}});
    TfrmPayDocument* w = open(true, "R1");
    trigger(w, "bCheck");
    EXPECT_EQ(number("SELECT CheckFlag FROM XSReceive WHERE OrderNo = 'R1'"), 1) << lastShown().toStdString();
    EXPECT_EQ(number("SELECT PayAmount FROM CKXSCheck WHERE OrderNo = 'N''2'"), -100);
    EXPECT_EQ(number("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'"), -500);
    EXPECT_EQ(number("SELECT count(*) FROM V_SelectReciveDetail WHERE abs(NeedPayAmount) > abs(RealPayAmount)"), 0);

    // A receipt the audit of a sales order wrote.
    Db().exec("INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, XSReceiveOrderNO, CheckFlag) "
              "VALUES ('XS''1', localtimestamp(0), 'C''1', 'R1', 1)");
    Db().exec("UPDATE XSReceive SET BillOrderNo = 'XS''1' WHERE OrderNo = 'R1'");
    const QString generated = "该单由单据《XS'1》审核生成，请对原单据反审核或冲红！";
    discard(w, *prompts); // shown again, as the clerk finds it now
    w = open(true, "R1");
    trigger(w, "bUnCheck");
    EXPECT_EQ(lastShown(), generated);
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    EXPECT_EQ(lastShown(), generated);
    // The English build words it as it does for every generated document.
    Build::setEnglish(true);
    prompts->clear();
    trigger(w, "bUnCheck");
    Build::setEnglish(false);
    EXPECT_EQ(lastShown(), "This bill was generated by the audit of bill 'XS'1'; anti-audit or invalidate that bill!");
    EXPECT_EQ(number("SELECT CheckFlag + HasRed FROM XSReceive WHERE OrderNo = 'R1'"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM XSReceive"), 1);
}

// A refused save takes the clerk to the box it names, the type's box too,
// in either build: a new document without partner, without account or
// without amount, a stored one without type.
TEST_F(PayTest, ARefusedSaveTakesTheClerkToTheBoxItNames)
{
    for (bool english : {false, true})
        for (bool sales : {false, true}) {
            Build::setEnglish(english);
            const PaySide& s = sideOf(sales);
            using Box = std::function<QWidget*(TfrmPayDocument*)>;
            const struct Case {
                const char* what;
                bool stored; // the stored document without type, edited
                std::function<void(TfrmPayDocument*)> enter;
                QString shown;
                Box box;
            } cases[] = {
                {"no partner", false, [](TfrmPayDocument* w) { start(w, "", Payable); },
                 sales ? tx("客户不能为空！ ", "The client can not be empty!  ")
                       : tx("供应商不能为空！ ", "The supplier can not be empty! "),
                 [](TfrmPayDocument* w) { return w->suidbPartnerName; }},
                {"no type", true,
                 [](TfrmPayDocument* w) {
                     switchTo(w);
                     trigger(w, "bEdit");
                 },
                 sales ? tx("收款类型不能为空！ ", "The Gathering type can not be empty! ")
                       : tx("付款类型不能为空！ ", "Payment type can not be empty "),
                 [](TfrmPayDocument* w) { return w->suicmbPayType; }},
                {"no account", false,
                 [](TfrmPayDocument* w) {
                     switchTo(w);
                     trigger(w, "bAdd");
                     choose(w->suicmbPayType, w->suicmbPayType->itemText(Advance - 1));
                     typeAndEnter(w->suidbPartnerName, "01");
                     typeAndEnter(w->suidbPayAmount, "100");
                 },
                 sales ? tx("结算帐户不能为空！ ", "The Gathering account can not be empty! ")
                       : tx("结算帐户不能为空！ ", "Payment account can not be empty! "),
                 [](TfrmPayDocument* w) { return w->suidbRePayName; }},
                {"no amount", false, [sales](TfrmPayDocument* w) { start(w, sales ? "C'1" : "S'1", Advance); },
                 sales ? tx("未输入收款款金额！ ", "The Receive amount is not input!  ")
                       : tx("未输入付款金额！ ", "The payment amount is not input! "),
                 [](TfrmPayDocument* w) { return w->suidbPayAmount; }},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(QString("%1, %2, %3").arg(c.what, sales ? "receipt" : "payment", english ? "EN" : "CH")
                                 .toStdString());
                Db().exec(QString("DELETE FROM %1").arg(s.master));
                // Stored by an earlier program without its type.
                payment(sales, "P1", Advance, 100, {});
                Db().exec(QString("UPDATE %1 SET PayType = NULL").arg(s.master));
                TfrmPayDocument* w = open(sales, c.stored ? "P1" : QString());
                c.enter(w);
                prompts->clear();
                trigger(w, "bSave");
                EXPECT_EQ(prompts->texts(), QStringList{c.shown});
                const QWidget* focused = QApplication::focusWidget();
                EXPECT_EQ(focused, c.box(w)) << (focused ? focused->objectName().toStdString() : "nothing");
                EXPECT_EQ(number(QString("SELECT count(*) FROM %1").arg(s.master)), 1);
                EXPECT_TRUE(Db().scalar(QString("SELECT PayType FROM %1").arg(s.master)).isNull());
                discard(w, *prompts);
            }
        }
}
