// Extra barcodes of a goods: entered and shown through the barcode dialog,
// kept with the goods by its save, refused when any goods uses them.
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "records/masterdata/BarCodeInPut.h"
#include "tests/records/masterdata/goods_fixture.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const char* const kBarUsed = "输入的条码已存在！";

class GoodsBarCodes : public GoodsTest {
protected:
    // Enters bar with unit type in the dialog the add button opens.
    static void enter(TfrmGoodsEdit& d, const QString& bar, int unit)
    {
        onModal("frmBarCodeInPut", [bar, unit](QWidget* w) {
            auto* input = qobject_cast<TfrmBarCodeInPut*>(w);
            ASSERT_NE(input, nullptr);
            EXPECT_TRUE(input->suibtOK->isEnabled());
            typeText(input->suidbBarCode, bar);
            tick(input->rbUnit[unit]);
            clickButton(input, "suibtOK");
        });
        if (d.PageControl1->currentWidget() != d.tsBarCode)
            clickTab(d.PageControl1, d.tsBarCode);
        clickButton(&d, "suibtAddBarCode");
    }
    static QString stored(const char* goodsNo)
    {
        DbResult q = Db().select("SELECT BarCode, UnitType FROM JBGoodsBarCode WHERE GoodsNo = ? ORDER BY BarCode",
                                 {goodsNo});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + ":" + q.value(1).toString();
        return out.join('|');
    }
};

} // namespace

TEST_F(GoodsBarCodes, AddedAndDeletedRowsAreKeptBySaveOnly)
{
    seed();
    auto d = openEdit(2, "11000002");
    EXPECT_EQ(column(*d->dtsGoodsBarCode, "BarCode"), QStringList{"7001"});
    enter(*d, "7100", 2);
    enter(*d, "7101", 1);
    clickRow(d->dbgGoodsBarCode, 0); // 7001
    clickButton(d.get(), "suibtDelBarCode");
    // Nothing reaches the table before the save.
    EXPECT_EQ(stored("11000002"), "7001:0");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{"保存成功"});
    EXPECT_EQ(stored("11000002"), "7100:2|7101:1");

    // A new goods keeps its barcodes under the key it gets.
    auto n = openEdit(1);
    type(*n, "suiedtGoodsName", "新品");
    enter(*n, "7200", 0);
    clickButton(n.get(), "suibtSave");
    EXPECT_EQ(Db().scalar("SELECT g.GoodsName FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
                          "WHERE b.BarCode = '7200'").toString(), "新品");
}

// The save writes what was changed in the dialog, rows added and removed:
// a barcode another workstation gave the goods meanwhile is kept, one it
// took away stays away, and a row deleted in the dialog goes.
TEST_F(GoodsBarCodes, TheSaveWritesTheChangesAndKeepsWhatOthersDidMeanwhile)
{
    seed();
    Db().exec("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES ('11000002', '7002', 1)");
    auto d = openEdit(2, "11000002");
    EXPECT_EQ(column(*d->dtsGoodsBarCode, "BarCode"), QStringList({"7001", "7002"}));
    // Another workstation, meanwhile: one barcode added, one taken away.
    Db().exec("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES ('11000002', '7050', 2)");
    Db().exec("DELETE FROM JBGoodsBarCode WHERE BarCode = '7002'");
    QTabBar* tabs = d->PageControl1->tabBar();
    click(tabs, tabs->tabRect(d->PageControl1->indexOf(d->tsBarCode)).center());
    enter(*d, "7100", 0);
    clickRow(d->dbgGoodsBarCode, 0); // 7001
    clickButton(d.get(), "suibtDelBarCode");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{"保存成功"});
    EXPECT_EQ(stored("11000002"), "7050:2|7100:0");
}

TEST_F(GoodsBarCodes, ABarcodeAnyGoodsUsesIsRefused)
{
    seed();
    struct Case { const char* what; const char* bar; };
    const Case cases[] = {{"another goods' main barcode", "6901"}, {"another goods' extra barcode", "7001"},
                          {"its own main barcode", "6902"}, {"already in the list", "7300"}};
    auto d = openEdit(2, "11000002");
    enter(*d, "7300", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->clear();
        const int rows = d->dtsGoodsBarCode->recordCount();
        enter(*d, c.bar, 0);
        EXPECT_EQ(prompts->texts(), QStringList{kBarUsed});
        EXPECT_EQ(d->dtsGoodsBarCode->recordCount(), rows);
    }
}

