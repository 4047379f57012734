// The root window and its base family, driven offscreen through small
// windows of their own.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootFamily.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "tests/support/CodeNameDialog.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A bare MDI root window whose body holds three fields in tab order A, memo, B, so the key tests
// can check where focus lands after Enter, Up and Down. It also counts how often IniForm runs.
class TfrmProbe : public TfrmRootMDI {
public:
    explicit TfrmProbe(const QString& name) : TfrmRootMDI(nullptr, name)
    {
        // This title is what the log records as the caption when the module name has no XTModule
        // row (see the unregistered-module test).
        setWindowTitle("探针窗口");
        auto* form = new QFormLayout;
        body()->addLayout(form);
        edtA = new QLineEdit(this);
        edtA->setObjectName("edtA");
        memo = new QPlainTextEdit(this);
        memo->setObjectName("memo");
        edtB = new QLineEdit(this);
        edtB->setObjectName("edtB");
        form->addRow("A", edtA);
        form->addRow("M", memo);
        form->addRow("B", edtB);
    }
    void IniForm() override
    {
        // The base IniForm runs first, so the counter only moves once the base setup has finished;
        // RightsFollowTheOperator expects exactly one run per shown window.
        TfrmRootMDI::IniForm();
        ++iniFormRuns;
    }
    QLineEdit *edtA, *edtB;
    QPlainTextEdit* memo;
    int iniFormRuns = 0;
};

// The fixture seeds module frmCKMove and three operators. clerk (SystemFlag 0) gets the browse,
// add and delete rights. boss has SystemFlag 1 and no XTOPRight rows, and the tests expect every
// right for it. guest has SystemFlag 0 and no rights at all.
class RootTest : public AccountSetTest {
protected:
    // Every MDI window under test is shown in this area. It is sized and shown so that child
    // widgets get real geometry and can take focus.
    QMdiArea area;
    void SetUp() override
    {
        AccountSetTest::SetUp();
        area.resize(1000, 700);
        area.show();
        Db().exec("INSERT INTO XTModule(ModuleNo, ModuleName, IsMain) VALUES ('frmCKMove', '仓库调拨单', 1)");
        Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES "
                  "('101', 'clerk', '张三', 0), ('102', 'boss', '李四', 1), ('103', 'guest', '王五', 0)");
        // The module id is generated by the server, so it is read back and bound into the rights
        // insert rather than written as a literal.
        const int module = Db().scalar("SELECT ModuleId FROM XTModule WHERE ModuleNo = 'frmCKMove'").toInt();
        // clerk: view, add, delete; guest: nothing
        Db().exec("INSERT INTO XTOPRight(UserNo, ModuleId, RightTypeNo) "
                  "SELECT '101', ?, RightTypeNo FROM XTSysRight WHERE AsRightName IN ('bBrowse', 'bAdd', 'bDelete')",
                  {module});
    }
    // The context fields set here are what the windows read for rights checks and log lines; the
    // log records the user name, e.g. "李四| 进入仓库调拨单 模块".
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    // Each XTUserLog row comes back as "UserNo|ActionContent" in LogId order, so tests compare the
    // exact sequence of enter and exit lines.
    QStringList logLines()
    {
        QStringList out;
        DbResult q = Db().select("SELECT UserNo || '|' || ActionContent FROM XTUserLog ORDER BY LogId");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // An enabled action maps to its tag, and a disabled one to -tag-1. So tag 0 becomes -1 when
    // disabled and stays 0 when enabled, and the two states never collide.
    QMap<QString, int> enabledTags(TfrmRoot& w)
    {
        QMap<QString, int> m;
        for (auto& [a, right] : w.rightActions())
            m[a->objectName()] = a->isEnabled() ? TfrmRoot::Tag(a) : -TfrmRoot::Tag(a) - 1;
        return m;
    }
};

} // namespace

