// The list window over a table of its own (TBBrand, with goods that refer to
// it), its edit dialog, and the client list limited to an operator's clients.
// The edit dialog appends the key condition to the list's text, so the texts
// end with their condition and list rows in the table's order.
#include "core/data/DataModule.h"
#include "core/windows/FilterCondition.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/RootBaseInfo.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "tests/support/CodeNameDialog.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Edit dialog for one brand row. The object name "frmTBBrandEdit" is the name that withDialog
// waits for when the dialog opens modally. "BrandCode" and "BrandName" are the columns that
// edtCode and edtName edit.
class TfrmTBBrandEdit : public TCodeNameDialog {
public:
    explicit TfrmTBBrandEdit(QWidget* owner) : TCodeNameDialog(owner, "frmTBBrandEdit", "BrandCode", "BrandName", true) {}
    // Saving goes through SaveWithPattern with an empty pattern, and the message used is the
    // duplicate-code text. The code box is passed along with it, and adding B2's code again would
    // hit the UNIQUE constraint on BrandCode.
    void suibtSaveClick() override { SaveWithPattern({}, "保存失败，已存在相同编号", edtCode); }
};

// Brand list window. The name parameter lets a second window ("frmTBBrand2") or a client module
// reuse the class. Passing withDialog as false leaves it without an edit dialog, which the client
// lists rely on because they never add or edit.
class TfrmTBBrand : public TfrmRootBaseInfo {
public:
    explicit TfrmTBBrand(const QString& name = "frmTBBrand", bool withDialog = true) : TfrmRootBaseInfo(nullptr, name)
    {
        setWindowTitle("品牌资料");
        // strMDataSQL names the XTSqlData row whose DataSql, with its %s placeholder, the window
        // opens. strMTableName is the table that rows are deleted from.
        strMDataSQL = "SQLTBBrand";
        strMTableName = "TBBrand";
        if (withDialog)
            setRootSetForm(new TfrmTBBrandEdit(this));
    }
};

class BaseInfoTest : public AccountSetTest {
protected:
    // Every list window is shown in this area, and the area is shown itself so that isVisible
    // checks on toolbar buttons report real visibility.
    QMdiArea area;
    void SetUp() override
    {
        AccountSetTest::SetUp();
        area.resize(1000, 700);
        area.show();
        // B1 is the only system row (SysFlag 1). B2 is referenced by goods G1, so the server
        // refuses to delete it. A4 is last in table order though first by code. The KeyFlag on
        // BrandNo is where strBTableKey comes from, and XTFCondition supplies the query dialog's
        // fields for both modules.
        Db().execScript(R"SQL(
            CREATE TABLE TBBrand (BrandNo citext PRIMARY KEY, BrandCode citext UNIQUE, BrandName citext,
                                  SysFlag smallint NOT NULL DEFAULT 0, DownLogNo integer);
            CREATE TABLE TBGoods (GoodsNo citext PRIMARY KEY, BrandNo citext REFERENCES TBBrand);
            INSERT INTO TBBrand VALUES ('01000001', 'B1', '系统品牌', 1, 1), ('01000002', 'B2', '老牌', 0, 2),
                                       ('01000003', 'B3', '新牌', 0, 3), ('01000004', 'A4', '甲牌', 0, 4);
            INSERT INTO TBGoods VALUES ('G1', '01000002');
            INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
                ('SQLTBBrand', '品牌', '资料', 'select * from TBBrand where %s'),
                ('SQLClientList', '客户', '资料', 'select * from JBClient where %s');
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag, ClientWidth) VALUES
                ('SQLTBBrand', 1, 'BrandNo', '品牌号', 1, 80), ('SQLTBBrand', 2, 'BrandCode', '编号', 0, 80),
                ('SQLTBBrand', 3, 'BrandName', '名称', 0, 120), ('SQLTBBrand', 4, 'SysFlag', '系统', 0, 40),
                ('SQLClientList', 1, 'ClientNo', '客户号', 1, 80), ('SQLClientList', 2, 'ClientName', '客户', 0, 120);
            INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTBBrand', '品牌资料', 1);
            INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue) VALUES
                ('frmTBBrand', 'BrandName', '名称', 1, 1), ('frmClientInfo', 'ClientName', '客户', 1, 1);
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES
                ('102', 'boss', '李四', 1), ('7', 'clerk', '张三', 0);
        )SQL");
        // Tests start as the system user. OrgDptNo must be set, because the add test shows that
        // clearing it blocks adding.
        login("102", "boss", "李四");
        Ctx.OrgDptNo = "01";
    }
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
        // ClientRightWhere is recomputed for the new user here. Switching users by hand without
        // this call would leave client lists filtered for the previous user.
        GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, false, Ctx.ClientRightWhere);
    }
    template <class W>
    W* open(W* w)
    {
        w->showInMdi(&area);
        return w;
    }
    // Reads a field from every row in dataset order, whatever the current record is, so it shows
    // both order and content.
    static QStringList column(DataSet& ds, const char* field)
    {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, ds.fieldIndex(field)).toString();
        return out;
    }
    QStringList logLines()
    {
        DataSet log;
        // Only delete lines are read. Ordering by LogId gives them in the order they were written.
        log.open("SELECT ActionContent FROM XTUserLog WHERE ActionContent LIKE '删除%' ORDER BY LogId");
        return column(log, "ActionContent");
    }
    // Runs the edit dialog that the action opens.
    void withDialog(std::function<void(TfrmTBBrandEdit*)> fn)
    {
        onModal("frmTBBrandEdit", [fn](QWidget* w) {
            auto* dlg = dynamic_cast<TfrmTBBrandEdit*>(w);
            ASSERT_NE(dlg, nullptr);
            fn(dlg);
            if (dlg->isVisible())
                clickButton(dlg, "suibtCancel");
        });
    }
    // The user clicks the row of the code in the list.
    static void pick(TfrmRootBaseInfo* w, const char* field, const char* value)
    {
        ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, field, QString::fromUtf8(value)));
        ASSERT_EQ(w->dtsBaseData->value(field).toString(), QString::fromUtf8(value));
    }
    // A condition typed in the query dialog: field, "或者", value, add, OK.
    static void queryOr(const char* field, const char* value)
    {
        onModal("frmFilterCondition", [=](QWidget* dlgW) {
            auto* d = qobject_cast<TfrmFilterCondition*>(dlgW);
            choose(d->cmbFields, QString::fromUtf8(field));
            choose(d->cmbAndOr, "或者");
            typeText(d->edtValue, QString::fromUtf8(value));
            clickButton(d, "btAdd");
            clickButton(d, "btOK");
        });
    }
};

} // namespace

