// Printing from a window's print menu (preview or direct print of a stored
// template with the window's data and variables, the designer item) and the
// print-template manager.
#include "core/data/BusinessHelpers.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootFamily.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExpr.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "reports/templates/ReportDesign.h"
#include "core/printing/ReportPrinting.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A tool's output; ideographs that PDF text gives as radicals are folded back.
QString run(const QString& program, const QStringList& args)
{
    // Waits at most 60 seconds. If the tool is missing, start fails and the output comes back
    // empty, so the callers' contains checks fail instead of hanging.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Flattens the prepared report page by page and item by item into one list, so a test can compare
// everything it shows in order. For the order template that is the title line, each row's number
// and amount, then the two summary lines.
QStringList texts(const report::PreparedReport& r)
{
    QStringList out;
    for (const report::PreparedPage& p : r.pages)
        for (const report::PreparedItem& it : p.items)
            out << it.text;
    return out;
}

// The title band shows the operator variable. The master band is bound to frDBDataSet1 and prints
// each order with its amount in 0.00 format. The summary adds the amounts and spells the total in
// words. With the two rows 12.0 and 25.0, the total is 12 + 25 = 37, shown as "37.00". The stored
// title differs from the names the tests file the template under, which lets them check which one
// wins.
const char* const orderTemplate = R"(<HalvantaReport version="1" title="模板标题">
 <Band type="ReportTitle" name="T" height="10"><Text width="150">操作员 [操作员]</Text></Band>
 <Band type="MasterData" name="M" height="6" dataset="frDBDataSet1">
  <Text width="40">[OrderNo]</Text><Text x="40" width="30" format="0.00">[Amount]</Text>
 </Band>
 <Band type="ReportSummary" name="S" height="6">
  <Text width="40" format="0.00">合计 [SUM(Amount)]</Text><Text x="40" width="100">大写 [ChangeToCh(SUM(Amount))]</Text>
 </Band>
</HalvantaReport>)";

// A window that prints its orders.
class TfrmOrders : public TfrmRootMDI {
public:
    // The object name matches the ModuleNo the fixtures store templates under, and the designer
    // test expects it back as the manager's print module.
    TfrmOrders() : TfrmRootMDI(nullptr, QStringLiteral("frmProbeOrders"))
    {
        setWindowTitle("调拨单");
        dts = new DataSet(this);
        // Two fixed rows, ordered by OrderNo, so SO1 always comes before SO2 in the printed
        // output.
        dts->open("SELECT * FROM (VALUES ('SO1', 12.0), ('SO2', 25.0)) AS t(OrderNo, Amount) ORDER BY OrderNo");
        // The template's master band names frDBDataSet1, so the window's data reaches the report
        // through this member. A band naming frDBDataSet2 finds nothing and is reported as an
        // error.
        frDBDataSet1 = dts;
        // The print button carries the print menu, as the windows' tool bars do.
        auto* bar = new QToolBar(this);
        body()->addWidget(bar);
        printButton = AddToolButton(bar, "suitbPrint", bPrint, "打印");
        // print() picks items from this button's menu, so the print menu has to be attached here.
        printButton->setMenu(suiPrintMenu);
        printButton->setPopupMode(QToolButton::MenuButtonPopup);
        resize(500, 300);
    }
    // The tests switch printable off to check that neither a template item nor the designer item
    // does anything.
    bool CanPrint() override { return printable; }
    // Print-menu items are found by object name; a template's item is "Pm" followed by its
    // ReportNo.
    QAction* item(const QString& name) const { return suiPrintMenu->findChild<QAction*>(name); }
    // The item of the print menu, picked from the print button's menu.
    void print(const QString& name) { buttonMenu(printButton, name); }
    DataSet* dts;
    QToolButton* printButton;
    bool printable = true;
};

} // namespace

