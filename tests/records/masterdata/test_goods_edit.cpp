// The goods record dialog: the save's rules and messages, the one
// transaction, components, keep-data, picture and the barcode catalogue.
#include "core/data/BusinessHelpers.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "platform/grid/DBGrid.h"
#include "tests/records/masterdata/goods_fixture.h"
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <thread>

namespace {
// Prompt texts of the Chinese build. Each test compares the whole list of prompts shown, so one
// extra or missing message fails it. The English build shows other texts in place of kSaved,
// kBarcodeTaken and kCodeTaken, as the trimming test near the end expects.
const char* const kSaved = "保存成功";
const char* const kPairing = "大件或小件单位应与内装数结合使用，请检查是否有空！";
const char* const kBaseUnit = "大件或小件单位不为空时，请输入基本单位！";
const char* const kBarcodeTaken = "输入的条码已存在！";
const char* const kCodeTaken = "保存失败，已存在相同编号";
// kSelf is the refusal for a component list that reaches the goods itself, either directly or
// through other goods' components.
const char* const kSelf = "商品组成不能包含商品自身！";

// Picks the goods of code as a component: on the components tab a double
// click on the code of the last (blank) row opens the goods picker.
void addComponent(TfrmGoodsEdit& d, const char* code)
{
    // The components tab is opened first because the double click targets the grid on it. The
    // picker handler must be in place before the double click, since the picker opens as a modal
    // window.
    clickTab(d.PageControl1, d.tsCombine);
    onModal("frmSelectGoods", [code](QWidget* w) {
        auto* picker = qobject_cast<TfrmSelect*>(w);
        ASSERT_NE(picker, nullptr);
        // The picker row is found by its GoodsCode, so callers pass codes such as "00002", not
        // goods keys.
        clickRowWith(picker->dbgSelect, "GoodsCode", QString::fromLatin1(code));
        clickButton(picker, "suibtSelect");
    });
    // rowCount() - 1 is the blank row the grid keeps at the end. With an empty list that is row 0,
    // which the three-pick test double clicks directly.
    doubleClickRow(d.dbgGoodsCombine, d.dbgGoodsCombine->model()->rowCount() - 1);
}

// Encodes a 4×3 red image as PNG in memory. Because it is not JPEG, a test can tell whether a save
// rewrote the stored picture.
QByteArray pngBytes()
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}
} // namespace

// Nothing is seeded here, so an empty code box makes the save pick the first five-digit number.
// After a successful save the dialog closes.
TEST_F(GoodsTest, AnEmptyCodeInAnEmptyTableBecomes00001)
{
    auto d = openEdit(1);
    type(*d, "suiedtGoodsName", "新品");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    EXPECT_EQ(Db().scalar("SELECT GoodsCode FROM JBGoods WHERE GoodsName = '新品'").toString(), "00001");
    EXPECT_FALSE(d->isVisible());
}

