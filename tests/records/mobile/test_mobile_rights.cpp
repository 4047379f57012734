// The print server and the mobile settings answer to rights of their own in
// either build: a clerk without the right is refused at the menu and the
// server never listens; granted, the windows open.
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "records/mobile/MobileSet.h"
#include "records/mobile/PDAPrint2.h"
#include "platform/ui/Text.h"
#include "tests/support/MdiHost.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QTimer>
#include <QMdiSubWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

class MobileRights : public AccountSetTest {
protected:
    MdiHost mdi{{1000, 700}};
    QWidget& mainWindow = mdi.main;
    QMdiArea* const area = mdi.area;
    QTemporaryDir dir;
    QString savedIni;
    int port = 0;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        mdi.install();
        savedIni = Ctx.ConfigIniFile;
        Ctx.ConfigIniFile = dir.filePath("ConfigServer.ini");
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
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
        area->closeAllSubWindows();
        WindowCatalogue::clearHost(&mainWindow);
        Ctx.ConfigIniFile = savedIni;
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }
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
    struct Case {
        const char* item;
        const char* form;
        bool modal;
    } cases[] = {{"PDA1", "frmPDAPrint2", false}, {"N39", "frmMobileSet", true}};
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        Db().exec("DELETE FROM XTOPRight");
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(c.form).arg(english).toStdString());
            EXPECT_FALSE(Db().scalar(QString("SELECT ModuleName FROM %1 WHERE ModuleNo = ? AND IsMain = 1")
                                         .arg(english ? "XTModuleE" : "XTModule"),
                                     {c.form})
                             .toString()
                             .isEmpty());
            // Without the right: the refusal, and no window stays.
            prompts->clear();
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
            for (QMdiSubWindow* sub : area->subWindowList())
                EXPECT_FALSE(sub->widget() && sub->widget()->objectName() == c.form && sub->isVisible());
            EXPECT_FALSE(listening());
            // Granted the browse right: it opens.
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                      "SELECT '7', ModuleId, 1 FROM XTModule WHERE ModuleNo = ? AND IsMain = 1",
                      {c.form});
            prompts->clear();
            bool shown = false;
            if (c.modal)
                onModal(c.form, [&](QWidget* w) {
                    shown = w->isVisible();
                    pressKeyIn(w, Qt::Key_Escape);
                });
            QWidget* w = WindowCatalogue::openMenuItem(c.item);
            if (!c.modal) {
                ASSERT_NE(w, nullptr);
                shown = w->isVisible();
                EXPECT_TRUE(listening());
                w->close();
                settle(50);
            }
            EXPECT_TRUE(shown);
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        }
    }
}