// Logs in a clerk whose name fills the operator variable, and sends direct printing to a PDF in a
// temporary folder while counting the prints.
class Printing : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The current ChangeToCh is saved before RegisterReportFunctions replaces it, so TearDown
        // can put it back. Reversing these two lines would save the replacement instead.
        changeToCh = report::reportFunction("ChangeToCh");
        RegisterReportFunctions();
        Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'clerk', '张三', 0)");
        Ctx.CurUserNo = "101";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "张三";
        // The target captures this fixture, so TearDown clears it before the fixture and its
        // temporary folder go away.
        SetDirectPrintTarget([this](const report::Report& r) {
            r.exportPdf(dir.filePath("printed.pdf"));
            ++printed;
        });
    }
    void TearDown() override
    {
        SetDirectPrintTarget({});
        report::registerReportFunction("ChangeToCh", changeToCh);
        AccountSetTest::TearDown();
    }
    // Returns the new ReportNo as text, ready to append to "Pm" for the menu item's name.
    QString addTemplate(const QString& name, const QByteArray& xml)
    {
        return Db().scalar("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmProbeOrders', ?, ?) RETURNING ReportNo",
                           {name, xml}).toString();
    }
    // The expected amount in words comes from the same MoneyToChinese helper, so the tests never
    // spell it out themselves.
    static QString inWords(double v)
    {
        QString s;
        MoneyToChinese(s, v);
        return s;
    }

    report::ReportFunction changeToCh;
    QTemporaryDir dir;
    int printed = 0;
};

TEST_F(Printing, PreviewShowsTheTemplateWithTheWindowsDataAndVariables)
{
    const QString no = addTemplate("调拨单格式", orderTemplate);
    // With the preview flag on, a menu item opens the preview rather than printing.
    Ctx.PrintPrivew = true;
    TfrmOrders w;
    w.show();
    w.IniPrintMenu();
    ASSERT_NE(w.item("Pm" + no), nullptr);
    QStringList shown;
    QString title;
    // The preview is modal, so its handler is registered before print is called. Closing the
    // preview from the handler is what lets print return.
    onModal("frmReportPreview", [&](QWidget* p) {
        auto* preview = qobject_cast<report::ReportPreview*>(p);
        shown = texts(preview->pages());
        title = preview->windowTitle();
        trigger(preview, "aClose");
    });
    w.print("Pm" + no);
    EXPECT_EQ(title, "调拨单格式"); // the template's name, not its stored title
    // The title line, SO1 12.00, SO2 25.00, then the summary with 12 + 25 = 37 shown as "37.00"
    // and in words.
    EXPECT_EQ(shown, QStringList({"操作员 张三", "SO1", "12.00", "SO2", "25.00", "合计 37.00", "大写 " + inWords(37)}));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(Printing, KeysInThePreviewAreThePreviewsOwn)
{
    const QString no = addTemplate("调拨单格式", orderTemplate);
    Ctx.PrintPrivew = true;
    QPointer<TfrmOrders> w = new TfrmOrders; // an MDI window is freed when it closes
    w->show();
    w->IniPrintMenu();
    onModal("frmReportPreview", [&](QWidget* p) {
        auto* find = Child<QLineEdit>(p, "edtFind");
        pressKey(find, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), find); // not the window's Enter-moves-on
        pressKey(find, Qt::Key_Escape);
        // If Esc did not close the preview, this timer fails the test and closes the preview 100
        // ms later, so the modal loop ends and the test cannot hang.
        QTimer::singleShot(100, [p = QPointer<QWidget>(p)] {
            if (p && p->isVisible()) {
                ADD_FAILURE() << "Esc left the preview open";
                p->close();
            }
        });
    });
    w->print("Pm" + no);
    ASSERT_FALSE(w.isNull()); // Esc closed the preview, not the window behind it
    EXPECT_TRUE(w->isVisible());
    delete w;
}

TEST_F(Printing, WithoutPreviewEveryPageIsPrintedAtOnce)
{
    const QString no = addTemplate("调拨单格式", orderTemplate);
    Ctx.PrintPrivew = false;
    TfrmOrders w;
    w.show();
    w.IniPrintMenu();
    // Checks every 20 ms for a modal window, and fails and closes any that appears, so a stray
    // preview or dialog cannot block the direct print.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a window opened: " << m->objectName().toStdString();
            m->close();
        }
    });
    guard.start(20);
    w.print("Pm" + no);
    EXPECT_EQ(printed, 1);
    const QString pdf = dir.filePath("printed.pdf");
    // The two orders and the summary fit on a single page, so pdfinfo must report exactly one
    // page.
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    for (const QString& part : {QString("操作员 张三"), QString("SO1"), QString("25.00"), QString("合计 37.00"),
                                "大写 " + inWords(37)})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    // After printing, the report's layout carries the template's name rather than its stored
    // title.
    EXPECT_EQ(w.frReport1->layout().title, "调拨单格式");
}

