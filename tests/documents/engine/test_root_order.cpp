// The document window frame, driven offscreen through a small document of
// its own (tables TTOrder and TTOrderDetail, made by the fixture).
#include "core/data/BusinessHelpers.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/RootOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/Report.h"
#include "core/printing/ReportPrinting.h"
#include "platform/db/LocalServer.h"
#include "platform/db/OtherDb.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/Guard.h"
#include "shell/main/Main.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ReadBack.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>
#include <QHeaderView>
#include <QRegularExpression>
#include <functional>

namespace {

// What the test document's steps do besides their work, as a test sets it:
// the steps are its kind's, shared by every window of it.
struct TTSteps {
    int failAtLine = 0;   // postings fail on this line (1-based); 0 never
    bool swallow = false; // ... and catch the error themselves
    // Runs once inside the next save (edit), delete or posting transaction.
    std::function<void()> inTransaction;
};
TTSteps ttSteps;

void runTTHook()
{
    if (auto hook = std::exchange(ttSteps.inTransaction, nullptr))
        hook();
}

// Posts the lines, as documents do: each line's quantity into TTStock.
void postToTTStock(DataSet& lines, int sign)
{
    runTTHook();
    int line = 0;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (++line == ttSteps.failAtLine) {
            if (!ttSteps.swallow)
                Db().exec("SELECT 1/0");
            try { // a careless posting that eats its error
                Db().exec("SELECT 1/0");
            } catch (const DbError&) {
            }
        }
        Db().exec("INSERT INTO TTStock(GoodsNo, Qty) VALUES (?, CAST(? AS numeric)) "
                  "ON CONFLICT (GoodsNo) DO UPDATE SET Qty = TTStock.Qty + EXCLUDED.Qty",
                  {lines.value("GoodsNo"), sign * lines.value("Quantity").toDouble()});
    }
}

// A document with one posting: auditing adds each line's quantity to TTStock
// (the un-audit takes it out, the reversal posts the red copy's negative
// quantities). A line without goods is blank; the header's Amount is the
// lines' sum; a document without lines is refused.
const DocumentDeclaration& TTOrderDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(
            "TTOrder", "frmTTOrder", [](StockOperation op, const QString&, const QString&, DataSet&, DataSet& lines) {
                postToTTStock(lines, op == StockOperation::UnCheck ? -1 : 1);
            });
        d.rules.blankLine = "GoodsNo";
        d.rules.sums = {"Amount"};
        d.rules.validate = [](DataSet&, DataSet& lines) {
            if (lines.isEmpty())
                throw CheckRefusal("没有商品明细");
        };
        d.rules.write = [](Connection& c, const DocumentSave::Document& doc) {
            if (!doc.adding)
                runTTHook();
            DocumentSave::Write(c, doc);
        };
        d.rules.remove = [](Connection& c, const QString& OrderNo) {
            runTTHook();
            DocumentActions::DeleteTables(c, "TTOrder", "TTOrderDetail", "OrderNo", OrderNo);
            if (ttSteps.swallow) {
                try { // its last statement fails and the error is eaten
                    c.exec("SELECT 1/0");
                } catch (const DbError&) {
                }
            }
        };
        return d;
    }();
    return d;
}

class TfrmTTOrder : public TfrmRootOrder {
public:
    explicit TfrmTTOrder(bool withFooter = true) : TfrmRootOrder(nullptr, "frmTTOrder")
    {
        setWindowTitle("测试单");
        DeclareDocument(TTOrderDocument());
        strMTableID = strDTableID = "OrderNo";
        if (withFooter)
            slstFieldNames = QStringList{"GoodsCode", "Quantity", "Amount"};
        edtMemo = new QLineEdit(pnlMain);
        edtMemo->setObjectName("edtMemo");
        static_cast<QGridLayout*>(pnlMain->layout())->addWidget(edtMemo, 2, 1, 1, 5);
        DataLink::bind(edtMemo, *dtsMain, "Memo");
        // No document of the program shows "拷贝单" yet; this one does, so
        // the copy is reached by its button.
        for (QAction* a : suitbHead->actions())
            if (suitbHead->widgetForAction(a) == suitbCopyOrder)
                a->setVisible(true);
    }
    QLineEdit* edtMemo;
    // Runs when a new document is begun.
    std::function<void()> onNew;

protected:
    void NewOrder() override
    {
        if (onNew)
            onNew();
        TfrmRootOrder::NewOrder();
        dtsMain->append();
        dtsMain->setValue("OrderDate", GetServerTime());
        dtsMain->setValue("Operator", Ctx.CurUserName);
        dtsMain->post();
    }
};

class RootOrderTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        ttSteps = {};
        Db().execScript(R"(
            CREATE TABLE TTOrder (
                OrderNo citext PRIMARY KEY, OrderDate timestamp(3), Operator citext,
                Amount numeric(18,4), CheckFlag smallint NOT NULL DEFAULT 0, CheckMan citext,
                CheckDate timestamp(3), RedFlag smallint NOT NULL DEFAULT 0, RedMan citext,
                RedDate timestamp(3), HasRed smallint NOT NULL DEFAULT 0, Memo citext);
            CREATE TABLE TTOrderDetail (
                OrderNo citext NOT NULL, SerialNo integer NOT NULL, GoodsNo citext, GoodsCode citext,
                Quantity numeric(18,4) CHECK (Quantity <> 999), Price numeric(18,6), Amount numeric(18,4),
                Note citext, PRIMARY KEY (OrderNo, SerialNo));
            CREATE TABLE TTStock (GoodsNo citext PRIMARY KEY, Qty numeric(18,4));
            INSERT INTO JBBill (BillName, PreNo) VALUES ('TTOrder', 'TT');
            INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTTOrder', '测试单', 1);
            INSERT INTO XTModuleE (ModuleNo, ModuleName, IsMain) VALUES ('frmTTOrder', 'Test Bill', 1);
            INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
                ('SQLTTOrder', '测试单', '单据', 'select a.* from TTOrder a'),
                ('SQLTTOrderDetail', '测试单明细', '单据', 'select * from TTOrderDetail');
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
                ('SQLTTOrder', 1, 'OrderNo', '单号', 1),
                ('SQLTTOrderDetail', 1, 'OrderNo', '单号', 1), ('SQLTTOrderDetail', 2, 'GoodsNo', '商品', 0),
                ('SQLTTOrderDetail', 3, 'GoodsCode', '编码', 0), ('SQLTTOrderDetail', 4, 'Quantity', '数量', 0),
                ('SQLTTOrderDetail', 5, 'Price', '单价', 0), ('SQLTTOrderDetail', 6, 'Amount', '金额', 0);
            INSERT INTO XTSqlDataE SELECT * FROM XTSqlData WHERE DataNo LIKE 'SQLTTOrder%';
            INSERT INTO XTSqlFieldE SELECT * FROM XTSqlField WHERE DataNo LIKE 'SQLTTOrder%';
            UPDATE XTSqlFieldE SET CClientName = SqFieldName;
        )");
        Ctx.GetBillType = 1; // serial numbers: TT0001, TT0002, ...
        Ctx.OrderNoLength = 4;
    }
    TfrmTTOrder* open(bool withFooter = true)
    {
        auto* w = new TfrmTTOrder(withFooter);
        w->showInMdi(&area);
        return w;
    }
    // Types line row of the detail (0-based) cell by cell; this document
    // looks nothing up, so every column is typed.
    static void line(TfrmRootOrder* w, int row, const QString& goods, double qty, double price)
    {
        const std::pair<const char*, QString> cells[] = {{"GoodsNo", goods},
                                                         {"GoodsCode", "C" + goods},
                                                         {"Quantity", QString::number(qty)},
                                                         {"Price", QString::number(price)},
                                                         {"Amount", QString::number(qty * price)}};
        for (const auto& [field, text] : cells)
            ASSERT_TRUE(typeCell(w->dbgDetail, row, field, text)) << field;
    }
    // A new document with the given lines (goods, quantity), price 2.5, saved.
    QString saveNew(TfrmTTOrder* w, const QList<QPair<QString, double>>& lines, const QString& memo = "备注")
    {
        EXPECT_TRUE(trigger(w, "bAdd"));
        for (int i = 0; i < lines.size(); ++i)
            line(w, i, lines[i].first, lines[i].second, 2.5);
        typeInto(w->edtMemo, memo);
        EXPECT_TRUE(trigger(w, "bSave"));
        return w->strMTableIDValue;
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
    QStringList logLines()
    {
        QStringList out;
        DbResult q = Db().select("SELECT ActionContent FROM XTUserLog WHERE ActionContent NOT LIKE ' %' ORDER BY LogId");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QStringList rows(const QString& sql)
    {
        QStringList out;
        DbResult q = Db().select(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << q.value(i).toString();
            out << cells.join("|");
        }
        return out;
    }
    QStringList lines(const QString& number)
    {
        return rows("SELECT SerialNo, GoodsNo, CAST(Quantity AS float8), CAST(Amount AS float8) FROM TTOrderDetail "
                    "WHERE OrderNo = '" + number + "' ORDER BY SerialNo");
    }
    double stock(const char* goods)
    {
        return Db().scalar("SELECT coalesce(sum(Qty), 0) FROM TTStock WHERE GoodsNo = ?", {goods}).toDouble();
    }
    int billCounter() { return Db().scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'TTOrder'").toInt(); }
    // Row of the line with these goods in the window's detail.
    static int rowOf(TfrmRootOrder* w, const QString& goods)
    {
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, d.fieldIndex("GoodsNo")).toString() == goods)
                return r;
        return -1;
    }
    static QStringList goodsInWindow(TfrmRootOrder* w)
    {
        QStringList out;
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.valueAt(r, d.fieldIndex("GoodsNo")).isNull())
                out << d.valueAt(r, d.fieldIndex("GoodsNo")).toString();
        return out;
    }
    // Enabled actions among those that follow a document's state.
    static QStringList stateActions(TfrmRootOrder* w)
    {
        QStringList out;
        for (QAction* a : {w->bEdit, w->bDeleteOrder, w->bCheck, w->bUnCheck, w->bRed})
            if (a->isEnabled())
                out << a->objectName();
        return out;
    }
};

} // namespace