TEST_F(RootTest, TheLogWriterPassesALostSessionOnAndReportsTheRest)
{
    // The server refuses the log line with the given SQLSTATE: a lost
    // session (class 08, 57P0x) goes on to the application's reconnect; any
    // other failure is the log writer's own message.
    Db().execScript("CREATE FUNCTION hv_refuse_log() RETURNS trigger LANGUAGE plpgsql AS $$ "
                    "BEGIN RAISE EXCEPTION 'refused' USING ERRCODE = TG_ARGV[0]; END $$");
    // passesOn true means WriteLog rethrows a DbError carrying the same SQLSTATE and shows
    // nothing. false means it swallows the error and shows exactly one message of its own.
    struct Case {
        const char* state;
        bool passesOn;
    } cases[] = {
        {"08006", true},  {"08003", true},  {"57P01", true},  {"57P02", true}, {"57P03", true},
        {"57P04", true},  {"57P05", true},  {"23505", false}, {"40P01", false}, {"57014", false},
        {"53100", false}, {"42501", false},
    };
    TfrmProbe w("frmCKMove");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The trigger takes the SQLSTATE as its argument and is dropped at the end of each pass;
        // the fixed name hv_refuse would make the next CREATE fail if the previous trigger were
        // still there.
        Db().execScript(QString("CREATE TRIGGER hv_refuse BEFORE INSERT ON XTUserLog FOR EACH ROW "
                                "EXECUTE FUNCTION hv_refuse_log('%1')").arg(c.state));
        // Clearing first makes texts() hold only the current case's prompts.
        prompts->clear();
        bool passed = false;
        try {
            w.WriteLog("李四", "探针");
        } catch (const DbError& e) {
            passed = true;
            EXPECT_EQ(e.sqlState(), c.state);
        }
        EXPECT_EQ(passed, c.passesOn);
        EXPECT_EQ(prompts->texts(), c.passesOn ? QStringList() : QStringList{"日志写入错误，连接服务器失败或日志已满！"});
        Db().execScript("DROP TRIGGER hv_refuse ON XTUserLog");
    }
}

