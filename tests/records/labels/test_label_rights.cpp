// The label window answers to a right of its own in either build: a clerk
// without it is refused at the menu, one who holds it gets the window.
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "records/labels/PrintBarcode.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QTimer>

// The clerk has SystemFlag 0 and is made the current user, so the window answers only to the
// rights the test grants.
TEST_F(AccountSetTest, TheLabelWindowOpensOnlyWithItsRight)
{
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
    Ctx.CurUserNo = "7";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    // XTOPRight is emptied at the start of each build's pass, so the right granted in the Chinese
    // pass cannot carry over to the English one.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("DELETE FROM XTOPRight");
        // The English build reads menu names from XTModuleE and the Chinese build from XTModule.
        EXPECT_EQ(Db().scalar(QString("SELECT ModuleName FROM %1 WHERE ModuleNo = 'frmPrintBarcode' AND IsMain = 1")
                                  .arg(english ? "XTModuleE" : "XTModule"))
                      .toString(),
                  english ? "Print Barcode Labels" : "条码打印");
        bool shown = false;
        // Records whether the window is visible, then presses Escape to close the modal window so
        // that openMenuItem can return.
        auto watch = [&](QWidget* w) {
            shown = w->isVisible();
            pressKeyIn(w, Qt::Key_Escape);
        };
        // Refused: the dialog ends at once (a guard ends it when it does not).
        prompts->clear();
        // If the window opened modally despite the refusal, openMenuItem would block; after 3
        // seconds this timer records a failure and closes the window.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget(); m && m->objectName() == "frmPrintBarcode") {
                ADD_FAILURE() << "the label window stayed open without the right";
                m->close();
            }
        });
        guard.start(3000);
        WindowCatalogue::openMenuItem("NBarCode");
        guard.stop();
        EXPECT_EQ(prompts->texts(), QStringList{english ? "You are not authorized to use this function!"
                                                        : "对不起！您没有权限使用该功能，请与系统管理员联系!"});
        // The right is granted with the ModuleId from XTModule in both builds.
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "SELECT '7', ModuleId, 1 FROM XTModule WHERE ModuleNo = 'frmPrintBarcode' AND IsMain = 1");
        prompts->clear();
        shown = false;
        onModal("frmPrintBarcode", watch);
        WindowCatalogue::openMenuItem("NBarCode");
        EXPECT_TRUE(shown);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    }
    // Puts back the Chinese build for the tests that follow.
    Build::setEnglish(false);
}