TEST_F(RootOrderTest, NewSaveTakesANumberAndKeepsTheLastTypedCell)
{
    auto* w = open();
    EXPECT_TRUE(w->dtsMain->isEmpty());
    EXPECT_FALSE(w->bSave->isEnabled());
    ASSERT_TRUE(trigger(w, "bAdd"));
    EXPECT_EQ(w->dtsDetail->recordCount(), 30);
    ASSERT_TRUE(trigger(w, "bDeleteLine"));
    EXPECT_EQ(w->dtsDetail->recordCount(), 29);
    EXPECT_TRUE(w->bSave->isEnabled());
    EXPECT_FALSE(w->bAdd->isEnabled());
    EXPECT_FALSE(w->dbgDetail->isReadOnly());
    line(w, 0, "G1", 3, 2.5);
    line(w, 1, "G2", 1, 2.5);
    typeInto(w->edtMemo, "急件");
    // The second line's quantity is still in the cell editor when Save is pressed.
    QWidget* editor = openEditor(w->dbgDetail, 1, "Quantity");
    ASSERT_NE(editor, nullptr);
    pressKey(editor, Qt::Key_A, Qt::ControlModifier);
    typeOn(editor, "4");
    ASSERT_TRUE(trigger(w, "bSave"));

    EXPECT_EQ(w->strMTableIDValue, "TT0001");
    EXPECT_EQ(rows("SELECT OrderNo, Operator, CAST(Amount AS float8), CheckFlag, Memo FROM TTOrder"),
              QStringList{"TT0001|李四|10|0|急件"});
    EXPECT_EQ(lines("TT0001"), QStringList({"1|G1|3|7.5", "2|G2|4|2.5"}));
    EXPECT_EQ(logLines(), QStringList{"新增[测试单]完毕,单据编号为(TT0001)"});
    EXPECT_FALSE(w->bSave->isEnabled());
    EXPECT_TRUE(w->bAdd->isEnabled());
    EXPECT_TRUE(w->bCheck->isEnabled());
    EXPECT_TRUE(w->dbgDetail->isReadOnly());
    EXPECT_EQ(w->dtsDetail->recordCount(), 30); // padded again
    EXPECT_EQ(prompts->messages.size(), 0) << prompts->texts().join("\n").toStdString();

    // A document without lines is refused by the document's own check.
    ASSERT_TRUE(trigger(w, "bAdd"));
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(prompts->texts(), QStringList{"没有商品明细"});
    EXPECT_TRUE(w->bSave->isEnabled());
    EXPECT_EQ(billCounter(), 1);
    EXPECT_EQ(logLines().value(logLines().size() - 1), "新增[测试单]发生错误,单据编号为(),原因:没有商品明细");
}

TEST_F(RootOrderTest, NavigationStepsThroughTheNumbers)
{
    auto* w = open();
    // An empty table: first and last change nothing.
    orderMenu(w, "第一单");
    orderMenu(w, "最后单");
    EXPECT_TRUE(w->dtsMain->isEmpty());
    EXPECT_EQ(w->strMTableIDValue, "");
    for (const char* g : {"A", "B", "C"})
        saveNew(w, {{g, 1}});
    ASSERT_TRUE(trigger(w, "bQuit"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w = open();
    auto shown = [&] { return w->dtsMain->isEmpty() ? QString() : w->dtsMain->value("OrderNo").toString(); };
    EXPECT_EQ(shown(), "");
    orderMenu(w, "上一单"); // nothing shown: the highest number
    EXPECT_EQ(shown(), "TT0003");
    EXPECT_EQ(goodsInWindow(w), QStringList{"C"});
    orderMenu(w, "第一单");
    EXPECT_EQ(shown(), "TT0001");
    EXPECT_FALSE(w->bPreOrder->isEnabled());
    EXPECT_TRUE(w->bNextOrder->isEnabled());
    orderMenu(w, "下一单");
    EXPECT_EQ(shown(), "TT0002");
    EXPECT_TRUE(w->bPreOrder->isEnabled());
    orderMenu(w, "下一单");
    orderMenu(w, "下一单"); // past the last: switches itself off, the window stays
    EXPECT_EQ(shown(), "TT0003");
    EXPECT_FALSE(w->bNextOrder->isEnabled());
    orderMenu(w, "上一单");
    EXPECT_EQ(shown(), "TT0002");
    EXPECT_TRUE(w->bNextOrder->isEnabled());
    orderMenu(w, "最后单");
    EXPECT_EQ(shown(), "TT0003");
    EXPECT_FALSE(w->bNextOrder->isEnabled());
    EXPECT_TRUE(w->bPreOrder->isEnabled());
    orderMenu(w, "第一单");
    EXPECT_EQ(shown(), "TT0001");
    EXPECT_FALSE(w->bPreOrder->isEnabled());

    // Opening a given number through the hand-over, and one that does not exist.
    Ctx.OpenOrderNo = "TT0002";
    auto* v = open();
    EXPECT_EQ(v->dtsMain->value("OrderNo").toString(), "TT0002");
    EXPECT_EQ(Ctx.OpenOrderNo, "");
    Ctx.OpenOrderNo = "TT0099";
    auto* e = open();
    EXPECT_TRUE(e->dtsMain->isEmpty());
    EXPECT_TRUE(e->dtsDetail->active());
    EXPECT_TRUE(e->dtsDetail->isEmpty());
    EXPECT_TRUE(e->bAdd->isEnabled());
    EXPECT_FALSE(e->bSave->isEnabled());

    // Stored SQL that cannot be opened: the message, and the window stays with what opened.
    Db().exec("UPDATE XTSqlData SET DataSql = 'select * from NoSuchLines' WHERE DataNo = 'SQLTTOrderDetail'");
    prompts->clear();
    Ctx.OpenOrderNo = "TT0001";
    auto* broken = open();
    EXPECT_EQ(prompts->texts(), QStringList{"该模块SQL语句有语法错误"});
    EXPECT_EQ(broken->dtsMain->value("OrderNo").toString(), "TT0001");
    EXPECT_FALSE(broken->dtsDetail->active());
}

TEST_F(RootOrderTest, EditSaveReplacesTheDocumentAndCancelReturns)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 2}, {"G2", 5}}, "原备注");
    Db().exec("UPDATE TTOrderDetail SET Note = 'kept' WHERE GoodsNo = 'G1'"); // a column the grid does not show
    w->RefreshOrder();
    ASSERT_TRUE(trigger(w, "bEdit"));
    EXPECT_EQ(w->editMode(), 2);
    EXPECT_TRUE(w->bSave->isEnabled());
    EXPECT_FALSE(w->bDeleteOrder->isEnabled());
    line(w, rowOf(w, "G2"), "G3", 7, 2.5);
    // A line added with Down from the last one, its goods left blank, is dropped on save.
    const int count = w->dtsDetail->recordCount();
    ASSERT_TRUE(clickCell(w->dbgDetail, count - 1, "Quantity"));
    pressKey(w->dbgDetail, Qt::Key_Down);
    ASSERT_EQ(w->dtsDetail->recordCount(), count + 1);
    ASSERT_TRUE(typeCell(w->dbgDetail, count, "Quantity", "4"));
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(lines(no), QStringList({"1|G1|2|5", "2|G3|7|17.5"}));
    EXPECT_EQ(rows("SELECT Note FROM TTOrderDetail WHERE GoodsNo = 'G1'"), QStringList{"kept"});
    EXPECT_EQ(rows("SELECT Memo, CAST(Amount AS float8) FROM TTOrder"), QStringList{"原备注|22.5"});
    EXPECT_EQ(logLines().value(logLines().size() - 1), "修改[测试单]完毕,单据编号为(" + no + ")");

    // Cancelling a new document shows the one shown before.
    ASSERT_TRUE(trigger(w, "bAdd"));
    line(w, 0, "X", 1, 1);
    ASSERT_TRUE(trigger(w, "bCancel"));
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), no);
    EXPECT_EQ(goodsInWindow(w), QStringList({"G1", "G3"}));
    EXPECT_FALSE(w->bSave->isEnabled());
    // And an edit cancelled drops its changes.
    ASSERT_TRUE(trigger(w, "bEdit"));
    line(w, rowOf(w, "G1"), "Y", 1, 1);
    ASSERT_TRUE(trigger(w, "bCancel"));
    EXPECT_EQ(goodsInWindow(w), QStringList({"G1", "G3"}));
}

TEST_F(RootOrderTest, DeleteAsksAndRemovesMasterAndLines)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 2}});
    ASSERT_TRUE(trigger(w, "bDeleteOrder")); // default answer No
    EXPECT_EQ(prompts->texts(), QStringList{"删除该单后不能恢复，确认要删除该单吗？"});
    EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder"), QStringList{no});
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(trigger(w, "bDeleteOrder"));
    EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrder").isEmpty());
    EXPECT_TRUE(lines(no).isEmpty());
    EXPECT_TRUE(w->dtsMain->isEmpty());
    EXPECT_EQ(logLines().value(logLines().size() - 1), "删除[测试单]完毕,单据编号为(" + no + ")");

    // A delete whose last statement failed unseen is not reported as done.
    const QString kept = saveNew(w, {{"G2", 1}});
    ttSteps.swallow = true;
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(trigger(w, "bDeleteOrder"));
    ASSERT_EQ(prompts->texts().size(), 2);
    EXPECT_TRUE(prompts->texts()[1].startsWith("删除单据失败！，原因：")) << prompts->texts()[1].toStdString();
    EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder"), QStringList{kept});
    EXPECT_EQ(lines(kept).size(), 1);
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), kept);
}

