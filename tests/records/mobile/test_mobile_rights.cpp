// The print server and the mobile settings answer to rights of their own in
// either build: a clerk without the right is refused at the menu and the
// server never listens; granted, the windows open.
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "records/mobile/MobileSet.h"
#include "records/mobile/PDAPrint2.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportModel.h"
#include "platform/ui/Text.h"
#include "tests/support/MdiHost.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QTimer>
#include <QMdiSubWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Each test runs in an MDI main window, with ConfigServer.ini moved into a temporary folder and
// pointed at a free local port. It is logged in as clerk 7, who has SystemFlag 0 and starts with
// no rights.
class MobileRights : public AccountSetTest {
protected:
    // mainWindow and area refer into mdi, so mdi must stay declared before them, since members are
    // initialised in declaration order.
    MdiHost mdi{{1000, 700}};
    QWidget& mainWindow = mdi.main;
    QMdiArea* const area = mdi.area;
    QTemporaryDir dir;
    // The global ini path from before the test, put back in TearDown so later tests read the real
    // file.
    QString savedIni;
    int port = 0;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        mdi.install();
        savedIni = Ctx.ConfigIniFile;
        Ctx.ConfigIniFile = dir.filePath("ConfigServer.ini");
        // Listening on port 0 lets the system pick a free port; the probe closes again so the
        // print server can take that port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        // Written under both sections, because the Chinese build reads 服务器配置 and the English one
        // reads SysSet, as the second test's choice of section shows.
        for (const char* section : {"服务器配置", "SysSet"}) {
            WriteIniValue(Ctx.ConfigIniFile, section, "IP", "127.0.0.1");
            WriteIniValue(Ctx.ConfigIniFile, section, "Port", QString::number(port));
        }
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
        Ctx.CurUserNo = "7";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "张三";
    }
    void TearDown() override
    {
        // Sub-windows close first, while the host is still registered; the ini path and build
        // language are restored before the base teardown.
        area->closeAllSubWindows();
        WindowCatalogue::clearHost(&mainWindow);
        Ctx.ConfigIniFile = savedIni;
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }
    // True only when something accepts a connection on the fixture's port within 500 ms, which is
    // how the tests see whether the print server listens.
    bool listening() const
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        return s.waitForConnected(500);
    }
};

} // namespace

TEST_F(MobileRights, ThePrintServerAndTheSettingsOpenOnlyWithTheirRight)
{
    // The menu item to open, the form's object name that windows and rights are matched on, and
    // whether it opens modally.
    struct Case {
        const char* item;
        const char* form;
        bool modal;
    } cases[] = {{"PDA1", "frmPDAPrint2", false}, {"N39", "frmMobileSet", true}};
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        // Cleared at the start of each build's round, since the round before granted rights to
        // both forms.
        Db().exec("DELETE FROM XTOPRight");
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(c.form).arg(english).toStdString());
            // The form must have a main module row with a name in the build's module table, so a
            // refusal below cannot come from a missing module.
            EXPECT_FALSE(Db().scalar(QString("SELECT ModuleName FROM %1 WHERE ModuleNo = ? AND IsMain = 1")
                                         .arg(english ? "XTModuleE" : "XTModule"),
                                     {c.form})
                             .toString()
                             .isEmpty());
            // Without the right: the refusal, and no window stays.
            prompts->clear();
            // A modal window opened despite the refusal would keep openMenuItem from returning;
            // after 3 s the timer fails the case and closes the window so the test goes on.
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [&] {
                if (QWidget* m = QApplication::activeModalWidget(); m && m->objectName() == c.form) {
                    ADD_FAILURE() << "stayed open without the right";
                    m->close();
                }
            });
            guard.start(3000);
            WindowCatalogue::openMenuItem(c.item);
            guard.stop();
            settle(50);
            EXPECT_EQ(prompts->texts(), QStringList{english ? "You are not authorized to use this function!"
                                                            : "对不起！您没有权限使用该功能，请与系统管理员联系!"});
            // No visible sub-window of the form may remain, whether or not one was briefly
            // created.
            for (QMdiSubWindow* sub : area->subWindowList())
                EXPECT_FALSE(sub->widget() && sub->widget()->objectName() == c.form && sub->isVisible());
            // The print server must not have started listening on the refused open.
            EXPECT_FALSE(listening());
            // Granted the browse right: it opens.
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                      "SELECT '7', ModuleId, 1 FROM XTModule WHERE ModuleNo = ? AND IsMain = 1",
                      {c.form});
            prompts->clear();
            bool shown = false;
            // A modal form blocks inside openMenuItem, so its handler is registered first. The
            // handler records that the window showed and presses Escape so the call returns.
            if (c.modal)
                onModal(c.form, [&](QWidget* w) {
                    shown = w->isVisible();
                    pressKeyIn(w, Qt::Key_Escape);
                });
            QWidget* w = WindowCatalogue::openMenuItem(c.item);
            // The non-modal print server returns its window and listens as soon as it opens;
            // closing it here frees the port for the next round.
            if (!c.modal) {
                ASSERT_NE(w, nullptr);
                shown = w->isVisible();
                EXPECT_TRUE(listening());
                w->close();
                settle(50);
            }
            EXPECT_TRUE(shown);
            // Once the right is granted, the open shows no message at all.
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        }
    }
}

