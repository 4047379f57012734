// The mobile client's settings: the one row inserted by the first save and
// updated by the next, counts refused before the database, a failed save
// keeping the edits.
#include "core/data/DataModule.h"
#include "records/mobile/MobileSet.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class MobileSet : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        logIn("001", "system"); // the administrator holds every right
    }
    static void logIn(const char* no, const char* code)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
    }
    std::unique_ptr<TfrmMobileSet> open()
    {
        auto d = std::make_unique<TfrmMobileSet>();
        d->show();
        return d;
    }
    static QString row()
    {
        DbResult q = Db().select("SELECT SetID, RptLines, AddGoodsCount, Chart3D, ChartMonth, ChartQuantityTotal, "
                                 "ChartBar FROM MB_SysSet ORDER BY SetID");
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < 7; ++i)
                cols << q.value(i).toString();
            out << cols.join(',');
        }
        return out.join('|');
    }
};

} // namespace

TEST_F(MobileSet, FirstSaveInsertsTheRowTheNextUpdatesIt)
{
    ASSERT_EQ(row(), QString());
    {
        auto d = open();
        typeText(d->suiedtRptLines, "30");
        typeText(d->suiedtAddGoodsCount, "15");
        tick(d->chkChart3D, true);
        tick(d->rbChartBar1, true);
        clickButton(d.get(), "bOK");
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(row(), QStringLiteral("1,30,15,1,0,0,1"));
    {
        auto d = open();
        // The window shows the stored row.
        EXPECT_EQ(d->suiedtRptLines->text(), QStringLiteral("30"));
        EXPECT_TRUE(d->chkChart3D->isChecked());
        EXPECT_TRUE(d->rbChartBar1->isChecked());
        EXPECT_TRUE(d->rbChartMonth0->isChecked());
        typeText(d->suiedtAddGoodsCount, "8");
        tick(d->chkChart3D, false);
        tick(d->rbChartMonth1, true);
        tick(d->rbChartQuantityTotal1, true);
        clickButton(d.get(), "bOK");
    }
    EXPECT_EQ(row(), QStringLiteral("1,30,8,0,1,1,1"));
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(MobileSet, CountsAreWholeNumbersOfAtLeastOne)
{
    Db().exec("INSERT INTO MB_SysSet (SetID, RptLines, AddGoodsCount) VALUES (1, 5, 6)");
    struct Case { const char* rpt; const char* add; const char* message; };
    const Case cases[] = {
        {"0", "6", "报表显示查询行数必须为大于0的整数！"}, {"", "6", "报表显示查询行数必须为大于0的整数！"},
        {"-3", "6", "报表显示查询行数必须为大于0的整数！"}, {"2.5", "6", "报表显示查询行数必须为大于0的整数！"},
        {"5", "abc", "添加商品查询行数必须为大于0的整数！"}, {"5", "0", "添加商品查询行数必须为大于0的整数！"},
        {"5", "99999999999", "添加商品查询行数必须为大于0的整数！"},
    };
    auto d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpt + std::string("/") + c.add);
        prompts->clear();
        typeText(d->suiedtRptLines, c.rpt);
        typeText(d->suiedtAddGoodsCount, c.add);
        clickButton(d.get(), "bOK");
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(row(), QStringLiteral("1,5,6,0,0,0,0"));
    }
}

TEST_F(MobileSet, AFailedSaveRollsBackAndKeepsTheEdits)
{
    // A rule of the server the window does not know about refuses the row.
    Db().exec("ALTER TABLE MB_SysSet ADD CONSTRAINT few_lines CHECK (RptLines < 100)");
    auto d = open();
    typeText(d->suiedtRptLines, "500");
    typeText(d->suiedtAddGoodsCount, "7");
    clickButton(d.get(), "bOK");
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("保存失败")});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->suiedtRptLines->text(), QStringLiteral("500"));
    EXPECT_EQ(row(), QString());
    EXPECT_FALSE(Db().inTransaction());
}

// Browsing the settings is not changing them: a clerk without 修改 is told
// so and nothing is stored; with it his save goes in.
TEST_F(MobileSet, AClerkChangesThemOnlyWithTheEditRight)
{
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
    auto grant = [](const char* right) {
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmMobileSet' AND r.AsRightName = ?",
                  {right});
    };
    grant("bBrowse");
    logIn("7", "clerk");
    for (const bool mayEdit : {false, true}) {
        SCOPED_TRACE(mayEdit);
        if (mayEdit)
            grant("bEdit");
        prompts->clear();
        auto d = open();
        EXPECT_TRUE(prompts->messages.isEmpty());
        typeText(d->suiedtRptLines, "30");
        typeText(d->suiedtAddGoodsCount, "15");
        clickButton(d.get(), "bOK");
        EXPECT_EQ(prompts->texts(), mayEdit ? QStringList() : QStringList{"对不起，你没有权限使用该功能！"});
        EXPECT_EQ(d->isVisible(), !mayEdit);
        if (!mayEdit)
            screenShot(d.get(), "frmMobileSet_clerk_zh");
        EXPECT_EQ(row(), mayEdit ? QStringLiteral("1,30,15,0,0,0,0") : QString());
    }
}

// The counts the window gives (20 before any save) are what the clerk
// types over, by a click into the box or by Tab: 5 typed stores 5, not
// 205. Both builds.
TEST_F(MobileSet, ACountTypedReplacesTheOneGiven)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("DELETE FROM MB_SysSet");
        auto d = open();
        ASSERT_EQ(d->suiedtAddGoodsCount->text(), "20");
        // Clicked at the end of its text, where a click puts the cursor.
        click(d->suiedtAddGoodsCount, QPoint(d->suiedtAddGoodsCount->width() - 4, d->suiedtAddGoodsCount->height() / 2));
        typeKeys("5");
        EXPECT_EQ(d->suiedtAddGoodsCount->text(), "5");
        // Tab from it on to the other count, and back.
        pressKey(d->suiedtAddGoodsCount, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), d->suiedtRptLines);
        typeKeys("8");
        EXPECT_EQ(d->suiedtRptLines->text(), "8");
        screenShot(d.get(), english ? "frmMobileSet_en" : "frmMobileSet_zh");
        clickButton(d.get(), "bOK");
        EXPECT_EQ(row(), QStringLiteral("1,8,5,0,0,0,0"));
    }
    Build::setEnglish(false);
}
