// Choosing documents to settle, as the clerk does it: "选 单" on the window's
// tool bar, the pick dialog with its advanced query and its column menu, in
// both builds.
#include "core/windows/FilterCondition.h"
#include "tests/documents/payments/PayTest.h"

namespace {

QStringList rowsOf(TfrmSelectPayDetail* d)
{
    QStringList out;
    for (int r = 0; r < d->dtsMain->recordCount(); ++r)
        out << d->dtsMain->valueAt(r, d->dtsMain->fieldIndex("PDOrderNo")).toString();
    out.sort();
    return out;
}

QStringList itemsOf(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// A new document of the side with its partner typed into the header, as
// the clerk starts one.
class PayChoosing : public PayTest {
protected:
    TfrmPayDocument* startTyped(bool sales, int type)
    {
        TfrmPayDocument* w = open(sales);
        trigger(w, "bAdd");
        choose(w->suicmbPayType, w->suicmbPayType->itemText(type - 1));
        typeAndEnter(w->suidbPartnerName, "01"); // the partner's code
        EXPECT_EQ(w->dtsMain->value(w->side().partnerNo).toString(), sales ? "C'1" : "S'1");
        return w;
    }
};

// "高级查询" of both pick dialogs offers the view's fields in either build, and
// the condition chosen there lists only the matching documents.
TEST_F(PayChoosing, TheAdvancedQueryOfferesTheDialogsFieldsInBothBuilds)
{
    for (bool english : {false, true})
        for (bool sales : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(english ? "English" : "Chinese", sales ? "receipt" : "payment").toStdString());
            Build::setEnglish(english);
            const QString p = sales ? "C'1" : "S'1";
            Db().exec(QString("DELETE FROM %1").arg(sideOf(sales).note));
            note(sales, "A1", p, 600);
            note(sales, "B7", p, 300);
            TfrmPayDocument* w = startTyped(sales, Payable);
            QStringList offered, listed;
            onModal(sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [&](QWidget* dlg) {
                auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
                EXPECT_EQ(rowsOf(d), (QStringList{"A1", "B7"}));
                onModal("frmFilterCondition", [&](QWidget* f) {
                    auto* c = static_cast<TfrmFilterCondition*>(f);
                    offered = itemsOf(c->cmbFields);
                    choose(c->cmbFields, english ? "Bill No" : "单据号");
                    typeText(c->edtValue, "B7");
                    clickButton(c, "btAdd");
                    clickButton(c, "btOK");
                });
                clickButton(d, "suiButton3");
                listed = rowsOf(d);
                clickRow(d->dbgMain, 0);
                clickButton(d, "btSelect");
            });
            trigger(w, "bOtherB");
            EXPECT_EQ(offered, english ? QStringList({"Bill No", "Date", "Source Bill", "Store",
                                                      sales ? "Receivable" : "Payable", "Settled", "Department",
                                                      "Salesman", "Operator"})
                                       : QStringList({"单据号", "日期", "原单号", "仓库", "应结金额", "已结金额", "部门",
                                                      "业务员", "制单人"}));
            EXPECT_EQ(listed, QStringList{"B7"});
            EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("PayOrderNo")).toString(), "B7");
            discard(w, *prompts);
        }
}

// What a document leaves to settle heads its column as the side calls it:
// payable on a payment, receivable on a receipt (应结金额 on both in the
// Chinese build), in the pick dialog and in the lines it fills.
TEST_F(PayChoosing, WhatIsLeftToSettleIsPayableOrReceivableByTheSide)
{
    const auto title = [](DBGrid* grid) {
        const int col = grid->findColumn("NeedPayAmount");
        return col < 0 ? QString() : grid->model()->headerData(col, Qt::Horizontal).toString();
    };
    for (bool english : {false, true})
        for (bool sales : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(english ? "English" : "Chinese", sales ? "receipt" : "payment").toStdString());
            Build::setEnglish(english);
            const QString expected = !english ? "应结金额" : sales ? "Receivable" : "Payable";
            Db().exec(QString("DELETE FROM %1").arg(sideOf(sales).note));
            note(sales, "A1", sales ? "C'1" : "S'1", 600);
            TfrmPayDocument* w = startTyped(sales, Payable);
            QString shown;
            onModal(sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [&](QWidget* dlg) {
                auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
                shown = title(d->dbgMain);
                screenShot(d, QString("%1_%2").arg(d->objectName(), english ? "en" : "zh"));
                clickRow(d->dbgMain, 0);
                clickButton(d, "btSelect");
            });
            trigger(w, "bOtherB");
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(title(w->dbgDetail), expected);
            EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("PayOrderNo")).toString(), "A1");
            screenShot(w, QString("%1_lines_%2").arg(w->objectName(), english ? "en" : "zh"));
            discard(w, *prompts);
        }
}

