// The English build's word on a saved record, for the dialogs saved through
// the one-record base and for the in/out types, which save on their own.
#include "core/windows/RootBaseInfo.h"
#include "records/masterdata/Brand.h"
#include "records/masterdata/InOutType.h"
#include "tests/records/masterdata/test_accounts_fixture.h"
#include <QLineEdit>
#include <QRadioButton>

TEST_F(AccountsTest, EnglishMasterDataSavesSayTheDataWasSaved)
{
    struct Case {
        const char* item;
        const char* dialog;
        std::function<void(TfrmRootSet*)> fill;
        const char* table;
    } cases[] = {
        {"N30", "frmBrandEdit",
         [](TfrmRootSet* d) {
             typeText(child<QLineEdit>(d, "suiedtBrandCode"), "B9");
             typeText(child<QLineEdit>(d, "suiedtBrandName"), "Acme");
         },
         "JBBrand"},
        {"NJBOtherInOut", "frmInOutTypeEdit",
         [](TfrmRootSet* d) {
             typeText(child<QLineEdit>(d, "suidbName"), "Samples out");
             click(child<QRadioButton>(d, "rbInOutFlag1"));
         },
         "JBSTInOutType"},
    };
    // The Chinese build runs first and then the English one, and every case runs in both.
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(c.item).arg(english).toStdString());
            // The table is emptied each round, so a count of 1 means this round's add.
            Db().exec(QString("DELETE FROM %1").arg(c.table));
            auto* list = qobject_cast<TfrmRootBaseInfo*>(WindowCatalogue::openMenuItem(c.item));
            ASSERT_NE(list, nullptr);
            // Prompts are cleared so shown() only sees the messages of this round's save.
            prompts->clear();
            onDialog(c.dialog, [&](TfrmRootSet* d) {
                c.fill(d);
                clickButton(d, "suibtSave");
            });
            trigger(list, "bAdd");
            EXPECT_EQ(count(QString("SELECT count(*) FROM %1").arg(c.table)), 1);
            EXPECT_TRUE(prompts->shown(english ? "Saving the data has succeeded!" : "保存成功"))
                << prompts->texts().join("|").toStdString();
            list->close();
        }
    }
    // The Chinese build is restored so the next tests start in it.
    Build::setEnglish(false);
}

// A record dialog whose caption stays Chinese in the English build (the
// brand's) names itself in English in that build's log, from its entry to
// its exit; the Chinese build's lines are as they were.
TEST_F(AccountsTest, TheBrandDialogLogsInTheBuildsWords)
{
    const struct Case {
        bool english;
        QStringList lines;
    } cases[] = {
        {false, {" 进入品牌资料 模块", " 进入品牌资料编辑 模块", "新增完毕品牌资料编辑", " 退出品牌资料编辑 模块",
                 " 退出品牌资料 模块"}},
        {true, {" EnterBrand Module", " EnterBrand Edit Module", "Add Brand Edit", " ExitBrand Edit Module",
                " ExitBrand Module"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English build" : "Chinese build");
        // Both tables are emptied, so the log holds only this round's lines.
        Db().execScript("DELETE FROM JBBrand; DELETE FROM XTUserLog;");
        Build::setEnglish(c.english);
        auto* list = qobject_cast<TfrmRootBaseInfo*>(WindowCatalogue::openMenuItem("N30"));
        ASSERT_NE(list, nullptr);
        onDialog("frmBrandEdit", [&](TfrmRootSet* d) {
            typeText(child<QLineEdit>(d, "suiedtBrandCode"), "B9");
            typeText(child<QLineEdit>(d, "suiedtBrandName"), "Acme");
            screenShot(d, c.english ? "brand_edit_english" : "brand_edit_chinese");
            clickButton(d, "suibtSave");
        });
        trigger(list, "bAdd");
        // Escape closes the list, which writes the last exit line.
        pressKeyIn(list, Qt::Key_Escape);
        // The build is reset before the checks, so the next round and later tests start on the
        // Chinese build.
        Build::setEnglish(false);
        EXPECT_EQ(count("SELECT count(*) FROM JBBrand WHERE BrandCode = 'B9'"), 1);
        QStringList logged;
        // Ordering by LogId gives the lines in the order they were written, from entering the list
        // to leaving it.
        DbResult q = Db().select("SELECT ActionContent FROM XTUserLog ORDER BY LogId");
        while (q.next())
            logged << q.value(0).toString();
        EXPECT_EQ(logged, c.lines);
    }
}