// A figure beyond what its column holds is refused before anything is
// written, in a sentence naming the column as the grid captions it; the
// window keeps the lines, with the cursor in the refused cell, and the
// figure corrected is stored as typed. A figure at the edge of the range is
// stored.
TEST_F(RootOrderTest, AFigureBeyondItsColumnIsRefusedNamingTheColumn)
{
    struct Case {
        const char* what;
        bool english;
        const char *qty, *price, *amount;
        QString refusal; // empty: stored
        const char* column;
    } cases[] = {
        {"a quantity of 15 digits", false, "100000000000000", "2", "1", "【数量】的数值100000000000000超出范围（整数部分最多14位），不能保存！", "Quantity"},
        {"a price of 13 digits", false, "1", "1000000000000", "1", "【单价】的数值1000000000000超出范围（整数部分最多12位），不能保存！", "Price"},
        {"a negative quantity of 15 digits", false, "-123456789012345.5", "1", "1",
         "【数量】的数值-123456789012345.5超出范围（整数部分最多14位），不能保存！", "Quantity"},
        {"an amount of 15 digits, English build", true, "2", "3", "600000000000000",
         "The figure 600000000000000 of [Amount] is out of range (at most 14 digits before the point), it can not be saved!",
         "Amount"},
        {"the largest quantity and price", false, "99999999999999", "999999999999.5", "1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        auto* w = open();
        ASSERT_TRUE(trigger(w, "bAdd"));
        line(w, 0, "G0", 1, 1);
        for (const auto& [field, text] : {std::pair<const char*, QString>{"GoodsNo", "G1"}, {"GoodsCode", "CG1"},
                                          {"Quantity", c.qty}, {"Price", c.price}, {"Amount", c.amount}})
            ASSERT_TRUE(typeCell(w->dbgDetail, 1, field, text)) << field;
        prompts->clear();
        ASSERT_TRUE(trigger(w, "bSave"));
        const QString last = logLines().value(logLines().size() - 1);
        Build::setEnglish(false);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("|").toStdString();
            EXPECT_EQ(rows("SELECT Quantity::text || '|' || Price::text FROM TTOrderDetail ORDER BY SerialNo"),
                      QStringList({"1.0000|1.000000", QString(c.qty) + ".0000|" + c.price + "00000"}));
            w->close();
            continue;
        }
        const QString head = c.english ? "Saving bill has failed!Reason: " : "单据保存失败！失败原因：";
        EXPECT_EQ(prompts->texts(), QStringList{head + c.refusal});
        EXPECT_TRUE(last.endsWith(c.refusal)) << last.toStdString();
        EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrderDetail").isEmpty());
        EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrder").isEmpty());
        // Still entering, with the lines as typed and the cursor on the
        // refused figure; corrected, it is stored.
        ASSERT_TRUE(w->bSave->isEnabled());
        EXPECT_EQ(goodsInWindow(w), QStringList({"G0", "G1"}));
        EXPECT_EQ(w->dtsDetail->value("GoodsNo").toString(), "G1");
        EXPECT_EQ(w->dbgDetail->currentIndex().column(), w->dbgDetail->findColumn(c.column));
        EXPECT_TRUE(w->dbgDetail->hasFocus());
        for (const char* field : {"Quantity", "Price", "Amount"})
            ASSERT_TRUE(typeCell(w->dbgDetail, 1, field, "5")) << field;
        ASSERT_TRUE(trigger(w, "bSave"));
        EXPECT_EQ(lines(w->strMTableIDValue), QStringList({"1|G0|1|1", "2|G1|5|5"}));
        Db().execScript("DELETE FROM TTOrderDetail; DELETE FROM TTOrder;");
        w->close();
    }
}

// Every line a document's steps write to the operation log is in the
// build's words: the Chinese build's as they always were, the English
// build's in English (the window's English module name included).
TEST_F(RootOrderTest, EachStepLogsItsLineInTheBuildsWords)
{
    struct Case {
        bool english;
        QStringList lines; // %1 the first document, %2 the deleted one, %3 the red one
    } cases[] = {
        {false,
         {" 进入测试单 模块", "新增[测试单]完毕,单据编号为(%1)", "修改[测试单]完毕,单据编号为(%1)",
          "审核[测试单 ]完毕,单据编号为(%1)", "反审核[测试单 ]完毕,单据编号为(%1)",
          "审核[测试单]发生错误,单据编号为(%1,原因:该单已审核，不能再次审核。", "冲红[测试单 ]完毕,单据编号为(%1)",
          "新增[测试单]完毕,单据编号为(%2)", "删除[测试单]完毕,单据编号为(%2)"}},
        {true,
         {" EnterTest Bill Module", "Add [Test Bill] done, bill No.(%1)", "Modify [Test Bill] done, bill No.(%1)",
          "Audit [Test Bill] done, bill No.(%1)", "UnAudit [Test Bill] done, bill No.(%1)",
          "Audit [Test Bill] failed, bill No.(%1), reason: The bill  has  audited,it can not be audited again!",
          "Invalid [Test Bill] done, bill No.(%1)", "Add [Test Bill] done, bill No.(%2)",
          "Delete [Test Bill] done, bill No.(%2)"}},
    };
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English build" : "Chinese build");
        Db().exec("DELETE FROM XTUserLog");
        Build::setEnglish(c.english);
        auto* w = open();
        const QString no = saveNew(w, {{"G1", 2}});
        ASSERT_TRUE(trigger(w, "bEdit"));
        typeInto(w->edtMemo, "改过");
        ASSERT_TRUE(trigger(w, "bSave"));
        ASSERT_TRUE(trigger(w, "bCheck"));
        ASSERT_TRUE(trigger(w, "bUnCheck"));
        other.exec("UPDATE TTOrder SET CheckFlag = 1 WHERE OrderNo = ?", {no}); // audited elsewhere meanwhile
        ASSERT_TRUE(trigger(w, "bCheck"));
        prompts->answer(prompt::Answer::Yes);
        orderMenu(w, c.english ? "Invalid" : "冲红");
        const QString red = w->dbOrderNo->text();
        const QString gone = saveNew(w, {{"G2", 1}});
        prompts->answer(prompt::Answer::Yes);
        ASSERT_TRUE(trigger(w, "bDeleteOrder"));
        Build::setEnglish(false);
        QStringList expected;
        for (const QString& l : c.lines)
            expected << QString(l).replace("%1", no).replace("%2", gone).replace("%3", red);
        DbResult q = Db().select("SELECT ActionContent FROM XTUserLog ORDER BY LogId");
        QStringList logged;
        while (q.next())
            logged << q.value(0).toString();
        EXPECT_EQ(logged, expected);
        w->close();
    }
}

