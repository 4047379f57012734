#pragma once
// A fresh account set with a system operator logged in, a main window with
// an MDI area for the lists, and the helpers of the account tests.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootFamily.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "tests/support/MdiHost.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QMdiSubWindow>
#include <QPushButton>

class AccountsTest : public AccountSetTest {
protected:
    MdiHost mdi{{1000, 700}};
    QWidget& mainWindow = mdi.main;
    QMdiArea* const area = mdi.area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        mdi.install();
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1)");
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
        Ctx.OrgDptNo = "1111";
    }
    void TearDown() override
    {
        WindowCatalogue::clearHost(&mainWindow);
        AccountSetTest::TearDown();
    }

    // The window the main menu opens at item.
    template <class W>
    W* openItem(const char* item)
    {
        auto* w = qobject_cast<W*>(WindowCatalogue::openMenuItem(item));
        EXPECT_NE(w, nullptr) << item;
        return w;
    }
    static QString rows(const QString& sql, const QVariantList& params = {})
    {
        DataSet ds;
        ds.open(sql, params);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < ds.fieldCount(); ++c)
                cells << ds.valueAt(r, c).toString();
            out << cells.join(",");
        }
        return out.join("|");
    }
    static int count(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toInt(); }
    // Runs fn on the edit dialog name once the step after this shows it,
    // then closes the dialog when fn left it open (its edits dropped).
    void onDialog(const QString& name, std::function<void(TfrmRootSet*)> fn)
    {
        onModal(name, [this, fn](QWidget* w) {
            auto* dlg = qobject_cast<TfrmRootSet*>(w);
            ASSERT_NE(dlg, nullptr);
            fn(dlg);
            if (!dlg->isVisible())
                return;
            if (dlg->dtsBaseInfo->isEditing() && !dlg->dtsBaseInfo->isEmpty())
                prompts->answer(prompt::Answer::Yes); // leave without saving
            clickButton(dlg, "suibtCancel");
        });
    }
};