// Each case opens a fresh add dialog, types its boxes in order, saves, and expects exactly one
// prompt. Example of rule order: small unit with its quantity plus a big unit without one, but no
// base unit, gives kBaseUnit rather than kPairing.
TEST_F(GoodsTest, SaveRulesInTheirOrder)
{
    seed();
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* message;
        const char* savedCode; // null: nothing saved
    } cases[] = {
        {"an empty code takes the next 5-digit number", {{"suiedtGoodsName", "新品"}}, kSaved, "00004"},
        {"no name", {{"suiedtGoodsCode", "N1"}}, "商品名称不能为空", nullptr},
        {"small unit without its quantity",
         {{"suiedtGoodsName", "x"}, {"suiedtBaseUnit", "个"}, {"suiedtSmallUnit", "箱"}}, kPairing, nullptr},
        {"quantity without its small unit",
         {{"suiedtGoodsName", "x"}, {"suiedtBaseUnit", "个"}, {"suiedtSmallUnitQty", "12"}}, kPairing, nullptr},
        {"a quantity of 0 counts as empty",
         {{"suiedtGoodsName", "x"}, {"suiedtBaseUnit", "个"}, {"suiedtSmallUnit", "箱"}, {"suiedtSmallUnitQty", "0"}},
         kPairing, nullptr},
        {"the base unit is asked for first",
         {{"suiedtGoodsName", "x"}, {"suiedtSmallUnit", "箱"}, {"suiedtSmallUnitQty", "12"}, {"suiedtBigUnit", "件"}},
         kBaseUnit, nullptr},
        {"a negative price", {{"suiedtGoodsName", "x"}, {"suiedtBRefPrice", "-5"}}, "参考进价不能为负数！", nullptr},
        {"a negative sales price", {{"suiedtGoodsName", "x"}, {"suiedtSRefPrice", "-0.01"}}, "参考售价不能为负数！",
         nullptr},
        {"another goods' main barcode", {{"suiedtGoodsName", "x"}, {"suiedtBarCode", "6901"}}, kBarcodeTaken, nullptr},
        {"an auxiliary barcode", {{"suiedtGoodsName", "x"}, {"suiedtBarCode", "7001"}}, kBarcodeTaken, nullptr},
        {"a code differing only in case", {{"suiedtGoodsCode", "a1"}, {"suiedtGoodsName", "x"}}, kCodeTaken, nullptr},
        {"units in pairs",
         {{"suiedtGoodsCode", "U1"}, {"suiedtGoodsName", "成套"}, {"suiedtBaseUnit", "个"}, {"suiedtSmallUnit", "包"},
          {"suiedtSmallUnitQty", "10"}, {"suiedtBigUnit", "箱"}, {"suiedtBigUnitQty", "12"}, {"suiedtBarCode", "6955"}},
         kSaved, "U1"},
    };
    // The cases share one database, so the rows saved by the cases for 00004 and U1 stay while the
    // later cases run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        // The goods count is taken anew for each case, because an earlier successful case has
        // already added a row.
        const int before = count("SELECT count(*) FROM JBGoods");
        auto d = openEdit(1);
        // Texts are converted from UTF-8 because several boxes receive Chinese unit names.
        for (auto [box, text] : c.typed)
            type(*d, box, QString::fromUtf8(text));
        clickButton(d.get(), "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.message)});
        // A saving case must produce one row with its code and close the dialog. A refused case
        // must leave the goods count unchanged and the dialog open.
        if (c.savedCode) {
            EXPECT_EQ(count("SELECT count(*) FROM JBGoods WHERE GoodsCode = ?", {c.savedCode}), 1);
            EXPECT_FALSE(d->isVisible());
        } else {
            EXPECT_EQ(count("SELECT count(*) FROM JBGoods"), before);
            EXPECT_TRUE(d->isVisible());
        }
    }
    // The new goods took the next key and change number; nulls became 0.
    DbResult q = Db().select("SELECT GoodsNo, DownLogNo, StopFlag, GoodsTypeNo FROM JBGoods WHERE GoodsCode = '00004'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "11000006");
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toInt(), 0);
    // Unlike the flags, a category that was never chosen stays null rather than becoming 0.
    EXPECT_TRUE(q.value(3).isNull());
}

// The goods keeps its own main barcode 6901 without a taken-barcode refusal. After it is given the
// extra barcode 7002, typing that barcode as its main one is refused, even though the same goods
// owns it.
TEST_F(GoodsTest, EditingKeepsItsOwnBarcodeButNotItsAuxiliaryOne)
{
    seed();
    auto d = openEdit(2, "11000001");
    EXPECT_EQ(d->suiedtBarCode->text(), "6901");
    EXPECT_EQ(d->suiedtGoodsType->text(), "五金");
    EXPECT_EQ(d->suicmbBrand->currentText(), "甲牌");
    type(*d, "suiedtGoodsName", "大扳手");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    EXPECT_EQ(Db().scalar("SELECT GoodsName FROM JBGoods WHERE GoodsNo = '11000001'").toString(), "大扳手");
    // The extra barcode goes in straight to the table, and the dialog is reopened so that it loads
    // this new state.
    Db().exec("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('7002', '11000001', 1)");
    prompts->clear();
    d = openEdit(2, "11000001");
    type(*d, "suiedtBarCode", "7002");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kBarcodeTaken});
    // The refused save leaves the stored main barcode as it was.
    EXPECT_EQ(Db().scalar("SELECT BarCode FROM JBGoods WHERE GoodsNo = '11000001'").toString(), "6901");
}