TEST_F(Printing, NothingPrintsWithoutSomethingToPrintOrFromABrokenTemplate)
{
    const QString good = addTemplate("好的", orderTemplate);
    const QString broken = addTemplate("坏的", "<HalvantaReport version=\"9\"/>");
    const QString unbound = addTemplate("没绑定", R"(<HalvantaReport version="1">
 <Band type="MasterData" name="M" height="6" dataset="frDBDataSet2"><Text>[OrderNo]</Text></Band></HalvantaReport>)");
    Ctx.PrintPrivew = false;
    TfrmOrders w;
    w.show();
    w.IniPrintMenu();
    // With CanPrint false, neither a template item nor the designer item may print or ask
    // anything.
    w.printable = false;
    w.print("Pm" + good);
    w.print("Designer"); // no manager either
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(prompts->messages.isEmpty());
    w.printable = true;
    // A template with an unknown version and one bound to a missing dataset each give exactly one
    // error message and print nothing.
    for (const QString& no : {broken, unbound}) {
        prompts->clear();
        w.print("Pm" + no);
        ASSERT_EQ(prompts->messages.size(), 1) << no.toStdString();
        EXPECT_EQ(prompts->messages[0].title, "错误！");
    }
    // After the loop, the remaining message is the unbound template's, and it names the dataset it
    // could not find.
    EXPECT_TRUE(prompts->messages[0].text.contains("frDBDataSet2"));
    EXPECT_EQ(printed, 0);
    // A template deleted after the menu was built.
    Db().exec("DELETE FROM XTReport WHERE ReportNo = ?", {good.toInt()});
    prompts->clear();
    w.print("Pm" + good);
    EXPECT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(printed, 0);
}

TEST_F(Printing, TheDesignerItemOpensTheManagerOfTheWindowAndRebuildsTheMenu)
{
    TfrmOrders w;
    w.show();
    w.IniPrintMenu();
    QString module;
    DataSet* bound = nullptr;
    // The manager opens modal. Its handler records the print module and bound dataset, and checks
    // that the window is its parent before quitting.
    onModal("frmReportDesign", [&](QWidget* m) {
        auto* manager = qobject_cast<TfrmReportDesign*>(m);
        module = manager->PrintModule();
        bound = manager->frDBDataSet1;
        EXPECT_EQ(manager->parent(), &w);
        // A template imported meanwhile shows in the menu afterwards.
        Db().exec("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmProbeOrders', '新格式', ?)",
                  {QByteArray(orderTemplate)});
        trigger(manager, "bQuit");
    });
    w.print("Designer");
    EXPECT_EQ(module, "frmProbeOrders");
    EXPECT_EQ(bound, w.dts);
    EXPECT_TRUE(w.findChildren<TfrmReportDesign*>().isEmpty()); // released
    // Pending events are run before the menu is read, so any queued rebuild has happened by then.
    QApplication::processEvents();
    QStringList items;
    for (QAction* a : w.suiPrintMenu->actions())
        items << a->text();
    // Only the row inserted while the manager was open exists in this test, so the menu holds that
    // item, a separator and the designer item.
    EXPECT_EQ(items, QStringList({"新格式", "-", "报表设计器"}));
}

TEST_F(Printing, DefaultTemplatesComeFromTheAccountSetScript)
{
    // Every default the template delivers is a template the engine reads.
    DbResult q = Db().select("SELECT ReportName, Report FROM XTReport WHERE IsDefault = 1");
    // Each row flagged as default must parse as a template; the row's name is printed when one
    // does not.
    while (q.next())
        EXPECT_NO_THROW(report::ReportTemplate::fromXml(q.value(1).toByteArray())) << q.value(0).toString().toStdString();
    // The function the scripts add them with: protected, readable, replaced in place.
    const int no = Db().scalar("SELECT AddDefaultReport('frmProbeOrders', '默认格式', ?)", {QString(orderTemplate)}).toInt();
    EXPECT_EQ(Db().scalar("SELECT IsDefault FROM XTReport WHERE ReportNo = ?", {no}).toInt(), 1);
    EXPECT_EQ(Db().scalar("SELECT Report FROM XTReport WHERE ReportNo = ?", {no}).toByteArray(), QByteArray(orderTemplate));
    const QByteArray other = R"(<HalvantaReport version="1" title="新"/>)";
    // The module name here differs only in letter case, yet the same number comes back. The count
    // and bytes below show the existing row was overwritten, not joined by a second one.
    EXPECT_EQ(Db().scalar("SELECT AddDefaultReport('FRMPROBEORDERS', '默认格式', ?)", {QString(other)}).toInt(), no);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTReport WHERE ModuleNo = 'frmProbeOrders'").toInt(), 1);
    EXPECT_EQ(Db().scalar("SELECT Report FROM XTReport WHERE ModuleNo = 'frmProbeOrders'").toByteArray(), other);
    // And it prints like any other.
    Ctx.PrintPrivew = false;
    // Puts the order template back, since the replacement has no bands and the print below needs
    // data to show.
    Db().exec("SELECT AddDefaultReport('frmProbeOrders', '默认格式', ?)", {QString(orderTemplate)});
    TfrmOrders w;
    w.show();
    w.IniPrintMenu();
    w.print("Pm" + QString::number(no));
    EXPECT_EQ(printed, 1);
}