// Whatever stops a window's action, a refusal of its own, a refusal of the
// account set's functions or any other error of the server, ends in its
// sentence in the window; nothing goes to the application's handler, which
// would say nothing.
TEST_F(RootOrderTest, WhatStopsAnActionEndsInItsSentenceInTheWindow)
{
    int handled = 0;
    SetAppExceptionHandler([&](std::exception_ptr) { ++handled; });
    auto* w = open();
    struct Case {
        const char* what;
        std::function<void()> stop;
        QString shown;
    } cases[] = {
        {"a refusal of the window's own", [] { throw TfrmRootOrder::Refusal{"今天不能新增单据！", true}; },
         "今天不能新增单据！"},
        {"a refusal of the account set's functions",
         [] { Db().exec("SELECT P_CKWholeCheckCounted('无此单')"); },
         "没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！"},
        {"another error of the server", [] { Db().exec("SELECT 1 / (SELECT count(*) FROM TTOrder WHERE false)"); },
         "division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->clear();
        w->onNew = c.stop;
        ASSERT_TRUE(trigger(w, "bAdd"));
        w->onNew = nullptr;
        ASSERT_EQ(prompts->texts().size(), 1);
        EXPECT_TRUE(prompts->texts()[0].contains(c.shown)) << prompts->texts()[0].toStdString();
        EXPECT_EQ(handled, 0);
        // The window carries on.
        EXPECT_TRUE(w->bAdd->isEnabled());
        EXPECT_FALSE(w->bSave->isEnabled());
    }
    SetAppExceptionHandler(nullptr);
    EXPECT_FALSE(saveNew(w, {{"G1", 1}}).isEmpty());
}

TEST_F(RootOrderTest, AuditUnAuditAndRedReversal)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 2}, {"G2", 3}});
    EXPECT_EQ(stateActions(w), QStringList({"bEdit", "bDeleteOrder", "bCheck"}));

    // Refusals read the database, not the window. A second workstation
    // audits the document after this window read it: the clerk's 审核,
    // still offered, is refused and posts nothing.
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    other.exec("UPDATE TTOrder SET CheckFlag = 1, CheckMan = '王五', CheckDate = CURRENT_DATE WHERE OrderNo = ?", {no});
    ASSERT_TRUE(trigger(w, "bCheck"));
    EXPECT_EQ(lastShown(), "该单已审核，不能再次审核。");
    EXPECT_EQ(prompts->messages.value(prompts->messages.size() - 1).title, "");
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(rows("SELECT CheckFlag, CheckMan FROM TTOrder"), QStringList{"1|王五"});
    // The window shows the document as stored now.
    EXPECT_EQ(stateActions(w), QStringList({"bUnCheck", "bRed"}));
    EXPECT_EQ(w->suidbCheckMan->text(), "王五");
    // That workstation un-audits it again: the 反审核 this window offers is
    // refused, and no stock goes out.
    other.exec("UPDATE TTOrder SET CheckFlag = 0, CheckMan = NULL, CheckDate = NULL WHERE OrderNo = ?", {no});
    ASSERT_TRUE(trigger(w, "bUnCheck"));
    EXPECT_EQ(lastShown(), "该单未审核，不能反审核。");
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(rows("SELECT CheckFlag FROM TTOrder"), QStringList{"0"});
    EXPECT_EQ(stateActions(w), QStringList({"bEdit", "bDeleteOrder", "bCheck"}));

    ASSERT_TRUE(trigger(w, "bCheck"));
    EXPECT_EQ(rows("SELECT CheckFlag, CheckMan, to_char(CheckDate, 'HH24:MI:SS') FROM TTOrder"),
              QStringList{"1|李四|00:00:00"});
    EXPECT_EQ(Db().scalar("SELECT CAST(CheckDate AS date) = CURRENT_DATE FROM TTOrder").toBool(), true);
    EXPECT_EQ(stock("G1"), 2);
    EXPECT_EQ(stock("G2"), 3);
    EXPECT_EQ(stateActions(w), QStringList({"bUnCheck", "bRed"}));
    EXPECT_TRUE(w->imgCheck->isVisibleTo(w));
    EXPECT_EQ(w->suidbCheckMan->text(), "李四");

    ASSERT_TRUE(trigger(w, "bUnCheck"));
    EXPECT_EQ(rows("SELECT CheckFlag, coalesce(CheckMan, 'null'), coalesce(CAST(CheckDate AS text), 'null') FROM TTOrder"),
              QStringList{"0||null"});
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(stateActions(w), QStringList({"bEdit", "bDeleteOrder", "bCheck"}));
    EXPECT_FALSE(w->imgCheck->isVisibleTo(w));

    ASSERT_TRUE(trigger(w, "bCheck"));
    // Another workstation reverses the document while this window still
    // offers 冲红 and 反审核: each is refused and changes nothing.
    struct Late {
        const char* what;
        std::function<void()> act;
    } late[] = {
        {"冲红", [&] {
             prompts->answer(prompt::Answer::Yes);
             orderMenu(w, "冲红");
         }},
        {"反审核", [&] { ASSERT_TRUE(trigger(w, "bUnCheck")); }},
    };
    for (const Late& c : late) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stateActions(w), QStringList({"bUnCheck", "bRed"}));
        other.exec("UPDATE TTOrder SET HasRed = 1 WHERE OrderNo = ?", {no});
        c.act();
        EXPECT_EQ(lastShown(), "该单已冲红，不能再次冲红。");
        EXPECT_EQ(rows("SELECT OrderNo, CheckFlag, HasRed FROM TTOrder"), QStringList{no + "|1|1"});
        EXPECT_EQ(stock("G1"), 2);
        // The window shows the document as stored now.
        EXPECT_TRUE(stateActions(w).isEmpty());
        EXPECT_TRUE(w->imgHasRed->isVisibleTo(w));
        // The reversal is taken back there; the clerk reads the document again.
        other.exec("UPDATE TTOrder SET HasRed = 0 WHERE OrderNo = ?", {no});
        orderMenu(w, "第一单");
    }

    EXPECT_EQ(stateActions(w), QStringList({"bUnCheck", "bRed"}));
    orderMenu(w, "冲红"); // answered No: nothing happens
    EXPECT_EQ(lastShown(), "冲红后红单将保存，确认要冲红该单吗？");
    EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder").size(), 1);
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    EXPECT_EQ(rows("SELECT OrderNo, CheckFlag, RedFlag, HasRed, coalesce(RedMan, ''), CAST(Amount AS float8), "
                   "coalesce(Memo, '') FROM TTOrder ORDER BY OrderNo"),
              QStringList({no + "|1|0|1||12.5|备注", "TT0002|1|1|0|李四|-12.5|冲红单据[" + no + "]"}));
    EXPECT_EQ(lines("TT0002"), QStringList({"1|G1|-2|-5", "2|G2|-3|-7.5"}));
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(stock("G2"), 0);
    // The window shows the red document.
    EXPECT_EQ(w->strMTableIDValue, "TT0002");
    EXPECT_EQ(w->dbOrderNo->text(), "TT0002");
    EXPECT_TRUE(w->imgRed->isVisibleTo(w));
    EXPECT_TRUE(stateActions(w).isEmpty());

    // Neither a reversed nor a red document offers un-audit or reversal.
    orderMenu(w, "第一单");
    EXPECT_TRUE(w->imgHasRed->isVisibleTo(w));
    EXPECT_TRUE(stateActions(w).isEmpty());
    EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder").size(), 2);
    EXPECT_EQ(stock("G1"), 0);

    const QStringList log = logLines();
    EXPECT_TRUE(log.contains("审核[测试单 ]完毕,单据编号为(" + no + ")"));
    EXPECT_TRUE(log.contains("审核[测试单]发生错误,单据编号为(" + no + ",原因:该单已审核，不能再次审核。"));
    EXPECT_TRUE(log.contains("反审核[测试单 ]完毕,单据编号为(" + no + ")"));
    EXPECT_TRUE(log.contains("反审核[测试单]发生错误,单据编号为(" + no + ",原因:该单未审核，不能反审核。"));
    EXPECT_TRUE(log.contains("冲红[测试单 ]完毕,单据编号为(" + no + ")"));
    EXPECT_TRUE(log.contains("冲红[测试单]发生错误,单据编号为(" + no + ",原因:该单已冲红，不能再次冲红。"));
}

TEST_F(RootOrderTest, StateRefusalsOfEditAndDelete)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 1}});
    ASSERT_TRUE(trigger(w, "bEdit"));
    line(w, rowOf(w, "G1"), "G9", 9, 1);
    // Another workstation audits meanwhile: the edit-save is refused and changes nothing.
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    other.exec("UPDATE TTOrder SET CheckFlag = 1, CheckMan = '王五' WHERE OrderNo = ?", {no});
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(lastShown(), "该单据已被其他用户审核，不能再保存！请重新打开。");
    EXPECT_EQ(lines(no), QStringList{"1|G1|1|2.5"});
    EXPECT_EQ(rows("SELECT CheckFlag, CheckMan FROM TTOrder"), QStringList{"1|王五"});
    EXPECT_TRUE(w->bSave->isEnabled()); // still editing, with what was typed
    EXPECT_EQ(goodsInWindow(w), QStringList{"G9"});
    EXPECT_EQ(logLines().value(logLines().size() - 1), "修改[测试单]发生错误,单据编号为(" + no + "),原因:该单据已被其他用户审核，不能再保存！请重新打开。");
    ASSERT_TRUE(trigger(w, "bCancel"));

    // Deleting a document audited elsewhere is refused the same way.
    other.exec("UPDATE TTOrder SET CheckFlag = 0");
    w->RefreshOrder();
    other.exec("UPDATE TTOrder SET HasRed = 1");
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(trigger(w, "bDeleteOrder"));
    EXPECT_EQ(lastShown(), "删除单据失败！，原因：该单已审核，不能再次审核。");
    EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder"), QStringList{no});
    EXPECT_EQ(logLines().value(logLines().size() - 1), "删除[测试单]失败！,单据编号为(" + no + ")  原因:该单已审核，不能再次审核。");

    // Auditing a document that another workstation audited after it was opened.
    other.exec("UPDATE TTOrder SET HasRed = 0");
    w->RefreshOrder();
    other.exec("UPDATE TTOrder SET CheckFlag = 1");
    ASSERT_TRUE(trigger(w, "bCheck"));
    EXPECT_EQ(lastShown(), "该单已审核，不能再次审核。");
    EXPECT_EQ(stock("G1"), 0);
}

TEST_F(RootOrderTest, EditSaveWaitsForAConcurrentAuditAndIsRefused)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 1}});
    ASSERT_TRUE(trigger(w, "bEdit"));
    line(w, rowOf(w, "G1"), "G9", 9, 1);
    // The other workstation audits in a transaction that is still open when
    // this one saves; the save waits on the row lock and then sees the audit.
    OtherSession auditor(dbName, [&](Connection& other) {
        other.exec("SELECT 1 FROM TTOrder WHERE OrderNo = ? FOR UPDATE", {no});
        other.exec("UPDATE TTOrder SET CheckFlag = 1, CheckMan = '王五' WHERE OrderNo = ?", {no});
    });
    ASSERT_TRUE(trigger(w, "bSave"));
    auditor.release();
    EXPECT_EQ(lastShown(), "该单据已被其他用户审核，不能再保存！请重新打开。");
    EXPECT_EQ(lines(no), QStringList{"1|G1|1|2.5"});
    EXPECT_EQ(rows("SELECT CheckFlag, CheckMan FROM TTOrder"), QStringList{"1|王五"});

    // The other way round: a saved edit holds the lock; the audit that follows sees the new lines.
    Db().exec("UPDATE TTOrder SET CheckFlag = 0, CheckMan = NULL");
    ASSERT_TRUE(trigger(w, "bCancel"));
    ASSERT_TRUE(trigger(w, "bEdit"));
    line(w, rowOf(w, "G1"), "G9", 9, 1);
    ASSERT_TRUE(trigger(w, "bSave"));
    ASSERT_TRUE(trigger(w, "bCheck"));
    EXPECT_EQ(stock("G9"), 9);
    EXPECT_EQ(stock("G1"), 0);
}