// Barcodes are the same as the server compares them, in the dialog and in
// its save: an extra barcode the server takes for the main barcode typed
// or for one on the list ('bi1' for 'Bİ1'; Qt lowers 'İ' otherwise) is
// refused at once; 'Bſ3' beside 'BS3' (Qt folds 'ſ' as 's', the server
// keeps them apart) is another barcode and is stored, also in place of the
// list's 'BS4' deleted before it.
TEST_F(GoodsBarCodes, BarcodesAreTheSameAsTheServerComparesThem)
{
    seed();
    const struct Case {
        const char* what;
        bool english;
        QString stored, main, deleted;
        QStringList added;
        QStringList shown;
        QString after;
    } cases[] = {
        {"the main barcode typed, in another case", false, "", "Bİ1", "", {"bi1"}, {kBarUsed, "保存成功"}, "7001:0"},
        {"the same, English build", true, "", "Bİ1", "", {"bi1"},
         {"The same bar code  exists,Please check the bar code!", "Saving the data has succeeded!"}, "7001:0"},
        {"one on the list, in another case", false, "", "", "", {"Bİ2", "bi2"}, {kBarUsed, "保存成功"},
         "7001:0|Bİ2:0"},
        {"the main barcode, folded alike by Qt only", false, "", "BS3", "", {"Bſ3"}, {"保存成功"}, "7001:0|Bſ3:0"},
        {"a deleted one given again, folded alike by Qt only", false, "BS4", "", "BS4", {"Bſ4"}, {"保存成功"},
         "7001:0|Bſ4:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        Db().exec("DELETE FROM JBGoodsBarCode WHERE BarCode <> '7001'");
        Db().exec("UPDATE JBGoods SET BarCode = '6902' WHERE GoodsNo = '11000002'");
        if (!c.stored.isEmpty())
            Db().exec("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES (?, '11000002', 0)", {c.stored});
        auto d = openEdit(2, "11000002");
        if (!c.main.isEmpty())
            type(*d, "suiedtBarCode", c.main);
        if (!c.deleted.isEmpty()) {
            clickTab(d->PageControl1, d->tsBarCode);
            clickRow(d->dbgGoodsBarCode, column(*d->dtsGoodsBarCode, "BarCode").indexOf(c.deleted));
            clickButton(d.get(), "suibtDelBarCode");
        }
        prompts->clear();
        for (const QString& bar : c.added)
            enter(*d, bar, 0);
        screenShot(d.get(), QString("frmGoodsEdit_barcodes_%1_%2").arg(c.added.last(), c.english ? "en" : "zh"));
        clickButton(d.get(), "suibtSave");
        EXPECT_EQ(prompts->texts(), c.shown);
        EXPECT_EQ(stored("11000002"), c.after);
        Build::setEnglish(false);
    }
}

TEST_F(GoodsBarCodes, ABarcodeTakenMeanwhileStopsTheWholeSave)
{
    seed();
    auto d = openEdit(2, "11000001");
    type(*d, "suiedtGoodsName", "新扳手");
    enter(*d, "7400", 1);
    // Another workstation takes it before the save.
    Db().exec("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('7400', '11000003', 0)");
    prompts->clear();
    clickButton(d.get(), "suibtSave");
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().first().startsWith(kBarUsed));
    EXPECT_EQ(Db().scalar("SELECT GoodsName FROM JBGoods WHERE GoodsNo = '11000001'").toString(), "扳手");
    EXPECT_EQ(stored("11000001"), "");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(GoodsBarCodes, TheDialogEntersOrShowsOneBarcode)
{
    struct Case { bool edit; int type; int ticked; };
    const Case cases[] = {{true, 0, 0}, {true, 2, 2}, {false, 1, 1}, {false, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TfrmBarCodeInPut input;
        input.strBarCode = "690";
        input.intBarType = c.type;
        input.blnEdit = c.edit;
        input.show();
        EXPECT_EQ(input.suidbBarCode->text(), "690");
        EXPECT_EQ(input.suidbBarCode->isReadOnly(), !c.edit);
        EXPECT_EQ(input.suibtOK->isEnabled(), c.edit);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(input.rbUnit[i]->isEnabled(), c.edit);
            EXPECT_EQ(input.rbUnit[i]->isChecked(), i == c.ticked);
        }
    }
    TfrmBarCodeInPut input;
    input.show();
    // An empty barcode is refused, F5 confirms, cancel empties the result.
    clickButton(&input, "suibtOK");
    EXPECT_EQ(prompts->texts(), QStringList{"条形码不能为空！"});
    EXPECT_TRUE(input.isVisible());
    typeText(input.suidbBarCode, "6977");
    tick(input.rbUnit[1]);
    pressKey(input.suidbBarCode, Qt::Key_F5);
    EXPECT_EQ(input.strBarCode, "6977");
    EXPECT_EQ(input.intBarType, 1);
    TfrmBarCodeInPut cancelled;
    cancelled.strBarCode = "6977";
    cancelled.show();
    clickButton(&cancelled, "suibtCancel");
    EXPECT_EQ(cancelled.strBarCode, QString());
}
