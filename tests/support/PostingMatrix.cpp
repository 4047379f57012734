#include "tests/support/PostingMatrix.h"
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

const char* const kGenerated[] = {"CKJHCheck", "CKJHCheckDetail", "CKXSCheck", "CKXSCheckDetail",
                                  "JHPay",     "JHPayDetail",     "XSReceive", "XSReceiveDetail"};

bool isRowCount(const QString& name) { return name.startsWith(QLatin1String("rows ")); }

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
    prompts.clear();
    // The trade orders' header and tool bar are reported covered in this
    // fixture's stacked windows (the main-road test audits and reverses them
    // through their controls); until that is settled the matrix triggers the
    // actions.
    if (action == w->bRed)
        prompts.answer(prompt::Answer::Yes);
    action->trigger();
    QStringList shown = prompts.texts();
    if (action == w->bRed && !shown.isEmpty())
        shown.removeFirst(); // the confirmation
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = ?").arg(flag, w->strMTableName), {number})
                  .toInt(),
              expected)
        << flag.toStdString();
}

} // namespace

void RunPostingMatrix(ScriptedPrompts& prompts, std::vector<PostingBalance> balances, const PostingMatrixRow& row)
{
    SCOPED_TRACE(row.label.toStdString());
    for (const char* t : kGenerated)
        balances.push_back({QStringLiteral("rows ") + QLatin1String(t), QStringLiteral("SELECT count(*) FROM ") + t});
    TfrmRootOrder* w = row.window;
    const QString number = w->dtsMain->value(QStringLiteral("OrderNo")).toString();
    ASSERT_FALSE(number.isEmpty());
    RunPostingTable(Db(), balances,
                    {
                        {QStringLiteral("audit"), [&] { step(prompts, w, w->bCheck, "CheckFlag", 1, number); },
                         row.moves},
                        {QStringLiteral("un-audit"), [&] { step(prompts, w, w->bUnCheck, "CheckFlag", 0, number); },
                         scaled(row.moves, -1, -1)},
                        {QStringLiteral("audit again"), [&] { step(prompts, w, w->bCheck, "CheckFlag", 1, number); },
                         row.moves},
                        {QStringLiteral("reverse"), [&] { step(prompts, w, w->bRed, "HasRed", 1, number); },
                         scaled(row.moves, -1, 1)},
                    });
}
