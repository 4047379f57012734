// The rules of payments and receipts without a window: spreading an amount
// over open documents and the checks of a save.
#include "documents/payments/PayRules.h"
#include "platform/ui/Text.h"
#include <gtest/gtest.h>

namespace {
// Turns each line's allocation into a plain number so a case can table its expected values; a line
// left without a value becomes -999999, a figure no case allocates.
std::vector<double> allocated(const std::vector<OpenLine>& lines, double A)
{
    std::vector<double> out;
    for (const auto& v : AllocatePayment(lines, A))
        out.push_back(v ? *v : -999999); // a blank line left alone
    return out;
}
} // namespace

// With 600 and 700 open and 1000 paid, the first line takes its 600 whole and the second the 400
// left. With 200 already settled on the first, only 400 is open there, so the second gets 600. A
// return of -100 taken first raises what is left to spread to 1100, giving 600 and then 500.
TEST(PayAllocation, SpreadsTheAmountAsTabled)
{
    // Value-initialised, this is the line that the allocation leaves without a value.
    const OpenLine blank{};
    struct Case {
        const char* name;
        std::vector<OpenLine> lines;
        double A;
        std::vector<double> now;
    } cases[] = {
        {"1000 over 600 and 700 open", {{true, 600, 0}, {true, 700, 0}}, 1000, {600, 400}},
        {"what was settled before is not open", {{true, 600, 200}, {true, 700, 0}}, 1000, {400, 600}},
        {"more than is open: the rest stays", {{true, 600, 0}, {true, 700, 0}}, 1500, {600, 700}},
        {"a return is taken whole first and enlarges the rest", {{true, 600, 0}, {true, -100, 0}, {true, 700, 0}}, 1000,
         {600, -100, 500}},
        {"a refund: the return takes the money, the receipt whole first",
         {{true, -300, 0}, {true, 100, 0}}, -200, {-300, 100}},
        {"blank lines are left alone", {{true, 600, 0}, blank, {true, 700, 0}}, 650, {600, -999999, 50}},
        {"settled lines and lines after the amount get 0", {{true, 600, 600}, {true, 300, 0}, {true, 700, 0}}, 300,
         {0, 300, 0}},
        {"pennies do not drift", {{true, 0.1, 0}, {true, 0.2, 0}, {true, 0.3, 0}}, 0.6, {0.1, 0.2, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got = allocated(c.lines, c.A);
        // The result has one entry per line, blank lines included, so the sizes must match before
        // the values are compared.
        ASSERT_EQ(got.size(), c.now.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_DOUBLE_EQ(got[i], c.now[i]) << "line " << i;
    }
}

// The lines mix signs, and two are partly settled: the third is open 600 (700 less 100) and the
// fourth is open -50 (-80 less -30).
TEST(PayAllocation, NoLineEndsWithTheWrongSign)
{
    // Whatever the amount, each line settles in its own direction and never
    // beyond what is open on it.
    const std::vector<OpenLine> lines{{true, 600, 0}, {true, -250, 0}, {true, 700, 100}, {true, -80, -30}};
    // The amounts run from a refund larger than every return, through 0, to more than all that is
    // open.
    for (double A : {-1000.0, -200.0, 0.0, 1.0, 270.0, 599.99, 1000.0, 5000.0}) {
        SCOPED_TRACE(A);
        const auto now = AllocatePayment(lines, A);
        for (size_t i = 0; i < lines.size(); ++i) {
            const double open = lines[i].need - lines[i].real;
            ASSERT_TRUE(now[i]);
            // A product of 0 or more means the line settles 0 or settles with the sign of what is
            // open on it.
            EXPECT_GE(*now[i] * open, 0) << "line " << i;
            // The 1e-9 allows for rounding in the subtraction that gives what is open.
            EXPECT_LE(std::abs(*now[i]), std::abs(open) + 1e-9) << "line " << i;
        }
    }
}

TEST(PayHeaderCheck, RefusesInTheOrderOfTheChecks)
{
    // Starts from a header that every check accepts, 1000 over two lines totalling 1000, and lets
    // each case change only what it tests.
    auto header = [](auto change) {
        PayHeader h;
        h.hasDate = true;
        h.partnerNo = "S1";
        h.typeText = "应付款";
        h.accountText = "现金";
        h.payType = Payable;
        h.amount = 1000;
        h.lineCount = 2;
        h.linesTotal = 1000;
        change(h);
        return h;
    };
    struct Case {
        const char* name;
        bool sales;
        PayHeader h;
        // An empty text means the header is accepted, and the focus is then None.
        const char* text; // "" = accepted
        PayFocus focus;
    } cases[] = {
        {"complete", false, header([](PayHeader&) {}), "", PayFocus::None},
        {"no date", false, header([](PayHeader& h) { h.hasDate = false; h.partnerNo.clear(); }), "开单日期不能为空！",
         PayFocus::Date},
        {"no supplier", false, header([](PayHeader& h) { h.partnerNo.clear(); }), "供应商不能为空！ ", PayFocus::Partner},
        {"no client", true, header([](PayHeader& h) { h.partnerNo.clear(); }), "客户不能为空！ ", PayFocus::Partner},
        {"no type", true, header([](PayHeader& h) { h.typeText.clear(); }), "收款类型不能为空！ ", PayFocus::Type},
        {"no account", false, header([](PayHeader& h) { h.accountText.clear(); }), "结算帐户不能为空！ ",
         PayFocus::Account},
        {"type 3 needs no account", false,
         header([](PayHeader& h) { h.accountText.clear(); h.payType = AdvanceAgainstPayable; }), "", PayFocus::None},
        {"type 4 needs no account nor lines", false,
         header([](PayHeader& h) { h.accountText.clear(); h.payType = PayableToAdvance; h.lineCount = 0; }), "",
         PayFocus::None},
        {"no amount", false, header([](PayHeader& h) { h.amount.reset(); }), "未输入付款金额！ ", PayFocus::Amount},
        {"receipt without amount", true, header([](PayHeader& h) { h.amount.reset(); }), "未输入收款款金额！ ",
         PayFocus::Amount},
        {"0 advance", false, header([](PayHeader& h) { h.payType = Advance; h.amount = 0; h.lineCount = 0; }),
         "未输入付款金额！ ", PayFocus::Amount},
        {"0 direct receipt", true, header([](PayHeader& h) { h.payType = Direct; h.amount = 0.00004; h.lineCount = 0; }),
         "未输入收款款金额！ ", PayFocus::Amount},
        {"0 netting a return against a receipt", false, header([](PayHeader& h) { h.amount = 0; h.linesTotal = 0; }),
         "", PayFocus::None},
        {"no lines", false, header([](PayHeader& h) { h.lineCount = 0; }), "单据明细不能为空！ ", PayFocus::None},
        {"total differs", false, header([](PayHeader& h) { h.linesTotal = 1000.0001; }),
         "付款金额必须与付款明细的总金额相等！ ", PayFocus::Amount},
        {"receipt total differs", true, header([](PayHeader& h) { h.linesTotal = 999; }),
         "收款金额必须与收款明细的总金额相等！ ", PayFocus::Amount},
        {"equal at 4 decimals", false, header([](PayHeader& h) { h.amount = 0.3; h.linesTotal = 0.1 + 0.2; }), "",
         PayFocus::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The side picks the wording: the client side speaks of receipts and clients, the supplier
        // side of payments and suppliers.
        const auto r = CheckPayHeader(c.sales ? PaySide::Client() : PaySide::Supplier(), c.h);
        if (QString(c.text).isEmpty()) {
            // The text after << is built only when the expectation fails, that is, only when r
            // holds a refusal.
            EXPECT_FALSE(r) << r->text.toStdString();
            continue;
        }
        // A refusal is required before its text and focus are read.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text, QString(c.text));
        EXPECT_EQ(r->focus, c.focus);
    }
}