// The trigger raises an error on every component insert, so the save fails after the goods row has
// been written. The checks below show it was undone as one transaction.
TEST_F(GoodsTest, AFailureAfterTheRecordLeavesNothingAndTheDialogKeepsItsData)
{
    seed();
    Db().execScript(R"SQL(
        CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'component refused here'; END $$;
        CREATE TRIGGER t_refuse BEFORE INSERT ON JBGoodsCombine FOR EACH ROW EXECUTE FUNCTION t_refuse();
    )SQL");
    // This is the highest change number before the save. Comparing it afterwards shows the failed
    // save left no raised change number behind.
    const int maxLog = count("SELECT max(DownLogNo) FROM JBGoods");
    auto d = openEdit(1);
    type(*d, "suiedtGoodsName", "组合件");
    tick(d->suichkCombineFlag, true);
    addComponent(*d, "00002");
    clickButton(d.get(), "suibtSave");
    ASSERT_EQ(prompts->texts().size(), 1);
    // The streamed text prints the actual prompt when the prefix does not match.
    EXPECT_TRUE(prompts->texts()[0].startsWith("保存失败，原因：")) << prompts->texts()[0].toStdString();
    EXPECT_TRUE(prompts->texts()[0].contains("component refused here"));
    EXPECT_EQ(count("SELECT count(*) FROM JBGoods WHERE GoodsName = '组合件'"), 0);
    EXPECT_EQ(count("SELECT max(DownLogNo) FROM JBGoods"), maxLog);
    // No user-log row whose ActionContent begins with the completed-add text may survive the
    // rollback.
    EXPECT_EQ(count("SELECT count(*) FROM XTUserLog WHERE ActionContent LIKE '新增完毕%'"), 0);
    EXPECT_TRUE(d->isVisible());
    // The typed name stays in the dialog, so the same dialog can be saved again below without
    // retyping.
    EXPECT_EQ(d->suiedtGoodsName->text(), "组合件");
    // Put right, the same dialog saves it whole.
    Db().execScript("DROP TRIGGER t_refuse ON JBGoodsCombine");
    prompts->clear();
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.GoodsNo "
                    "WHERE g.GoodsName = '组合件' AND c.CGoodsNo = '11000002'"),
              1);
}

// The trigger ends the server session in the middle of the save. The prompt must carry the failure
// prefix and must not be kCodeTaken, so a dropped connection is not reported as a duplicate code.
TEST_F(GoodsTest, ALostConnectionShowsTheReasonNotTheDuplicateText)
{
    seed();
    Db().execScript(R"SQL(
        CREATE FUNCTION t_kill() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$;
        CREATE TRIGGER t_kill BEFORE INSERT ON JBGoodsCombine FOR EACH ROW EXECUTE FUNCTION t_kill();
    )SQL");
    auto d = openEdit(1);
    type(*d, "suiedtGoodsName", "断线");
    tick(d->suichkCombineFlag, true);
    addComponent(*d, "00002");
    clickButton(d.get(), "suibtSave");
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith("保存失败，原因：")) << prompts->texts()[0].toStdString();
    EXPECT_NE(prompts->texts()[0], kCodeTaken);
    EXPECT_TRUE(d->isVisible());
    // The killed connection is reopened before the table can be read again. A count of 0 shows
    // that nothing was committed.
    ASSERT_TRUE(Db().open(testserver::params(dbName)));
    EXPECT_EQ(count("SELECT count(*) FROM JBGoods WHERE GoodsName = '断线'"), 0);
}

