// What every record dialog of the master data and the front desk does
// alike, driven from its list as a clerk does: a new record closed
// untouched goes without a question, one with anything typed asks first;
// a code is stored without the blanks around it, so a second record of the
// same code is refused.
#include "core/windows/RootBaseInfo.h"
#include "platform/ui/DataBind.h"
#include "tests/records/masterdata/test_partners_fixture.h"
#include <QLineEdit>

namespace {

const char* const kQuestion = "基本资料未保存,是否要退出吗？";
const char* const kQuestionE = "The data haven't been saved .,are you sure to exit?";

// The box of a dialog that shows column, or null.
QLineEdit* boxOf(QWidget* dialog, const QString& column)
{
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (const DataLink* l = DataLink::of(e); l && l->fieldName().compare(column, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

// The first box of a dialog a clerk can type into.
QLineEdit* firstBox(QWidget* dialog)
{
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (DataLink::of(e) && e->isVisible() && e->isEnabled() && !e->isReadOnly())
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

TEST_F(RecordDialogs, ANewRecordClosedUntouchedAsksNothingOneWithAnEntryAsks)
{
    const char* const lists[] = {"frmClientInfo",  "frmSupplierInfo", "frmGoodsInfo",   "frmEmployeeInfo",
                                 "frmStoreInfo",   "frmClientLevelInfo", "frmBrandInfo", "frmCardsInfo",
                                 "frmVoucherInfo", "frmCashierInfo",  "frmShopInfo",    "frmShopTemInfo",
                                 "frmCardDiscount", "frmExpenseInfo"};
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        for (const char* name : lists) {
            SCOPED_TRACE(std::string(name) + (english ? " English" : " Chinese"));
            auto* list = openList<TfrmRootBaseInfo>(name);
            ASSERT_NE(list, nullptr);
            onNew(list, [&](TfrmRootSet* d) {
                screenShot(d, QString("%1-new-%2").arg(name, english ? "en" : "zh"));
                prompts->clear();
                pressKeyIn(d, Qt::Key_Escape);
                EXPECT_FALSE(d->isVisible());
                EXPECT_EQ(prompts->texts(), QStringList());
            });
            onNew(list, [&](TfrmRootSet* d) {
                QLineEdit* box = firstBox(d);
                ASSERT_NE(box, nullptr);
                typeText(box, "7");
                prompts->clear();
                prompts->answer(prompt::Answer::No);
                pressKeyIn(d, Qt::Key_Escape);
                EXPECT_TRUE(d->isVisible()); // No keeps what was typed
                EXPECT_EQ(prompts->texts(), QStringList{english ? kQuestionE : kQuestion});
                EXPECT_EQ(box->text(), "7");
                // Emptied again, the box holds what it held: nothing to lose.
                typeText(box, "");
                prompts->clear();
                pressKeyIn(d, Qt::Key_Escape);
                EXPECT_FALSE(d->isVisible());
                EXPECT_EQ(prompts->texts(), QStringList());
            });
            list->close();
        }
    }
}

// 客户资料编辑 going on with a copy: the copy is the dialog's, closed
// untouched it asks nothing; a record saved and kept open neither.
TEST_F(RecordDialogs, AContinuedCopyClosedUntouchedAsksNothing)
{
    auto* list = openList<TfrmRootBaseInfo>("frmClientInfo");
    ASSERT_NE(list, nullptr);
    onNew(list, [&](TfrmRootSet* d) {
        EXPECT_EQ(d->windowTitle(), "客户资料编辑");
        typeText(boxOf(d, "ClientName"), "甲客户");
        tick(d->suichkContinue);
        clickButton(d, "suibtSave");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(boxOf(d, "ClientName")->text(), "甲客户"); // the copy
        prompts->clear();
        pressKeyIn(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(prompts->texts(), QStringList());
    });
    EXPECT_EQ(rows("SELECT ClientName FROM JBClient"), QStringList{"甲客户"});
}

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