// ---- the template manager ----------------------------------------------------

namespace {
// Fails and closes any modal window that opens while it lives.
struct NoModalWindows {
    QTimer timer;
    // Windows whose object name is in allowed are left alone; by default that is only the
    // manager's own name.
    explicit NoModalWindows(QStringList allowed = {"frmReportDesign"})
    {
        QObject::connect(&timer, &QTimer::timeout, [allowed] {
            if (QWidget* m = QApplication::activeModalWidget(); m && !allowed.contains(m->objectName())) {
                ADD_FAILURE() << "a window opened: " << m->objectName().toStdString();
                m->close();
            }
        });
        // A 20 ms poll, so a modal window that should not open is caught soon after it appears.
        timer.start(20);
    }
};

// Returns null when the window is not a report designer.
report::ReportDesigner* designerOf(QWidget* w) { return qobject_cast<report::ReportDesigner*>(w); }
} // namespace

class PrintManager : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // A catalogue row for the module, so per-user rights apply to it. The last test shows a
        // module without such a row grants its templates to everyone.
        Db().exec("INSERT INTO XTModule(ModuleNo, ModuleName, IsMain) VALUES ('frmProbeOrders', '仓库调拨单', 1)");
        // User 102 has SystemFlag 1 and gets no rights rows; the last test shows such an operator
        // still passes the manager's checks.
        Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES "
                  "('101', 'clerk', '张三', 0), ('102', 'boss', '李四', 1), ('103', 'guest', '王五', 0)");
        const int module = Db().scalar("SELECT ModuleId FROM XTModule WHERE ModuleNo = 'frmProbeOrders'").toInt();
        // clerk may view and print, guest only view
        Db().exec("INSERT INTO XTOPRight(UserNo, ModuleId, RightTypeNo) SELECT '101', ?, RightTypeNo FROM XTSysRight "
                  "WHERE AsRightName IN ('bBrowse', 'bPrint')", {module});
        Db().exec("INSERT INTO XTOPRight(UserNo, ModuleId, RightTypeNo) SELECT '103', ?, RightTypeNo FROM XTSysRight "
                  "WHERE AsRightName IN ('bBrowse', 'bAdd', 'bEdit')", {module});
        // own is an ordinary row and sys a default row. Tests pass either one to manager() to make
        // it the current row.
        own = Db().scalar("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmProbeOrders', '格式一', ?) "
                          "RETURNING ReportNo", {QByteArray(orderTemplate)}).toInt();
        sys = Db().scalar("INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault) VALUES "
                          "('frmProbeOrders', '系统格式', ?, 1) RETURNING ReportNo", {QByteArray(systemTemplate)}).toInt();
        // A row of another module, whose absence from every list shows the manager filters by
        // module.
        Db().exec("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('frmOther', '别的', 'x')");
        login("101", "clerk", "张三");
    }
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    // The manager of frmProbeOrders, shown; its list is read.
    std::unique_ptr<TfrmReportDesign> manager(int currentNo = 0)
    {
        // The manager has no parent and is owned by the returned pointer, so it is destroyed when
        // the test's variable goes out of scope.
        auto m = std::make_unique<TfrmReportDesign>(nullptr);
        m->SetPrintModule("frmProbeOrders");
        m->show();
        // With 0, the current row is left as the list opened it.
        if (currentNo)
            EXPECT_TRUE(clickRowWith(m->dbgRpt, "ReportNo", currentNo));
        return m;
    }
    // "name|IsDefault" of every template of the window, in key order.
    QStringList rows()
    {
        QStringList out;
        // Ordered by ReportNo, so rows appear in insertion order, e.g. own, sys, then anything a
        // test adds.
        DbResult q = Db().select("SELECT ReportName || '|' || IsDefault FROM XTReport WHERE ModuleNo = 'frmProbeOrders' "
                                  "ORDER BY ReportNo");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QByteArray bytesOf(int no) { return Db().scalar("SELECT Report FROM XTReport WHERE ReportNo = ?", {no}).toByteArray(); }
    QStringList column(DataSet& ds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex(field)).toString();
        return out;
    }

    static constexpr const char* systemTemplate = R"(<HalvantaReport version="1" title="系统"/>)";
    int own = 0, sys = 0;
    QTemporaryDir dir;
};

