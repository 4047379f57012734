#pragma once
// What the client-relations window tests share: a fresh account set with
// two sales clerks (7 and 8, holding the rights of these windows, 9 a
// stopped one) and an administrator (102), clients with tokens, an MDI area,
// and record dialogs reached by name. Questions are answered Yes unless a
// test says otherwise.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include "tests/support/MdiHost.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QMdiSubWindow>

class CrmWindowTest : public AccountSetTest {
protected:
    MdiHost mdi{{1200, 760}, {1150, 700}};
    QWidget& main = mdi.main;
    QMdiArea* const area = mdi.area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        prompts->defaultAnswer = prompt::Answer::Yes;
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES
                ('7', 'xsy1', '张三', 0, 0), ('8', 'xsy2', '李四', 0, 0), ('9', 'old', '王五', 0, 1),
                ('102', 'boss', '赵六', 1, 0);
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
            SELECT u.UserNo, m.ModuleId, r.RightTypeNo FROM XTModule m CROSS JOIN XTSysRight r
            CROSS JOIN (VALUES ('7'), ('8')) AS u(UserNo)
            WHERE m.IsMain = 1 AND m.ModuleNo IN ('frmKHBaseData', 'frmShareClient', 'frmMoveClient',
                  'frmClientManage', 'frmClientInfo');
            INSERT INTO JBClientType VALUES ('T1', '001', '批发', '0', 'T1'), ('T2', '002', '华东批发', 'T1', 'T1T2'),
                                            ('T3', '003', '零售', '0', 'T3');
        )SQL");
        login("102", "boss", "赵六");
        Ctx.OrgDptNo = "01";
    }

    void TearDown() override
    {
        WindowCatalogue::clearHost(&main);
        Build::setEnglish(false);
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

    // Opens the window of a main-menu item in the area.
    template <class W>
    W* openMenu(const char* item)
    {
        hostWindows();
        auto* w = dynamic_cast<W*>(WindowCatalogue::openMenuItem(item));
        EXPECT_NE(w, nullptr) << item;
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