TEST_F(RootTest, RightsFollowTheOperator)
{
    // enabled names the actions expected on for that operator; every other right action must be
    // off with tag 0. For clerk, the bAdd and bDelete rights show up as bAdd and bDeleteOrder, and
    // bBrowse enables no action.
    struct Case {
        const char *no, *code, *name;
        QStringList enabled;
    } cases[] = {
        {"102", "boss", "李四", {"bAdd", "bEdit", "bDeleteOrder", "bPrint", "bExcel", "bCheck", "bRed", "bUnCheck"}},
        {"101", "clerk", "张三", {"bAdd", "bDeleteOrder"}},
    };
    for (const Case& c : cases) {
        login(c.no, c.code, c.name);
        // Created with new and never deleted here: Escape closes it inside the MDI area, which
        // then disposes of it.
        auto* w = new TfrmProbe("frmCKMove");
        w->showInMdi(&area);
        for (auto& [a, right] : w->rightActions()) {
            const bool on = c.enabled.contains(a->objectName());
            EXPECT_EQ(a->isEnabled(), on) << c.code << " " << a->objectName().toStdString();
            EXPECT_EQ(TfrmRoot::Tag(a), on ? 1 : 0) << c.code << " " << a->objectName().toStdString();
        }
        EXPECT_EQ(w->iniFormRuns, 1);
        // Escape closes the window and writes its exit line, so the log holds one enter/exit pair
        // per operator, in loop order.
        pressKeyIn(w, Qt::Key_Escape);
    }
    EXPECT_EQ(logLines(), QStringList({"李四| 进入仓库调拨单 模块", "李四| 退出仓库调拨单 模块",
                                       "张三| 进入仓库调拨单 模块", "张三| 退出仓库调拨单 模块"}));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(RootTest, WithoutTheViewRightTheWindowClosesAndLoadsNothing)
{
    login("103", "guest", "王五");
    // QPointer lets the test see the window being deleted without touching a dangling pointer.
    QPointer<TfrmProbe> w = new TfrmProbe("frmCKMove");
    w->showInMdi(&area);
    EXPECT_EQ(prompts->texts(), QStringList{"对不起！您没有权限使用该功能，请与系统管理员联系!"});
    // Refused windows close through a posted event followed by a deferred delete. processEvents
    // runs the close, and the explicit DeferredDelete pass is what actually destroys the window.
    QApplication::processEvents(); // the posted close, and the deferred delete
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // The window never finished opening, so only the entry line exists.
    EXPECT_EQ(logLines(), QStringList{"王五| 进入仓库调拨单 模块"}); // no exit line
}

TEST_F(RootTest, AModalDialogWithoutTheViewRightEndsItsLoop)
{
    Db().exec("INSERT INTO XTModule(ModuleNo, ModuleName, IsMain) VALUES ('frmProbeDlg', '对话框', 1)");
    login("103", "guest", "王五");
    TfrmRootDialog dlg(nullptr, "frmProbeDlg");
    // The guard ends a dialog that fails to refuse itself, so the test cannot hang. Its still
    // being active afterwards proves exec returned on its own, well before five seconds.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dlg, [&] { ADD_FAILURE() << "dialog stayed open"; dlg.done(0); });
    guard.start(5000);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(guard.isActive());
}

// A module name with no XTModule row enables every right action with tag 1, even for guest, and
// logs the window title as the module caption.
TEST_F(RootTest, UnregisteredModulesGrantEverythingAndLogTheCaption)
{
    login("103", "guest", "王五");
    auto* w = new TfrmProbe("frmNotRegistered");
    w->showInMdi(&area);
    for (auto& [a, right] : w->rightActions()) {
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(TfrmRoot::Tag(a), 1);
    }
    pressKeyIn(w, Qt::Key_Escape);
    // After the switch to English, the fixed words around the caption change ("Enter"/"Exit",
    // "Module") but the caption itself stays the window title.
    Build::setEnglish(true);
    auto* e = new TfrmProbe("frmNotRegistered");
    e->showInMdi(&area);
    pressKeyIn(e, Qt::Key_Escape);
    EXPECT_EQ(logLines(), QStringList({"王五| 进入探针窗口 模块", "王五| 退出探针窗口 模块", "王五| Enter探针窗口 Module",
                                       "王五| Exit探针窗口 Module"}));
}

TEST_F(RootTest, SystemWindowsSkipRightsAndLogs)
{
    login("103", "guest", "王五");
    // These window names skip the rights pass entirely: a button disabled before show stays
    // disabled, and no log line or prompt appears.
    for (const char* name : {"frmMain", "frmUseAccount", "frmCreateAccount", "frmGuidForm", "frmSplash"}) {
        TfrmRootDialog w(nullptr, name);
        w.bAdd->setEnabled(false);
        w.show();
        EXPECT_FALSE(w.bAdd->isEnabled()) << name; // designed state kept
        w.Close();
    }
    TfrmRootDialog login(nullptr, "frmOpertorLogin");
    login.setWindowTitle("用户登陆");
    login.show();
    pressKeyIn(&login, Qt::Key_Escape);
    // the login window logs like any other; a window that names nothing
    // (a progress box) writes no empty line
    TfrmRootDialog progress(nullptr, "frmProgressForm");
    progress.show();
    pressKeyIn(&progress, Qt::Key_Escape);
    EXPECT_EQ(logLines(), QStringList({"王五| 进入用户登陆 模块", "王五| 退出用户登陆 模块"}));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(RootTest, EnterUpDownAndEscFollowTheKeyConventions)
{
    login("102", "boss", "李四");
    auto* w = new TfrmProbe("frmCKMove");
    w->showInMdi(&area);
    // The area must be the active window, or key presses would not move focus and focusWidget()
    // would not report where it went.
    area.show();
    QApplication::setActiveWindow(&area);
    click(w->edtA);
    pressKey(w->edtA, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->memo);
    pressKey(w->memo, Qt::Key_Return); // a memo takes Enter as a new line
    EXPECT_EQ(QApplication::focusWidget(), w->memo);
    EXPECT_EQ(w->memo->toPlainText(), "\n");
    pressKey(w->memo, Qt::Key_Down); // and keeps the arrows
    EXPECT_EQ(QApplication::focusWidget(), w->memo);
    click(w->edtB);
    pressKey(w->edtB, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), w->memo);
    click(w->edtA);
    pressKey(w->edtA, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->memo);
    // The guard is taken before Escape, because Escape deletes w and the pointer could no longer
    // be used.
    QPointer<TfrmProbe> guard(w);
    pressKey(w->memo, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// In a grid bound to a dataset, Up and Down stay in the grid, even when it has no rows. In the
// cases listed, only Up on the first row leaves, and focus goes to edtB, the widget before the
// grid in focus order.
TEST_F(RootTest, UpAndDownStayInAGridWithADataSetAlsoWithoutRows)
{
    login("102", "boss", "李四");
    auto* w = new TfrmProbe("frmCKMove");
    auto* grid = new DBGrid(w);
    grid->setObjectName("dbgProbe");
    w->body()->addWidget(grid);
    auto* ds = new DataSet(w);
    grid->setDataSet(ds);
    DBGrid::Column n;
    n.fieldName = "n";
    grid->addColumn(n);
    grid->applyColumns();
    w->showInMdi(&area);
    QApplication::setActiveWindow(&area);
    struct Case {
        int rows, row;
        Qt::Key key;
        bool stays;
    } cases[] = {
        {0, -1, Qt::Key_Down, true}, {0, -1, Qt::Key_Up, true}, {3, 0, Qt::Key_Down, true},
        {3, 1, Qt::Key_Up, true},    {3, 0, Qt::Key_Up, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, row " << c.row << (c.key == Qt::Key_Up ? " Up" : " Down"));
        // Each case reopens the dataset with c.rows rows, so a zero-row case gets an empty result.
        ds->open("SELECT n FROM generate_series(1, ?) n", {c.rows});
        // Row -1 marks the empty cases: with no row to click, the test clicks the grid itself to
        // give it focus.
        if (c.row >= 0)
            clickRow(grid, c.row);
        else
            click(grid);
        pressKey(grid, c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.stays ? static_cast<QWidget*>(grid) : w->edtB);
    }
    w->Close();
}

// A cell being typed into is part of its grid: Enter goes on to the grid's
// next cell and Down to the next row, the focus staying in the grid.
TEST_F(RootTest, KeysInAGridCellEditorFollowTheGrid)
{
    login("102", "boss", "李四");
    auto* w = new TfrmProbe("frmCKMove");
    auto* grid = new DBGrid(w);
    grid->setObjectName("dbgProbe");
    // With this set, committing a value in row 0 column n leaves the current cell at row 0 column
    // m rather than moving focus out of the grid.
    grid->setEnterMovesNext(true);
    w->body()->addWidget(grid);
    auto* ds = new DataSet(w);
    grid->setDataSet(ds);
    for (const char* f : {"n", "m"}) {
        DBGrid::Column c;
        c.fieldName = f;
        grid->addColumn(c);
    }
    grid->applyColumns();
    w->showInMdi(&area);
    QApplication::setActiveWindow(&area);
    ds->open("SELECT n, n * 10 AS m FROM generate_series(1, 3) n");
    // Focus counts as inside when it is on the grid or any descendant, because an open cell editor
    // is a child widget of the grid.
    const auto inGrid = [grid] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == grid || grid->isAncestorOf(f));
    };
    ASSERT_TRUE(typeCell(grid, 0, "n", "7"));
    EXPECT_TRUE(inGrid()) << "Enter left the grid";
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // The typed 7 must reach the dataset's row 0, not just the editor.
    EXPECT_EQ(ds->valueAt(0, ds->fieldIndex("n")).toInt(), 7);
    QWidget* editor = openEditor(grid, 0, "m");
    ASSERT_TRUE(editor);
    pressKey(editor, Qt::Key_Down);
    EXPECT_TRUE(inGrid()) << "Down left the grid";
    EXPECT_EQ(grid->currentIndex().row(), 1);
    w->Close();
}

// ---- one-record edit dialog -----------------------------------------------

namespace {
// A code/name dialog over t_brand, keyed by BrandNo. Its save refuses an empty code before the
// save pattern runs.
class TfrmBrandEditProbe : public TCodeNameDialog {
public:
    explicit TfrmBrandEditProbe(QWidget* owner)
        : TCodeNameDialog(owner, "frmBrandEditProbe", "BrandCode", "BrandName", true)
    {
        strTableName = "t_brand";
        strTableKey = "BrandNo";
        strBaseSQL = "SELECT * FROM t_brand WHERE 1=1";
    }
    void suibtSaveClick() override
    {
        // The lambda returning false stops the save after its own message. The next argument is
        // the text the tests expect when the unique code is already taken, and edtCode is the
        // control passed along with it.
        SaveWithPattern(
            [this] {
                if (edtCode->text().trimmed().isEmpty()) {
                    ShowInfoMsg("品牌编号不能为空");
                    return false;
                }
                return true;
            },
            "保存失败，已存在相同编号", edtCode);
    }
};

// The fixture logs in as boss and sets organisation code "01". It creates t_brand with one row
// whose DownLogNo is 41, and counts recordSaved signals. The dialog is owned by the unique_ptr,
// with owner as its Qt parent.
class EditDialog : public RootTest {
protected:
    QWidget owner;
    int savedSignals = 0;
    std::unique_ptr<TfrmBrandEditProbe> dlg;
    void SetUp() override
    {
        RootTest::SetUp();
        login("102", "boss", "李四");
        Ctx.OrgDptNo = "01";
        Db().execScript("CREATE TABLE t_brand (BrandNo citext PRIMARY KEY, BrandCode citext UNIQUE, "
                        "BrandName citext, DownLogNo integer)");
        Db().exec("INSERT INTO t_brand VALUES ('01000001', 'B1', '老牌', 41)");
        dlg = std::make_unique<TfrmBrandEditProbe>(&owner);
        QObject::connect(dlg.get(), &TfrmRoot::recordSaved, [this] { ++savedSignals; });
    }
    // intEdit 1 adds, 2 edits the row named by key, and 3 only views it. Both are set before show
    // because showing is what loads the record.
    void openWith(int editFlag, const QString& key = {})
    {
        dlg->intEdit = editFlag;
        dlg->strKeyValue = key;
        dlg->show();
    }
};
} // namespace

TEST_F(EditDialog, AddSavesWithNewKeyAndNextChangeNumber)
{
    // The seeded row carries 41, so the added row is expected to get 42. It must also get a
    // non-empty key that differs from the existing 01000001.
    openWith(1);
    typeText(dlg->edtCode, "B2");
    typeText(dlg->edtName, "新牌");
    // F5 triggers the same save as the save button.
    pressKey(dlg->edtName, Qt::Key_F5);
    EXPECT_EQ(prompts->texts(), QStringList{"保存成功"});
    EXPECT_EQ(savedSignals, 1);
    DbResult q = Db().select("SELECT BrandNo, DownLogNo FROM t_brand WHERE BrandCode = 'B2'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 42);
    EXPECT_FALSE(q.value(0).toString().isEmpty());
    EXPECT_NE(q.value(0).toString(), "01000001");
    EXPECT_FALSE(dlg->isVisible()); // closed after saving
    EXPECT_TRUE(logLines().contains("李四|新增完毕" + dlg->ModuleCName()));
}

TEST_F(EditDialog, EditSavesTheRowWithTheNextChangeNumber)
{
    // Editing bumps the row's DownLogNo from 41 to 42. The count staying at 1 shows the save
    // updated the row instead of inserting a new one.
    openWith(2, "01000001");
    EXPECT_EQ(dlg->edtName->text(), "老牌");
    typeText(dlg->edtName, "改名");
    clickButton(dlg.get(), "suibtSave");
    DbResult q = Db().select("SELECT BrandName, DownLogNo FROM t_brand WHERE BrandNo = '01000001'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "改名");
    EXPECT_EQ(q.value(1).toInt(), 42);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_brand").toInt(), 1);
}

TEST_F(EditDialog, ViewModeIsReadOnlyAndF5DoesNothing)
{
    // Every control the record feeds and every check box ("continue"
    // included) follows the mode.
    for (int flag : {3, 2, 3}) {
        SCOPED_TRACE(flag);
        openWith(flag, "01000001");
        const bool editable = flag != 3;
        EXPECT_EQ(dlg->suibtSave->isEnabled(), editable);
        EXPECT_EQ(dlg->edtName->isEnabled(), editable);
        EXPECT_EQ(dlg->suichkContinue->isEnabled(), editable);
        dlg->Close();
    }
    openWith(3, "01000001");
    // In view mode F5 must not save: no prompt appears and no recordSaved signal fires.
    pressKeyIn(dlg.get(), Qt::Key_F5);
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(savedSignals, 0);
}

TEST_F(EditDialog, DuplicateCodeKeepsTheDialogAndItsValues)
{
    openWith(1);
    // B1 already exists, so BrandCode's UNIQUE constraint rejects the insert. The dialog stays
    // open with its dataset still editing, so a corrected code can be saved straight away.
    typeText(dlg->edtCode, "B1");
    typeText(dlg->edtName, "重复");
    clickButton(dlg.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList{"保存失败，已存在相同编号"});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(savedSignals, 0);
    EXPECT_EQ(dlg->edtName->text(), "重复");
    EXPECT_TRUE(dlg->dtsBaseInfo->isEditing());
    // corrected, it saves under a fresh key
    typeText(dlg->edtCode, "B3");
    clickButton(dlg.get(), "suibtSave");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_brand WHERE BrandCode = 'B3'").toInt(), 1);
    EXPECT_EQ(savedSignals, 1);
}

TEST_F(EditDialog, OtherFailuresShowTheServersReasonAndKeepTheData)
{
    // This CHECK failure is not a duplicate, so the prompt must carry the generic prefix followed
    // by the server's message, which names the constraint.
    Db().exec("ALTER TABLE t_brand ADD CONSTRAINT t_brand_name_short CHECK (length(BrandName) < 5)");
    openWith(1);
    typeText(dlg->edtCode, "B7");
    typeText(dlg->edtName, "太长的品牌名称");
    clickButton(dlg.get(), "suibtSave");
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith("保存失败，原因：")) << prompts->texts()[0].toStdString();
    EXPECT_TRUE(prompts->texts()[0].contains("t_brand_name_short"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->dtsBaseInfo->isEditing());
    EXPECT_EQ(dlg->edtName->text(), "太长的品牌名称");
}

TEST_F(EditDialog, ContinueLeavesTheNamedColumnsOutOfTheCopy)
{
    // PostgreSQL folds the unquoted column names in CREATE TABLE to lower case, so the real column
    // name is brandcode.
    dlg->NotCopiedFields = {"brandcode"};
    openWith(1);
    tick(dlg->suichkContinue);
    typeText(dlg->edtCode, "B8");
    typeText(dlg->edtName, "留名");
    clickButton(dlg.get(), "suibtSave");
    EXPECT_EQ(dlg->edtCode->text(), "");
    EXPECT_EQ(dlg->edtName->text(), "留名");
    // Even with "continue" ticked, the copied record gets an empty key, so the next save creates a
    // new row.
    EXPECT_TRUE(dlg->dtsBaseInfo->value("BrandNo").toString().isEmpty()); // the key is never copied
}

TEST_F(EditDialog, ContinueKeepsACopyAndNeedsTheOrganisationCode)
{
    openWith(1);
    tick(dlg->suichkContinue);
    typeText(dlg->edtCode, "B4");
    typeText(dlg->edtName, "连续");
    // With "continue" ticked, the save keeps the dialog open in add mode with a copy of the
    // values. Only the code has to change before the next save, which yields two rows named 连续.
    clickButton(dlg.get(), "suibtSave");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->intEdit, 1);
    EXPECT_EQ(dlg->edtName->text(), "连续"); // the copy
    typeText(dlg->edtCode, "B5");
    clickButton(dlg.get(), "suibtSave");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_brand WHERE BrandName = '连续'").toInt(), 2);
    // Without the organisation code the record still saves, but no copy follows.
    Ctx.OrgDptNo.clear();
    prompts->clear();
    typeText(dlg->edtCode, "B6");
    clickButton(dlg.get(), "suibtSave");
    EXPECT_EQ(prompts->texts(), QStringList({"保存成功", "请先设置机构标志号！"}));
}

TEST_F(EditDialog, ClosingAsksOnlyWithUnsavedChanges)
{
    openWith(2, "01000001");
    // The record is unchanged, so cancel closes without asking.
    clickButton(dlg.get(), "suibtCancel"); // unchanged: no question
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(prompts->messages.isEmpty());
    openWith(2, "01000001");
    typeText(dlg->edtName, "未保存");
    // The queued answer replies to the next question, so No here keeps the dialog open with its
    // edits.
    prompts->answer(prompt::Answer::No);
    clickButton(dlg.get(), "suibtCancel");
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].text, "基本资料未保存,是否要退出吗？");
    EXPECT_EQ(prompts->messages[0].title, "询问");
    EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Question);
    EXPECT_EQ(prompts->messages[0].buttons, prompt::Buttons::YesNo);
    // The question defaults to No, so pressing Enter in it keeps the edits.
    EXPECT_EQ(prompts->messages[0].defaultButton, prompt::Answer::No); // Enter keeps the edits
    // After Yes, Escape closes the dialog and drops the unsaved name, so the stored name remains
    // 老牌.
    prompts->answer(prompt::Answer::Yes);
    pressKeyIn(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Db().scalar("SELECT BrandName FROM t_brand").toString(), "老牌");
}