// Two connections save the same main barcode 6999; only the one that commits first may keep it.
TEST_F(GoodsTest, OfTwoWorkstationsSavingOneBarcodeOneIsRefused)
{
    seed();
    auto d = openEdit(1);
    type(*d, "suiedtGoodsName", "本机");
    type(*d, "suiedtBarCode", "6999");
    // The other workstation holds the goods' save lock while it stores the
    // same barcode, and commits a moment later.
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    // The other connection's transaction takes the goods tables' lock and inserts goods with 6999.
    // This dialog's save must wait for that lock.
    other.begin();
    LockGoodsTables(other);
    other.exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) VALUES ('99000001', 'W2', '他机', '6999')");
    // The commit runs on a second thread after 400 ms while the main thread is held in the save.
    // When the lock is released, the save sees the committed row and refuses the barcode.
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.commit();
    });
    clickButton(d.get(), "suibtSave");
    // join must come before the checks and before other is destroyed, because the thread uses
    // other by reference.
    commit.join();
    EXPECT_EQ(prompts->texts(), QStringList{kBarcodeTaken});
    // Only the other workstation's goods holds 6999, and this dialog's goods was not stored.
    EXPECT_EQ(count("SELECT count(*) FROM JBGoods WHERE BarCode = '6999'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM JBGoods WHERE GoodsName = '本机'"), 0);
    EXPECT_TRUE(d->isVisible());
}

// Ctrl-clicks extend the picker's selection, so one pick returns all three goods. They fill rows
// in pick order, each with quantity 1, and a blank row follows.
TEST_F(GoodsTest, ThreeGoodsChosenInThePickerFillThreeRowsAndABlank)
{
    seed();
    auto d = openEdit(1);
    type(*d, "suiedtGoodsName", "工具箱");
    tick(d->suichkCombineFlag, true);
    auto* tabs = d->PageControl1;
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(d->tsCombine)));
    clickTab(tabs, d->tsCombine);
    onModal("frmSelectGoods", [](QWidget* w) {
        auto* picker = qobject_cast<TfrmSelect*>(w);
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->dtsSelect->recordCount(), 3); // the assemblable goods only
        clickRow(picker->dbgSelect, 0);
        clickRow(picker->dbgSelect, 1, Qt::ControlModifier);
        clickRow(picker->dbgSelect, 2, Qt::ControlModifier);
        clickButton(picker, "suibtSelect");
    });
    doubleClickRow(d->dbgGoodsCombine, 0); // the code of the blank row
    DataSet& parts = *d->dtsGoodsCombine;
    EXPECT_EQ(column(parts, "CGoodsNo"), QStringList({"11000001", "11000002", "11000003", ""}));
    // The blank row's fields read as empty strings, not 0.
    EXPECT_EQ(column(parts, "Quantity"), QStringList({"1", "1", "1", ""}));
    EXPECT_EQ(column(parts, "GoodsName"), QStringList({"扳手", "螺丝钉", "面包", ""}));
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.GoodsNo "
                    "WHERE g.GoodsName = '工具箱' AND c.Quantity = 1"),
              3);
}

// Picking the same goods a second time shows a message naming it and drops the second row. One
// component and the blank row remain.
TEST_F(GoodsTest, AComponentChosenTwiceIsRemovedAgain)
{
    seed();
    auto d = openEdit(1);
    tick(d->suichkCombineFlag, true);
    addComponent(*d, "00001");
    addComponent(*d, "00001");
    EXPECT_EQ(prompts->texts(), QStringList{"商品扳手 已存在！"});
    EXPECT_EQ(column(*d->dtsGoodsCombine, "CGoodsNo"), QStringList({"11000001", ""}));
}

