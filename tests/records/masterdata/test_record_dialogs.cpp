// What every record dialog of the master data and the front desk does
// alike, driven from its list as a clerk does: a code is stored without the
// blanks around it, so a second record of the same code is refused.
#include "core/windows/RootBaseInfo.h"
#include "platform/ui/DataBind.h"
#include "tests/records/masterdata/test_partners_fixture.h"
#include <QLineEdit>

namespace {

// The box of a dialog that shows column, or null.
QLineEdit* boxOf(QWidget* dialog, const QString& column)
{
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (const DataLink* l = DataLink::of(e); l && l->fieldName().compare(column, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

class RecordDialogs : public MasterWindowTest {
protected:
    // Runs fn on the record dialog that list's "新增" opens; a dialog fn
    // leaves open is closed, what it holds given up.
    void onNew(TfrmRootBaseInfo* list, const std::function<void(TfrmRootSet*)>& fn)
    {
        whenModal([this, fn](QWidget* w) {
            auto* d = dynamic_cast<TfrmRootSet*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            fn(d);
            if (d->isVisible()) {
                prompts->answer(prompt::Answer::Yes);
                pressKeyIn(d, Qt::Key_Escape);
            }
        });
        trigger(list, "bAdd");
    }
};

} // namespace

// A code typed with blanks around it is stored without them, in both
// builds: the record is found by the code, and a second record whose code
// differs only by blanks is refused as the same code.
TEST_F(RecordDialogs, ACodeIsStoredWithoutTheBlanksAroundIt)
{
    struct Case {
        const char* list;
        const char* table;
        const char* code;
        const char* name;
    } cases[] = {
        {"frmClientInfo", "JBClient", "ClientCode", "ClientName"},
        {"frmSupplierInfo", "JBSupplier", "SupplierCode", "SupplierName"},
        {"frmEmployeeInfo", "JBEmployee", "EmployeeCode", "EmployeeName"},
        {"frmStoreInfo", "JBStore", "StoreCode", "StoreName"},
        {"frmClientLevelInfo", "JBClientLevel", "LevelCode", "LevelName"},
        {"frmBrandInfo", "JBBrand", "BrandCode", "BrandName"},
    };
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        const QString code = english ? "E7" : "C7";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.list) + (english ? " English" : " Chinese"));
            auto* list = openList<TfrmRootBaseInfo>(c.list);
            ASSERT_NE(list, nullptr);
            for (const QString& typed : {code + "  ", " " + code}) {
                const bool first = typed.endsWith(' ');
                onNew(list, [&](TfrmRootSet* d) {
                    QLineEdit* codeBox = boxOf(d, c.code);
                    ASSERT_NE(codeBox, nullptr);
                    typeText(codeBox, typed);
                    typeText(boxOf(d, c.name), "名" + typed);
                    prompts->clear();
                    clickButton(d, "suibtSave");
                    EXPECT_EQ(codeBox->text(), code);
                    ASSERT_EQ(prompts->messages.size(), 1);
                    // The second is refused as the same code, and stays to be mended.
                    EXPECT_EQ(prompts->messages[0].icon, first ? prompt::Icon::Information : prompt::Icon::Error)
                        << prompts->texts()[0].toStdString();
                    EXPECT_EQ(d->isVisible(), !first);
                });
            }
            EXPECT_EQ(rows(QString("SELECT %1 || '|' || %2 FROM %3 WHERE %1 LIKE ?").arg(c.code, c.name, c.table),
                           {"%" + code + "%"}),
                      QStringList{code + "|名" + code + "  "});
            list->close();
        }
    }
}
