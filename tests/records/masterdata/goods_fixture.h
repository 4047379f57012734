/*
 * Shared fixture for the goods tests. SetUp runs the account-set setup first, then adds two users,
 * makes the one with SystemFlag 1 current and fixes the department at 11. Tests that need
 * categories, brands and goods call seed() themselves. openEdit then builds the goods editor over
 * the stored SQLGoods query and hands ownership to the test.
 */
#pragma once
// Goods, categories, brands and stock of the goods tests, and the dialog
// opened the way the goods list opens it.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "records/masterdata/GoodsEdit.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QLineEdit>
#include <memory>

class GoodsTest : public AccountSetTest {
protected:
    // Parent of every editor openEdit makes; as a fixture member it outlives the editors that a
    // test body holds.
    QWidget owner;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // User 102 has SystemFlag 1 and user 7 has 0; a test can switch between them with login.
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES "
                  "('102', 'boss', '李四', 1), ('7', 'clerk', '张三', 0)");
        login("102", "boss", "李四");
        Ctx.OrgDptNo = "11";
    }
    // Only the three current-user fields of Ctx are set; nothing here checks that the user exists
    // in JBUser.
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    // Categories 五金 (with 螺丝 below it) and 食品; brands 甲牌 and the
    // stopped 停牌; five goods, three of them assemblable; one auxiliary barcode.
    void seed()
    {
        // A child's AutoCode is its parent's AutoCode followed by its own number: 螺丝 under 110001
        // gives 110001110002. Goods A1 (not numeric) and 123456 (six digits) carry codes of
        // another form than the 00001-style ones.
        Db().execScript(R"SQL(
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('110001', '001', '五金', '0', '110001'), ('110002', '002', '螺丝', '110001', '110001110002'),
                ('110003', '003', '食品', '0', '110003');
            INSERT INTO JBBrand (BrandNo, BrandCode, BrandName, StopFlag) VALUES
                ('11000001', 'B1', '甲牌', 0), ('11000002', 'B2', '停牌', 1);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, GoodsTypeNo, BrandNo, CombineFlag, StopFlag,
                                 CostPrice, DownLogNo, BaseUnit, Model) VALUES
                ('11000001', '00001', '扳手', '6901', '110001', '11000001', 1, 0, 9.5, 5, '把', 'M8'),
                ('11000002', '00002', '螺丝钉', '6902', '110002', NULL, 1, 0, 0.1, 6, '个', 'M3'),
                ('11000003', '00003', '面包', NULL, '110003', NULL, 1, 0, 2, 7, '个', NULL),
                ('11000004', 'A1', '非数字编号', NULL, NULL, NULL, 0, 0, NULL, 8, NULL, NULL),
                ('11000005', '123456', '六位编号', NULL, NULL, NULL, 0, 0, NULL, 9, NULL, NULL);
            INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('7001', '11000002', 0);
        )SQL");
    }
    // The dialog as the goods list hands it a record.
    std::unique_ptr<TfrmGoodsEdit> openEdit(int flag, const QString& key = {})
    {
        auto d = std::make_unique<TfrmGoodsEdit>(&owner);
        QString sql;
        // The stored query text is used with the condition 1=2 for flag 1, which matches no row,
        // and 1=1 for any other flag.
        GetDataSQL("SQLGoods", sql);
        d->strTableName = "JBGoods";
        d->strTableKey = "GoodsNo";
        d->strBaseSQL = FormatSQL(sql, flag == 1 ? "1=2" : "1=1");
        d->strKeyValue = key;
        // Table, key, base query, key value and mode are all set before show(), so they are in
        // place when the dialog is shown.
        d->intEdit = flag;
        d->show();
        return d;
    }
    // The ASSERT returns from this helper when no line edit has that object name, so nothing is
    // typed.
    static void type(TfrmGoodsEdit& d, const char* box, const QString& text)
    {
        QLineEdit* e = d.findChild<QLineEdit*>(box);
        ASSERT_NE(e, nullptr) << box;
        typeText(e, text);
    }
    // A NULL or missing value converts to 0.
    static int count(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toInt(); }
    // Builds the list of one field over every row, in row order; a NULL value reads as an empty
    // string.
    static QStringList column(DataSet& ds, const char* field)
    {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, ds.fieldIndex(field)).toString();
        return out;
    }
};
