// A record dialog saving a record that another workstation, on a session
// of its own, saved or deleted since the dialog read it: the save is
// refused in its sentence and overwrites nothing, whether the other save
// committed before or was under way when this one came; what postings and
// other operations keep on the row (balances, a cost price, a client's
// sharing) is no change of the record, and a save over it stores what was
// typed and keeps what they kept. Every race ends with the books check.
#include "core/data/DataModule.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "records/masterdata/ClientInfo.h"
#include "records/masterdata/EmployeeInfo.h"
#include "records/masterdata/GoodsEdit.h"
#include "records/masterdata/RePay.h"
#include "records/masterdata/SupplierInfo.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QLineEdit>
#include <memory>

namespace {

// The five record dialogs the race cases drive; tableOf maps each one to the table, key column and
// stored statement name that open() hands the dialog.
enum class RaceDialog { Goods, Supplier, Client, Account, Employee };

// The three names a dialog needs to find its record: the table, its key column, and the name under
// which GetDataSQL looks up the select statement.
struct RaceTable {
    const char* table;
    const char* key;
    const char* sql;
};

// Every enumerator has its own case, so the trailing empty return, with null pointers in all three
// fields, is reached only by a value outside the enum.
RaceTable tableOf(RaceDialog d)
{
    switch (d) {
    case RaceDialog::Goods: return {"JBGoods", "GoodsNo", "SQLGoods"};
    case RaceDialog::Supplier: return {"JBSupplier", "SupplierNo", "SQLSupplier"};
    case RaceDialog::Client: return {"JBClient", "ClientNo", "SQLClient"};
    case RaceDialog::Account: return {"JBAccountDetail", "AccSubjectNo", "SQLRePayTypeInfo"};
    case RaceDialog::Employee: return {"JBEmployee", "EmployeeNo", "SQLEmployee"};
    }
    return {};
}

// Seeds one row of each record type the cases touch and logs in as user 102, who has SystemFlag 1.
// The case table's expected values are traced from these rows, and the loop resets them after each
// case.
class RecordRaceTest : public AccountSetTest {
protected:
    // Parent of every dialog open() builds; it outlives them, since each case resets its dialog
    // before the next one opens.
    QWidget owner;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The numbers the cases start from: goods 11000001 is made of one 11000002 at a cost of
        // 30, supplier S1 owes 500 with an opening 500, client C1 is at 200/200 and account A1 at
        // 1000/1000. A posting of 100 to S1 therefore reads back as 600, and one of 40 from A1 as
        // 960.
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, CombineFlag, StopFlag, DownLogNo)
                VALUES ('11000001', '00001', '台灯', 'T1', '台', 30, 1, 0, 1),
                       ('11000002', '00002', '灯泡', 'E27', '只', 3, 1, 0, 2);
            INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES ('11000001', '11000002', 1, 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K1', '01', '总仓');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, LinkMan, TelePhone, NeedPay, PreAmount)
                VALUES ('S1', '01', '供应商', '王', '111', 500, 500);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, LinkMan, NeedRecive, PreAmount)
                VALUES ('C1', '01', '客户', '赵', 200, 200);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount)
                VALUES ('A1', '9001', '现金', '21120015', 1000, 1000);
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, Duty) VALUES ('E1', '01', '张三', '采购');
        )SQL");
        // The current user is the one just inserted, so the user number a case writes into
        // OperatorRight names an existing user.
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
        Ctx.OrgDptNo = "11";
    }
    void TearDown() override
    {
        // Cases switch the build language, so it is put back to Chinese before the base teardown
        // runs.
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }

    // The dialog of the record key, opened for editing as its list opens it.
    std::unique_ptr<TfrmRootSet> open(RaceDialog which, const QString& key)
    {
        // Built by its concrete type but held as TfrmRootSet, whose fields below are the only ones
        // the test sets.
        std::unique_ptr<TfrmRootSet> d;
        switch (which) {
        case RaceDialog::Goods: d = std::make_unique<TfrmGoodsEdit>(&owner); break;
        case RaceDialog::Supplier: d = std::make_unique<TfrmSupplierEdit>(&owner); break;
        case RaceDialog::Client: d = std::make_unique<TfrmClientEdit>(&owner); break;
        case RaceDialog::Account: d = std::make_unique<TfrmRePayEdit>(&owner); break;
        case RaceDialog::Employee: d = std::make_unique<TfrmEmployeeEdit>(&owner); break;
        }
        const RaceTable k = tableOf(which);
        QString sql;
        // GetDataSQL fills sql from the stored statement named by k.sql; FormatSQL then gives it
        // the condition 1=1, which excludes no row.
        GetDataSQL(k.sql, sql);
        d->strTableName = k.table;
        d->strTableKey = k.key;
        d->strBaseSQL = FormatSQL(sql, "1=1");
        // strKeyValue names the one record, and all of these fields are set before show().
        d->strKeyValue = key;
        d->intEdit = 2;
        // Shown and settled before return, so the dialog has read the fixture's row before any
        // case's other session changes it; that read is what the race is measured against.
        d->show();
        settle();
        return d;
    }
    // Reads one value as text through the test's own connection; the cases use it to read back
    // what the row holds after both saves.
    static QString value(const QString& sql) { return Db().scalar(sql).toString(); }
};

} // namespace

