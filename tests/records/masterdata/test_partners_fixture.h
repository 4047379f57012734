#pragma once
// What the staff, warehouse and partner window tests share: a fresh account
// set with a clerk (operator 7, holding the rights of these windows) and an
// administrator (102), an MDI area for the lists, and the record dialogs
// reached by name. Questions are answered Yes unless a test says otherwise.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "tests/support/MdiHost.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QMdiSubWindow>

class MasterWindowTest : public AccountSetTest {
protected:
    MdiHost mdi{{1000, 700}};
    QWidget& main = mdi.main;
    QMdiArea* const area = mdi.area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        prompts->defaultAnswer = prompt::Answer::Yes;
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES
                ('7', 'clerk', '张三', 0), ('102', 'boss', '李四', 1);
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
            SELECT '7', m.ModuleId, r.RightTypeNo FROM XTModule m CROSS JOIN XTSysRight r
            WHERE m.IsMain = 1 AND m.ModuleNo IN ('frmSupplierInfo', 'frmClientInfo', 'frmClientLevelInfo',
                  'frmSupplierType', 'frmClientTpye', 'frmEmployeeInfo', 'frmDepartMent', 'frmStoreInfo');
        )SQL");
        login("102", "boss", "李四");
        Ctx.OrgDptNo = "01";
    }

    void TearDown() override
    {
        WindowCatalogue::clearHost(&main);
        AccountSetTest::TearDown();
    }

    static void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
        GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, false, Ctx.ClientRightWhere);
    }

    // The main window with its MDI area, for windows opened by menu item.
    void hostWindows() { mdi.install(); }

    // A list window of the catalogue, shown in the area.
    template <class W>
    W* openList(const char* name)
    {
        auto* w = dynamic_cast<W*>(WindowCatalogue::create(name));
        EXPECT_NE(w, nullptr) << name;
        if (w)
            w->showInMdi(area);
        return w;
    }

    // Runs fn on the modal window name as D once it is up, and closes it
    // afterwards when fn left it open.
    template <class D>
    void onDialog(const char* name, std::function<void(D*)> fn)
    {
        onModal(name, [fn](QWidget* w) {
            auto* d = dynamic_cast<D*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            fn(d);
            if (d->isVisible())
                pressKeyIn(d, Qt::Key_Escape);
        });
    }

    static QStringList column(const DataSet& ds, const char* field)
    {
        QStringList out;
        for (int r = 0; ds.active() && r < ds.recordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex(field)).toString();
        return out;
    }

    static QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        DataSet ds;
        ds.open(sql, params);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < ds.fieldCount(); ++c) {
                const QVariant v = ds.valueAt(r, c);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << cells.join(QLatin1Char(','));
        }
        return out;
    }
};