TEST_F(RootOrderTest, AFailedSaveLeavesNoRowsAndKeepsTheWindow)
{
    auto* w = open();
    ASSERT_TRUE(trigger(w, "bAdd"));
    line(w, 0, "G1", 1, 2);
    line(w, 1, "G2", 999, 2); // the second line breaks a check of the table
    ASSERT_TRUE(trigger(w, "bSave"));
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith("单据保存失败！失败原因："));
    EXPECT_TRUE(prompts->texts()[0].contains("ttorderdetail_quantity_check")) << prompts->texts()[0].toStdString();
    EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrder").isEmpty());
    EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrderDetail").isEmpty());
    EXPECT_EQ(billCounter(), 1); // taken before the save: never handed out again
    EXPECT_TRUE(w->bSave->isEnabled());
    EXPECT_EQ(w->editMode(), 1);
    EXPECT_EQ(goodsInWindow(w), QStringList({"G1", "G2"}));
    EXPECT_EQ(w->dtsDetail->recordCount(), 30);
    EXPECT_EQ(w->dbOrderNo->text(), "");
    EXPECT_TRUE(logLines().value(logLines().size() - 1).startsWith("新增[测试单]发生错误,单据编号为(),原因:"));
    line(w, 1, "G2", 5, 2);
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder"), QStringList{"TT0002"});
    EXPECT_EQ(lines("TT0002"), QStringList({"1|G1|1|2", "2|G2|5|10"}));

    // An edit-save that fails keeps the stored document as it was.
    ASSERT_TRUE(trigger(w, "bEdit"));
    line(w, rowOf(w, "G1"), "G1", 999, 2);
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(lines("TT0002"), QStringList({"1|G1|1|2", "2|G2|5|10"}));
    EXPECT_EQ(w->editMode(), 2);
    EXPECT_TRUE(w->bSave->isEnabled());
    EXPECT_EQ(w->dbOrderNo->text(), "TT0002");
    ASSERT_TRUE(trigger(w, "bCancel"));

    // An audit whose postings fail half-way posts nothing.
    ttSteps.failAtLine = 2;
    prompts->clear();
    ASSERT_TRUE(trigger(w, "bCheck"));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith("单据保存失败！失败原因：ERROR:  division by zero"));
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(rows("SELECT CheckFlag FROM TTOrder WHERE OrderNo = 'TT0002'"), QStringList{"0"});
    EXPECT_TRUE(logLines().value(logLines().size() - 1).startsWith("审核[测试单]发生错误,单据编号为(TT0002,原因:ERROR:  division by zero"));

    // A posting that swallows its error still fails the audit: the commit would only roll back.
    ttSteps.swallow = true;
    prompts->clear();
    ASSERT_TRUE(trigger(w, "bCheck"));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].contains("current transaction is aborted")) << prompts->texts()[0].toStdString();
    EXPECT_EQ(rows("SELECT CheckFlag FROM TTOrder WHERE OrderNo = 'TT0002'"), QStringList{"0"});
    EXPECT_TRUE(w->bCheck->isEnabled());
}

TEST_F(RootOrderTest, CopyStartsANewUnauditedDocument)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 2}, {"G2", 3}}, "原单");
    ASSERT_TRUE(trigger(w, "bCheck"));
    ASSERT_TRUE(trigger(w, "bCopy"));
    EXPECT_EQ(w->editMode(), 1);
    EXPECT_TRUE(w->bSave->isEnabled());
    EXPECT_EQ(w->dbOrderNo->text(), "TT0002"); // a preview: not yet taken
    EXPECT_EQ(billCounter(), 1);
    EXPECT_EQ(w->dtsMain->value("CheckFlag").toInt(), 0);
    EXPECT_TRUE(w->dtsMain->value("CheckMan").isNull());
    EXPECT_FALSE(w->dbgDetail->isReadOnly());
    EXPECT_EQ(goodsInWindow(w), QStringList({"G1", "G2"}));
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(rows("SELECT OrderNo, CheckFlag, coalesce(CheckMan, ''), Memo FROM TTOrder ORDER BY OrderNo"),
              QStringList({no + "|1|李四|原单", "TT0002|0||原单"}));
    EXPECT_EQ(lines("TT0002"), QStringList({"1|G1|2|5", "2|G2|3|7.5"}));
    EXPECT_EQ(lines(no), QStringList({"1|G1|2|5", "2|G2|3|7.5"}));
}

