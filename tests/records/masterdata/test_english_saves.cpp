// The English build's word on a saved record, for the dialogs saved through
// the one-record base and for the in/out types, which save on their own.
#include "core/windows/RootBaseInfo.h"
#include "records/masterdata/Brand.h"
#include "records/masterdata/InOutType.h"
#include "tests/records/masterdata/test_accounts_fixture.h"
#include <QLineEdit>
#include <QRadioButton>

TEST_F(AccountsTest, EnglishMasterDataSavesSayTheDataWasSaved)
{
    struct Case {
        const char* item;
        const char* dialog;
        std::function<void(TfrmRootSet*)> fill;
        const char* table;
    } cases[] = {
        {"N30", "frmBrandEdit",
         [](TfrmRootSet* d) {
             typeText(child<QLineEdit>(d, "suiedtBrandCode"), "B9");
             typeText(child<QLineEdit>(d, "suiedtBrandName"), "Acme");
         },
         "JBBrand"},
        {"NJBOtherInOut", "frmInOutTypeEdit",
         [](TfrmRootSet* d) {
             typeText(child<QLineEdit>(d, "suidbName"), "Samples out");
             click(child<QRadioButton>(d, "rbInOutFlag1"));
         },
         "JBSTInOutType"},
    };
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(c.item).arg(english).toStdString());
            Db().exec(QString("DELETE FROM %1").arg(c.table));
            auto* list = qobject_cast<TfrmRootBaseInfo*>(WindowCatalogue::openMenuItem(c.item));
            ASSERT_NE(list, nullptr);
            prompts->clear();
            onDialog(c.dialog, [&](TfrmRootSet* d) {
                c.fill(d);
                clickButton(d, "suibtSave");
            });
            trigger(list, "bAdd");
            EXPECT_EQ(count(QString("SELECT count(*) FROM %1").arg(c.table)), 1);
            EXPECT_TRUE(prompts->shown(english ? "Saving the data has succeeded!" : "保存成功"))
                << prompts->texts().join("|").toStdString();
            list->close();
        }
    }
    Build::setEnglish(false);
}