TEST_F(RecordRaceTest, ASaveOverAnotherWorkstationsChangeIsRefusedAndOverwritesNothing)
{
    // The refusal sentence for a changed record. A case that expects saved instead skips the
    // still-open checks further down.
    const QString changed = "该记录已被其他用户修改，请重新打开后再保存！";
    const QString saved = "保存成功";
    // Two cases traced: when the goods are renamed elsewhere and DownLogNo is set, typing T2 and
    // saving reads back 台灯二/T1, so the other name is kept and T2 is refused. When a cost price of
    // 31 is posted instead, T2 is saved beside it, giving T2/31/1. Only the supplier's
    // opening-balance case runs the English build.
    const struct Case {
        const char* what;
        RaceDialog dialog;
        const char* key;
        const char* box; // what the clerk types into
        const char* typed;
        const char* other; // the other workstation's save or posting, in one transaction
        bool underWay;     // still holding its locks when this save comes, or committed before
        bool english;
        QString shown;
        const char* stored; // read back after the save
        const char* expected;
    } cases[] = {
        {"goods renamed", RaceDialog::Goods, "11000001", "suiedtModel", "T2",
         "UPDATE JBGoods SET GoodsName = '台灯二', DownLogNo = 9 WHERE GoodsNo = '11000001'", false, false, changed,
         "SELECT GoodsName || '/' || Model FROM JBGoods WHERE GoodsNo = '11000001'", "台灯二/T1"},
        {"goods renamed while this one saves", RaceDialog::Goods, "11000001", "suiedtModel", "T2",
         "UPDATE JBGoods SET GoodsName = '台灯二' WHERE GoodsNo = '11000001'", true, false, changed,
         "SELECT GoodsName || '/' || Model FROM JBGoods WHERE GoodsNo = '11000001'", "台灯二/T1"},
        {"its components saved elsewhere", RaceDialog::Goods, "11000001", "suiedtModel", "T2",
         "SELECT P_SaveBom('11000001', '[{\"goods\":\"11000002\",\"qty\":4}]')", false, false, changed,
         "SELECT g.Model || '/' || trim_scale(c.Quantity) FROM JBGoods g JOIN JBGoodsCombine c ON c.GoodsNo = g.GoodsNo "
         "WHERE g.GoodsNo = '11000001'",
         "T1/4"},
        {"its cost price posted", RaceDialog::Goods, "11000001", "suiedtModel", "T2",
         "UPDATE JBGoods SET CostPrice = 31 WHERE GoodsNo = '11000001'", false, false, saved,
         "SELECT Model || '/' || trim_scale(CostPrice) || '/' || (SELECT trim_scale(Quantity) FROM JBGoodsCombine "
         "WHERE GoodsNo = '11000001') FROM JBGoods WHERE GoodsNo = '11000001'",
         "T2/31/1"},
        {"supplier's phone changed while this one saves", RaceDialog::Supplier, "S1", "suiedtLinkMan", "李",
         "UPDATE JBSupplier SET TelePhone = '222' WHERE SupplierNo = 'S1'", true, false, changed,
         "SELECT LinkMan || '/' || TelePhone FROM JBSupplier WHERE SupplierNo = 'S1'", "王/222"},
        {"supplier's balance posted while this one saves", RaceDialog::Supplier, "S1", "suiedtLinkMan", "李",
         "INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, Operator) "
         "VALUES ('R1', localtimestamp(0), 'S1', 'K1', 1, 100, 1, '李四');"
         "UPDATE JBSupplier SET NeedPay = NeedPay + 100 WHERE SupplierNo = 'S1'",
         true, false, saved,
         "SELECT LinkMan || '/' || trim_scale(NeedPay) FROM JBSupplier WHERE SupplierNo = 'S1'", "李/600"},
        {"supplier's opening balance changed", RaceDialog::Supplier, "S1", "suiedtPreAmount", "50",
         "UPDATE JBSupplier SET NeedPay = NeedPay + 30, PreAmount = PreAmount + 30 WHERE SupplierNo = 'S1'", false, true,
         "The record has been changed by another user, please open it again before saving!",
         "SELECT trim_scale(PreAmount) || '/' || trim_scale(NeedPay) FROM JBSupplier WHERE SupplierNo = 'S1'",
         "530/530"},
        {"client renamed", RaceDialog::Client, "C1", "suiedtLinkMan", "钱",
         "UPDATE JBClient SET ClientName = '老客户' WHERE ClientNo = 'C1'", false, false, changed,
         "SELECT ClientName || '/' || LinkMan FROM JBClient WHERE ClientNo = 'C1'", "老客户/赵"},
        {"client shared and its balance posted", RaceDialog::Client, "C1", "suiedtLinkMan", "钱",
         "INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag, Operator) "
         "VALUES ('SK1', localtimestamp(0), 'C1', 5, 50, 1, '李四');"
         "UPDATE JBClient SET OperatorRight = '102', NeedRecive = NeedRecive - 50 WHERE ClientNo = 'C1'",
         false, false,
         saved, "SELECT LinkMan || '/' || OperatorRight || '/' || trim_scale(NeedRecive) FROM JBClient WHERE ClientNo = 'C1'",
         "钱/102/150"},
        {"account's balance posted", RaceDialog::Account, "A1", "suidbAccSubjectName", "现金柜",
         "INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, RePayType, CheckFlag, Operator) "
         "VALUES ('FK1', localtimestamp(0), 'S1', 5, 40, 'A1', 1, '李四');"
         "UPDATE JBSupplier SET NeedPay = NeedPay - 40 WHERE SupplierNo = 'S1';"
         "UPDATE JBAccountDetail SET Amount = Amount - 40 WHERE AccSubjectNo = 'A1'",
         false, false, saved,
         "SELECT AccSubjectName || '/' || trim_scale(Amount) FROM JBAccountDetail WHERE AccSubjectNo = 'A1'",
         "现金柜/960"},
        {"account's opening balance changed", RaceDialog::Account, "A1", "suidbAccSubjectName", "现金柜",
         "UPDATE JBAccountDetail SET Amount = Amount + 20, BeginAmount = BeginAmount + 20 WHERE AccSubjectNo = 'A1'",
         false, false,
         changed,
         "SELECT AccSubjectName || '/' || trim_scale(BeginAmount) || '/' || trim_scale(Amount) FROM JBAccountDetail "
         "WHERE AccSubjectNo = 'A1'",
         "现金/1020/1020"},
        {"employee deleted", RaceDialog::Employee, "E1", "suiedtDuty", "销售", "DELETE FROM JBEmployee WHERE EmployeeNo = 'E1'",
         false, false, "该记录已被其他用户删除！", "SELECT count(*) FROM JBEmployee", "0"},
    };
    // Every case runs the same steps: open and read, the other session's change, typing, save,
    // then the checks and the reset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        // Cleared for each case, so the exact-list check below sees only this case's prompt.
        prompts->clear();
        // Opened before the other session exists, so the dialog holds the fixture's version of the
        // row.
        auto d = open(c.dialog, c.key);
        const RaceTable k = tableOf(c.dialog);
        // Converted once outside the lambda, which captures it by reference.
        const QString otherSql = QString::fromUtf8(c.other);
        // The other workstation saves as a dialog does: under the table's save lock.
        OtherSession other(
            dbName,
            [&](Connection& s) {
                LockTableSaves(s, k.table);
                s.execScript(otherSql);
            },
            OtherSession::End::Commit, c.underWay ? 1 : 0);
        // A case whose change committed earlier is released here, before the typing. An under-way
        // case stays open through the click below, so the save meets its locks.
        if (!c.underWay)
            other.release();
        auto* box = d->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr) << c.box;
        typeText(box, QString::fromUtf8(c.typed));
        clickButton(d.get(), "suibtSave");
        // For an under-way case the other session ends here, after the save was clicked while it
        // still held the row.
        other.release();
        // Exactly one prompt is expected: the refusal or the success, and nothing besides.
        EXPECT_EQ(prompts->texts(), QStringList{c.shown});
        // Each expected string lists columns from both sides; in a refused case every one of them
        // is the other workstation's value or the fixture's.
        EXPECT_EQ(value(c.stored), QString::fromUtf8(c.expected));
        // When refused, the dialog stays up with the typed text and still counts it as entered.
        if (c.shown != saved) {
            // Still open with what was typed, to be opened again.
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(d->DataEntered());
            // One screenshot per table and language, named after the table.
            screenShot(d.get(), QString("%1_refused_%2").arg(k.table, c.english ? "en" : "zh"));
        }
        // Run after every case, saved or refused; an empty string is the only passing result.
        EXPECT_EQ(BooksBreaks(Db()), QString());
        // The dialog goes before the rows are reset, so no dialog holds a read of a row the script
        // rewrites.
        d.reset();
        // Each case from the fixture's rows.
        Db().execScript(
            "UPDATE JBGoods SET GoodsName = '台灯', Model = 'T1', CostPrice = 30 WHERE GoodsNo = '11000001';"
            "DELETE FROM JBGoodsCombine; INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) "
            "    VALUES ('11000001', '11000002', 1, 0);"
            "DELETE FROM CKJHCheck; DELETE FROM XSReceive; DELETE FROM JHPay;"
            "UPDATE JBSupplier SET LinkMan = '王', TelePhone = '111', NeedPay = 500, PreAmount = 500;"
            "UPDATE JBClient SET ClientName = '客户', LinkMan = '赵', NeedRecive = 200, PreAmount = 200, OperatorRight = NULL;"
            "UPDATE JBAccountDetail SET AccSubjectName = '现金', BeginAmount = 1000, Amount = 1000 WHERE AccSubjectNo = 'A1';");
    }
}

// Two saves of one record from the same dialog in a row (the second after
// the first was stored) go through: what the dialog saved is what it read.
TEST_F(RecordRaceTest, ADialogSavesItsOwnSavedRecordAgain)
{
    auto d = open(RaceDialog::Supplier, "S1");
    // Keeps the dialog open after the first save, so the second save comes from the same dialog
    // and the same box.
    d->StayOpenAfterSave = true;
    auto* box = d->findChild<QLineEdit*>("suiedtLinkMan");
    ASSERT_NE(box, nullptr);
    typeText(box, "李");
    // The first save stores 李. The second, after 周 is typed, must still be accepted, because the
    // only change to the row since the read is this dialog's own.
    clickButton(d.get(), "suibtSave");
    typeText(box, "周");
    clickButton(d.get(), "suibtSave");
    // Two successes in order, with no refusal sentence between them.
    EXPECT_EQ(prompts->texts(), QStringList({"保存成功", "保存成功"}));
    EXPECT_EQ(value("SELECT LinkMan FROM JBSupplier WHERE SupplierNo = 'S1'"), "周");
    EXPECT_EQ(BooksBreaks(Db()), QString());
}