TEST_F(RootOrderTest, FooterCloseQuestionPrintAndSorting)
{
    auto* w = open();
    saveNew(w, {{"B", 2}, {"A", 3}});
    w->RefreshOrder();
    EXPECT_TRUE(w->dbgDetail->footerVisible());
    EXPECT_EQ(w->dbgDetail->footerValue(w->dbgDetail->findColumn("GoodsCode")), "合计");
    EXPECT_EQ(w->dbgDetail->footerValue(w->dbgDetail->findColumn("Amount")).toDouble(), 12.5);
    // Title sorting in browse only.
    clickTitle(w->dbgDetail->horizontalHeader(), w->dbgDetail->findColumn("GoodsNo"));
    EXPECT_EQ(goodsInWindow(w), QStringList({"A", "B"}));
    EXPECT_EQ(w->dtsDetail->sort().toLower(), "goodsno asc");

    // Printing goes through the print menu; the lines print without the blank ones.
    const QString report = Db().scalar(R"(INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmTTOrder', '测试格式', '<HalvantaReport version="1">
         <Band type="MasterData" name="M" height="6" dataset="frDBDataSet1"><Text width="40">[GoodsNo]</Text></Band>
         <Band type="ReportSummary" name="S" height="6"><Text width="100">大写 [ChangeToCh(SUM(Amount))]</Text></Band>
        </HalvantaReport>') RETURNING ReportNo)").toString();
    w->IniPrintMenu();
    ASSERT_NE(w->suiPrintMenu->findChild<QAction*>("Pm" + report), nullptr);
    RegisterReportFunctions();
    QStringList printed;
    int linesWhilePrinting = -1;
    SetDirectPrintTarget([&](const report::Report& r) {
        linesWhilePrinting = w->dtsDetail->recordCount();
        for (const report::PreparedPage& p : r.prepare().pages)
            for (const report::PreparedItem& it : p.items)
                printed << it.text;
    });
    ASSERT_TRUE(trigger(w, "bAdd")); // padded with blank lines
    line(w, 0, "P1", 2, 3);
    ASSERT_TRUE(trigger(w, "bSave"));
    ASSERT_EQ(w->dtsDetail->recordCount(), 30);
    ASSERT_TRUE(buttonMenu(w, "suitbPrint", "Pm" + report));
    SetDirectPrintTarget({});
    QString words;
    MoneyToChinese(words, 6);
    EXPECT_EQ(linesWhilePrinting, 1);
    EXPECT_EQ(printed, QStringList({"P1", "大写 " + words}));
    EXPECT_EQ(w->dtsDetail->recordCount(), 30);
    orderMenu(w, "第一单");
    ASSERT_EQ(goodsInWindow(w), QStringList({"B", "A"}));

    // Export: ".xls" is added to the chosen name.
    const QString file = QDir::temp().filePath(dbName + "_detail");
    prompts->files(file);
    ASSERT_TRUE(trigger(w, "bExcel"));
    // One document's lines, as an independent reader sees them.
    const std::vector<readback::Sheet> xl = readback::xlrd({file + ".xls"});
    ASSERT_EQ(xl[0].error, "");
    EXPECT_EQ(xl[0].rows, (std::vector<QStringList>{{"单号", "商品", "编码", "数量", "单价", "金额"},
                                                     {"TT0001", "B", "CB", "2", "2.5", "5"},
                                                     {"TT0001", "A", "CA", "3", "2.5", "7.5"}}));
    QFile::remove(file + ".xls");

    // While editing a title click moves only the markers.
    ASSERT_TRUE(trigger(w, "bEdit"));
    clickTitle(w->dbgDetail->horizontalHeader(), w->dbgDetail->findColumn("Quantity"));
    EXPECT_EQ(w->dtsDetail->sort().toLower(), "serialno");
    ASSERT_TRUE(trigger(w, "bCancel"));

    // Closing while editing asks; No keeps the window and its data.
    QPointer<TfrmTTOrder> guard(w);
    ASSERT_TRUE(trigger(w, "bEdit"));
    ASSERT_GE(rowOf(w, "A"), 0);
    line(w, rowOf(w, "A"), "Z", 1, 1);
    ASSERT_TRUE(trigger(w, "bQuit"));
    EXPECT_EQ(lastShown(), "数据没有保存，确实要退出吗？");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(goodsInWindow(w).contains("Z"));
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(trigger(w, "bQuit"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    // No footer list, no footer; nothing to print on an empty window.
    auto* bare = open(false);
    EXPECT_FALSE(bare->dbgDetail->footerVisible());
    prompts->clear();
    EXPECT_FALSE(bare->CanPrint());
    EXPECT_EQ(prompts->texts(), QStringList{"没有可打印的数据！"});
}

TEST_F(RootOrderTest, SaveErrorTexts)
{
    auto* w = open();
    struct Case {
        bool english;
        std::function<void()> raise;
        QString text;
    } cases[] = {
        {false, [] { throw DbError("ERROR:  duplicate key", "23505"); }, "单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。"},
        {false, [] { throw DbError("ERROR:  deadlock detected", "40P01"); },
         "单据保存失败！失败原因：另一工作站正在修改相同的数据，请重试。"},
        {true, [] { throw DbError("ERROR:  could not serialize access", "40001"); },
         "Saving bill has failed!Reason: Another workstation is changing the same data; please try again."},
        {false, [] { throw std::runtime_error("disk full"); }, "单据保存失败！失败原因：disk full"},
        {true, [] { throw DbError("ERROR:  duplicate key", "23505"); }, "Saving bill has failed!Reason: the same bill number exists."},
        {true, [] { throw DbError("ERROR:  lost", "08006"); },
         "Saving bill has failed!Reason: the connection to the server was lost."},
        {false, [] { throw DbError("terminating connection due to administrator command", "57P01"); },
         "单据保存失败！失败原因：与服务器的连接已断开。"},
    };
    for (const Case& c : cases) {
        Build::setEnglish(c.english);
        prompts->clear();
        try {
            c.raise();
        } catch (const std::exception& e) {
            w->ShowSaveError(e);
        }
        ASSERT_EQ(prompts->messages.size(), 1);
        EXPECT_EQ(prompts->messages[0].text, c.text);
        EXPECT_EQ(prompts->messages[0].title, c.english ? "Error!" : "错误！");
    }
    Build::setEnglish(false);
}

// Every document's stored master and detail SQL selects every column of its
// table, so an edit-save (delete and insert again) loses nothing.
namespace {
QStringList missingColumns(const QString& dataNo)
{
    QString sql, table;
    GetDataSQL(dataNo, sql);
    GetSQLTableName(sql, table);
    if (sql.isEmpty() || !IsPlainIdent(table))
        return {"(no table: " + sql + ")"};
    const DbResult shown = Db().select(sql + " where 1=2");
    QStringList missing;
    DbResult q = Db().select("SELECT column_name FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND table_name = lower(?) ORDER BY ordinal_position",
                              {table});
    while (q.next())
        if (shown.indexOf(q.value(0).toString()) < 0)
            missing << q.value(0).toString();
    return missing;
}
} // namespace

TEST_F(RootOrderTest, StoredDocumentSqlSelectsEveryTableColumn)
{
    int checked = 0;
    for (const char* table : {"XTSqlData", "XTSqlDataE"}) {
        DataSet keys;
        keys.open(QString("SELECT DataNo FROM %1 WHERE DataType = '单据' ORDER BY DataNo").arg(table));
        for (keys.first(); !keys.eof(); keys.next()) {
            const QString dataNo = keys.value("DataNo").toString();
            Build::setEnglish(QString(table).endsWith('E'));
            EXPECT_EQ(missingColumns(dataNo), QStringList()) << table << " " << dataNo.toStdString();
            ++checked;
        }
    }
    Build::setEnglish(false);
    EXPECT_GE(checked, 2);
    // The check itself: a stored SQL that names its columns and forgets one.
    Db().exec("UPDATE XTSqlData SET DataSql = 'select OrderNo, SerialNo, GoodsNo, GoodsCode, Quantity, Price, Amount "
              "from TTOrderDetail' WHERE DataNo = 'SQLTTOrderDetail'");
    EXPECT_EQ(missingColumns("SQLTTOrderDetail"), QStringList{"note"});
}

// ---- numbers, other workstations and lost sessions ----------------------------------

TEST_F(RootOrderTest, ASaveThatClashesWithAStoredNumberTakesTheNextNumberNextTime)
{
    // Documents stored under numbers the counter has not reached yet (an
    // import, a counter set back): each save that meets one is refused with
    // the duplicate text and stores nothing; its number stays used, so the
    // next save takes the next number and gets through.
    const QString today = Db().scalar("SELECT to_char(CURRENT_DATE, 'YYYYMMDD')").toString();
    struct Case {
        const char* what;
        int billType;
        QStringList stored;
        QString saved;
    } cases[] = {
        {"serial, one ahead", 1, {"TT0001"}, "TT0002"},
        {"serial, three ahead", 1, {"TT0001", "TT0002", "TT0003"}, "TT0004"},
        {"daily, one ahead", 0, {"TT" + today + "-0001"}, "TT" + today + "-0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().execScript("DELETE FROM TTOrderDetail; DELETE FROM TTOrder; "
                        "UPDATE JBBill SET OrderNo = 0, BillLine = 0, BillDate = NULL WHERE BillName = 'TTOrder'");
        for (const QString& no : c.stored)
            Db().exec("INSERT INTO TTOrder (OrderNo, Memo) VALUES (?, '导入')", {no});
        Ctx.GetBillType = c.billType;
        auto* w = open();
        ASSERT_TRUE(trigger(w, "bAdd"));
        line(w, 0, "G1", 2, 3);
        for (int attempt = 0; attempt < c.stored.size(); ++attempt) {
            prompts->clear();
            ASSERT_TRUE(trigger(w, "bSave"));
            EXPECT_EQ(prompts->texts(), QStringList{"单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。"});
            EXPECT_EQ(w->editMode(), 1);
            EXPECT_TRUE(w->bSave->isEnabled());
            EXPECT_EQ(goodsInWindow(w), QStringList{"G1"});
        }
        EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrderDetail").isEmpty());
        prompts->clear();
        ASSERT_TRUE(trigger(w, "bSave"));
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("|").toStdString();
        EXPECT_EQ(w->strMTableIDValue, c.saved);
        EXPECT_EQ(lines(c.saved), QStringList{"1|G1|2|6"});
        EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder ORDER BY OrderNo"), QStringList(c.stored) << c.saved);
        ASSERT_TRUE(trigger(w, "bQuit"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Another workstation's transaction on the document: it takes the row lock
// as the frame does, changes what change() does, and commits after a while;
// the caller's action starts while it holds the lock.
void whileAnotherHoldsTheLock(const QString& dbName, const QString& no, const std::function<void(Connection&)>& change,
                              const std::function<void()>& action)
{
    OtherSession other(dbName, [&](Connection& c) {
        c.exec("SELECT 1 FROM TTOrder WHERE OrderNo = ? FOR UPDATE", {no});
        change(c);
    });
    action();
    other.release();
}

// Another workstation deletes document no as the frame does (lines, then
// header) before action, or while action waits for the row lock.
void deletedElsewhere(const QString& dbName, const QString& no, bool whileWaiting, const std::function<void()>& action)
{
    auto deleteIt = [&no](Connection& c) {
        c.exec("DELETE FROM TTOrderDetail WHERE OrderNo = ?", {no});
        c.exec("DELETE FROM TTOrder WHERE OrderNo = ?", {no});
    };
    if (whileWaiting) {
        whileAnotherHoldsTheLock(dbName, no, deleteIt, action);
        return;
    }
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    deleteIt(other);
    action();
}

} // namespace

TEST_F(RootOrderTest, AnEditSaveOfADocumentDeletedElsewhereIsRefused)
{
    struct Case {
        const char* what;
        bool whileWaiting;
        bool english;
        QString text;
    } cases[] = {
        {"deleted before the save", false, false, "该单据已被其他用户删除！"},
        {"deleted while the save waits", true, false, "该单据已被其他用户删除！"},
        {"deleted before the save, English build", false, true, "The document has been deleted by another user!"},
        {"deleted while the save waits, English build", true, true, "The document has been deleted by another user!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        auto* w = open();
        const QString no = saveNew(w, {{"G1", 1}, {"G2", 2}});
        ASSERT_TRUE(trigger(w, "bEdit"));
        line(w, rowOf(w, "G1"), "G9", 9, 1);
        prompts->clear();
        deletedElsewhere(dbName, no, c.whileWaiting, [&] { ASSERT_TRUE(trigger(w, "bSave")); });
        Build::setEnglish(false);
        EXPECT_EQ(prompts->texts(), QStringList{c.text});
        EXPECT_TRUE(rows("SELECT OrderNo FROM TTOrder WHERE OrderNo = '" + no + "'").isEmpty());
        EXPECT_TRUE(lines(no).isEmpty());
        EXPECT_TRUE(w->bSave->isEnabled()); // still editing, with what was typed
        EXPECT_EQ(goodsInWindow(w), QStringList({"G9", "G2"}));
        EXPECT_EQ(logLines().value(logLines().size() - 1),
                  c.english ? "Modify [Test Bill] failed, bill No.(" + no + "), reason: " + c.text
                            : "修改[测试单]发生错误,单据编号为(" + no + "),原因:" + c.text);
        ASSERT_TRUE(trigger(w, "bCancel"));
        EXPECT_TRUE(w->dtsMain->isEmpty());
        w->close();
    }
}

// A delete of a document another workstation deleted, before the click or
// while the delete waits for its lock, is refused with the save's sentence
// and logged as failed, never as done. Both builds.
TEST_F(RootOrderTest, ADeleteOfADocumentDeletedElsewhereIsRefused)
{
    struct Case {
        const char* what;
        bool whileWaiting;
        bool english;
    } cases[] = {
        {"deleted before the delete", false, false},
        {"deleted while the delete waits", true, false},
        {"deleted before the delete, English build", false, true},
        {"deleted while the delete waits, English build", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        auto* w = open();
        const QString no = saveNew(w, {{"G1", 1}});
        const QString kept = saveNew(w, {{"G2", 2}});
        orderMenu(w, c.english ? "Previous" : "上一单");
        ASSERT_EQ(w->dbOrderNo->text(), no);
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        deletedElsewhere(dbName, no, c.whileWaiting, [&] { ASSERT_TRUE(trigger(w, "bDeleteOrder")); });
        const QStringList log = logLines();
        Build::setEnglish(false);
        EXPECT_EQ(prompts->texts().value(1), c.english ? "Deleting bill has failed!The reason:The document has been "
                                                         "deleted by another user!"
                                                       : "删除单据失败！，原因：该单据已被其他用户删除！");
        EXPECT_EQ(log.value(log.size() - 1),
                  c.english ? "Delete [Test Bill] failed, bill No.(" + no + "), reason: The document has been deleted by "
                              "another user!"
                            : "删除[测试单]失败！,单据编号为(" + no + ")  原因:该单据已被其他用户删除！");
        EXPECT_FALSE(log.contains("删除[测试单]完毕,单据编号为(" + no + ")"));
        EXPECT_FALSE(log.contains("Delete [Test Bill] done, bill No.(" + no + ")"));
        // Nothing else went with it.
        EXPECT_EQ(rows("SELECT OrderNo FROM TTOrder WHERE OrderNo = '" + kept + "'"), QStringList{kept});
        EXPECT_EQ(lines(kept).size(), 1);
        EXPECT_TRUE(w->dtsMain->isEmpty());
        EXPECT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
        w->close();
    }
}

// Another workstation's transaction began before the last change of one
// line and rewrites that line and an older one: its own xid lies between
// theirs, so the lines' xmins keep their count and, as numbers, their sum.
// The edit save still sees the lines changed, and leaves them as it found
// them.
TEST_F(RootOrderTest, AnEditSaveSeesLinesRewrittenByATransactionOlderThanOneOfThem)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 1}, {"G2", 2}});
    Connection c("C"), a("A");
    ASSERT_TRUE(c.open(testserver::params(dbName)));
    ASSERT_TRUE(a.open(testserver::params(dbName)));
    const auto touch = [&](const char* goods) {
        return c.scalar("UPDATE TTOrderDetail SET Note = Note WHERE OrderNo = ? AND GoodsNo = ? RETURNING CAST(CAST(xmin "
                        "AS text) AS bigint)",
                        {no, goods})
            .toLongLong();
    };
    std::unique_ptr<Transaction> older;
    for (int attempt = 0; attempt < 5 && !older; ++attempt) {
        const qlonglong first = touch("G1");
        auto t = std::make_unique<Transaction>(a);
        const qlonglong mine = a.scalar("SELECT txid_current() % 4294967296").toLongLong();
        qlonglong last = touch("G2");
        while (last < 2 * mine - first)
            last = touch("G2");
        if (first + last == 2 * mine)
            older.swap(t); // else another xid came between: again
    }
    ASSERT_TRUE(older) << "no transaction between the lines' last writers";
    orderMenu(w, "第一单"); // read as the lines are now
    ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), no);
    ASSERT_TRUE(trigger(w, "bEdit"));
    line(w, rowOf(w, "G1"), "G1", 9, 2.5);
    a.exec("UPDATE TTOrderDetail SET Quantity = Quantity + 100 WHERE OrderNo = ?", {no});
    older->commit();
    prompts->clear();
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(lastShown(), "该单据已被其他用户修改，请重新打开后再保存！");
    EXPECT_EQ(lines(no), QStringList({"1|G1|101|2.5", "2|G2|102|5"}));
    EXPECT_TRUE(w->bSave->isEnabled()); // still editing, with what was typed
}

TEST_F(RootOrderTest, AuditUnAuditAndReversalPostTheLinesStoredUnderTheLock)
{
    // The window shows G1 x2; another workstation replaces the lines with
    // G7 x7 after the window read them, or while the action waits on the
    // row lock. What is posted (and reversed) is what is stored.
    auto replaceLines = [](Connection& c, const QString& no) {
        c.exec("DELETE FROM TTOrderDetail WHERE OrderNo = ?", {no});
        c.exec("INSERT INTO TTOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, Quantity, Price, Amount) "
               "VALUES (?, 1, 'G7', 'CG7', 7, 2.5, 17.5)",
               {no});
    };
    enum class Act { Audit, UnAudit, Reverse };
    struct Case {
        const char* what;
        Act act;
        bool whileWaiting;
        double g1, g7; // stock afterwards
    } cases[] = {
        {"audit, lines replaced before", Act::Audit, false, 0, 7},
        {"audit, lines replaced while it waits", Act::Audit, true, 0, 7},
        {"un-audit, lines replaced before", Act::UnAudit, false, 2, -7},
        {"un-audit, lines replaced while it waits", Act::UnAudit, true, 2, -7},
        {"reversal, lines replaced before", Act::Reverse, false, 2, -7},
        {"reversal, lines replaced while it waits", Act::Reverse, true, 2, -7},
    };
    auto* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().exec("DELETE FROM TTStock");
        const QString no = saveNew(w, {{"G1", 2}});
        if (c.act != Act::Audit)
            ASSERT_TRUE(trigger(w, "bCheck"));
        ASSERT_EQ(goodsInWindow(w), QStringList{"G1"});
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        // The reversal is reached through the header's menu only.
        auto act = [&] {
            if (c.act == Act::Reverse)
                orderMenu(w, "冲红");
            else
                ASSERT_TRUE(trigger(w, c.act == Act::Audit ? "bCheck" : "bUnCheck"));
        };
        if (c.whileWaiting) {
            whileAnotherHoldsTheLock(dbName, no, [&](Connection& o) { replaceLines(o, no); }, act);
        } else {
            Connection other("other");
            ASSERT_TRUE(other.open(testserver::params(dbName)));
            replaceLines(other, no);
            act();
        }
        const QStringList shown = prompts->texts();
        EXPECT_TRUE(shown.isEmpty() || (c.act == Act::Reverse && shown.size() == 1)) << shown.join("|").toStdString();
        EXPECT_EQ(stock("G1"), c.g1);
        EXPECT_EQ(stock("G7"), c.g7);
        if (c.act == Act::Reverse) {
            EXPECT_EQ(lines(w->strMTableIDValue), QStringList{"1|G7|-7|-17.5"});
            EXPECT_EQ(rows("SELECT HasRed FROM TTOrder WHERE OrderNo = '" + no + "'"), QStringList{"1"});
        } else {
            EXPECT_EQ(goodsInWindow(w), QStringList{"G7"});
            EXPECT_EQ(rows("SELECT CheckFlag FROM TTOrder WHERE OrderNo = '" + no + "'"),
                      QStringList{c.act == Act::Audit ? "1" : "0"});
        }
    }
}

namespace {

// Ends the data module's session from another one, as an administrator
// does, and waits until it is gone.
void endSession()
{
    const int pid = Db().backendPid();
    OtherDb admin(Db(), "postgres");
    admin->scalar("SELECT pg_terminate_backend(?, 5000)", {pid});
}

void restartServer()
{
    ASSERT_TRUE(LocalServer::instance().stop());
    QString error;
    ASSERT_TRUE(LocalServer::instance().ensureRunning(&error)) << error.toStdString();
}

} // namespace

TEST_F(RootOrderTest, ALostSessionReachesTheReconnectAndTheWindowKeepsItsDocument)
{
    TfrmMain main; // the application-wide handler: one reconnect
    auto* w = open();
    enum When { Before, Inside, Restart }; // inside: the action's transaction
    struct Case {
        const char* what;
        std::function<void()> prepare; // the window's state before the action
        When when;
        std::function<void()> act;
        std::function<void()> done; // the repeated action's effect
    };
    QString no;
    const Case cases[] = {
        {"new save", [&] { ASSERT_TRUE(trigger(w, "bAdd")); line(w, 0, "G1", 1, 2); }, Before, [&] { trigger(w, "bSave"); },
         [&] { EXPECT_EQ(lines(w->strMTableIDValue), QStringList{"1|G1|1|2"}); }},
        {"new save after a server restart", [&] { ASSERT_TRUE(trigger(w, "bAdd")); line(w, 0, "G0", 1, 2); }, Restart,
         [&] { trigger(w, "bSave"); }, [&] { EXPECT_EQ(lines(w->strMTableIDValue), QStringList{"1|G0|1|2"}); }},
        {"edit save, inside its transaction",
         [&] {
             no = saveNew(w, {{"G1", 1}});
             ASSERT_TRUE(trigger(w, "bEdit"));
             line(w, rowOf(w, "G1"), "G2", 2, 2);
         },
         Inside, [&] { trigger(w, "bSave"); }, [&] { EXPECT_EQ(lines(no), QStringList{"1|G2|2|4"}); }},
        {"audit", [&] { no = saveNew(w, {{"G3", 3}}); }, Before, [&] { trigger(w, "bCheck"); },
         [&] { EXPECT_EQ(stock("G3"), 3); }},
        {"audit, inside its postings", [&] { no = saveNew(w, {{"G4", 4}}); }, Inside, [&] { trigger(w, "bCheck"); },
         [&] { EXPECT_EQ(stock("G4"), 4); }},
        {"un-audit",
         [&] {
             no = saveNew(w, {{"G5", 5}});
             ASSERT_TRUE(trigger(w, "bCheck"));
         },
         Before, [&] { trigger(w, "bUnCheck"); }, [&] { EXPECT_EQ(stock("G5"), 0); }},
        {"reversal",
         [&] {
             no = saveNew(w, {{"G6", 6}});
             ASSERT_TRUE(trigger(w, "bCheck"));
         },
         Before,
         [&] {
             prompts->answer(prompt::Answer::Yes);
             contextMenu(w->pnlMain, "冲红", w->lblTitle->geometry().center()); // the header's menu
         },
         [&] { EXPECT_EQ(rows("SELECT HasRed FROM TTOrder WHERE OrderNo = '" + no + "'"), QStringList{"1"}); }},
        {"delete", [&] { no = saveNew(w, {{"G7", 7}}); }, Before,
         [&] {
             prompts->answer(prompt::Answer::Yes);
             trigger(w, "bDeleteOrder");
         }, [&] { EXPECT_TRUE(lines(no).isEmpty()); }},
        {"reloading the shown document", [&] { no = saveNew(w, {{"G8", 8}}); }, Before,
         [&] { Guarded([&] { w->RefreshOrder(); }); }, [&] { EXPECT_EQ(goodsInWindow(w), QStringList{"G8"}); }},
        {"the log writer", [&] { no = saveNew(w, {{"G9", 9}}); }, Before,
         [&] { Guarded([&] { w->WriteLog(Ctx.CurUserName, "日志探针"); }); },
         [&] { EXPECT_EQ(logLines().filter("日志探针").size(), 1); }},
    };
    struct Shown {
        QString no;
        QStringList goods;
        int mode;
        bool saving;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&] { return Shown{w->dbOrderNo->text(), goodsInWindow(w), w->editMode(), w->bSave->isEnabled()}; };
    auto stored = [&] {
        return rows("SELECT OrderNo, CheckFlag, HasRed FROM TTOrder ORDER BY OrderNo")
            + rows("SELECT OrderNo, SerialNo, GoodsNo, Quantity FROM TTOrderDetail ORDER BY 1, 2")
            + rows("SELECT GoodsNo, Qty FROM TTStock ORDER BY 1") + QStringList{QString::number(billCounter())}
            + logLines();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        prompts->clear();
        const Shown before = shown();
        const QStringList storedBefore = stored();
        const int pid = Db().backendPid();
        if (c.when == Inside)
            ttSteps.inTransaction = endSession;
        else if (c.when == Restart)
            restartServer();
        else
            endSession();
        c.act();
        EXPECT_NE(Db().backendPid(), pid) << "reconnected";
        // A save, audit, un-audit or reversal that did not happen says so
        // (besides the action's own question); the rest reconnect silently.
        const bool posting = QString(c.what).contains("save") || QString(c.what).contains("audit")
                             || QString(c.what).contains("reversal");
        QStringList errors;
        for (const prompt::Message& m : prompts->messages)
            if (m.icon != prompt::Icon::Question)
                errors << m.text;
        EXPECT_EQ(errors, posting ? QStringList{"单据保存失败！失败原因：与服务器的连接已断开。"} : QStringList{});
        EXPECT_TRUE(shown() == before) << "the window keeps its document";
        EXPECT_EQ(stored(), storedBefore);
        c.act(); // and the next try goes through
        c.done();
    }
}

namespace {

// The statements the data module's session ran while step ran, as the
// server logged them (simple ones and the executions of bound ones).
QStringList statementsOf(const std::function<void()>& step)
{
    Db().execScript("SET log_min_duration_statement = 0");
    const ServerLog log;
    step();
    Db().execScript("RESET log_min_duration_statement");
    const QString session = QString("[%1]").arg(Db().backendPid());
    static const QRegularExpression ran("  (?:statement|execute [^:]+): (.*)$");
    QStringList out;
    for (const QString& line : log.lines())
        if (const QRegularExpressionMatch m = ran.match(line); m.hasMatch() && line.contains(session))
            out << m.captured(1);
    // The RESET itself is not logged: the setting is off once it has run.
    return out;
}

} // namespace

// An audit, un-audit or reversal as the server sees it: nothing before its
// transaction; in it the flags read once under the row lock, the server's
// day once, the postings, the flags and the log line; after the commit one
// reload of the document. The document is read again inside only when the
// window's copy may not be the stored one (here: just saved).
TEST_F(RootOrderTest, AnOperationReadsTheFlagsOnceAndTheDocumentOnceAfterItsCommit)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 2}, {"G2", 3}});
    struct Case {
        const char* what;
        std::function<bool()> act;
        bool readInside;     // the document read again under the lock
        bool readWithCommit; // and after the commit, in the commit's exchange
    } cases[] = {
        {"audit after a save", [&] { return trigger(w->bCheck); }, true, true},
        {"un-audit", [&] { return trigger(w->bUnCheck); }, false, true},
        {"audit", [&] { return trigger(w->bCheck); }, false, true},
        {"reversal", [&] { return contextMenu(w->pnlMain, "冲红", w->lblTitle->geometry().center()); }, false, false},
    };
    prompts->answer(prompt::Answer::Yes);
    auto count = [](const QStringList& l, const char* pattern) {
        return l.filter(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption)).size();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool acted = false;
        QString wire;
        const QStringList sent = statementsOf([&] {
            ProtocolTrace trace;
            acted = c.act();
            wire = trace.text();
        });
        ASSERT_TRUE(acted);
        // On the wire: the BEGIN goes with the flags read under the lock, and
        // the reads after the commit with the commit.
        const auto exchangeOf = [&](const char* what, bool last) {
            // From the statement as the window sent it to the answer's end.
            const QRegularExpression sent(QStringLiteral("^F\\t\\d+\\t(Parse\\t \"\"|Query\\t) %1").arg(what),
                                          QRegularExpression::MultilineOption);
            qsizetype at = -1;
            for (auto it = sent.globalMatch(wire); it.hasNext() && (last || at < 0);)
                at = it.next().capturedStart();
            return at < 0 ? QString() : wire.mid(at, wire.indexOf("\tReadyForQuery", at) - at);
        };
        EXPECT_TRUE(exchangeOf("\"BEGIN\"", false).contains("FOR UPDATE")) << wire.toStdString();
        const QString withCommit = exchangeOf("\"COMMIT\"", true);
        EXPECT_FALSE(withCommit.isEmpty()) << wire.toStdString();
        EXPECT_EQ(withCommit.contains("from TTOrder a") && withCommit.contains("from TTOrderDetail"), c.readWithCommit)
            << withCommit.toStdString();
        const qsizetype begin = sent.indexOf("BEGIN"), commit = sent.indexOf("COMMIT");
        ASSERT_GE(begin, 0) << sent.join("\n").toStdString();
        ASSERT_GT(commit, begin) << sent.join("\n").toStdString();
        const QStringList before = sent.mid(0, begin), inside = sent.mid(begin + 1, commit - begin - 1),
                          after = sent.mid(commit + 1);
        EXPECT_EQ(count(before, "TTOrder"), 0) << before.join("\n").toStdString();
        EXPECT_EQ(count(inside, "FOR UPDATE"), 1) << inside.join("\n").toStdString();
        EXPECT_EQ(count(inside, "^SELECT clock_timestamp"), 1) << inside.join("\n").toStdString();
        EXPECT_EQ(count(inside, "^INSERT INTO XTUserLog"), 1) << inside.join("\n").toStdString();
        EXPECT_EQ(count(inside, "SAVEPOINT"), 0);
        EXPECT_EQ(count(inside, "^select a\\.\\* from TTOrder a"), c.readInside ? 1 : 0) << inside.join("\n").toStdString();
        EXPECT_EQ(count(inside, "^select \\* from TTOrderDetail where"), c.readInside ? 1 : 0) << inside.join("\n").toStdString();
        EXPECT_EQ(count(after, "^select a\\.\\* from TTOrder a"), 1) << after.join("\n").toStdString();
        EXPECT_EQ(count(after, "^select \\* from TTOrderDetail where"), 1) << after.join("\n").toStdString();
        EXPECT_EQ(count(after, "XTUserLog|clock_timestamp|FOR UPDATE"), 0) << after.join("\n").toStdString();
    }
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(rows("SELECT OrderNo, CheckFlag, RedFlag, HasRed FROM TTOrder ORDER BY OrderNo"),
              QStringList({no + "|1|0|1", "TT0002|1|1|0"}));
    EXPECT_EQ(logLines().filter("完毕").size(), 5); // the save and the four operations
}