TEST_F(PrintManager, ListsTheWindowsTemplatesWithTheDefaultFlagInEachBuild)
{
    for (bool english : {false, true}) {
        // A fresh manager is built on each pass, so titles, captions and the default flag's text
        // are read in the language just set.
        Build::setEnglish(english);
        auto m = manager();
        EXPECT_EQ(m->objectName(), "frmReportDesign");
        EXPECT_EQ(m->windowTitle(), english ? "Design" : "报表设计");
        EXPECT_EQ(column(*m->dtsRept, "ReportName"), QStringList({"格式一", "系统格式"}));
        // SysDefault is derived from IsDefault: own has 0 and shows 否 or No, sys has 1 and shows 是
        // or Yes.
        EXPECT_EQ(column(*m->dtsRept, "SysDefault"), english ? QStringList({"No", "Yes"}) : QStringList({"否", "是"}));
        EXPECT_EQ(m->dbgRpt->column(0).title, english ? "Name" : "报表名称");
        EXPECT_EQ(m->dbgRpt->column(1).title, english ? "System default" : "是否系统默认");
        EXPECT_EQ(m->dbgRpt->column(0).width, 156);
        EXPECT_EQ(m->dbgRpt->column(1).width, 97);
        // suitbPrint carries the rename caption, and the tests use it as the rename button
        // throughout.
        EXPECT_EQ(m->suitbPrint->text(), english ? "Rename" : "改名");
        trigger(m.get(), "bQuit");
        EXPECT_FALSE(m->isVisible());
    }
}

TEST_F(PrintManager, AddingWithAModelCopiesItIntoANewRowThatTheDesignerWritesTo)
{
    auto m = manager(sys); // the selected row is never written
    report::ReportTemplate first;
    onModal("frmRepNameInPut", [&](QWidget* w) {
        auto* input = qobject_cast<TfrmRepNameInPut*>(w);
        // A name of blanks is refused with a message, and the name dialog stays open for another
        // try.
        typeText(input->suiEdtName, "   ");
        clickButton(input, "suibtSave");
        EXPECT_TRUE(prompts->shown("名称不能为空！"));
        EXPECT_TRUE(input->isVisible());
        // The surrounding spaces are dropped: the designer and the new row both get "新格式".
        typeText(input->suiEdtName, " 新格式 ");
        // Each dialog opens from the one before, so each handler registers the next before
        // clicking the button that opens it.
        onModal("frmReptModel", [&](QWidget* w) {
            auto* model = qobject_cast<TfrmReptModel*>(w);
            EXPECT_EQ(column(*model->dtsReptModel, "ReportName"), QStringList({"格式一", "系统格式"}));
            ASSERT_TRUE(clickRowWith(model->dbgReptModel, "ReportName", "格式一"));
            onModal("frmReportDesigner", [&](QWidget* w) {
                auto* d = designerOf(w);
                EXPECT_EQ(d, m->frDesigner1);
                EXPECT_EQ(d->fileName(), "新格式");
                // The model's template under the copy's own name, in the
                // designer's 报表名称 too.
                report::ReportTemplate copy = report::ReportTemplate::fromXml(orderTemplate);
                copy.title = "新格式";
                // The designer holds the model's parsed template with only the title replaced by
                // the new name.
                EXPECT_TRUE(d->layout() == copy);
                EXPECT_EQ(Child<QLineEdit>(d, "edtTitle")->text(), "新格式");
                EXPECT_LE(d->height(), d->screen()->availableGeometry().height());
                trigger(d, "aSave");
                first = d->layout();
                // The second save must land in the same new row: the stored template has one band
                // more than the first save, and rows() shows a single added row.
                buttonMenu(d, "btAddBand", "页脚"); // a second save goes to the same row
                trigger(d, "aSave");
                trigger(d, "aClose");
            });
            doubleClickRow(model->dbgReptModel, model->dtsReptModel->recNo()); // as OK
        });
        clickButton(input, "suibtSave");
    });
    clickButton(m.get(), "suitbAdd");
    // The new row is last, is not a default, and the model rows keep their bytes.
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1", "新格式|0"}));
    const int added = Db().scalar("SELECT ReportNo FROM XTReport WHERE ReportName = '新格式'").toInt();
    const report::ReportTemplate saved = report::ReportTemplate::fromXml(bytesOf(added));
    EXPECT_EQ(saved.bands.size(), first.bands.size() + 1);
    EXPECT_EQ(bytesOf(own), QByteArray(orderTemplate)); // the model stays as it was
    EXPECT_EQ(bytesOf(sys), QByteArray(systemTemplate));
    EXPECT_EQ(m->dtsRept->value("ReportNo").toInt(), added);
    // Once the designer has closed, the manager no longer holds it.
    EXPECT_EQ(m->frDesigner1, nullptr);
}

