// Assembly and dismantling notes through their windows over the real
// server: the product and its components, scaling with the product
// quantity, the product cost from the lines, postings as a table held to
// the books check, the negative-stock setting, refusals and the English
// build.
#include "core/windows/Select.h"
#include "platform/db/DefaultConnection.h"
#include "tests/stock/assembly/AssemblyTest.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include <QLineEdit>

namespace {

std::vector<PostingBalance> balances()
{
    std::vector<PostingBalance> b;
    for (const char* goods : {"P1", "A1", "B1"})
        b.push_back({QStringLiteral("stock %1").arg(goods),
                     "SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = 'S1'", {goods}});
    return b;
}

using Lines = std::map<QString, double>;

} // namespace

// Choosing the product fills its components per one product; the lines
// follow the product quantity in proportion, a 0 leaves them as they were
// and is refused at the save.
TEST_F(AssemblyTest, ComponentsFollowTheProductQuantity)
{
    auto* w = open<TfrmCKCombine>();
    trigger(w, "bAdd");
    typeAndEnter(w->suidbGoodsName, "台灯");
    EXPECT_EQ(lastShown(), "请先选择组装仓库！");
    EXPECT_TRUE(lines(w).empty());

    pickStore(w, "btSelectStore", "01");
    // The name stands typed: the button beside it looks it up again.
    click(w->suitbGoodsName);
    EXPECT_EQ(w->dtsMain->value("GoodsNo").toString(), "P1");
    EXPECT_EQ(w->suidbBaseUnit->text(), "台");
    EXPECT_EQ(lines(w), (Lines{{"A01", 2}, {"B01", 3}}));
    // 2 x 2.5 + 3 x 1 for one lamp.
    EXPECT_DOUBLE_EQ(w->dtsMain->value("CKAmount").toDouble(), 8);

    struct Step {
        const char* qty;
        Lines expected;
    } steps[] = {{"4", {{"A01", 8}, {"B01", 12}}}, {"2", {{"A01", 4}, {"B01", 6}}}, {"5", {{"A01", 10}, {"B01", 15}}},
                 {"3", {{"A01", 6}, {"B01", 9}}}};
    for (const Step& s : steps) {
        typeAndEnter(w->suidbQuantity, s.qty);
        EXPECT_EQ(lines(w), s.expected) << s.qty;
    }
    screenShot(w, "frmCKCombine");
    // 6 x 2.5 + 9 x 1 = 24 for 3 lamps.
    EXPECT_DOUBLE_EQ(w->dtsMain->value("CKAmount").toDouble(), 24);
    EXPECT_DOUBLE_EQ(w->dtsMain->value("CKPrice").toDouble(), 8);

    prompts->clear();
    typeAndEnter(w->suidbQuantity, "0");
    EXPECT_EQ(lastShown(), "成品数量不能为0！");
    EXPECT_EQ(lines(w), (Lines{{"A01", 6}, {"B01", 9}}));
    EXPECT_TRUE(saved(w).isEmpty());
    EXPECT_EQ(lastShown(), "成品数量不能为0！");
    // The proportions of the last quantity that was not 0 stay.
    typeAndEnter(w->suidbQuantity, "1");
    EXPECT_EQ(lines(w), (Lines{{"A01", 2}, {"B01", 3}}));
    const QString number = saved(w);
    ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT CKAmount FROM CKCombine WHERE OrderNo = ?", {number}).toDouble(), 8);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKCombineDetail WHERE OrderNo = ?", {number}).toInt(), 2);
}

