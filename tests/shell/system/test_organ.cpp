// The own-company dialog: organisation codes, the code fixed once data is
// numbered with it, and a save that writes the company row and the
// registry together or not at all.
#include "core/windows/WindowCatalogue.h"
#include "shell/system/Organ.h"
#include "shell/system/OrganRules.h"
#include "tests/shell/system/SystemFixture.h"
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Tests the own-company dialog TfrmOrgan against three places that must agree: the JBOrgan row,
// the value read by registered() and the context's OrgDptNo. SetUp seeds one company row with code
// 1111. open shows a fresh dialog owned by a unique_ptr, organ reads the company row as one joined
// string, and firstStart adds the goods row the main window inserts at first start. The tests
// cover validation messages at the code's limits, the code becoming read-only once IsOrganUsed
// reports data, the tables the usage view watches, rollback when the registry update fails, and
// the F2 key.
class Organ : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        Db().exec("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '1111', 'Korvu')");
    }
    std::unique_ptr<TfrmOrgan> open()
    {
        // Owned by a unique_ptr, so assigning a new dialog to the same variable destroys the
        // previous one.
        auto d = std::make_unique<TfrmOrgan>();
        d->show();
        return d;
    }
    // A NULL telephone reads as <null>, while an empty one reads as nothing after the last comma.
    static QString organ() { return rows("SELECT OrganNO, OrganCode, OrganName, Telephone FROM JBOrgan"); }
    // What the main window inserts at the first start.
    static void firstStart()
    {
        Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, SalesType, StopFlag, DiscountFlag, "
                  "CombineFlag, StoreFlag, NewFlag, DownLogNo) VALUES ('1111000001', 'LayBy001', 'LayBy', "
                  "'LayBy001', 0, 0, 0, 0, 1, 0, 1)");
    }
};

} // namespace

