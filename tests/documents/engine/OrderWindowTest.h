#pragma once
// A fresh account set, an MDI area for document windows and the operator
// 李四 (a system user) logged in; the windows are closed without questions.
#include "core/PubUtils.h"
#include "core/documents/RootOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <QAction>
#include <QApplication>
#include <QMdiArea>

class OrderWindowTest : public AccountSetTest {
protected:
    QMdiArea area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        area.resize(1000, 700);
        area.show();
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1)");
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
    }
    void TearDown() override
    {
        for (auto* w : area.findChildren<TfrmRootOrder*>())
            w->bSave->setEnabled(false); // no close question while tearing down
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AccountSetTest::TearDown();
    }
};
