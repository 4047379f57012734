// What a numeric column can hold, judged before a save, agrees with the
// server: each figure the check passes is stored, each it refuses the
// server would refuse (its overflow, which names no column, said in words).
#include "core/data/ColumnRanges.h"
#include "core/data/ServerRefusals.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"
#include <gtest/gtest.h>

TEST_F(AccountSetTest, AFigureFitsItsColumnExactlyWhenTheServerStoresIt)
{
    // Seven columns, of which only the five with a declared precision can overflow; the bare
    // numeric Free and the citext Name have no bound, so the range map should leave them out.
    Db().execScript("CREATE TABLE TTRanges (Id serial PRIMARY KEY, Qty numeric(18,4), Price numeric(18,6), "
                    "Rate numeric(9,4), Whole numeric(5,0), Tens numeric(4,-1), Free numeric, Name citext)");
    // The map is keyed by lower-case names, as the server folds the unquoted CREATE TABLE names,
    // and each case's column is lowered the same way before the lookup.
    const ColumnRanges::Ranges& ranges = ColumnRanges::Of(Db(), "ttranges");
    EXPECT_EQ(ranges.size(), 5) << "no range for an unconstrained numeric or a text";
    // Cases sit on each side of a column's rounding edge: numeric(9,4) stores 99999.99994 as
    // 99999.9999 but rounds 99999.99995 to 100000.0000, one digit too many; numeric(4,-1) rounds
    // 99994 to 99990 but 99995 to 100000.
    const struct Case {
        const char* column;
        double value;
    } cases[] = {
        {"Qty", 99999999999999.0},     {"Qty", 100000000000000.0},   {"Qty", -100000000000000.0},
        {"Qty", 99999999999999.98},    {"Qty", 1e15},                {"Qty", 0.00004},
        {"Price", 999999999999.9999},  {"Price", 1e12},              {"Price", -999999999999.5},
        {"Rate", 99999.9999},          {"Rate", 99999.99994},        {"Rate", 99999.99995},
        {"Rate", -99999.99995},        {"Rate", 100000},             {"Rate", 12345.6789},
        {"Whole", 99999.4},            {"Whole", 99999.5},           {"Whole", -99999.49},
        {"Tens", 99994},               {"Tens", 99995},              {"Rate", 1e300},
        {"Qty", 0.00005},              {"Tens", -99995},             {"Whole", 0.4},
    };
    for (const Case& c : cases) {
        // Seventeen significant digits show the exact double that was sent, not a rounded one.
        SCOPED_TRACE(QString("%1 %2").arg(c.column).arg(c.value, 0, 'g', 17).toStdString());
        const bool fits = ColumnRanges::Holds(ranges.value(QString(c.column).toLower()), c.value);
        bool stored = true;
        try {
            // Each value goes into a row of its own, and the serial Id keys it, so a stored case
            // never blocks the next.
            Db().exec(QString("INSERT INTO TTRanges (%1) VALUES (?)").arg(c.column), {c.value});
        } catch (const DbError& e) {
            stored = false;
            // 22003 is the server's numeric-value-out-of-range state, the one refusal this check
            // stands in for.
            EXPECT_EQ(e.sqlState(), "22003") << e.message().toStdString();
            // Said in words in either build.
            for (const bool english : {false, true}) {
                Build::setEnglish(english);
                EXPECT_EQ(FailureReason(e), english ? "A figure is beyond the range its column can hold!"
                                                    : "数值超出了允许的范围！");
            }
            // The Chinese build is put back so the next case and later tests start from it.
            Build::setEnglish(false);
        }
        // The check and the server must agree both ways: a refused figure the server would store
        // fails here too.
        EXPECT_EQ(fits, stored);
    }
}