TEST_F(Organ, CodesAreFourDigitsFrom1000To1999)
{
    struct Case {
        const char* no;
        const char* code;
        const char* name;
        const char* message; // "" saves
    } cases[] = {
        {"", "1500", "本公司", "单位编号不能为空"},
        {"001", "", "本公司", "机构标志不能为空"},
        {"001", "1500", "", "单位名称不能为空"},
        {"001", "999", "本公司", "机构标志应为4位数！"},
        {"001", "0999", "本公司", "机构标志第一位数不能为0 ！"},
        {"001", "2000", "本公司", "机构标志不能大于1999！"},
        {"001", "1000", "本公司", ""},
        {"001", "1999", "本公司", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        prompts->clear();
        // Snapshots taken before the dialog opens, so a refusal can be shown to change none of the
        // three places.
        const QString before = organ(), registryBefore = registered(), ctxBefore = Ctx.OrgDptNo;
        auto d = open();
        EXPECT_FALSE(d->suiedtOrganCode->isReadOnly());
        typeInto(d->suiedtOrganNO, c.no);
        typeInto(d->suiedtOrganCode, c.code);
        typeInto(d->suiedtOrganName, QString::fromUtf8(c.name));
        // The quote must reach the saved row as typed.
        typeInto(d->suiedtTelephone, "010-1234'5");
        ASSERT_TRUE(click(d->suibtOk));
        QApplication::processEvents();
        // A non-empty message means a refusal with exactly that one text; an empty one means a
        // save with no message.
        if (*c.message) {
            EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(organ(), before);
            EXPECT_EQ(registered(), registryBefore);
            EXPECT_EQ(Ctx.OrgDptNo, ctxBefore);
        } else {
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(organ(), QString("001,%1,本公司,010-1234'5").arg(c.code));
            EXPECT_EQ(registered(), c.code);
            EXPECT_EQ(Ctx.OrgDptNo, c.code);
        }
    }
    // Five digits and letters cannot be typed.
    auto d = open();
    typeInto(d->suiedtOrganCode, "1a2b345");
    // The input "1a2b345" keeps only the digits 1, 2, 3, 4 and drops the fifth digit, so the box
    // reads 1234.
    EXPECT_EQ(d->suiedtOrganCode->text(), "1234");
}

TEST_F(Organ, TheCodeIsFreeAfterTheFirstStartAndFixedByOneClient)
{
    firstStart();
    EXPECT_FALSE(IsOrganUsed()); // the lay-by goods and the seeded accounts do not count
    EXPECT_NE(rows("SELECT count(*) FROM JBAccountDetail WHERE SysFlag = 1"), "0");
    auto d = open();
    EXPECT_FALSE(d->suiedtOrganCode->isReadOnly());

    // A client numbered meanwhile fixes the code under the open dialog.
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('1111000001', '0001', '客户')");
    EXPECT_TRUE(IsOrganUsed());
    typeInto(d->suiedtOrganCode, "1234");
    typeInto(d->suiedtOrganName, "新名");
    ASSERT_TRUE(click(d->suibtOk));
    EXPECT_EQ(prompts->texts(), QStringList{"机构标识已被使用，不能修改！"});
    // Neither the new code nor the new name is saved, and the telephone is still NULL.
    EXPECT_EQ(organ(), "001,1111,Korvu,<null>");
    EXPECT_EQ(registered(), "1111");
    EXPECT_FALSE(Db().inTransaction());

    // Reopened: the code is read-only, the rest still saves.
    d = open();
    EXPECT_TRUE(d->suiedtOrganCode->isReadOnly());
    EXPECT_FALSE(d->suiedtOrganName->isReadOnly());
    typeInto(d->suiedtOrganName, "新名");
    ASSERT_TRUE(click(d->suibtOk));
    // After this save the telephone is stored empty instead of NULL.
    EXPECT_EQ(organ(), "001,1111,新名,");
    EXPECT_FALSE(d->isVisible());
}

TEST_F(Organ, EveryCataloguedTableOfLevelsZeroToThreeCounts)
{
    // Lists the existing tables of levels 0 to 3 whose name does not appear as a whole word (\m
    // and \M are PostgreSQL word boundaries) in the definition of v_checkusedflag. An empty result
    // means the view covers every one of them.
    EXPECT_EQ(rows("SELECT TableName FROM XTTables WHERE TLevel BETWEEN 0 AND 3 AND to_regclass(TableName) IS NOT NULL "
                   "AND pg_get_viewdef('v_checkusedflag') !~* ('\\m' || TableName || '\\M')"),
              "");
    // Tables of other levels do not: the company, operators and categories.
    Db().exec("INSERT INTO JBBrand (BrandNo, BrandCode, BrandName) VALUES ('11110001', 'B', '牌')");
    EXPECT_FALSE(IsOrganUsed());
    Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('1111000001', '001', '仓')");
    // Once a store exists, the view names JBStore as the table that holds data.
    EXPECT_EQ(rows("SELECT TableName FROM V_CheckUsedFlag"), "JBStore");
}

TEST_F(Organ, AFailingRegistryUpdateChangesNothing)
{
    struct Case {
        const char* name;
        const char* setup;
        const char* undo;
    } cases[] = {
        {"registry row gone", "DELETE FROM AccountInfo WHERE AccountNo = %1",
         "INSERT INTO AccountInfo (AccountNo, AccountName, DBName, OrgDptNo) VALUES (%1, 'x', 'x', '1111')"},
        {"registry refuses",
         "CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
         "IF NEW.AccountNo = %1 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$; "
         "CREATE TRIGGER t_refuse BEFORE UPDATE ON AccountInfo FOR EACH ROW EXECUTE FUNCTION t_refuse()",
         "DROP TRIGGER t_refuse ON AccountInfo; DROP FUNCTION t_refuse()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        OtherDb(Db(), "msdb")->execScript(QString::fromUtf8(c.setup).replace("%1", QString::number(Ctx.CurAccountNo)));
        const QString before = registered();
        auto d = open();
        typeInto(d->suiedtOrganCode, "1234");
        typeInto(d->suiedtOrganName, "新名");
        ASSERT_TRUE(click(d->suibtOk));
        // The failed save shows one message and keeps the dialog open for another try.
        EXPECT_EQ(prompts->texts(), QStringList{"保存失败"});
        EXPECT_TRUE(d->isVisible());
        // The company row is rolled back together with the failed registry update, so neither the
        // code nor the name changes.
        EXPECT_EQ(organ(), "001,1111,Korvu,<null>");
        EXPECT_EQ(registered(), before);
        EXPECT_EQ(Ctx.OrgDptNo, "1111");
        EXPECT_FALSE(Db().inTransaction());
        // Undone at the end of each case, so the next case and later tests find the registry as it
        // was.
        OtherDb(Db(), "msdb")->execScript(QString::fromUtf8(c.undo).replace("%1", QString::number(Ctx.CurAccountNo)));
    }
}

TEST_F(Organ, F2TogglesTheDesignMenu)
{
    QWidget main;
    // A hidden action named NDesign, owned by the stack widget main.
    auto* design = new QAction(&main);
    design->setObjectName("NDesign");
    design->setVisible(false);
    // Registers main as the catalogue's host.
    WindowCatalogue::setHost({&main, {}, {}});
    auto d = open();
    pressKeyIn(d.get(), Qt::Key_F2);
    EXPECT_TRUE(design->isVisible());
    pressKeyIn(d.get(), Qt::Key_F2);
    EXPECT_FALSE(design->isVisible());
    // Cleared because main is destroyed at the end of this test.
    WindowCatalogue::clearHost(&main);
}
