// The operation-log viewer: its query, sorting and clearing.
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "shell/system/SystemLog.h"
#include "tests/shell/system/MaintenanceFixture.h"
#include "platform/ui/DateBox.h"
#include <QHeaderView>
#include <QLineEdit>

namespace {

// Seeds a fixed set of log lines and opens the viewer on them. Each test drives the filters
// through query() and reads the grid back through listed(); prompts records every message box the
// window raises.
class SystemLogTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        Db().execScript(R"(
            DELETE FROM XTUserLog;
            INSERT INTO XTUserLog (LogId, UserNo, ActionDate, Computer, ActionContent) VALUES
                (1, '张三', '2026-03-01 23:59:59', 'pc-1', '进入采购订单'),
                (2, '李四', '2026-03-02 00:00:00', 'PC%2', '打折 50% 销售'),
                (3, '张三', '2026-03-02 18:30:00', 'pc-1', '退出采购订单'),
                (4, 'x''y', '2026-03-03 08:00:00', 'pcx2', '删除单据');
            SELECT setval(pg_get_serial_sequence('xtuserlog', 'logid'), 100);
        )");
        // The window opens only after the seed, so its first listing holds the four seeded lines
        // plus its own entry line.
        w = std::make_unique<TfrmSystemLog>();
        w->show(); // lists every line
    }
    void TearDown() override
    {
        // The window is released before the base TearDown, the reverse of the SetUp order.
        w.reset();
        MaintenanceTest::TearDown();
    }
    // Fills the filters as a user would, then clicks Query; an empty day empties that date box
    // instead of typing a date.
    void query(const QString& begin, const QString& end, const QString& computer = {}, const QString& content = {},
               const QString& user = {})
    {
        auto set = [](DateBox* d, const QString& day) {
            if (!day.isEmpty()) {
                typeDate(d, QDate::fromString(day, Qt::ISODate));
            } else if (click(d)) { // Delete empties a date box
                pressKey(d, Qt::Key_Delete);
                EXPECT_EQ(d->date(), d->minimumDate());
            }
        };
        set(w->dtpBegin, begin);
        set(w->dtpEnd, end);
        typeInto(w->edtComputer, computer);
        typeInto(w->edtContent, content);
        typeInto(w->edtUser, user);
        // An ASSERT in a void helper ends only the helper, not the calling test.
        ASSERT_TRUE(click(w->btnQuery));
    }
    // Returns the LogIds in the grid's current record order, so any sort applied by the window
    // shows up here.
    QList<int> listed() const
    {
        QList<int> ids;
        const int f = w->dtsLog->fieldIndex("LogId");
        for (int r = 0; r < w->dtsLog->recordCount(); ++r)
            ids << w->dtsLog->valueAt(r, f).toInt();
        return ids;
    }

    std::unique_ptr<TfrmSystemLog> w;
};

TEST_F(SystemLogTest, TheQueryFindsDaysAndTextsLiterally)
{
    // Every line, the window's own entry line last.
    EXPECT_EQ(listed(), QList<int>({1, 2, 3, 4, 101}));
    // Each case is a filter set and the exact ids expected, in order, run one after another on the
    // same window.
    struct Case {
        const char* name;
        QString begin, end, computer, content, user;
        QList<int> ids;
    } cases[] = {
        {"begin after end", "2026-03-03", "2026-03-01", {}, {}, {}, {}},
        {"equal dates: that day whole", "2026-03-02", "2026-03-02", {}, {}, {}, {2, 3}},
        {"both days inclusive", "2026-03-01", "2026-03-02", {}, {}, {}, {1, 2, 3}},
        {"a % is a percent sign", "2026-03-01", "2026-03-03", "%", {}, {}, {2}},
        {"computer, any case", "2026-03-01", "2026-03-03", "pc%", {}, {}, {2}},
        {"content", "2026-03-01", "2026-03-03", {}, "采购", {}, {1, 3}},
        {"content with a percent", "2026-03-01", "2026-03-03", {}, "50%", {}, {2}},
        {"user with a quote", "2026-03-01", "2026-03-03", {}, {}, "x'y", {4}},
        {"an injection is only text", "2026-03-01", "2026-03-03", {}, {}, "x' or '1'='1", {}},
        {"filters together", "2026-03-01", "2026-03-03", "PC-1", "退出", "张", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        query(c.begin, c.end, c.computer, c.content, c.user);
        EXPECT_EQ(listed(), c.ids);
    }
    EXPECT_TRUE(prompts->texts().isEmpty());
    query("", "2026-03-03");
    EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期"});
    // An empty begin date is refused with a message, and the grid keeps the result of the last
    // case.
    EXPECT_EQ(listed(), QList<int>{3}); // the list stays as it was
}

TEST_F(SystemLogTest, TitleClicksSortByTheMarkedColumns)
{
    query("2026-03-01", "2026-03-03");
    QHeaderView* h = w->dbgLog->horizontalHeader();
    clickTitle(h, 1);                       // Computer
    clickTitle(h, 0, Qt::ControlModifier);  // then ActionDate
    clickTitle(h, 0, Qt::ControlModifier);  // ActionDate down
    EXPECT_EQ(listed(), QList<int>({3, 1, 2, 4}));
    // A new query keeps the order.
    query("2026-03-01", "2026-03-03", "p");
    // The filter 'p' matches all four computers, so the same four lines return in the same order.
    EXPECT_EQ(listed(), QList<int>({3, 1, 2, 4}));
}

TEST_F(SystemLogTest, ClearingRemovesTheListedLinesOnlyAndIsLogged)
{
    query("2026-03-02", "2026-03-02");
    prompts->answer(prompt::Answer::No);
    ASSERT_TRUE(click(w->btnClear));
    EXPECT_EQ(prompts->texts(), QStringList{"确实要清除日志吗？"});
    EXPECT_EQ(count("XTUserLog", "LogId <= 4"), 4);

    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(click(w->btnClear));
    EXPECT_EQ(value("SELECT string_agg(LogId::text, ',' ORDER BY LogId) FROM XTUserLog WHERE LogId <= 4").toString(),
              "1,4");
    EXPECT_EQ(count("XTUserLog", "ActionContent = '清除日志2条' AND UserNo = '系统管理员'"), 1);

    prompts->clear();
    // As a clerk, the clear is refused before any question is asked, and the two remaining lines
    // stay.
    loginAsClerk();
    ASSERT_TRUE(click(w->btnClear));
    EXPECT_EQ(prompts->texts(), QStringList{"只有系统管理员才拥有此功能！"});
    EXPECT_EQ(count("XTUserLog", "LogId <= 4"), 2);
}

} // namespace