// An existing component list ends with a blank row, as an empty one does:
// a component is added there without picking over the last one, and a
// blank row stays after each pick and after the blank row itself is
// deleted. Viewing shows the components alone.
TEST_F(GoodsTest, AnExistingComponentListEndsWithABlankRowToAddTo)
{
    seed();
    // The existing component has quantity 4 and loss rate 1.5. Both must come through the save
    // unchanged, as the string_agg check at the end expects.
    Db().exec("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES ('11000001', '11000002', 4, 1.5)");
    auto d = openEdit(2, "11000001");
    DataSet& parts = *d->dtsGoodsCombine;
    clickTab(d->PageControl1, d->tsCombine);
    EXPECT_EQ(column(parts, "GoodsName"), QStringList({"螺丝钉", ""}));
    addComponent(*d, "00003");
    EXPECT_EQ(column(parts, "GoodsName"), QStringList({"螺丝钉", "面包", ""}));
    // "删除行" on the blank row: another blank row takes its place.
    const int last = d->dbgGoodsCombine->model()->rowCount() - 1;
    clickRow(d->dbgGoodsCombine, last);
    // Chooses the context menu entry named N1 at the blank row's column-1 cell. The assert
    // requires contextMenu to report success.
    ASSERT_TRUE(contextMenu(d->dbgGoodsCombine->viewport(), "N1",
                            d->dbgGoodsCombine->visualRect(d->dbgGoodsCombine->model()->index(last, 1)).center()));
    EXPECT_EQ(column(parts, "GoodsName"), QStringList({"螺丝钉", "面包", ""}));
    screenShot(d.get(), "frmGoodsEdit_components");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    // trim_scale drops trailing zeros, so a quantity of 4.000 reads 4. coalesce shows a missing
    // loss rate as 0, and ORDER BY fixes the order. The new component therefore reads
    // 11000003:1:0.
    EXPECT_EQ(Db().scalar("SELECT string_agg(CGoodsNo || ':' || trim_scale(Quantity) || ':' || "
                          "trim_scale(coalesce(LoseRate, 0)), ',' ORDER BY CGoodsNo) FROM JBGoodsCombine "
                          "WHERE GoodsNo = '11000001'")
                  .toString(),
              "11000002:4:1.5,11000003:1:0");

    // Mode 3 opens the goods for viewing, and the list then has no blank row.
    auto v = openEdit(3, "11000001");
    EXPECT_EQ(column(*v->dtsGoodsCombine, "GoodsName"), QStringList({"螺丝钉", "面包"}));
}

// Stored links: 11000002 contains 11000003, which contains 11000001. Adding 00001 (11000001)
// closes the loop directly. Adding 00002 closes it through 11000003. Both are refused.
TEST_F(GoodsTest, AGoodsCannotContainItselfDirectlyOrThroughOthers)
{
    seed();
    Db().exec("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('11000002', '11000003', 1), "
              "('11000003', '11000001', 2)");
    for (const char* part : {"00001", "00002"}) {
        SCOPED_TRACE(part);
        prompts->clear();
        auto d = openEdit(2, "11000001");
        addComponent(*d, part);
        clickButton(d.get(), "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{kSelf});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(count("SELECT count(*) FROM JBGoodsCombine WHERE GoodsNo = '11000001'"), 0);
        // The change number keeps its seeded value, so the refusal came before any write.
        EXPECT_EQ(count("SELECT DownLogNo FROM JBGoods WHERE GoodsNo = '11000001'"), 5);
    }
}

// Unticking the flag hides the components tab, and the save deletes the stored components.
TEST_F(GoodsTest, UntickingAssemblyRemovesTheComponents)
{
    seed();
    Db().exec("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES ('11000001', '11000002', 4, 1.5)");
    auto d = openEdit(2, "11000001");
    EXPECT_EQ(column(*d->dtsGoodsCombine, "GoodsName"), QStringList({"螺丝钉", ""}));
    tick(d->suichkCombineFlag, false);
    EXPECT_FALSE(d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->tsCombine)));
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsCombine WHERE GoodsNo = '11000001'"), 0);
}

