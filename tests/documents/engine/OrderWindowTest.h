#pragma once
// A fresh account set, an MDI area of the size the main window gives its
// windows at 1280×800, and the operator 李四 (a system user) logged in; the
// windows are closed at the end, any unsaved entry given up.
#include "core/data/PubUtils.h"
#include "core/documents/RootOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>

class OrderWindowTest : public AccountSetTest {
protected:
    QMdiArea area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        area.resize(1280, 680);
        area.show();
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1)");
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
    }
    void TearDown() override
    {
        prompts->defaultAnswer = prompt::Answer::Yes; // "数据没有保存，确实要退出吗？"
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AccountSetTest::TearDown();
    }
};