// A clerk who may only look at the print server changes neither what every
// workstation printing from the build folder reads: 保存设置 leaves the
// address and port of ConfigServer.ini and the listener as they were, the
// designer's 保存 leaves the delivery's template file; each is refused in
// the rights sentence. Granted 修改, both are written. In either build.
TEST_F(MobileRights, ThePrintServersSettingsAndTemplateAreWrittenOnlyWithTheEditRight)
{
    // A temporary program folder with its own delivery template, written from an empty template so
    // the file starts with a known content to compare against.
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath("PDAPrint"));
    const QString frf = program.filePath("PDAPrint/CKXSCheck.frf");
    {
        QFile shipped(frf);
        ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
        shipped.write(report::ReportTemplate().toXml());
    }
    // The program folder is restored at the end, after both builds have run.
    const QString savedFolder = ProgramFolder();
    SetProgramFolder(program.path());
    Db().exec("INSERT INTO CKXSCheck (OrderNo, OrderDate) VALUES ('XS-001', '2026-12-01')");
    // A missing file reads as <missing>, so an absent template never compares equal to an empty
    // one.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        const QString section = english ? "SysSet" : "服务器配置";
        const QString refused = english ? "You are not authorized to use this function!" : "对不起，你没有权限使用该功能！";
        for (const bool mayEdit : {false, true}) {
            SCOPED_TRACE(mayEdit ? "with 修改" : "浏览 only");
            Db().exec("DELETE FROM XTOPRight");
            // unnest turns the array into one grant per element: {1} gives the browse right alone,
            // and {1,3} adds type 3, which the trace calls 修改.
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', ModuleId, r "
                      "FROM XTModule, unnest(CAST(? AS integer[])) AS r WHERE ModuleNo = 'frmPDAPrint2' AND IsMain = 1",
                      {mayEdit ? "{1,3}" : "{1}"});
            const QByteArray templateBefore = read(frf);
            QString portBefore;
            ReadIniValue(Ctx.ConfigIniFile, section, "IP", portBefore);
            prompts->clear();
            auto* w = qobject_cast<TfrmPDAPrint2*>(WindowCatalogue::openMenuItem("PDA1"));
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(listening());
            // A second free port, asked for after the server has taken the first.
            const int next = [] {
                QTcpServer probe;
                probe.listen(QHostAddress::LocalHost, 0);
                return int(probe.serverPort());
            }();
            typeText(w->suiEdit2, QString::number(next));
            clickButton(w, "bSaveSet");
            QString stored;
            ReadIniValue(Ctx.ConfigIniFile, section, "Port", stored);
            // With the edit right the ini holds the new port; without it, the ini keeps the port
            // the fixture wrote.
            EXPECT_EQ(stored, QString::number(mayEdit ? next : port));
            // With the edit right the server has moved to next, so the fixture's port no longer
            // answers; without it, the old listener goes on answering.
            EXPECT_EQ(listening(), !mayEdit); // the old listener stays unless the new one was taken
            // The designer's save, on the delivery's template.
            onModal("frmReportDesigner", [&](QWidget* d) {
                auto* designer = qobject_cast<report::ReportDesigner*>(d);
                ASSERT_NE(designer, nullptr);
                ASSERT_GE(designer->addBand(report::BandType::ReportTitle), 0);
                ASSERT_GE(designer->addObject(report::ObjectType::Text), 0);
                trigger(designer, "aSave");
                closeBox(designer);
            });
            choose(w->cmbStyle, english ? "Sales Bill" : "销售出库单");
            clickButton(w, "bEditStyle");
            if (mayEdit) {
                EXPECT_NE(read(frf), templateBefore);
                EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
            } else {
                EXPECT_EQ(read(frf), templateBefore);
                // Without the edit right both saves are refused, the settings' and the designer's,
                // with one sentence each.
                EXPECT_EQ(prompts->texts(), QStringList({refused, refused}));
            }
            screenShot(w, QString("frmPDAPrint2 %1 %2").arg(mayEdit ? "edit" : "browse", english ? "en" : "zh"));
            EXPECT_TRUE(closeSubWindow(w));
            settle(50);
            // The next round starts from the port the first one listens on.
            WriteIniValue(Ctx.ConfigIniFile, section, "Port", QString::number(port));
        }
    }
    SetProgramFolder(savedFolder);
}