TEST_F(BaseInfoTest, OpensItsListWithToolBarGridAndMenus)
{
    auto* w = open(new TfrmTBBrand);
    EXPECT_EQ(w->strBTableKey, "BrandNo");
    // Rows come in table order (A4 last), not sorted by code.
    EXPECT_EQ(column(*w->dtsBaseData, "BrandCode"), QStringList({"B1", "B2", "B3", "A4"}));
    EXPECT_EQ(w->dbgBaseInfo->frozenCols(), 2);
    EXPECT_TRUE(w->dbgBaseInfo->isReadOnly());
    // Column 2 is BrandName. Its title is the CClientName from XTSqlField.
    EXPECT_EQ(w->dbgBaseInfo->column(2).title, "名称");
    EXPECT_EQ(w->suitbAdd->text(), "新  增 ");
    EXPECT_EQ(w->suitbQuery->text(), "查  询");
    EXPECT_EQ(w->bAdd->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(w->bEdit->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(w->bQuery->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(w->bDeleteOrder->shortcut(), QKeySequence(Qt::Key_Delete));
    // These buttons stay hidden on a plain list window, and the message names any that are
    // visible.
    for (QToolButton* hidden : {w->suitbSave, w->suitbCancel, w->suitbWord, w->bbtAA, w->btBB})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(w->suitbQuit->isVisible());
    EXPECT_TRUE(w->suipopReport->actions().isEmpty());
    // The report menu takes copies of other menus' items.
    QAction source("月报表");
    source.setObjectName("NMonthReport");
    int runs = 0;
    QObject::connect(&source, &QAction::triggered, [&] { ++runs; });
    // The copy keeps the source's text and object name, and triggering it runs the source's slot,
    // which is why runs becomes 1.
    TfrmRootBaseInfo::CopyMenuItem(w->suipopReport, &source);
    ASSERT_EQ(w->suipopReport->actions().size(), 1);
    EXPECT_EQ(w->suipopReport->actions()[0]->text(), "月报表");
    EXPECT_EQ(w->suipopReport->actions()[0]->objectName(), "NMonthReport");
    w->ShowToolButton(w->bbtAA, true); // as a window with reports shows it
    // Lets the button's visibility take effect before its menu is opened.
    settle();
    buttonMenu(w->bbtAA, "月报表");
    EXPECT_EQ(runs, 1);
    // Printing needs rows; the column settings are the administrator's.
    EXPECT_TRUE(w->CanPrint());
    // The clerk has SystemFlag 0, so the column-settings item refuses with the administrator-only
    // message.
    login("7", "clerk", "张三");
    contextMenu(w->dbgBaseInfo->viewport(), "修改模块列");
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，只有系统管理才有该权限！"});
    // Reopening with "1=2" leaves the dataset open but empty. CanPrint then refuses and prompts
    // instead of printing nothing.
    w->dtsBaseData->open("select * from TBBrand where 1=2");
    EXPECT_FALSE(w->CanPrint());
    EXPECT_EQ(prompts->texts().last(), "没有可打印的数据！");
}

TEST_F(BaseInfoTest, AddEditAndViewGoThroughTheDialogAndComeBackOnTheRow)
{
    auto* w = open(new TfrmTBBrand);
    withDialog([](TfrmTBBrandEdit* d) {
        // intEdit is 1 for add, 2 for edit and 3 for view.
        EXPECT_EQ(d->intEdit, 1);
        typeText(d->edtCode, "C5");
        typeText(d->edtName, "添加牌");
        clickButton(d, "suibtSave");
    });
    trigger(w, "bAdd");
    EXPECT_EQ(w->dtsBaseData->recordCount(), 5);
    EXPECT_EQ(w->dtsBaseData->value("BrandCode").toString(), "C5");
    // The new key follows the largest existing key, 01000004, and the list comes back positioned
    // on the added row.
    EXPECT_EQ(w->dtsBaseData->value("BrandNo").toString(), "01000005");

    pick(w, "BrandCode", "B2");
    withDialog([](TfrmTBBrandEdit* d) {
        EXPECT_EQ(d->intEdit, 2);
        EXPECT_EQ(d->edtName->text(), "老牌");
        typeText(d->edtName, "改过的牌");
        clickButton(d, "suibtSave");
    });
    trigger(w, "bEdit");
    EXPECT_EQ(w->dtsBaseData->value("BrandCode").toString(), "B2");
    EXPECT_EQ(w->dtsBaseData->value("BrandName").toString(), "改过的牌");

    pick(w, "BrandCode", "B3");
    withDialog([](TfrmTBBrandEdit* d) {
        EXPECT_EQ(d->intEdit, 3);
        EXPECT_FALSE(d->suibtSave->isEnabled());
    });
    // Double-clicking opens the view mode (intEdit 3) with save disabled, and the list stays on B3
    // afterwards.
    doubleClickRow(w->dbgBaseInfo, w->dtsBaseData->recNo());
    EXPECT_EQ(w->dtsBaseData->value("BrandCode").toString(), "B3");

    // No organisation code: no dialog.
    Ctx.OrgDptNo.clear();
    trigger(w, "bAdd");
    EXPECT_EQ(prompts->texts().last(), "请在本单位信息中设置机构标志");
    EXPECT_EQ(w->dtsBaseData->recordCount(), 5);
}

TEST_F(BaseInfoTest, DeleteRefusesSystemRowsAsksAndKeepsRowsInUse)
{
    auto* w = open(new TfrmTBBrand);
    // A system row: refused without a question.
    pick(w, "BrandCode", "B1");
    trigger(w, "bDeleteOrder");
    // This is the only prompt: a system row is refused before the confirmation question is asked.
    EXPECT_EQ(prompts->texts(), QStringList{"系统默认，不能删除"});
    // No: nothing happens.
    prompts->clear();
    pick(w, "BrandCode", "B3");
    // The answer is queued for the next question, and No leaves all four rows in the table.
    prompts->answer(prompt::Answer::No);
    trigger(w, "bDeleteOrder");
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].text, "确实要删除该资料吗？");
    EXPECT_EQ(prompts->messages[0].title, "询问");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM TBBrand").toInt(), 4);
    // A row in use: refused by the server, kept; the line was written first.
    prompts->clear();
    pick(w, "BrandCode", "B2");
    prompts->answer(prompt::Answer::Yes);
    trigger(w, "bDeleteOrder");
    // The foreign key from TBGoods makes the server refuse. B2 stays current, and its log line
    // (text plus BrandNo) was already written.
    EXPECT_EQ(prompts->texts().last(), "该记录可能已经发生业务关系！，不能删除");
    EXPECT_EQ(w->dtsBaseData->value("BrandCode").toString(), "B2");
    EXPECT_EQ(logLines(), QStringList{"删除品牌资料01000002"});
    // A free row: gone, logged, the list on its last row.
    prompts->answer(prompt::Answer::Yes);
    pick(w, "BrandCode", "B3");
    trigger(w, "bDeleteOrder");
    // B3 is gone. recNo is 0-based, so 2 is A4, now the last of three rows.
    EXPECT_EQ(column(*w->dtsBaseData, "BrandCode"), QStringList({"B1", "B2", "A4"}));
    EXPECT_EQ(w->dtsBaseData->recNo(), 2);
    EXPECT_EQ(logLines(), QStringList({"删除品牌资料01000002", "删除品牌资料01000003"}));
}

// The delete's log line is written before the delete is tried: a delete the
// server refuses leaves its line, one that goes through leaves one too, and
// an answer of No writes none.
TEST_F(BaseInfoTest, TheDeleteLogLineIsWrittenBeforeTheDelete)
{
    auto* w = open(new TfrmTBBrand);
    // The cases run in order on one window, so each case's rows and lines include the earlier
    // cases' effects. B3 answered No changes nothing. B2 is refused yet logged. A4 is deleted and
    // logged.
    struct Case {
        const char* code;
        prompt::Answer answer;
        QStringList rows;  // left in the list
        QStringList lines; // log lines so far
    } cases[] = {
        {"B3", prompt::Answer::No, {"B1", "B2", "B3", "A4"}, {}},
        {"B2", prompt::Answer::Yes, {"B1", "B2", "B3", "A4"}, {"删除品牌资料01000002"}},
        {"A4", prompt::Answer::Yes, {"B1", "B2", "B3"}, {"删除品牌资料01000002", "删除品牌资料01000004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The row is found by index in the current list, because deletions shift the rows.
        clickRow(w->dbgBaseInfo, column(*w->dtsBaseData, "BrandCode").indexOf(c.code));
        prompts->answer(c.answer);
        trigger(w, "bDeleteOrder");
        EXPECT_EQ(column(*w->dtsBaseData, "BrandCode"), c.rows);
        EXPECT_EQ(logLines(), c.lines);
    }
}

TEST_F(BaseInfoTest, SortsInMemoryQueriesUnderItsFixedPartAndExportsOnce)
{
    auto* w = open(new TfrmTBBrand);
    // strWhere is the fixed part of every query, and here it shuts out the system row B1.
    w->strWhere = "SysFlag = 0";
    // A row added behind the window's back shows only after a new query.
    Db().exec("INSERT INTO TBBrand VALUES ('01000009', 'Z9', '后来牌', 0, 9)");
    QHeaderView* h = w->dbgBaseInfo->horizontalHeader();
    // Title 3 is SysFlag, and title 1 is BrandCode. The first Ctrl-click adds BrandCode ascending,
    // and the second turns it descending. Worked out: the SysFlag 0 rows by code descending give
    // B3, B2, A4, then B1 with SysFlag 1. Z9 is absent because sorting does not requery.
    clickTitle(h, 3);
    clickTitle(h, 1, Qt::ControlModifier);
    clickTitle(h, 1, Qt::ControlModifier);
    EXPECT_EQ(w->dbgBaseInfo->sortMarkers().join(",").toLower(), "sysflag asc,brandcode desc");
    EXPECT_EQ(column(*w->dtsBaseData, "BrandCode"), QStringList({"B3", "B2", "A4", "B1"}));

    // A query: the condition goes inside the fixed part, a lone "或者" row too.
    queryOr("名称", "牌");
    trigger(w, "bQuery");
    EXPECT_EQ(column(*w->dtsBaseData, "BrandCode"), QStringList({"B2", "B3", "A4", "Z9"}));
    EXPECT_EQ(w->dtsBaseData->recNo(), 0);
    // A cancelled query changes nothing.
    onModal("frmFilterCondition", [](QWidget* d) { clickButton(d, "btCancel"); });
    trigger(w, "bQuery");
    EXPECT_EQ(w->dtsBaseData->recordCount(), 4);

    QTemporaryDir dir;
    // Two save names are queued for two exports. Afterwards the folder holds exactly brands.xls,
    // so neither export produced a second file or a doubled extension.
    prompts->files(dir.filePath("brands.xls"));
    prompts->files(dir.filePath("brands"));
    trigger(w, "bExcel");
    trigger(w, "bExcel");
    EXPECT_TRUE(QFile::exists(dir.filePath("brands.xls")));
    EXPECT_FALSE(QFile::exists(dir.filePath("brands.xls.xls")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(BaseInfoTest, OpenErrorsAndMissingSettingsLeaveTheListEmpty)
{
    // A broken text gives exactly one error prompt, with an empty title and the error icon, and
    // leaves the dataset closed.
    Db().exec("UPDATE XTSqlData SET DataSql = 'select * from TBNoSuchTable where %s' WHERE DataNo = 'SQLTBBrand'");
    auto* w = open(new TfrmTBBrand);
    ASSERT_EQ(prompts->messages.size(), 1) << prompts->texts().join("|").toStdString();
    EXPECT_TRUE(prompts->messages[0].text.startsWith("打开数据失败！原因："));
    EXPECT_EQ(prompts->messages[0].title, "");
    EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Error);
    EXPECT_FALSE(w->dtsBaseData->active());
    // Without a key column in the settings the list does not open either.
    Db().exec("UPDATE XTSqlData SET DataSql = 'select * from TBBrand where %s' WHERE DataNo = 'SQLTBBrand'");
    // With no KeyFlag row the window has no key column, so the list stays closed even though the
    // text is valid again.
    Db().exec("UPDATE XTSqlField SET KeyFlag = 0 WHERE DataNo = 'SQLTBBrand'");
    // A distinct object name lets a second brand window open in the same area.
    auto* other = open(new TfrmTBBrand("frmTBBrand2"));
    EXPECT_FALSE(other->dtsBaseData->active());
    switchTo(w);
    trigger(w, "bEdit");
    // Edit and delete are triggered on the closed list, and nothing is expected beyond returning.
    trigger(w, "bDeleteOrder");
}

TEST_F(BaseInfoTest, ClientListsShowOnlyTheOperatorsClients)
{
    // C1 has no OperatorRight, C2 is marked for user 7, and C3 and C4 are marked for others. User
    // 7 is granted rights on both client modules.
    Db().execScript(R"SQL(
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES
            ('C1', 'C1', '公用客户', NULL), ('C2', 'C2', '张三的客户', 'P7P'), ('C3', 'C3', '别人的客户', 'P8P'),
            ('C4', 'C4', '别人的大客户', 'P8PP9P');
        INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
        SELECT '7', ModuleId, 1 FROM XTModule WHERE ModuleNo IN ('frmClientInfo', 'frmClientManage');
    )SQL");
    // Each list is a brand window with no dialog, pointed at the client text and table before
    // open, because the dataset is opened when shown.
    auto list = [this](const char* module) {
        auto* w = new TfrmTBBrand(module, false);
        w->strMDataSQL = "SQLClientList";
        w->strMTableName = "JBClient";
        return open(w);
    };
    for (const char* module : {"frmClientInfo", "frmClientManage"}) {
        SCOPED_TRACE(module);
        // login is called before each list so that ClientRightWhere matches the user. The system
        // user sees all four clients.
        login("102", "boss", "李四");
        EXPECT_EQ(list(module)->dtsBaseData->recordCount(), 4);
        login("7", "clerk", "张三");
        auto* w = list(module);
        EXPECT_EQ(column(*w->dtsBaseData, "ClientNo"), QStringList({"C1", "C2"}));
    }
    // A query by "或者" on others' clients still shows only the operator's.
    login("7", "clerk", "张三");
    auto* w = list("frmClientInfo");
    // The OR condition matches every client name, yet only C1 and C2 return, so the operator limit
    // stays outside the user's OR.
    queryOr("客户", "客户");
    trigger(w, "bQuery");
    EXPECT_EQ(column(*w->dtsBaseData, "ClientNo"), QStringList({"C1", "C2"}));
}

TEST_F(BaseInfoTest, ALogLineThatFailsDoesNotUndoTheDelete)
{
    // The log line is written before the delete; its failure stops nothing.
    Db().exec("ALTER TABLE XTUserLog ADD CONSTRAINT no_delete_lines CHECK (ActionContent NOT LIKE '删除%')");
    auto* w = open(new TfrmTBBrand);
    pick(w, "BrandCode", "A4");
    prompts->answer(prompt::Answer::Yes);
    trigger(w, "bDeleteOrder");
    // The log failure is reported, but the delete still runs: A4 is gone from the table and from
    // the list.
    EXPECT_EQ(prompts->texts().last(), "日志写入错误，连接服务器失败或日志已满！");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM TBBrand WHERE BrandCode = 'A4'").toInt(), 0);
    EXPECT_EQ(column(*w->dtsBaseData, "BrandCode"), QStringList({"B1", "B2", "B3"}));
}