// With keep-data ticked, the dialog stays open in add mode after the save, with code, barcode and
// cost emptied. Saving again under K1 creates a new key that carries the picture, category, brand
// and a copy of the component.
TEST_F(GoodsTest, KeepingTheDataCopiesAllButCodeBarcodeAndCost)
{
    seed();
    const QByteArray picture = pngBytes();
    Db().exec("UPDATE JBGoods SET Picture = ?, LastBuyPrice = 8 WHERE GoodsNo = '11000001'", {picture});
    Db().exec("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('11000001', '11000002', 4)");
    auto d = openEdit(2, "11000001");
    tick(d->suichkContinue, true);
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{kSaved});
    ASSERT_TRUE(d->isVisible());
    // intEdit 1 is the same mode openEdit(1) opens for a new goods.
    EXPECT_EQ(d->intEdit, 1);
    EXPECT_EQ(d->suiedtGoodsCode->text(), "");
    EXPECT_EQ(d->suiedtBarCode->text(), "");
    EXPECT_EQ(d->suiedtCostPrice->text(), "");
    EXPECT_EQ(d->suiedtGoodsName->text(), "扳手");
    EXPECT_EQ(d->suiedtModel->text(), "M8");
    EXPECT_EQ(column(*d->dtsGoodsCombine, "CGoodsNo"), QStringList({"11000002", ""}));
    type(*d, "suiedtGoodsCode", "K1");
    clickButton(d.get(), "suibtSave");
    DbResult q = Db().select("SELECT GoodsNo, CostPrice, LastBuyPrice, Picture, GoodsTypeNo, BrandNo FROM JBGoods "
                             "WHERE GoodsCode = 'K1'");
    ASSERT_TRUE(q.next());
    EXPECT_NE(q.value(0).toString(), "11000001");
    EXPECT_TRUE(q.value(1).isNull());
    // Costs are not copied: both CostPrice and LastBuyPrice stay null on the copy.
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toByteArray(), picture);
    EXPECT_EQ(q.value(4).toString(), "110001");
    EXPECT_EQ(q.value(5).toString(), "11000001");
    // The copied component is found through the new key read from q.
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsCombine WHERE GoodsNo = ? AND CGoodsNo = '11000002' AND Quantity = 4",
                    {q.value(0)}),
              1);
}

// A stored picture is kept byte for byte when only another field changes, even though it is PNG.
// Only a newly chosen file is re-encoded.
TEST_F(GoodsTest, APictureIsWrittenOnlyWhenItChanged)
{
    seed();
    const QByteArray stored = pngBytes(); // not even JPEG: left as it is
    Db().exec("UPDATE JBGoods SET Picture = ? WHERE GoodsNo = '11000001'", {stored});
    auto d = openEdit(2, "11000001");
    EXPECT_FALSE(d->imgPicture->pixmap().isNull());
    type(*d, "suiedtGoodsName", "改名");
    clickButton(d.get(), "suibtSave");
    EXPECT_EQ(Db().scalar("SELECT Picture FROM JBGoods WHERE GoodsNo = '11000001'").toByteArray(), stored);
    // A new file is stored as JPEG; deleting leaves no picture.
    QTemporaryDir dir;
    const QString file = dir.filePath("p.bmp");
    QImage(8, 8, QImage::Format_RGB32).save(file, "BMP");
    d = openEdit(2, "11000001");
    // Sets the file that the open-file prompt will answer with when the add-picture button asks
    // for one.
    prompts->files(file);
    clickTab(d->PageControl1, d->tsOther); // the picture's page
    clickButton(d.get(), "suibtAddPicture");
    clickButton(d.get(), "suibtSave");
    EXPECT_TRUE(Db().scalar("SELECT Picture FROM JBGoods WHERE GoodsNo = '11000001'").toByteArray().startsWith("\xFF\xD8"));
    d = openEdit(2, "11000001");
    clickTab(d->PageControl1, d->tsOther);
    clickButton(d.get(), "suibtDelPicture");
    // Deleting clears the shown picture at once. The save then writes null to the column.
    EXPECT_TRUE(d->imgPicture->pixmap().isNull());
    clickButton(d.get(), "suibtSave");
    EXPECT_TRUE(Db().scalar("SELECT Picture FROM JBGoods WHERE GoodsNo = '11000001'").isNull());
}

