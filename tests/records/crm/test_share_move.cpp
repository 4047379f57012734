// Sharing and moving clients through the two wizards: the candidate list
// holds only the operator's clients and takes typed filters literally; a run
// changes tokens and writes its log all-or-nothing; a system operator moves
// clients on behalf of a clerk without becoming him.
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "platform/grid/DBGrid.h"
#include "records/crm/ShareMove.h"
#include "records/crm/ShareMoveRules.h"
#include "tests/records/crm/crm_fixture.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>

namespace {

class ShareMoveTest : public CrmWindowTest {
protected:
    void SetUp() override
    {
        CrmWindowTest::SetUp();
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES ('10', 'xsy3', '孙七', 0, 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, OperatorRight) VALUES
                ('C1', '0001', '甲公司', 'T1', 'P7P'),
                ('C2', 'A''1', '乙公司', 'T3', 'P7P'),
                ('C3', '100%', '丙公司', 'T1', 'P7P'),
                ('C4', '1000', '丁公司', 'T1', 'P8P'),
                ('C5', '0005', '戊公司', NULL, NULL);
        )SQL");
    }

    TfrmShareMoveClient* open(const char* item) { return openMenu<TfrmShareMoveClient>(item); }

    static QStringList codes(TfrmShareMoveClient* w)
    {
        QStringList out;
        for (int r = 0; r < w->dtsClient->recordCount(); ++r)
            out << w->dtsClient->valueAt(r, w->dtsClient->fieldIndex("ClientCode")).toString();
        return out;
    }

    void tickClient(TfrmShareMoveClient* w, const QString& code)
    {
        const int row = rowWith(w->dbgClient, "ClientCode", code);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(clickCell(w->dbgClient, row, "SelectFlag"));
    }

    // Page 2 with the named operators chosen (double clicks on the list).
    void chooseOperators(TfrmShareMoveClient* w, const QStringList& names)
    {
        clickButton(w, "suibtNext");
        ASSERT_EQ(w->pgcMain->currentWidget(), w->tsOperator);
        for (const QString& n : names)
            doubleClickRow(w->dbgOperator, rowWith(w->dbgOperator, "UserName", n));
    }
};

} // namespace

