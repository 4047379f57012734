/*
 * Builds posting-table rows from a document window: audit, un-audit, an optional audit without the
 * window, audit again and an optional red reversal. Each step goes through the window's own
 * controls, must show no message and must set its flag column on the header table. The rows go to
 * RunPostingTable with the caller's balances plus a row count for each generated table. The second
 * overload opens each document, runs its rows and quits its window.
 */
#include "tests/support/PostingMatrix.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/RootOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <gtest/gtest.h>

namespace {

// Tables of the documents an audit generates; each one gets a "rows <table>" balance counting its
// rows.
const char* const kGenerated[] = {"CKJHCheck", "CKJHCheckDetail", "CKXSCheck", "CKXSCheckDetail",
                                  "JHPay",     "JHPayDetail",     "XSReceive", "XSReceiveDetail"};

bool isRowCount(const QString& name) { return name.startsWith(QLatin1String("rows ")); }

// Row counts scale by rows, other balances by balances. For example, moves {"stock A1@01": 5,
// "rows CKJHCheck": 1} scaled by (-1, -1) for an un-audit give -5 and -1; scaled by (-1, 1) for a
// reversal they give -5 and +1, since the red documents add rows while undoing the balances.
std::map<QString, double> scaled(const std::map<QString, double>& moves, double balances, double rows)
{
    std::map<QString, double> out;
    for (const auto& [name, v] : moves)
        out[name] = v * (isRowCount(name) ? rows : balances);
    return out;
}

// Runs one step of the window and checks it went through without a message.
void step(ScriptedPrompts& prompts, TfrmRootOrder* w, QAction* action, const QString& flag, int expected,
          const QString& number)
{
    // Cleared so that only this step's texts are checked.
    prompts.clear();
    // Through the window's own controls: the reversal from the header's
    // menu, the others from the tool bar, the window brought forward first.
    if (action == w->bRed) {
        // Queued before the click because the reversal first asks for confirmation.
        prompts.answer(prompt::Answer::Yes);
        orderMenu(w, QStringLiteral("冲红"));
    } else {
        switchTo(w);
        trigger(action);
    }
    QStringList shown = prompts.texts();
    // Only the first text is dropped, as that is the confirmation answered above.
    if (action == w->bRed && !shown.isEmpty())
        shown.removeFirst(); // the confirmation
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral("\n")).toStdString();
    // Reads the flag from the window's header table for this OrderNo: CheckFlag 1 after an audit,
    // 0 after an un-audit, HasRed 1 after a reversal.
    EXPECT_EQ(Db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = ?").arg(flag, w->strMTableName), {number})
                  .toInt(),
              expected)
        << flag.toStdString();
}

} // namespace

void RunPostingMatrix(ScriptedPrompts& prompts, std::vector<PostingBalance> balances, const PostingMatrixRow& row)
{
    SCOPED_TRACE(row.label.toStdString());
    // balances is taken by value, so these row counts never reach the caller's vector.
    for (const char* t : kGenerated)
        balances.push_back({QStringLiteral("rows ") + QLatin1String(t), QStringLiteral("SELECT count(*) FROM ") + t});
    TfrmRootOrder* w = row.window;
    // The number is read once, before any step; a document without one stops the matrix here.
    const QString number = w->dtsMain->value(QStringLiteral("OrderNo")).toString();
    ASSERT_FALSE(number.isEmpty());
    // beforeAudit runs before every audit, so its answers are queued for that audit's own prompts.
    const auto audit = [&] {
        if (row.beforeAudit)
            row.beforeAudit();
        step(prompts, w, w->bCheck, "CheckFlag", 1, number);
    };
    const auto unAudit = [&] { step(prompts, w, w->bUnCheck, "CheckFlag", 0, number); };
    // Row order is audit, un-audit, then the windowless audit and the un-audit in the window,
    // audit again, and reverse; each row starts from what the previous one left.
    std::vector<PostingRow> rows = {
        {QStringLiteral("audit"), audit, row.moves},
        {QStringLiteral("un-audit"), unAudit, scaled(row.moves, -1, -1)},
    };
    if (row.windowless) {
        rows.push_back({QStringLiteral("audit without the window"),
                        [&] {
                            // Audits through DocumentKinds directly, with a fixed auditor name and
                            // the current time, bypassing the window and its prompts.
                            DocumentKinds::audit(w->strMTableName, number, QStringLiteral("审核员"),
                                                 QDateTime::currentDateTime());
                            // The window shows what another workstation did once it reads the document again.
                            w->RefreshOrder();
                            settle();
                        },
                        row.moves});
        rows.push_back({QStringLiteral("un-audit in the window"), unAudit, scaled(row.moves, -1, -1)});
    }
    // Leaves the document audited, which is the state the reversal step works on.
    rows.push_back({QStringLiteral("audit again"), audit, row.moves});
    if (row.reversible)
        rows.push_back({QStringLiteral("reverse"), [&] { step(prompts, w, w->bRed, "HasRed", 1, number); },
                        scaled(row.moves, -1, 1)});
    RunPostingTable(Db(), balances, rows);
}

void RunPostingMatrix(ScriptedPrompts& prompts, const std::vector<PostingBalance>& balances,
                      const std::vector<PostingMatrixDocument>& documents,
                      const std::function<TfrmRootOrder*(const QString&)>& open)
{
    for (const PostingMatrixDocument& d : documents) {
        TfrmRootOrder* w = open(d.number);
        // ASSERT_NE returns from this function, so a window that does not open ends the whole
        // pile.
        ASSERT_NE(w, nullptr) << d.number.toStdString();
        // Braced initialisation leaves reversible and windowless true and beforeAudit empty.
        RunPostingMatrix(prompts, balances, {d.label, w, d.moves});
        // Quit before the next document opens, so the window worked in is always the one in front.
        trigger(w, QStringLiteral("bQuit"));
        settle();
    }
}