// Escape pressed inside a dialog parented to a root window must close only that dialog. The root
// window's own Escape handling must neither close nor delete the window behind it.
TEST_F(RootTest, KeysOfADialogParentedToARootWindowStayWithTheDialog)
{
    login("102", "boss", "李四");
    auto* w = new TfrmProbe("frmCKMove");
    w->showInMdi(&area);
    QPointer<TfrmProbe> guard(w);
    QDialog box(w); // as a message box over the window is parented
    auto* edit = new QLineEdit(&box);
    box.show();
    pressKey(edit, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard.isNull()); // the window behind stays
    EXPECT_FALSE(box.isVisible()); // the dialog handled its own Esc
    w->Close();
}

TEST_F(RootTest, ModuleColumnsAreForSystemOperatorsOnly)
{
    // The grid's menu item "修改模块列", for the key the grid names.
    login("101", "clerk", "张三");
    auto* w = new TfrmProbe("frmCKMove");
    auto* grid = new DBGrid(w);
    grid->setObjectName("dbgProbe");
    w->body()->addWidget(grid);
    grid->setPopupMenu(w->suiDetailMenu);
    QString key = "frmCKMove";
    // key is captured by reference, so each menu use sees its current value: a non-system operator
    // is refused, an empty key does nothing, and boss opens the column dialog.
    w->AddColumnMenuItems(grid, [&] { return key; });
    w->showInMdi(&area);
    contextMenu(grid, "修改模块列");
    EXPECT_TRUE(prompts->shown("对不起，只有系统管理才有该权限！"));
    prompts->clear();
    key.clear(); // no key: nothing at all
    contextMenu(grid, "修改模块列");
    EXPECT_TRUE(prompts->messages.isEmpty());
    login("102", "boss", "李四");
    key = "frmCKMove";
    QString opened;
    // The handler answers the next modal window named frmSetColumns by cancelling it, so the
    // saved-columns message must not appear.
    onModal("frmSetColumns", [&](QWidget* m) {
        opened = m->objectName();
        clickButton(m, "btnCancel");
    });
    contextMenu(grid, "修改模块列");
    EXPECT_EQ(opened, "frmSetColumns");
    EXPECT_FALSE(prompts->shown("模块列已保存，重新打开此窗体可改变列设置！")); // closed without saving
    w->Close();
}

TEST_F(RootTest, ATopLevelWindowClosedFromItsFrameCloses)
{
    login("102", "boss", "李四");
    TfrmRootDialog dlg(nullptr, "frmCKMove");
    dlg.show();
    // close() is what the title bar's close button calls. It must return true and still write the
    // exit line after the entry line.
    EXPECT_TRUE(dlg.close()); // what the title bar's close button does
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(logLines(), QStringList({"李四| 进入仓库调拨单 模块", "李四| 退出仓库调拨单 模块"}));
}
