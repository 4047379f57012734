#pragma once
// What the front-desk window tests share: a fresh account set with the
// administrator logged in, an MDI area for the lists, a warehouse and a
// shop, and small readers of the database.
#include "core/DataModule.h"
#include "core/PubUtils.h"
#include "core/RootBaseInfo.h"
#include "core/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QMdiArea>

class FrontDeskTest : public AccountSetTest {
protected:
    QWidget main;
    QMdiArea* area = nullptr;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        prompts->defaultAnswer = prompt::Answer::Yes;
        area = new QMdiArea(&main);
        area->resize(1200, 760);
        main.resize(1200, 760);
        main.show();
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('01000001', '001', '门店仓');
            INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('01000001', 'S01', '南京路店', '01000001');
        )SQL");
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = QStringLiteral("李四");
        Ctx.OrgDptNo = "01";
    }

    void TearDown() override
    {
        WindowCatalogue::clearHost(&main);
        Build::setEnglish(false);
        AccountSetTest::TearDown();
    }

    template <class W>
    W* openList(const char* name)
    {
        auto* w = dynamic_cast<W*>(WindowCatalogue::create(name));
        EXPECT_NE(w, nullptr) << name;
        if (w)
            w->showInMdi(area);
        return w;
    }

    // Runs fn on the modal window name as D once it is up; closes it after
    // when fn left it open.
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

    static QString one(const QString& sql, const QVariantList& params = {})
    {
        const QStringList r = rows(sql, params);
        return r.isEmpty() ? QStringLiteral("<none>") : r.join(QLatin1Char('|'));
    }

    // True when no field of ds is named like a password.
    static bool noPassword(const DataSet& ds)
    {
        for (int i = 0; i < ds.fieldCount(); ++i)
            if (ds.field(i).name().contains(QLatin1String("password"), Qt::CaseInsensitive))
                return false;
        return true;
    }
};
