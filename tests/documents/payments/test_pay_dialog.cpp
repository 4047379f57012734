// The pick dialogs: only the partner's audited, unreversed documents still
// open, with the signs of returns and bills, and the number filter taking
// "%" and "'" as themselves.
#include "tests/documents/payments/PayTest.h"
#include "core/data/DataSetUtils.h"
#include "tests/support/DocumentSteps.h"
#include <QStyle>

namespace {
// The texts of a grid column that its width cuts.
QStringList cutTexts(DBGrid* g, const char* field)
{
    QStringList out;
    const int col = g->findColumn(field);
    EXPECT_GE(col, 0) << field;
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    for (int r = 0; col >= 0 && r < g->model()->rowCount(); ++r) {
        const QString text = g->model()->index(r, col).data().toString();
        if (g->fontMetrics().horizontalAdvance(text) + margins > g->columnWidth(col))
            out << text;
    }
    return out;
}

// The dialog's rows as "number:payable:settled".
QStringList listed(TfrmSelectPayDetail* d)
{
    QStringList out;
    DataSet& m = *d->dtsMain;
    for (int r = 0; r < m.recordCount(); ++r)
        out << m.valueAt(r, m.fieldIndex("PDOrderNo")).toString() + ":"
                   + QString::number(m.valueAt(r, m.fieldIndex("NeedPayAmount")).toDouble()) + ":"
                   + QString::number(m.valueAt(r, m.fieldIndex("RealPayAmount")).toDouble());
    out.sort();
    return out;
}
} // namespace

TEST_F(PayTest, DialogListsThePartnersOpenDocumentsWithTheirSigns)
{
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "receipts" : "payments");
        const QString p = sales ? "C'1" : "S'1";
        const PaySide& s = sideOf(sales);
        note(sales, "A'1", p, 600);
        note(sales, "A%2", p, 100, 2);                    // a return: negative
        note(sales, "A_3", p, 300);
        note(sales, "B1", sales ? "C2" : "S2", 400);     // another partner's
        note(sales, "B2", p, 500, 1, "2020-01-01");      // outside the dates
        Db().exec(QString("UPDATE %1 SET PayAmount = 300 WHERE OrderNo = 'A_3'").arg(s.note)); // settled
        note(sales, "B3", p, 200);
        Db().exec(QString("UPDATE %1 SET HasRed = 1 WHERE OrderNo = 'B3'").arg(s.note));
        Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, ExpenseType, Amount, CheckFlag) VALUES "
                          "('E''1', localtimestamp(0), ?, '对方垫付', 80, 1), ('E''2', localtimestamp(0), ?, '我方垫付', 30, 1), "
                          "('E''3', localtimestamp(0), ?, '自营费用', 50, 1)")
                      .arg(s.bill, s.partnerNo),
                  {p, p, p});
        TfrmPayDocument* w = open(sales);
        start(w, p, Payable);
        const double bill = sales ? -1 : 1; // who advanced the bill decides its sign
        onModal(sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [&](QWidget* dlg) {
            auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
            EXPECT_EQ(listed(d), (QStringList{"A%2:-100:0", "A'1:600:0", QString("E'1:%1:0").arg(80 * bill),
                                              QString("E'2:%1:0").arg(-30 * bill)}));
            for (const auto& [filter, rows] : std::vector<std::pair<QString, int>>{{"%", 1}, {"'", 3}, {"_", 0}}) {
                typeInto(d->edtOrderNo, filter);
                clickButton(d, "btQuery");
                EXPECT_EQ(d->dtsMain->recordCount(), rows) << filter.toStdString();
            }
            typeInto(d->edtOrderNo, "%");
            clickButton(d, "btQuery");
            // A range that is no date: refused in its box, the rows stay.
            prompts->clear();
            typeInto(d->dbtEndDate, "2024-02-30");
            clickButton(d, "btQuery");
            EXPECT_EQ(prompts->texts(),
                      QStringList{"结束日期：“2024-02-30”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。"});
            EXPECT_TRUE(d->dbtEndDate->hasFocus());
            EXPECT_EQ(d->dtsMain->recordCount(), 1);
            pressKey(d->dbtEndDate, Qt::Key_Escape);
            EXPECT_EQ(d->dbtEndDate->text(), QDate::currentDate().toString("yyyy-MM-dd"));
            clickRow(d->dbgMain, 0);
            clickButton(d, "btSelect");
        });
        trigger(w, "bOtherB");
        EXPECT_EQ(w->dtsDetail->value("PayOrderNo").toString(), "A%2");
        EXPECT_EQ(w->dtsDetail->value("NowCollated").toDouble(), -100);
        EXPECT_EQ(w->dtsDetail->value("TableType").toInt(), 1);

        // The same document again: named, not added.
        prompts->clear();
        onModal(sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [](QWidget* dlg) {
            auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
            typeInto(d->edtOrderNo, "%");
            clickButton(d, "btQuery");
            clickRow(d->dbgMain, 0);
            clickButton(d, "btSelect");
        });
        trigger(w, "bOtherB");
        EXPECT_EQ(lastShown(), "单据《A%2》已选过！");
        EXPECT_EQ(w->dtsDetail->recordCount(), 20);
        discard(w, *prompts);
    }
}