// The 1 that choosing the product puts into the quantity is what the clerk
// types over, whether he clicks into the box or comes to it with Tab: 5
// typed assembles 5 lamps, stored, scaled and audited so (not 15), and 20
// dismantles 20 (not 120).
TEST_F(AssemblyTest, TheQuantityTypedReplacesTheOneTheProductGave)
{
    hold("P1", "S1", 50);
    hold("A1", "S1", 50);
    hold("B1", "S1", 50);
    const struct {
        bool assembly, english, byTab;
        const char* typed;
        double products;
    } cases[] = {{true, false, false, "5", 5}, {false, true, true, "20", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Build::setEnglish(c.english);
        TfrmAssemblyNote* w = openNote(c.assembly);
        enter(w, "01", "台灯");
        ASSERT_EQ(w->suidbQuantity->text(), "1");
        if (c.byTab) {
            click(w->suidbBaseUnit);
            pressKey(w->suidbBaseUnit, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w->suidbQuantity);
        } else {
            click(w->suidbQuantity);
        }
        EXPECT_EQ(w->suidbQuantity->selectedText(), "1");
        typeKeys(c.typed);
        EXPECT_EQ(w->suidbQuantity->text(), c.typed);
        // Taken when the entry ends: here by 保存 itself.
        EXPECT_EQ(lines(w), (Lines{{"A01", 2}, {"B01", 3}}));
        screenShot(w, c.assembly ? "frmCKCombine-typed-quantity-CH" : "frmCKDepart-typed-quantity-EN");
        const QString number = saved(w);
        ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
        trigger(w, "bCheck");
        const char* table = c.assembly ? "CKCombine" : "CKDepart";
        EXPECT_EQ(Db().scalar(QString("SELECT trim_scale(Quantity)::text || '/' || CheckFlag FROM %1 WHERE OrderNo = ?")
                                  .arg(table),
                              {number})
                      .toString(),
                  QString("%1/1").arg(c.products));
        EXPECT_EQ(Db().scalar(QString("SELECT string_agg(GoodsNo || ' ' || trim_scale(Quantity), ', ' ORDER BY GoodsNo) "
                                      "FROM %1Detail WHERE OrderNo = ?")
                                  .arg(table),
                              {number})
                      .toString(),
                  QString("A1 %1, B1 %2").arg(2 * c.products).arg(3 * c.products));
        w->close();
    }
    // 50 + 5 assembled - 20 taken apart; the parts the other way.
    EXPECT_DOUBLE_EQ(stock("P1", "S1"), 35);
    EXPECT_DOUBLE_EQ(stock("A1", "S1"), 50 - 10 + 40);
    EXPECT_DOUBLE_EQ(stock("B1", "S1"), 50 - 15 + 60);
    Build::setEnglish(false);
}

// The save's checks, in their order, each taking the clerk to what it
// names (saved from the memo box, where the cursor was); nothing is stored.
TEST_F(AssemblyTest, SaveRefusals)
{
    auto* w = open<TfrmCKDepart>();
    const auto refused = [this, w](const char* message, QWidget* at) {
        SCOPED_TRACE(message);
        click(w->suidbMemo);
        EXPECT_TRUE(saved(w).isEmpty());
        EXPECT_EQ(lastShown(), QString::fromUtf8(message));
        EXPECT_EQ(QApplication::focusWidget(), at);
    };
    trigger(w, "bAdd");
    refused("拆卸仓库不能为空！ ", w->suidbStoreName);
    pickStore(w, "btSelectStore", "01");
    refused("拆卸商品不能为空！ ", w->suidbGoodsName);
    // A name that matches no combined goods opens the goods picker; closed
    // without a choice, the product is cleared and the quantity is 1.
    onModal("frmSelectGoodsOne", [](QWidget* p) { p->close(); });
    typeAndEnter(w->suidbGoodsName, "扳手");
    EXPECT_TRUE(w->dtsMain->value("GoodsNo").isNull());
    EXPECT_DOUBLE_EQ(w->dtsMain->value("Quantity").toDouble(), 1);

    typeAndEnter(w->suidbGoodsName, "台灯");
    typeAndEnter(w->suidbQuantity, "");
    refused("拆卸数量不能为空！ ", w->suidbQuantity);
    typeAndEnter(w->suidbQuantity, "0");
    refused("成品数量不能为0！", w->suidbQuantity);
    // A component of a negative quantity (0 is refused as it is typed): its
    // line and cell.
    typeAndEnter(w->suidbQuantity, "1");
    typeCell(w->dbgDetail, 1, "Quantity", "-3");
    refused("商品【灯泡】的数量必须大于0！", w->dbgDetail);
    EXPECT_EQ(w->dtsDetail->value("GoodsCode").toString(), "B01");
    EXPECT_EQ(w->dbgDetail->column(w->dbgDetail->currentIndex().column()).fieldName, "Quantity");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKDepart").toInt(), 0);
}

// 4 lamps from components worth 30: the product's cost is 7.5, which the
// audit folds into its moving cost; the components keep theirs.
TEST_F(AssemblyTest, ProductCostComesFromTheLines)
{
    hold("A1", "S1", 20);
    hold("B1", "S1", 20);
    auto* w = open<TfrmCKCombine>();
    enter(w, "01", "台灯", "4");
    typeCell(w->dbgDetail, 0, "CKPrice", "2.5");  // 8 bases: 20
    typeCell(w->dbgDetail, 1, "CKPrice", "0.8333333333"); // 12 bulbs: 10
    ASSERT_FALSE(saved(w).isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_NEAR(w->dtsMain->value("CKAmount").toDouble(), 30, 1e-4);
    EXPECT_NEAR(w->dtsMain->value("CKPrice").toDouble(), 7.5, 1e-4);
    trigger(w, "bCheck");
    EXPECT_NEAR(Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'P1'").toDouble(), 7.5, 1e-4);
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'A1'").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(stock("P1", "S1"), 4);
    EXPECT_DOUBLE_EQ(stock("A1", "S1"), 12);
    EXPECT_DOUBLE_EQ(stock("B1", "S1"), 8);
}

// Both notes audited, un-audited, audited again and reversed, every step
// held to the books check.
TEST_F(AssemblyTest, PostingMatrixOfBothNotes)
{
    hold("P1", "S1", 5);
    hold("A1", "S1", 20);
    hold("B1", "S1", 20);
    const auto gaps = BooksGaps(Db());
    {
        auto* w = open<TfrmCKCombine>();
        enter(w, "01", "台灯", "2");
        ASSERT_FALSE(saved(w).isEmpty()) << prompts->texts().join('\n').toStdString();
        RunPostingMatrix(*prompts, balances(),
                         {"CKCombine 2 lamps", w, {{"stock P1", 2}, {"stock A1", -4}, {"stock B1", -6}}});
    }
    {
        auto* w = open<TfrmCKDepart>();
        enter(w, "01", "台灯", "3");
        ASSERT_FALSE(saved(w).isEmpty()) << prompts->texts().join('\n').toStdString();
        screenShot(w, "frmCKDepart");
        RunPostingMatrix(*prompts, balances(),
                         {"CKDepart 3 lamps", w, {{"stock P1", -3}, {"stock A1", 6}, {"stock B1", 9}}});
    }
    EXPECT_DOUBLE_EQ(stock("P1", "S1"), 5);
    EXPECT_DOUBLE_EQ(stock("A1", "S1"), 20);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// Taking the product out with too little in stock: the dismantling's audit
// and the assembly's un-audit and reversal follow the negative-stock
// setting; refused, nothing of the operation stays.
TEST_F(AssemblyTest, ProductOutFollowsTheNegativeStockSetting)
{
    hold("A1", "S1", 20);
    hold("B1", "S1", 20);
    auto* combine = open<TfrmCKCombine>();
    enter(combine, "01", "台灯", "2");
    const QString assembled = saved(combine);
    ASSERT_FALSE(assembled.isEmpty());
    trigger(combine, "bCheck");
    ASSERT_EQ(flag("CKCombine", "CheckFlag", assembled), 1);
    hold("P1", "S1", 1); // one lamp sold meanwhile
    auto* depart = open<TfrmCKDepart>();
    enter(depart, "01", "台灯", "3");
    const QString dismantled = saved(depart);
    ASSERT_FALSE(dismantled.isEmpty());

    struct Case {
        const char* label;
        std::function<void()> act;
        const char* table;
        const char* column;
        const QString& number;
        int done;
        const char* text;
    } cases[] = {
        {"dismantling audit", [&] { trigger(depart, "bCheck"); }, "CKDepart", "CheckFlag", dismantled, 1,
         "商品\"台灯\" 的出库数量可能使库存变为负数！，该商品当前库存为1"},
        {"assembly un-audit", [&] { trigger(combine, "bUnCheck"); }, "CKCombine", "CheckFlag", assembled, 0,
         "商品\"台灯\" 的出库数量可能使库存变为负数！该商品当前库存为1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Ctx.MinusStorage = false;
        const double a = stock("A1", "S1");
        prompts->clear();
        c.act();
        EXPECT_EQ(flag(c.table, c.column, c.number), 1 - c.done);
        EXPECT_TRUE(lastShown().contains(QString::fromUtf8(c.text))) << lastShown().toStdString();
        EXPECT_DOUBLE_EQ(stock("P1", "S1"), 1);
        EXPECT_DOUBLE_EQ(stock("A1", "S1"), a);
    }
    // Allowed, the dismantling goes through and takes the lamps below zero.
    Ctx.MinusStorage = true;
    trigger(depart, "bCheck");
    EXPECT_EQ(flag("CKDepart", "CheckFlag", dismantled), 1);
    EXPECT_DOUBLE_EQ(stock("P1", "S1"), -2);
}

// The English build's own texts.
TEST_F(AssemblyTest, EnglishBuild)
{
    Build::setEnglish(true);
    for (bool assembly : {true, false}) {
        TfrmAssemblyNote* w = assembly ? static_cast<TfrmAssemblyNote*>(open<TfrmCKCombine>())
                                       : static_cast<TfrmAssemblyNote*>(open<TfrmCKDepart>());
        EXPECT_EQ(w->windowTitle(), assembly ? "Assembling   Bill" : "Teardown Bill");
        trigger(w, "bAdd");
        EXPECT_TRUE(saved(w).isEmpty());
        EXPECT_EQ(lastShown(), assembly ? "The Warehouse  can not be empty!  " : "The Warehouse  can not be empty! ");
        pickStore(w, "btSelectStore", "01");
        typeAndEnter(w->suidbGoodsName, "台灯");
        typeAndEnter(w->suidbQuantity, "0");
        EXPECT_EQ(lastShown(), assembly ? "Quantity of finished product can not be 0!"
                                        : "Quantity of  teardowned can not be 0!");
        trigger(w, "bCancel");
    }
}

// The product's cost in the header is masked like the lines' for a clerk
// without the cost right; the administrator reads it.
TEST_F(AssemblyTest, HeaderCostIsMaskedWithoutTheCostRight)
{
    Db().execScript(R"(
        INSERT INTO CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount, CheckFlag) VALUES
            ('ZZ0001', localtimestamp(0), 'S1', 'P1', 2, 8, 16, 0);
        INSERT INTO CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES
            ('ZZ0001', 1, 'A1', 4, 2.5, 10), ('ZZ0001', 2, 'B1', 6, 1, 6);
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0);
        INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
        SELECT '103', ModuleId, r FROM XTModule, generate_series(1, 9) r WHERE ModuleNo = 'frmCKCombine';
    )");
    const struct {
        bool clerk, english;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    for (const auto [clerk, english] : cases) {
        SCOPED_TRACE(clerk ? "clerk" : english ? "administrator, English" : "administrator");
        Build::setEnglish(english);
        if (clerk) {
            Ctx.CurUserNo = "103";
            Ctx.CurUserCode = "clerk";
            Ctx.CurUserName = "王五";
        }
        auto* w = open<TfrmCKCombine>();
        showByNumber(w, "ZZ0001");
        ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), "ZZ0001");
        EXPECT_EQ(w->suidbCKAmount->text() == "******", clerk) << w->suidbCKAmount->text().toStdString();
        EXPECT_EQ(w->suidbCKPrice->text() == "******", clerk) << w->suidbCKPrice->text().toStdString();
        EXPECT_EQ(w->suidbQuantity->text() == "******", false);
        // Shown, the cost reads as a price and as money, in the header as
        // in the lines.
        if (!clerk) {
            const auto cell = [w](const char* field) {
                return w->dbgDetail->model()->index(0, w->dbgDetail->findColumn(field)).data().toString();
            };
            EXPECT_EQ(w->suidbCKPrice->text(), "8.00");
            EXPECT_EQ(w->suidbCKAmount->text(), "16.00");
            EXPECT_EQ(cell("CKPrice"), "2.50");
            EXPECT_EQ(cell("CKAmount"), "10.00");
            screenShot(w, english ? "frmCKCombine-costs-EN" : "frmCKCombine-costs-CH");
        }
        w->close();
    }
    Build::setEnglish(false);
}

// The product typed key by key, by its name or by its code in any case, is
// looked up once the clerk ends the entry, by Enter or by leaving the box:
// nothing is looked up while a key is typed (the first key opened the
// picker, and a code kept only its first letter), an exact name or code
// fills the product and its components, and a text that names none opens
// the picker once with all of it. Both notes, both builds.
TEST_F(AssemblyTest, TheProductIsLookedUpWhenTheEntryEnds)
{
    hold("A1", "S1", 50);
    hold("B1", "S1", 50);
    hold("P1", "S1", 50);
    const struct {
        bool assembly, english;
        const char* typed;
        bool byTab;
        const char* picked; // the code chosen in the picker it opens; none: no picker
    } cases[] = {
        {true, false, "P01", false, nullptr},
        {true, true, "台灯", true, nullptr},
        {false, false, "台灯", false, nullptr},
        {false, true, "p01", true, nullptr},
        {true, false, "灯", false, "P01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(entryCase(c.assembly, c.typed, c.byTab));
        Build::setEnglish(c.english);
        TfrmAssemblyNote* w = openNote(c.assembly);
        trigger(w, "bAdd");
        pickStore(w, "btSelectStore", "01");
        // No window opens while the keys go in.
        EXPECT_EQ(modalsWhile([&] {
                      click(w->suidbGoodsName);
                      typeKeys(QString::fromUtf8(c.typed));
                  }),
                  QStringList());
        EXPECT_EQ(w->suidbGoodsName->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(w->dtsMain->value("GoodsNo").isNull());
        QString preset;
        if (c.picked)
            onModal("frmSelectGoodsOne", [&](QWidget* p) {
                auto* picker = qobject_cast<TfrmSelect*>(p);
                ASSERT_NE(picker, nullptr);
                preset = picker->strNameFieldValue;
                clickRowWith(picker->dbgSelect, "GoodsCode", QString::fromLatin1(c.picked));
                clickButton(picker, "suibtSelect");
            });
        pressKey(w->suidbGoodsName, c.byTab ? Qt::Key_Tab : Qt::Key_Return);
        if (c.picked)
            EXPECT_EQ(preset, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->dtsMain->value("GoodsNo").toString(), "P1");
        EXPECT_EQ(w->suidbGoodsName->text(), "台灯");
        EXPECT_EQ(lines(w), (Lines{{"A01", 2}, {"B01", 3}}));
        screenShot(w, QString("%1-product-entered-%2").arg(w->objectName(), c.english ? "EN" : "CH"));
        const QString number = saved(w);
        ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(Db().scalar(QString("SELECT GoodsNo || ' ' || trim_scale(Quantity) FROM %1 WHERE OrderNo = ?")
                                  .arg(c.assembly ? "CKCombine" : "CKDepart"),
                              {number})
                      .toString(),
                  "P1 1");
        w->close();
    }
    Build::setEnglish(false);
}

// A product quantity beyond its column, which the components scaled with
// it are too, is refused at the header's box the clerk typed it into, on
// both notes: its figure is named and the cursor goes back there.
TEST_F(AssemblyTest, AProductQuantityTooLargeIsRefusedAtItsBox)
{
    for (const bool assembly : {true, false}) {
        SCOPED_TRACE(assembly ? "assembly" : "dismantling");
        TfrmAssemblyNote* w = assembly ? static_cast<TfrmAssemblyNote*>(open<TfrmCKCombine>())
                                       : static_cast<TfrmAssemblyNote*>(open<TfrmCKDepart>());
        enter(w, "01", "台灯", "1e20");
        ASSERT_EQ(lines(w), (std::map<QString, double>{{"A01", 2e20}, {"B01", 3e20}}));
        click(w->suidbMemo);
        prompts->clear();
        EXPECT_TRUE(saved(w).isEmpty());
        EXPECT_EQ(prompts->texts(), QStringList{"单据保存失败！失败原因：【数量】的数值100000000000000000000"
                                                "超出范围（整数部分最多14位），不能保存！"});
        EXPECT_EQ(QApplication::focusWidget(), w->suidbQuantity);
        trigger(w, "bCancel");
        w->close();
    }
    EXPECT_EQ(Db().scalar("SELECT (SELECT count(*) FROM CKCombine) + (SELECT count(*) FROM CKDepart)").toInt(), 0);
}

// The product quantity is taken when the clerk ends the entry, by Enter or
// by leaving the box, as the other header figures are: "0.5" typed key by
// key says nothing at its "0" and leaves the lines as they were, which
// follow it once the entry ends, and it is stored so; a 0 ended so is
// refused then, in the build's words, the cursor back in the box and the
// lines as they were. Both notes, both builds.
TEST_F(AssemblyTest, TheProductQuantityIsTakenWhenTheEntryEnds)
{
    const struct {
        bool assembly, english, byTab;
        const char* typed;
        const char* refusal; // none: taken
        double products;
    } cases[] = {
        {true, false, false, "0.5", nullptr, 0.5},
        {false, true, true, "0.25", nullptr, 0.25},
        {true, true, true, "0", "Quantity of finished product can not be 0!", 1},
        {false, false, false, "0", "成品数量不能为0！", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(entryCase(c.assembly, c.typed, c.byTab));
        Build::setEnglish(c.english);
        TfrmAssemblyNote* w = openNote(c.assembly);
        enter(w, "01", "台灯");
        ASSERT_EQ(w->suidbQuantity->text(), "1");
        click(w->suidbQuantity);
        prompts->clear();
        typeKeys(QString::fromUtf8(c.typed));
        EXPECT_EQ(prompts->texts(), QStringList());
        EXPECT_EQ(w->suidbQuantity->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(lines(w), (Lines{{"A01", 2}, {"B01", 3}}));
        pressKey(w->suidbQuantity, c.byTab ? Qt::Key_Tab : Qt::Key_Return);
        settle(20);
        EXPECT_EQ(lines(w), (Lines{{"A01", 2 * c.products}, {"B01", 3 * c.products}}));
        const char* table = c.assembly ? "CKCombine" : "CKDepart";
        if (c.refusal) {
            EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(QApplication::focusWidget(), w->suidbQuantity);
            screenShot(w, QString("%1-zero-quantity-%2").arg(w->objectName(), c.english ? "EN" : "CH"));
            prompts->clear();
            EXPECT_TRUE(saved(w).isEmpty());
            EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(Db().scalar(QString("SELECT count(*) FROM %1 WHERE coalesce(Quantity, 0) = 0").arg(table)).toInt(), 0);
            trigger(w, "bCancel");
        } else {
            EXPECT_EQ(prompts->texts(), QStringList());
            screenShot(w, QString("%1-quantity-taken-%2").arg(w->objectName(), c.english ? "EN" : "CH"));
            const QString number = saved(w);
            ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
            EXPECT_EQ(Db().scalar(QString("SELECT trim_scale(h.Quantity)::text || ': ' || string_agg(d.GoodsNo || ' ' || "
                                          "trim_scale(d.Quantity), ', ' ORDER BY d.GoodsNo) FROM %1 h JOIN %1Detail d "
                                          "ON d.OrderNo = h.OrderNo WHERE h.OrderNo = ? GROUP BY h.Quantity")
                                      .arg(table),
                                  {number})
                          .toString(),
                      QString("%1: A1 %2, B1 %3").arg(c.products).arg(2 * c.products).arg(3 * c.products));
        }
        w->close();
    }
    Build::setEnglish(false);
}