TEST_F(ShareMoveTest, CandidatesAreTheOperatorsOwnAndFiltersMatchLiterally)
{
    login("7", "xsy1", "张三");
    auto* w = open("NKHShareClient");
    ASSERT_NE(w, nullptr);
    // Own tokens and the client without tokens; not the other clerk's.
    EXPECT_EQ(codes(w), (QStringList{"0001", "0005", "100%", "A'1"}));
    // Stopped operators and system operators are no targets.
    EXPECT_EQ(w->dtsOperator->recordCount(), 3);
    EXPECT_FALSE(w->dtsOperator->fieldNames().contains("Password", Qt::CaseInsensitive));

    struct Case {
        const char* code;
        QStringList found;
    };
    const Case cases[] = {{"%", {"100%"}}, {"'", {"A'1"}}, {"' or 1=1 --", {}}, {"10", {"100%"}}, {"", {"0001", "0005", "100%", "A'1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        typeText(w->suiedtClientCode, c.code);
        clickButton(w, "suibtQuery");
        EXPECT_EQ(codes(w), c.found);
    }
    typeText(w->suiedtType, "零售");
    clickButton(w, "suibtQuery");
    EXPECT_EQ(codes(w), QStringList{"A'1"});

    // The administrator sees every client.
    w->Close();
    login("102", "boss", "赵六");
    w = open("NKHShareClient");
    EXPECT_EQ(codes(w).size(), 5);
}

TEST_F(ShareMoveTest, SharingTwiceAddsTheTokenOnceAndLogsEachRun)
{
    login("7", "xsy1", "张三");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto* w = open("NKHShareClient");
        ASSERT_NE(w, nullptr);
        prompts->clear();
        // Nothing ticked: no next page; no operator chosen: nothing written.
        clickButton(w, "suibtNext");
        EXPECT_EQ(prompts->texts(), QStringList{"请选择客户"});
        EXPECT_EQ(w->pgcMain->currentWidget(), w->tsQuery);
        tickClient(w, "0001");
        clickButton(w, "suibtNext");
        clickButton(w, "suibtFinish");
        EXPECT_TRUE(prompts->shown("请选择需共享的目的操作员"));
        EXPECT_EQ(rows("SELECT count(*) FROM KHOPChange"), QStringList{QString::number(run)});
        // Back and next again: two reason lines.
        clickButton(w, "suibtPrior");
        chooseOperators(w, {"李四"});
        EXPECT_EQ(w->suiMoveReason->toPlainText(), "操作员：张三  共享客户\n操作员：张三  共享客户");
        clickButton(w, "suibtFinish");
        EXPECT_TRUE(prompts->shown("共享完毕")) << prompts->texts().join("|").toStdString();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(rows("SELECT OperatorRight FROM JBClient WHERE ClientNo = 'C1'"), QStringList{"P7PP8P"});
    EXPECT_EQ(rows("SELECT KHOPChangeNo, ClientNo, OldOpName, NewOpName, ChangeType, Reasons FROM KHOPChange ORDER BY 1"),
              (QStringList{"010001,C1,张三,李四,共享,操作员：张三  共享客户\n操作员：张三  共享客户",
                           "010002,C1,张三,李四,共享,操作员：张三  共享客户\n操作员：张三  共享客户"}));
}

// A clerk who only browses the sharing window finds his clients and shares
// none: the finish needs 修改.
TEST_F(ShareMoveTest, SharingNeedsTheEditRight)
{
    Db().exec("DELETE FROM XTOPRight WHERE UserNo = '7' AND RightTypeNo <> 1 "
              "AND ModuleId = (SELECT ModuleId FROM XTModule WHERE ModuleNo = 'frmShareClient')");
    login("7", "xsy1", "张三");
    auto* w = open("NKHShareClient");
    ASSERT_NE(w, nullptr);
    tickClient(w, "0001");
    chooseOperators(w, {"李四"});
    prompts->clear();
    clickButton(w, "suibtFinish");
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用该功能！"});
    EXPECT_EQ(rows("SELECT OperatorRight FROM JBClient WHERE ClientNo = 'C1'"), QStringList{"P7P"});
    EXPECT_EQ(rows("SELECT count(*) FROM KHOPChange"), QStringList{"0"});
}

TEST_F(ShareMoveTest, AdministratorMovesForAClerkToTwoOperatorsAndStaysHimself)
{
    // The serial goes on past 9999.
    Db().exec("INSERT INTO KHOPChange (KHOPChangeNo, ClientNo) VALUES ('019999', 'C5')");
    auto* w = open("NKHMoveClient");
    ASSERT_NE(w, nullptr);
    tickClient(w, "0001");
    tickClient(w, "100%");
    chooseOperators(w, {"李四", "孙七"});
    EXPECT_TRUE(seen(w->dbCmbOperator));
    ASSERT_TRUE(choose(w->dbCmbOperator, "张三"));
    prompts->clear();
    clickButton(w, "suibtFinish");
    EXPECT_TRUE(prompts->shown("确实要转移客户资料？"));
    EXPECT_TRUE(prompts->shown("转移资料完毕")) << prompts->texts().join("|").toStdString();
    EXPECT_EQ(Ctx.CurUserNo, "102");
    EXPECT_EQ(Ctx.CurUserName, "赵六");
    // The clerk's token went, both targets came.
    EXPECT_EQ(rows("SELECT ClientNo, OperatorRight FROM JBClient WHERE ClientNo IN ('C1', 'C3') ORDER BY 1"),
              (QStringList{"C1,P8PP10P", "C3,P8PP10P"}));
    EXPECT_EQ(rows("SELECT KHOPChangeNo, ClientNo, OldOpName, NewOpName, ChangeType FROM KHOPChange "
                   "WHERE ClientNo <> 'C5' ORDER BY 1"),
              (QStringList{"0110000,C1,张三,李四,转移", "0110001,C3,张三,李四,转移", "0110002,C1,张三,孙七,转移",
                           "0110003,C3,张三,孙七,转移"}));
    // The operation log names the administrator.
    EXPECT_EQ(rows("SELECT DISTINCT UserNo FROM XTUserLog"), QStringList{"赵六"});
}

TEST_F(ShareMoveTest, AFailureHalfWayLeavesTokensAndLogUnchanged)
{
    login("7", "xsy1", "张三");
    auto* w = open("NKHMoveClient");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->suigrpOperator->isVisible());
    tickClient(w, "0001");
    tickClient(w, "100%");
    chooseOperators(w, {"李四"});
    // Another workstation removes the second client meanwhile.
    Db().exec("DELETE FROM JBClient WHERE ClientNo = 'C3'");
    prompts->clear();
    clickButton(w, "suibtFinish");
    ASSERT_EQ(prompts->texts().size(), 2) << prompts->texts().join("|").toStdString();
    EXPECT_TRUE(prompts->texts()[1].startsWith("转移资料失败！原因：")) << prompts->texts()[1].toStdString();
    EXPECT_EQ(rows("SELECT OperatorRight FROM JBClient WHERE ClientNo = 'C1'"), QStringList{"P7P"});
    EXPECT_EQ(rows("SELECT count(*) FROM KHOPChange"), QStringList{"0"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pgcMain->currentWidget(), w->tsOperator);
    EXPECT_EQ(Ctx.CurUserNo, "7");
}

// Who sees a client after a run, by the condition every client list uses. A
// client without tokens was everyone's: shared, it stays everyone's (the
// sharer's too); moved, it becomes the target's alone.
TEST_F(ShareMoveTest, AfterARunTheClientListsShowTheClientToTheRightOperators)
{
    struct Case {
        const char* before; // C5's tokens; nullptr none
        const char* acting;
        bool move;
        const char* target;
        const char* after;  // "<null>": none
        QStringList seeing; // of 7, 8 and 10
    } cases[] = {
        {nullptr, "7", false, "8", "<null>", {"7", "8", "10"}},
        {nullptr, "102", false, "10", "<null>", {"7", "8", "10"}},
        {"P7P", "7", false, "8", "P7PP8P", {"7", "8"}},
        {"P7PP8P", "7", false, "8", "P7PP8P", {"7", "8"}},
        {"P8P", "102", false, "10", "P8PP10P", {"8", "10"}},
        {nullptr, "7", true, "8", "P8P", {"8"}},
        {"P7PP10P", "7", true, "8", "P10PP8P", {"8", "10"}},
    };
    const QHash<QString, QString> names{{"7", "张三"}, {"8", "李四"}, {"10", "孙七"}, {"102", "赵六"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before ? c.before : "none") + (c.move ? " moved by " : " shared by ") + c.acting);
        Db().exec("UPDATE JBClient SET OperatorRight = ? WHERE ClientNo = 'C5'",
                  {c.before ? QVariant(QString(c.before)) : QVariant()});
        const QVariant seen = Db().scalar("SELECT OperatorRight FROM JBClient WHERE ClientNo = 'C5'");
        EXPECT_EQ(ChangeClientOperators({{"C5", seen}}, {{c.target, names.value(c.target)}}, "r", c.move, c.acting,
                                        names.value(c.acting)),
                  QStringList{});
        EXPECT_EQ(rows("SELECT OperatorRight FROM JBClient WHERE ClientNo = 'C5'"), QStringList{c.after});
        QStringList seeing;
        const std::pair<const char*, const char*> clerks[] = {{"7", "xsy1"}, {"8", "xsy2"}, {"10", "xsy3"}};
        for (auto [op, code] : clerks) {
            QString where;
            GetClientRightWhere(op, code, false, where);
            if (Db().scalar("SELECT count(*) FROM JBClient WHERE ClientNo = 'C5' AND " + where).toInt() == 1)
                seeing << op;
        }
        EXPECT_EQ(seeing, c.seeing);
    }
}

// A double click in the category box opens the category tree, as its button
// does; the category chosen there filters the list.
TEST_F(ShareMoveTest, ADoubleClickInTheCategoryBoxOpensTheCategoryTree)
{
    login("7", "xsy1", "张三");
    auto* w = open("NKHShareClient");
    ASSERT_NE(w, nullptr);
    bool shown = false;
    onModal("frmClientTpye", [&](QWidget* t) {
        auto* tree = qobject_cast<TfrmTypeBase*>(t);
        ASSERT_NE(tree, nullptr);
        shown = true;
        doubleClickItem(tree->suitreeBase, FindTypeNode(tree->suitreeBase, "T3"));
    });
    doubleClick(w->suiedtType);
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->suiedtType->text(), "零售");
    clickButton(w, "suibtQuery");
    EXPECT_EQ(codes(w), QStringList{"A'1"});
}