// A document is on the lines when the server takes a line's number for the
// one picked: the note 'Nİ1' a stored line names 'ni1' (a letter Qt lowers
// otherwise than the server) is named, not added again; 'Nſ1' beside a
// line of 'NS1' (Qt folds 'ſ' as 's', the server keeps it apart) is another
// note and goes in.
TEST_F(PayTest, APickedDocumentIsOnTheLinesAsTheServerComparesNumbers)
{
    note(false, "Nİ1", "S'1", 600);
    note(false, "NS1", "S'1", 300);
    note(false, "Nſ1", "S'1", 200);
    const struct Case {
        const char* what;
        bool english;
        QString line, picked;
        QStringList shown, lines;
    } cases[] = {
        {"the line names the note in another case", false, "ni1", "Nİ1", {"单据《Nİ1》已选过！"}, {"ni1"}},
        {"the same, English build", true, "ni1", "Nİ1", {"The bill《Nİ1》has impoted!"}, {"ni1"}},
        {"a note whose number Qt folds as the line's", false, "NS1", "Nſ1", {}, {"NS1", "Nſ1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        Db().execScript("DELETE FROM JHPayDetail; DELETE FROM JHPay;");
        payment(false, "P1", Payable, 100, {{c.line, 100}});
        TfrmPayDocument* w = open(false, "P1");
        trigger(w, "bEdit");
        prompts->clear();
        onModal("frmSelectPayDetail", [&](QWidget* dlg) {
            auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
            DataSet& m = *d->dtsMain;
            for (int r = 0; r < m.recordCount(); ++r)
                if (m.valueAt(r, m.fieldIndex("PDOrderNo")).toString() == c.picked)
                    clickRow(d->dbgMain, r);
            clickButton(d, "btSelect");
        });
        trigger(w, "bOtherB");
        EXPECT_EQ(prompts->texts(), c.shown);
        screenShot(w, QString("frmJHPay_picked_keys_%1_%2").arg(c.line, c.english ? "en" : "zh"));
        QStringList lines = ColumnTexts(*w->dtsDetail, "PayOrderNo");
        lines.removeAll(QString());
        EXPECT_EQ(lines, c.lines);
        discard(w, *prompts);
    }
}

// "选 单" by type and state, as each side words it.
TEST_F(PayTest, PickingFollowsTypeAndState)
{
    struct Case {
        bool sales;
        int type;
        bool editing;
        QString partner;
        const char* shown; // "" = nothing shown and no dialog
    } cases[] = {
        {false, Advance, true, "S'1", ""},
        {false, Direct, true, "S'1", ""},
        {true, Advance, true, "C'1", ""},
        {true, PayableToAdvance, true, "C'1", "非应收款不能选单！"},
        {true, Direct, true, "C'1", "非应收款不能选单！"},
        {false, Payable, true, "", "请选择供应商！"},
        {true, AdvanceAgainstPayable, true, "", "请选择客户！"},
        {false, Payable, false, "S'1", "单据不是在编辑状态，不能选择单！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 type %2").arg(c.sales ? "receipt" : "payment").arg(c.type).toStdString());
        TfrmPayDocument* w = nullptr;
        if (c.editing) {
            w = open(c.sales);
            start(w, c.partner, c.type);
        } else { // a stored document shown, not being edited
            payment(c.sales, "P9", c.type, 100, {}, c.partner);
            w = open(c.sales, "P9");
        }
        prompts->clear();
        trigger(w, "bOtherB");
        EXPECT_EQ(prompts->texts(), QString(c.shown).isEmpty() ? QStringList() : QStringList{c.shown});
        discard(w, *prompts);
    }
}

// A type without lines empties them and clears the account where unused;
// the save stores the header alone.
TEST_F(PayTest, TypeChangeEmptiesLinesAndClearsTheAccount)
{
    note(false, "N'1", "S'1", 600);
    TfrmPayDocument* w = open(false);
    start(w, "S'1", Payable);
    onModal("frmSelectPayDetail", [](QWidget* dlg) {
        auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
        clickRow(d->dbgMain, 0);
        clickButton(d, "btSelect");
    });
    trigger(w, "bOtherB");
    ASSERT_EQ(w->dtsDetail->value("PayOrderNo").toString(), "N'1");
    choose(w->suicmbPayType, w->suicmbPayType->itemText(PayableToAdvance - 1));
    EXPECT_TRUE(w->dtsMain->value("RePayType").isNull());
    EXPECT_FALSE(w->suidbRePayName->isEnabled());
    for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
        EXPECT_TRUE(w->dtsDetail->valueAt(r, w->dtsDetail->fieldIndex("PayOrderNo")).isNull());
    typeAndEnter(w->suidbPayAmount, "250");
    trigger(w, "bSave");
    const QString no = w->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(number("SELECT PayType FROM JHPay WHERE OrderNo = ?", {no}), PayableToAdvance) << lastShown().toStdString();
    EXPECT_EQ(number("SELECT count(*) FROM JHPayDetail"), 0);
    trigger(w, "bCheck");
    EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"), 250);
    EXPECT_EQ(number("SELECT AdvanceAmount FROM JBSupplier WHERE SupplierNo = 'S''1'"), 250);
}

// After "选  单" has filled the lines, opening the settlement-account picker
// leaves the program idle again: no grid keeps laying itself out.
TEST_F(PayTest, AccountPickerAfterChoosingDocumentsLeavesTheProgramIdle)
{
    for (int i = 1; i <= 25; ++i)
        note(true, QString("N%1").arg(i, 2, 10, QChar('0')), "C'1", 100 + i);
    TfrmPayDocument* w = open(true);
    trigger(w, "bAdd");
    choose(w->suicmbPayType, "应收款");
    typeAndEnter(w->suidbPartnerName, "01");
    onModal("frmSelectReciveDetail", [](QWidget* dlg) {
        auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
        clickRow(d->dbgMain, 0);
        clickRow(d->dbgMain, d->dtsMain->recordCount() - 1, Qt::ShiftModifier);
        clickButton(d, "btSelect");
    });
    trigger(w, "bOtherB");
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(w->dtsDetail->valueAt(24, w->dtsDetail->fieldIndex("PayOrderNo")).toString(), "N25");
    // The picker is looked at once it is up: the program must come to rest.
    pickRecord("frmSelectRePay", "A'1", nullptr, [](QWidget*) { EXPECT_TRUE(waitIdle()); });
    click(w->btSelectRePay);
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(w->suidbRePayName->text(), "现'金");
}

// The dialog's type column names each document's kind in the build's words
// (a return note its own), the chosen line keeps its table's code.
TEST_F(PayTest, DialogNamesTheKindOfEachDocument)
{
    for (bool english : {false, true})
        for (bool sales : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(sales ? "receipts" : "payments", english ? "EN" : "CH").toStdString());
            Build::setEnglish(english);
            const QString p = sales ? "C'1" : "S'1";
            const PaySide& s = sideOf(sales);
            Db().execScript(QString("DELETE FROM %1; DELETE FROM %2").arg(s.note, s.bill));
            note(sales, "N1", p, 600);
            note(sales, "N2", p, 100, 2);
            Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, ExpenseType, Amount, CheckFlag) VALUES "
                              "('E1', localtimestamp(0), ?, '对方垫付', 80, 1)")
                          .arg(s.bill, s.partnerNo),
                      {p});
            TfrmPayDocument* w = open(sales);
            start(w, p, Payable);
            QStringList kinds;
            onModal(sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [&](QWidget* dlg) {
                auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
                const int col = d->dbgMain->findColumn("OrderKind");
                ASSERT_GE(col, 0);
                EXPECT_TRUE(d->dbgMain->column(col).visible);
                EXPECT_TRUE(seen(d->dbgMain));
                screenShot(d, QString("pay_pick_%1_%2").arg(sales ? "sales" : "purchase", english ? "en" : "zh"));
                // Dated at an hour: the date with its time stands whole.
                EXPECT_EQ(cutTexts(d->dbgMain, "OrderDate"), QStringList{});
                for (const QString no : {"N1", "N2", "E1"})
                    kinds << d->dbgMain->model()->index(rowWith(d->dbgMain, "PDOrderNo", no), col).data().toString();
                clickRowWith(d->dbgMain, "PDOrderNo", "E1");
                clickButton(d, "btSelect");
            });
            trigger(w, "bOtherB");
            const QStringList expected =
                sales ? (english ? QStringList{"Sales deliver out-warehouse", "Sales return in-warehouse",
                                               "Sales Expense Bill"}
                                 : QStringList{"销售发货出库单", "销售退货入库单", "销售费用单"})
                      : (english ? QStringList{"Purchase receiving in-warehouse", "Purchase return out-warehouse",
                                               "Purchase Expense Bill"}
                                 : QStringList{"采购收货入库单", "采购退货出库单", "采购费用单"});
            EXPECT_EQ(kinds, expected);
            EXPECT_EQ(w->dtsDetail->value("TableType").toInt(), 2);
            EXPECT_FALSE(w->dtsDetail->value("PDOrderDate").toDateTime().time().msecsSinceStartOfDay() == 0);
            EXPECT_EQ(cutTexts(w->dbgDetail, "PDOrderDate"), QStringList{});
            screenShot(w, QString("pay_lines_%1_%2").arg(sales ? "sales" : "purchase", english ? "en" : "zh"));
            discard(w, *prompts);
        }
}
