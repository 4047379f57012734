#pragma once
// Query windows driven offscreen in an MDI area on a fresh account set, by
// the operator 李四 (a system user); helpers to fill their panels, read
// their rows and log in a clerk with a few rights.
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootOrder.h"
#include "core/reports/RootReport.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "tests/reports/QueryWindowDriver.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

class QueryWindowTest : public AccountSetTest {
protected:
    QMdiArea area;

    // The documents a fixture wrote as audited, booked in the stock's book
    // as their audits book them (what the stock holds beyond them as an
    // adjustment).
    static void booked() { Db().exec("SELECT CKStockBookRebuild(true)"); }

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
    // Types text into the panel's edit named name (the window brought
    // forward first, as the user goes back to it).
    static void setText(TfrmRootReport* w, const char* name, const QString& text)
    {
        FillQueryControl(w, name, text);
    }
    // Enter in the panel's category box named name opens the category tree
    // form; a double click on the node of category key picks it.
    static void pickCategory(TfrmRootReport* w, const char* name, const char* form, const QString& key)
    {
        auto* e = qobject_cast<QLineEdit*>(w->control(QString::fromLatin1(name)));
        ASSERT_NE(e, nullptr) << name;
        bool picked = false;
        onModal(QString::fromLatin1(form), [&](QWidget* t) {
            auto* tree = qobject_cast<TfrmTypeBase*>(t);
            ASSERT_NE(tree, nullptr);
            doubleClickItem(tree->suitreeBase, FindTypeNode(tree->suitreeBase, key));
            picked = true;
        });
        pressKey(e, Qt::Key_Return);
        EXPECT_TRUE(picked) << "no category tree from " << name;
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
    // The document window the last drill-down from w opened; null when it
    // opened none or no document window.
    static TfrmRootOrder* drilledDocument(TfrmRootReport* w)
    {
        const QList<QWidget*> drilled = w->drilledWindows();
        return drilled.isEmpty() ? nullptr : qobject_cast<TfrmRootOrder*>(drilled.last());
    }
};