TEST_F(PrintManager, AnAddLeavesNoRowWhenTheDesignerClosesUnsavedOrTheNameIsCancelled)
{
    auto m = manager(own);
    onModal("frmRepNameInPut", [&](QWidget* w) {
        typeText(qobject_cast<TfrmRepNameInPut*>(w)->suiEdtName, "空白");
        onModal("frmReptModel", [&](QWidget* w) {
            onModal("frmReportDesigner", [&](QWidget* w) {
                auto* d = designerOf(w);
                // Cancelling the model dialog still opens the designer, but with an empty
                // template.
                EXPECT_TRUE(d->layout().bands.isEmpty()); // no model: an empty template
                buttonMenu(d, "btAddBand", "主项数据");
                prompts->answer(prompt::Answer::No); // leave without saving, should it ask
                trigger(d, "aClose");
            });
            // Cancel on the model dialog is what opens the designer handled above.
            clickButton(w, "suibtCancel");
        });
        // Saving the name is what opens the model dialog.
        clickButton(w, "suibtSave");
    });
    clickButton(m.get(), "suitbAdd");
    onModal("frmRepNameInPut", [&](QWidget* w) {
        typeText(qobject_cast<TfrmRepNameInPut*>(w)->suiEdtName, "取消的");
        clickButton(w, "suibtCancel");
    });
    // Cancelling the name dialog must end the add; the model dialog is not among the allowed
    // windows, so it would fail the test if it opened.
    NoModalWindows none({"frmReportDesign", "frmRepNameInPut"}); // no model dialog after a cancel
    clickButton(m.get(), "suitbAdd");
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1"}));
}

TEST_F(PrintManager, ModifyingWritesTheDesignBackIntoTheCurrentRow)
{
    auto m = manager(own);
    QByteArray designed;
    onModal("frmReportDesigner", [&](QWidget* w) {
        auto* d = designerOf(w);
        EXPECT_EQ(d->fileName(), "格式一");
        report::ReportTemplate named = report::ReportTemplate::fromXml(orderTemplate);
        named.title = "格式一"; // the row's name, whatever title it was saved with
        EXPECT_TRUE(d->layout() == named);
        EXPECT_EQ(Child<QLineEdit>(d, "edtTitle")->text(), "格式一");
        buttonMenu(d, "btAddBand", "页脚");
        trigger(d, "aSave");
        // The bytes right after the save are what must end up in the current row.
        designed = d->bytes();
        // Esc is the designer's own: it closes the designer, not the manager behind it.
        pressKey(Child<QWidget>(d, "gvPage"), Qt::Key_Escape);
        QTimer::singleShot(100, [d = QPointer<QWidget>(d)] {
            if (d && d->isVisible()) {
                ADD_FAILURE() << "Esc left the designer open";
                d->close();
            }
        });
    });
    clickButton(m.get(), "suitbEdit");
    // The manager is still shown after the designer closed on Esc.
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(bytesOf(own), designed);
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1"}));
}

