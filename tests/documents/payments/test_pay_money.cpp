// What a payment or receipt shows of its money, in both builds: the lines'
// amounts (what each settles now, adjusts, pays) and their footers read as
// money, and so does the amount in the header, which a clerk types as
// stored and sees as money once the box is left.
#include "tests/documents/payments/PayTest.h"
#include "tests/support/DocumentSteps.h"

namespace {

// The text the grid shows in a row of a column, and under it.
QString cell(DBGrid* g, int row, const char* field)
{
    const int c = g->findColumn(field);
    EXPECT_GE(c, 0) << field;
    return c < 0 ? QString() : g->model()->index(row, c).data().toString();
}

QString footer(DBGrid* g, const char* field)
{
    const int c = g->findColumn(field);
    EXPECT_GE(c, 0) << field;
    return c < 0 ? QString() : g->footerValue(c);
}

} // namespace

TEST_F(PayTest, LinesFootersAndTheAmountReadAsMoneyInBothBuilds)
{
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        for (bool sales : {false, true}) {
            SCOPED_TRACE(std::string(english ? "English " : "Chinese ") + (sales ? "receipt" : "payment"));
            const QString partner = sales ? "C'1" : "S'1";
            const QString tag = QString("%1%2").arg(english ? "E" : "C").arg(sales ? "S" : "J");
            for (const char* n : {"1", "2", "3"})
                note(sales, "N" + tag + n, partner, 100);
            payment(sales, "P" + tag, Payable, 1042.5,
                    {{"N" + tag + "1", 18}, {"N" + tag + "2", 24.5, 1000}, {"N" + tag + "3", 0}});
            TfrmPayDocument* w = open(sales, "P" + tag);
            ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), "P" + tag);
            screenShot(w, QString("pay money %1 %2").arg(sales ? "receipt" : "payment", english ? "en" : "zh"));
            DBGrid* lines = w->dbgDetail;
            const QStringList now{cell(lines, 0, "NowCollated"), cell(lines, 1, "NowCollated"), cell(lines, 2, "NowCollated")};
            EXPECT_EQ(now, QStringList({"18.00", "24.50", "0.00"}));
            EXPECT_EQ(cell(lines, 1, "Adjust"), "1,000.00");
            EXPECT_EQ(cell(lines, 1, "Amount"), "1,024.50");
            EXPECT_EQ(footer(lines, "NowCollated"), "42.50");
            EXPECT_EQ(footer(lines, "Adjust"), "1,000.00");
            EXPECT_EQ(footer(lines, "Amount"), "1,042.50");
            EXPECT_EQ(w->suidbPayAmount->text(), "1,042.50");
            discard(w, *prompts);

            // Paid directly: the clerk types the amount as it is stored,
            // sees it as money once the box is left, and types into it again
            // as stored.
            w = open(sales);
            start(w, partner, Direct);
            typeText(w->suidbPayAmount, "1234.5");
            EXPECT_EQ(w->suidbPayAmount->text(), "1234.5");
            typeText(w->suidbMemo, "direct");
            settle();
            EXPECT_EQ(w->suidbPayAmount->text(), "1,234.50");
            click(w->suidbPayAmount);
            EXPECT_EQ(w->suidbPayAmount->text(), "1234.5");
            typeText(w->suidbPayAmount, "2345.75");
            typeText(w->suidbMemo, "direct");
            settle();
            EXPECT_EQ(w->suidbPayAmount->text(), "2,345.75");
            trigger(w, "bSave");
            const QString no = w->dtsMain->value("OrderNo").toString();
            ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
            EXPECT_EQ(number(QString("SELECT Amount FROM %1 WHERE OrderNo = ?").arg(sideOf(sales).master), {no}), 2345.75);
            EXPECT_EQ(w->suidbPayAmount->text(), "2,345.75");
            discard(w, *prompts);
        }
    }
}
