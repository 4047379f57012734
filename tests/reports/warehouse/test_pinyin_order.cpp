// Names in pinyin order wherever users read them sorted, in either build
// (Chinese text sorts the same in the English one): the current stock
// list, which the server sorts by warehouse name, and the warehouse picker
// sorted by a click on its name title. Code point order would put 一号仓
// (U+4E00) before 二号仓 and 北京仓.
#include "core/windows/Lookups.h"
#include "tests/reports/warehouse/WarehouseQueryTest.h"
#include <QHeaderView>

class PinyinOrder : public WarehouseQueryTest {};

TEST_F(PinyinOrder, TheStockListAndTheWarehousePickerShowNamesInPinyinOrderInBothBuilds)
{
    Db().execScript("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES "
                    "('S3', 'W3', '北京仓', 0), ('S4', 'W4', 'Alpha', 0);"
                    "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, LoseQty, CostPrice, Amount) VALUES "
                    "('S3', 'G2', 1, 0, 1, 1), ('S4', 'G1', 1, 0, 2, 2)");
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        auto* stock = open("frmQryCKCurrStoreDetail");
        ASSERT_NE(stock, nullptr);
        clickButton(stock, "suiBtQuery");
        EXPECT_EQ(column(stock, "StoreName"), (QStringList{"北京仓", "二号仓", "二号仓", "一号仓", "一号仓", "Alpha"}));
        EXPECT_EQ(column(stock, "GoodsCode"), (QStringList{"G2", "G3", "G4", "G1", "G2", "G1"}));
        area.closeAllSubWindows();

        QStringList names;
        whenModal([&](QWidget* w) {
            auto* picker = qobject_cast<TfrmSelect*>(w);
            ASSERT_NE(picker, nullptr);
            const int title = picker->dbgSelect->findColumn("StoreName");
            ASSERT_GE(title, 0);
            clickTitle(picker->dbgSelect->horizontalHeader(), title);
            const DataSet& d = *picker->dtsSelect;
            for (int r = 0; r < d.recordCount(); ++r)
                names << d.valueAt(r, d.fieldIndex("StoreName")).toString();
            clickButton(picker, "suibtQuit");
        });
        DataSet chosen;
        EXPECT_FALSE(LookupStore("StoreCode", "", "", chosen));
        EXPECT_EQ(names, (QStringList{"北京仓", "二号仓", "一号仓", "Alpha"}));
    }
}