TEST_F(PrintManager, DefaultTemplatesCannotBeModifiedRenamedOrDeletedInEitherBuild)
{
    struct Case {
        bool english;
        // A member pointer, so one table drives each button in both languages.
        QToolButton* TfrmReportDesign::*button;
        QString message;
    } cases[] = {
        {false, &TfrmReportDesign::suitbEdit, "系统默认样式不能修改，如需修改请新增一个样式再修改！ "},
        {false, &TfrmReportDesign::suitbPrint, "系统默认样式不能改名！ "},
        {false, &TfrmReportDesign::suitbDeleteOrder, "系统默认样式不能删除！ "},
        {true, &TfrmReportDesign::suitbEdit, "System administrator's data can not be modified! "},
        {true, &TfrmReportDesign::suitbPrint, "System administrator's data can not be rename! "},
        {true, &TfrmReportDesign::suitbDeleteOrder, "System administrator's data can not be deleted! "},
    };
    NoModalWindows none;
    for (const Case& c : cases) {
        Build::setEnglish(c.english);
        prompts->clear();
        // A Yes is queued so that a confirmation, if asked, would go ahead. Unchanged rows then
        // show the refusal came first.
        prompts->answer(prompt::Answer::Yes);
        auto m = manager(sys);
        click(m.get()->*c.button);
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1"}));
        // Answers the case did not use are dropped, so the next case starts without them.
        prompts->answers.clear();
    }
    EXPECT_EQ(bytesOf(sys), QByteArray(systemTemplate));
    // Copying one as a model and exporting it stay allowed (see the add and export tests).
}

TEST_F(PrintManager, RenameAndDeleteChangeTheCurrentRow)
{
    auto m = manager(own);
    onModal("frmUpdateRptName", [&](QWidget* w) {
        auto* dlg = qobject_cast<TfrmUpdateRptName*>(w);
        // The rename dialog opens with an empty field, not the current name.
        EXPECT_TRUE(dlg->suiEdit1->text().isEmpty());
        typeText(dlg->suiEdit1, "  ");
        // suiButton2 confirms. A name of blanks gives the empty-name message checked below, and
        // the dialog stays open.
        clickButton(dlg, "suiButton2"); // a name of blanks is refused
        EXPECT_TRUE(dlg->isVisible());
        typeText(dlg->suiEdit1, "改名后");
        clickButton(dlg, "suiButton2");
    });
    clickButton(m.get(), "suitbPrint");
    EXPECT_EQ(prompts->texts(), QStringList{"名称不能为空！"});
    EXPECT_EQ(rows(), QStringList({"改名后|0", "系统格式|1"}));
    EXPECT_EQ(m->dtsRept->value("ReportNo").toInt(), own);
    // suiButton1 leaves the name as it was.
    onModal("frmUpdateRptName", [&](QWidget* w) { clickButton(w, "suiButton1"); });
    clickButton(m.get(), "suitbPrint");
    EXPECT_EQ(rows(), QStringList({"改名后|0", "系统格式|1"}));

    prompts->clear();
    // Answering No to the delete question keeps the row.
    prompts->answer(prompt::Answer::No);
    clickButton(m.get(), "suitbDeleteOrder");
    EXPECT_EQ(prompts->texts(), QStringList{"您确实要删除该报表吗？ "});
    EXPECT_EQ(rows(), QStringList({"改名后|0", "系统格式|1"}));
    prompts->answer(prompt::Answer::Yes);
    clickButton(m.get(), "suitbDeleteOrder");
    // After a Yes, the row is gone from the table and from the manager's list.
    EXPECT_EQ(rows(), QStringList{"系统格式|1"});
    EXPECT_EQ(column(*m->dtsRept, "ReportName"), QStringList{"系统格式"});

    // A window without templates: delete asks and removes nothing; the rest do nothing.
    auto empty = std::make_unique<TfrmReportDesign>(nullptr);
    empty->SetPrintModule("frmNothing");
    empty->show();
    NoModalWindows none;
    const int stored = Db().scalar("SELECT count(*) FROM XTReport").toInt();
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    // Edit, rename and export do nothing and show no message when there is no row.
    for (QToolButton* b : {empty->suitbEdit, empty->suitbPrint, empty->suitbSave})
        click(b);
    EXPECT_TRUE(prompts->messages.isEmpty());
    // Delete still asks, but with a Yes answer the count of stored rows stays the same.
    clickButton(empty.get(), "suitbDeleteOrder");
    EXPECT_EQ(prompts->texts(), QStringList{"您确实要删除该报表吗？ "});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTReport").toInt(), stored);
}