// Return in the barcode box looks the barcode up in the catalogue under the program folder. A
// typed code is kept, an empty code takes the barcode itself, and an unknown barcode changes
// nothing.
TEST_F(GoodsTest, TheBarcodeCatalogueFillsTheRecord)
{
    // Data/sysgoods.mdb of the install tree, with its demo rows.
    struct Case {
        const char* code; // typed before
        const char* barcode;
        const char* name, *codeAfter;
    } cases[] = {
        {"X9", "6902083881405", "娃哈哈纯净水", "X9"},
        {"", "6902083881405", "娃哈哈纯净水", "6902083881405"},
        {"", "0000", "", ""}, // no such row: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode);
        auto d = openEdit(1);
        // *c.code is false for an empty code, so that case leaves the code box untouched.
        if (*c.code)
            type(*d, "suiedtGoodsCode", c.code);
        type(*d, "suiedtBarCode", c.barcode);
        // Enter in the barcode box.
        pressKey(d->suiedtBarCode, Qt::Key_Return);
        EXPECT_EQ(d->suiedtGoodsName->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(d->suiedtGoodsCode->text(), QString::fromUtf8(c.codeAfter));
        if (*c.name) {
            EXPECT_EQ(d->suiedtModel->text(), "596ml");
            EXPECT_EQ(d->suiedtBaseUnit->text(), "瓶");
            EXPECT_EQ(d->suiedtProduceArea->text(), "杭州");
        }
    }
    // None of the three lookups may show a message.
    EXPECT_TRUE(prompts->messages.isEmpty());
    // Missing: silent. Unreadable: the reason, the record as it was.
    QTemporaryDir dir;
    // An empty temporary folder makes the catalogue missing, so the lookup stays silent. The
    // 4096-byte file written next makes it unreadable instead.
    SetProgramFolder(dir.path());
    auto d = openEdit(1);
    type(*d, "suiedtBarCode", "6902083881405");
    pressKey(d->suiedtBarCode, Qt::Key_Return);
    EXPECT_TRUE(prompts->messages.isEmpty());
    QDir(dir.path()).mkdir("Data");
    QFile bad(dir.filePath("Data/sysgoods.mdb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    type(*d, "suiedtGoodsName", "原名");
    pressKey(d->suiedtBarCode, Qt::Key_Return);
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith("商品库读取失败，原因："));
    // The failed read leaves the name typed before the lookup unchanged.
    EXPECT_EQ(d->suiedtGoodsName->text(), "原名");
}

TEST_F(GoodsTest, TheDialogShowsStockCategoriesAndBrandsAndRespectsViewMode)
{
    seed();
    Db().execScript(R"SQL(
        CREATE TABLE IF NOT EXISTS JBStore (StoreNo citext PRIMARY KEY, StoreCode citext, StoreName citext);
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '总仓'), ('S2', '02', '分仓');
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, LoseQty) VALUES ('S2', '11000001', 12, 1);
    )SQL");
    auto d = openEdit(3, "11000001");
    // Every store is listed, S1 with no stock row.
    EXPECT_EQ(column(*d->dtsGoodsStore, "StoreName"), QStringList({"总仓", "分仓"}));
    // S1 has no stock row, so its quantity is shown empty rather than 0.
    EXPECT_EQ(column(*d->dtsGoodsStore, "Quantity"), QStringList({"", "12"}));
    EXPECT_FALSE(d->suibtSave->isEnabled());
    EXPECT_FALSE(d->suiedtGoodsName->isEnabled());
    EXPECT_FALSE(d->suibtAddPicture->isEnabled());
    EXPECT_FALSE(d->suibtGoodsType->isEnabled());
    EXPECT_TRUE(d->dbgGoodsCombine->isReadOnly());
    EXPECT_FALSE(d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->tsSales)));
    EXPECT_EQ(d->PageControl1->currentWidget(), d->tsBase);
    // A new record: every store without values; the opener's category; only
    // brands in use offered.
    clickButton(d.get(), "suibtCancel");
    d->strTypeNOValue = "110002";
    d->strTypeNameValue = "螺丝";
    d->intEdit = 1;
    d->strKeyValue.clear();
    d->show();
    EXPECT_EQ(column(*d->dtsGoodsStore, "Quantity"), QStringList({"", ""}));
    EXPECT_EQ(d->suiedtGoodsType->text(), "螺丝");
    QStringList brands;
    for (int i = 0; i < d->suicmbBrand->count(); ++i)
        brands << d->suicmbBrand->itemText(i);
    // The first item is empty, so the goods can be saved with no brand.
    EXPECT_EQ(brands, QStringList({"", "甲牌"}));
    type(*d, "suiedtGoodsName", "新螺丝");
    choose(d->suicmbBrand, "甲牌");
    // The category button picks in the category tree.
    onModal("frmGoodsType", [](QWidget* w) {
        auto* tree = qobject_cast<TfrmTypeBase*>(w);
        ASSERT_NE(tree, nullptr);
        // The assert stops the test if the tree's second node is not the expected category. The
        // double click picks that node and closes the tree.
        QTreeWidgetItem* food = tree->suitreeRoot->child(1);
        ASSERT_EQ(food->text(0), "食品");
        doubleClickItem(tree->suitreeBase, food);
    });
    clickButton(d.get(), "suibtGoodsType");
    EXPECT_EQ(d->suiedtGoodsType->text(), "食品");
    clickButton(d.get(), "suibtSave");
    DbResult q = Db().select("SELECT GoodsTypeNo, BrandNo FROM JBGoods WHERE GoodsName = '新螺丝'");
    ASSERT_TRUE(q.next());
    // The category picked in the tree replaces the opener's 110002.
    EXPECT_EQ(q.value(0).toString(), "110003");
    EXPECT_EQ(q.value(1).toString(), "11000001");
}

