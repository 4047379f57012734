#pragma once
// What the front-desk window tests share: the master-data windows' fixture
// (administrator logged in, MDI area, dialogs reached by name) with a
// warehouse and a shop, and small readers of the database.
#include "core/windows/RootBaseInfo.h"
#include "platform/ui/Text.h"
#include "tests/records/masterdata/test_partners_fixture.h"

class FrontDeskTest : public MasterWindowTest {
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        Db().execScript(R"SQL(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('01000001', '001', '门店仓');
            INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('01000001', 'S01', '南京路店', '01000001');
        )SQL");
    }

    void TearDown() override
    {
        Build::setEnglish(false);
        MasterWindowTest::TearDown();
    }

    static QString one(const QString& sql, const QVariantList& params = {})
    {
        const QStringList r = rows(sql, params);
        return r.isEmpty() ? QStringLiteral("<none>") : r.join(QLatin1Char('|'));
    }

    // True when no field of ds is named like a password.
    static bool noPassword(const DataSet& ds)
    {
        for (int i = 0; i < ds.fieldCount(); ++i)
            if (ds.field(i).name().contains(QLatin1String("password"), Qt::CaseInsensitive))
                return false;
        return true;
    }
};