TEST_F(PrintManager, ExportWritesTheStoredBytesAndImportReadsThemBack)
{
    auto m = manager(sys); // a default template may be exported
    struct Case {
        QString typed, written;
    } cases[] = {{"a", "a.frf"}, {"b.frf", "b.frf"}, {"c.FRF", "c.FRF"}};
    for (const Case& c : cases) {
        prompts->clear();
        prompts->files(dir.filePath(c.typed));
        clickButton(m.get(), "suitbSave");
        EXPECT_EQ(prompts->texts(), QStringList{"导出成功！"});
        QFile f(dir.filePath(c.written));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.written.toStdString();
        EXPECT_EQ(f.readAll(), QByteArray(systemTemplate));
    }
    // "b.frf" must not get a second ending.
    EXPECT_FALSE(QFile::exists(dir.filePath("b.frf.frf")));
    prompts->clear();
    // A path in a missing folder cannot be written, which gives exactly one error message.
    prompts->files(dir.filePath("no/such/folder/x"));
    clickButton(m.get(), "suitbSave");
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].title, "错误！");

    // Import: the name without folder and ending, the bytes as they are.
    const QString file = dir.filePath("外部格式.FRF");
    // The content differs from the stored template, so comparing bytes proves the file is kept as
    // it is.
    const QByteArray content = QByteArray(orderTemplate).replace("模板标题", "外部");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    prompts->clear();
    prompts->files(file);
    clickButton(m.get(), "suitbQuery");
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1", "外部格式|0"}));
    // The imported row becomes the current one.
    const int imported = m->dtsRept->value("ReportNo").toInt();
    EXPECT_EQ(m->dtsRept->value("ReportName").toString(), "外部格式");
    EXPECT_EQ(bytesOf(imported), content);
    // Cancelling the file dialog imports nothing.
    clickButton(m.get(), "suitbQuery");
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(PrintManager, AMalformedFileIsNotImported)
{
    auto m = manager();
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"旧格式.frf", QByteArray("FRF2.4") + QByteArray(2, 0) + "binary"},
        {"错版本.frf", R"(<HalvantaReport version="7"/>)"},
        {"多余.frf", R"(<HalvantaReport version="1"><Script>x</Script></HalvantaReport>)"},
        {"空的.frf", ""},
        {"  .frf", orderTemplate}, // a name of blanks
    };
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromUtf8(f.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.content);
        out.close();
        prompts->clear();
        prompts->files(path);
        clickButton(m.get(), "suitbQuery");
        ASSERT_EQ(prompts->messages.size(), 1) << f.name;
        // Only the blank-named file has valid content, so it fails on its name rather than as a
        // failed import.
        if (f.content != orderTemplate) {
            EXPECT_EQ(prompts->messages[0].title, "错误！");
            EXPECT_TRUE(prompts->messages[0].text.startsWith("导入失败：")) << prompts->messages[0].text.toStdString();
        } else {
            EXPECT_EQ(prompts->messages[0].text, "名称不能为空！");
        }
    }
    // Only the two rows from SetUp remain after all five attempts.
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1"}));
}

TEST_F(PrintManager, AnOperatorWithoutThePrintRightChangesNothing)
{
    // The guest can browse, add and edit but lacks the print right.
    login("103", "guest", "王五");
    const QString file = dir.filePath("x.frf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(orderTemplate);
    }
    auto m = manager(own);
    NoModalWindows none;
    prompts->answer(prompt::Answer::Yes);
    // A Yes answer and a file are queued, so any action that got past the rights check would
    // change the table.
    prompts->files(file);
    for (QToolButton* b : {m->suitbAdd, m->suitbEdit, m->suitbPrint, m->suitbDeleteOrder, m->suitbQuery}) {
        prompts->clear();
        click(b);
        EXPECT_EQ(prompts->texts(), QStringList{"对不起！您没有权限使用该功能，请与系统管理员联系!"})
            << b->objectName().toStdString();
    }
    // Even a save reaching the manager some other way is refused.
    m->frDesigner1SaveReport(QByteArray(systemTemplate), "格式一");
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1"}));
    EXPECT_EQ(bytesOf(own), QByteArray(orderTemplate));
    // Exporting writes nothing to the books and stays open to all.
    prompts->clear();
    clickButton(m.get(), "suitbSave");
    EXPECT_EQ(prompts->texts(), QStringList{"导出成功！"});

    // The system operator needs no right of his own.
    login("102", "boss", "李四");
    prompts->clear();
    prompts->files(file);
    clickButton(m.get(), "suitbQuery");
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(rows(), QStringList({"格式一|0", "系统格式|1", "x|0"}));

    // A window without a catalogue row grants its print action to everyone, and so its templates.
    login("103", "guest", "王五");
    // The guest again, in a module with no catalogue row, where the import succeeds.
    TfrmReportDesign other(nullptr);
    other.SetPrintModule("frmNotRegistered");
    other.show();
    prompts->files(file);
    clickButton(&other, "suitbQuery");
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTReport WHERE ModuleNo = 'frmNotRegistered'").toInt(), 1);
}