// A code and a barcode typed with blanks around them are stored without
// them, in both builds: another goods of the same code but for its blanks
// is refused as the same code, of the same barcode as a used barcode.
TEST_F(GoodsTest, CodeAndBarcodeAreStoredWithoutTheBlanksAroundThem)
{
    // Both builds run on an emptied goods table. Only the message texts differ; the trimming is
    // the same.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("DELETE FROM JBGoods");
        auto d = openEdit(1);
        type(*d, "suiedtGoodsCode", "ABC ");
        type(*d, "suiedtGoodsName", "开关");
        type(*d, "suiedtBarCode", " 6900 ");
        prompts->clear();
        clickButton(d.get(), "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{english ? "Saving the data has succeeded!" : kSaved});
        // dtsBaseInfo holds the saved row, whose code has lost its trailing blank.
        EXPECT_EQ(column(*d->dtsBaseInfo, "GoodsCode"), QStringList{"ABC"});
        d = openEdit(1);
        type(*d, "suiedtGoodsCode", " ABC");
        type(*d, "suiedtGoodsName", "开关二");
        prompts->clear();
        clickButton(d.get(), "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{english ? "Saving data has failed. The same code exists!"
                                                        : "保存失败，已存在相同编号"});
        // After the refusal the box shows the trimmed code, so the save trims the box itself
        // before comparing codes.
        EXPECT_EQ(d->findChild<QLineEdit*>("suiedtGoodsCode")->text(), "ABC");
        type(*d, "suiedtGoodsCode", "ABD");
        // After trimming, this barcode equals the stored 6900 and is refused.
        type(*d, "suiedtBarCode", "6900  ");
        prompts->clear();
        clickButton(d.get(), "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{english ? "The same bar code  exists,Please check the bar code!"
                                                        : "输入的条码已存在！"});
        EXPECT_EQ(count("SELECT count(*) FROM JBGoods WHERE GoodsCode = 'ABC' AND BarCode = '6900' AND GoodsName = '开关'"),
                  1);
        // At the end only the first goods exists, in both builds.
        EXPECT_EQ(count("SELECT count(*) FROM JBGoods"), 1);
    }
}

// Only the components of a goods changed: closing asks before they go;
// untouched it closes without a question.
TEST_F(GoodsTest, ClosingAsksWhenOnlyTheComponentsChanged)
{
    seed();
    auto d = openEdit(2, "11000001");
    prompts->clear();
    // Escape with nothing changed closes the dialog without a question.
    pressKeyIn(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(prompts->texts(), QStringList());
    d = openEdit(2, "11000001");
    addComponent(*d, "00002");
    prompts->clear();
    // Answering No keeps the dialog open. The Yes that follows closes it without saving the added
    // component.
    prompts->answer(prompt::Answer::No);
    pressKeyIn(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompts->texts(), QStringList{"基本资料未保存,是否要退出吗？"});
    prompts->answer(prompt::Answer::Yes);
    pressKeyIn(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsCombine WHERE GoodsNo = '11000001'"), 0);
}