// The window's copy stays the stored one only while neither side changed
// it: a line another document's posting changes in place, or lines sorted
// by a title click in the window, make the next operation read the document
// again under the lock and post what is stored, in its order.
TEST_F(RootOrderTest, AnOperationPostsTheStoredLinesWhenTheKeptCopyIsStale)
{
    auto* w = open();
    const QString no = saveNew(w, {{"G2", 2}, {"G1", 1}});
    ASSERT_TRUE(trigger(w->bCheck));
    ASSERT_EQ(stock("G2"), 2);
    {
        Connection other("other");
        ASSERT_TRUE(other.open(testserver::params(dbName)));
        other.exec("UPDATE TTOrderDetail SET Quantity = 5 WHERE OrderNo = ? AND GoodsNo = 'G2'", {no});
    }
    ASSERT_TRUE(trigger(w->bUnCheck));
    EXPECT_EQ(stock("G2"), -3); // 2 in, 5 out: the stored quantity
    ASSERT_TRUE(trigger(w->bCheck));
    EXPECT_EQ(stock("G2"), 2);
    clickTitle(w->dbgDetail->horizontalHeader(), w->dbgDetail->findColumn("GoodsNo"));
    ASSERT_EQ(goodsInWindow(w), QStringList({"G1", "G2"}));
    const QStringList sent = statementsOf([&] { ASSERT_TRUE(trigger(w->bUnCheck)); });
    EXPECT_EQ(sent.filter(QRegularExpression("^select \\* from TTOrderDetail", QRegularExpression::CaseInsensitiveOption)).size(), 2)
        << sent.join("\n").toStdString();
    EXPECT_EQ(stock("G2"), -3);
    EXPECT_EQ(stock("G1"), 0);
}