// The column item of the grid's menu: the receipt dialog words it
// "修改模块列设置", the payment dialog "修改模块列".
TEST_F(PayChoosing, ThePickDialogsWordTheirColumnItem)
{
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "receipt" : "payment");
        TfrmPayDocument* w = startTyped(sales, Payable);
        QString item;
        onModal(sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [&](QWidget* dlg) {
            auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
            if (auto* a = d->findChild<QAction*>("N2"))
                item = a->text();
            clickButton(d, "suiButton6");
        });
        trigger(w, "bOtherB");
        EXPECT_EQ(item, sales ? "修改模块列设置" : "修改模块列");
        discard(w, *prompts);
    }
}

// "选  单" of a receipt asks the edit state before the type: a shown receipt
// of a type that picks nothing says it is not being edited; while editing,
// those types say they pick nothing (the English build says nothing).
TEST_F(PayChoosing, TheReceiptAsksTheEditStateBeforeTheType)
{
    payment(true, "R1", Direct, 50, {});
    payment(true, "R2", PayableToAdvance, 50, {});
    for (const char* no : {"R1", "R2"}) {
        SCOPED_TRACE(no);
        prompts->clear();
        TfrmPayDocument* w = open(true, no);
        trigger(w, "bOtherB");
        EXPECT_EQ(prompts->texts(), QStringList{"单据不是在编辑状态，不能选择单！"});
        trigger(w, "bQuit");
    }
    struct Case {
        bool english;
        int type;
        QStringList shown;
    } cases[] = {
        {false, Direct, {"非应收款不能选单！"}},
        {false, PayableToAdvance, {"非应收款不能选单！"}},
        {false, Advance, {}},
        {true, Direct, {}},
        {true, PayableToAdvance, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 type %2").arg(c.english).arg(c.type).toStdString());
        Build::setEnglish(c.english);
        TfrmPayDocument* w = startTyped(true, c.type);
        prompts->clear();
        trigger(w, "bOtherB");
        EXPECT_EQ(prompts->texts(), c.shown);
        discard(w, *prompts);
    }
}

// The partner's code typed and taken by Enter is the document's partner at
// once, for 选单 and the save alike, whatever other document windows are
// open beside it: a window opened later took the Enter for its own
// partner's box and left the code in this one, so 选单 asked for a partner.
TEST_F(PayChoosing, APartnerTakenByEnterServesEveryButton)
{
    const struct {
        bool sales, otherSales, english;
    } cases[] = {{false, false, false}, {false, true, true}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 beside a %2").arg(c.sales ? "receipt" : "payment", c.otherSales ? "receipt" : "payment")
                         .toStdString());
        Build::setEnglish(c.english);
        const PaySide& s = sideOf(c.sales);
        Db().execScript(QString("DELETE FROM %1; DELETE FROM %2;").arg(s.detail, s.master));
        const QString noteNo = QString("N%1").arg(&c - cases + 1);
        note(c.sales, noteNo, c.sales ? "C'1" : "S'1", 80);
        TfrmPayDocument* w = open(c.sales);
        TfrmPayDocument* beside = open(c.otherSales);
        switchTo(w);
        trigger(w, "bAdd");
        click(w->suidbPartnerName);
        typeKeys("01");
        pressKey(w->suidbPartnerName, Qt::Key_Return);
        EXPECT_EQ(w->dtsMain->value(s.partnerNo).toString(), c.sales ? "C'1" : "S'1");
        EXPECT_EQ(w->suidbPartnerName->text(), c.sales ? "客'户" : "供'应商");
        prompts->clear();
        QString listedFor;
        onModal(c.sales ? "frmSelectReciveDetail" : "frmSelectPayDetail", [&](QWidget* dlg) {
            auto* d = static_cast<TfrmSelectPayDetail*>(dlg);
            listedFor = d->SupplierNo;
            clickRowWith(d->dbgMain, "PDOrderNo", noteNo);
            clickButton(d, "btSelect");
        });
        click(w->btBB);
        EXPECT_EQ(prompts->texts(), QStringList());
        EXPECT_EQ(listedFor, c.sales ? "C'1" : "S'1");
        EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("PayOrderNo")).toString(), noteNo);
        screenShot(w, QString("%1_chosenAfterEnter_%2").arg(w->objectName(), c.english ? "en" : "zh"));
        typeAndEnter(w->suidbRePayName, "9001");
        typeInto(w->suidbPayAmount, "80");
        trigger(w, "bSave");
        EXPECT_EQ(Db().scalar(QString("SELECT h.%1 || ':' || d.PayOrderNo FROM %2 h JOIN %3 d ON d.OrderNo = h.OrderNo")
                                  .arg(s.partnerNo, s.master, s.detail))
                      .toString(),
                  (c.sales ? "C'1:" : "S'1:") + noteNo)
            << lastShown().toStdString();
        discard(w, *prompts);
        discard(beside, *prompts);
    }
}
