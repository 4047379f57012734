#pragma once
// Query windows driven offscreen in an MDI area on a fresh account set, by
// the operator 李四 (a system user); helpers to fill their panels, read
// their rows and log in a clerk with a few rights.
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "core/reports/RootReport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "tests/reports/QueryWindowDriver.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

class QueryWindowTest : public AccountSetTest {
protected:
    QMdiArea area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        area.resize(1200, 800);
        area.show();
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1)");
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }

    // Logs in 王五, an operator who may only view the windows of moduleIds.
    static void loginClerk(std::initializer_list<int> moduleIds)
    {
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0)");
        for (int id : moduleIds)
            Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                      "SELECT '103', ?, RightTypeNo FROM XTSysRight WHERE SysFlag = 1",
                      {id});
        Ctx.CurUserNo = "103";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "王五";
    }
    static void loginClerk(int moduleId) { loginClerk({moduleId}); }
    // Opens a query window by its form name in the MDI area.
    template <class W = TfrmRootReport>
    W* open(const QString& form)
    {
        return OpenQueryWindow<W>(area, form);
    }
    static void setText(TfrmRootReport* w, const char* name, const QString& text)
    {
        FillQueryControl(w, name, text);
    }
    // Column values of the rows of the window, as text.
    static QStringList column(TfrmRootReport* w, const QString& field)
    {
        QStringList out;
        DataSet& d = *w->dtsReport;
        const int f = d.fieldIndex(field);
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.valueAt(r, f).toString();
        return out;
    }
    // Open windows of a form name in the area.
    static int openCount(const QString& form) { return OpenWindowCount(form); }
};