// Lines read from their own table alone stay as the window shows them
// after an operation that left them as stored, and are read again when it
// (or another workstation before it) changed them: the window shows what
// the server holds.
TEST_F(RootOrderTest, AnOperationShowsTheStoredLinesWhetherItChangedThemOrNot)
{
    Db().exec("UPDATE XTSqlData SET DataSql = 'select a.* from TTOrderDetail a' WHERE DataNo = 'SQLTTOrderDetail'");
    auto* w = open();
    const QString no = saveNew(w, {{"G1", 2}, {"G2", 3}});
    const auto shown = [w] {
        QStringList out;
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r)
            if (!d.valueAt(r, d.fieldIndex("GoodsNo")).isNull())
                out << d.valueAt(r, d.fieldIndex("GoodsNo")).toString() + "|"
                           + QString::number(d.valueAt(r, d.fieldIndex("Quantity")).toDouble());
        return out;
    };
    const auto stored = [&] {
        return rows("SELECT GoodsNo || '|' || CAST(CAST(Quantity AS float8) AS text) FROM TTOrderDetail WHERE OrderNo = '"
                    + no + "' ORDER BY SerialNo");
    };
    const auto change = [&](const char* sql) { return [&, sql] { Db().exec(sql, {no}); }; };
    struct Case {
        const char* what;
        QAction* action;
        std::function<void()> inside, before; // a change of the lines inside the operation, or before it elsewhere
        QStringList lines;
    } cases[] = {
        {"audit leaving the lines", w->bCheck, {}, {}, {"G1|2", "G2|3"}},
        {"un-audit changing a line", w->bUnCheck,
         change("UPDATE TTOrderDetail SET Quantity = 7 WHERE OrderNo = ? AND GoodsNo = 'G2'"), {}, {"G1|2", "G2|7"}},
        {"audit after another workstation changed a line", w->bCheck, {},
         [&] {
             Connection other("other");
             ASSERT_TRUE(other.open(testserver::params(dbName)));
             other.exec("UPDATE TTOrderDetail SET Quantity = 4 WHERE OrderNo = ? AND GoodsNo = 'G1'", {no});
         },
         {"G1|4", "G2|7"}},
        {"un-audit removing a line", w->bUnCheck,
         change("DELETE FROM TTOrderDetail WHERE OrderNo = ? AND GoodsNo = 'G1'"), {}, {"G2|7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        ttSteps.inTransaction = c.inside;
        ASSERT_TRUE(trigger(c.action));
        EXPECT_EQ(stored(), c.lines);
        EXPECT_EQ(shown(), c.lines);
    }
}
