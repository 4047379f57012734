// Expense and income items with their categories and picker, the types of
// other receipts and issues, and the required fields of every editor of
// these records.
#include "core/windows/Lookups.h"
#include "core/windows/Select.h"
#include "records/masterdata/Expense.h"
#include "records/masterdata/InOutType.h"
#include "records/masterdata/RePay.h"
#include "tests/records/masterdata/test_accounts_fixture.h"
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Items in both top categories, one a level down, and a top category of the
// user's whose key sorts before 10001 as text but after 10002 as a number.
const char* kItems = R"SQL(
    INSERT INTO JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES
        ('11110001', '003', '差旅', '10002', '1000211110001'),
        ('09990001', '004', '其他', '0', '09990001');
    INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
        ('1111000001', 'I1', '利息收入', '10001'),
        ('1111000002', 'E1', '房租', '10002'),
        ('1111000003', 'E2', '机票', '11110001'),
        ('1111000004', 'X1', '杂项', '09990001');
)SQL";

// The codes the picker lists when a lookup of nothing opens it.
QStringList pickerCodes()
{
    // The codes are read inside the modal handler because the picker's data set can only be
    // reached while the picker is open; the handler then quits it so the lookup call returns.
    QStringList codes;
    // The handler is registered before the lookup, since the lookup of an empty code is the step
    // that shows the picker and blocks until it closes.
    onModal("frmSelectExpense", [&](QWidget* w) {
        auto* p = static_cast<TfrmSelectExpense*>(w);
        for (int r = 0; r < p->dtsSelect->recordCount(); ++r)
            codes << p->dtsSelect->valueAt(r, p->dtsSelect->fieldIndex("ExpenseCode")).toString();
        clickButton(p, "suibtQuit");
    });
    // The lookup fills ds with its result; nothing here reads it, because the picker is quit
    // rather than used to select.
    DataSet ds;
    LookupExpense("ExpenseCode", "", "", ds);
    return codes;
}

// In a gtest helper, a failed ASSERT_NE returns from this function only, so the calling test goes
// on with a recorded failure instead of dereferencing a null radio button.
void check(QRadioButton* b)
{
    ASSERT_NE(b, nullptr);
    tick(b);
}

} // namespace

TEST_F(AccountsTest, TheExpensePickerStartsOnIncomeOnlyForTheIncomeLookup)
{
    Db().execScript(kItems);
    Ctx.IsIncomeSelect = true;
    EXPECT_EQ(pickerCodes(), QStringList{"I1"});
    EXPECT_FALSE(Ctx.IsIncomeSelect);
    // The next lookup, from any other document: the expense branch with the
    // categories below it.
    EXPECT_EQ(pickerCodes(), QStringList({"E1", "E2"}));
}

TEST_F(AccountsTest, TheItemListFollowsTheTreeAndItsEditorTheChosenCategory)
{
    Db().execScript(kItems);
    auto* list = openItem<TfrmExpenseInfo>("NJBExpense");
    auto codes = [&] {
        QStringList out;
        for (int r = 0; r < list->dtsBaseData->recordCount(); ++r)
            out << list->dtsBaseData->valueAt(r, list->dtsBaseData->fieldIndex("ExpenseCode")).toString();
        return out;
    };
    // With no tree node clicked the list shows every item: I1, E1, E2 and X1 make 4.
    EXPECT_EQ(codes().size(), 4);
    QTreeWidgetItem* expenses = FindTypeNode(list->suitreeType, "10002");
    ASSERT_NE(expenses, nullptr);
    clickItem(list->suitreeType, expenses);
    // Clicking 10002 keeps its own item E1 and also E2 from the category one level below.
    EXPECT_EQ(codes(), QStringList({"E1", "E2"}));
    // Added there: the category comes with the dialog; going on, the copy
    // waits for a category of its own, chosen in the tree.
    onDialog("frmExepenseEdit", [](TfrmRootSet* d) {
        auto* e = static_cast<TfrmExepenseEdit*>(d);
        EXPECT_EQ(e->suiedtType->text(), "支出类");
        typeText(e->suidbExpenseCode, "E3");
        typeText(e->suidbExpenseName, "水电");
        tick(e->suichkContinue, true);
        clickButton(e, "suibtSave");
        // With Continue ticked the save keeps the dialog open and clears the category, but leaves
        // the name, so E4 is stored with E3's name.
        EXPECT_EQ(e->suiedtType->text(), "");
        typeText(e->suidbExpenseCode, "E4");
        // The category tree is registered as the next modal before the category button opens it,
        // and it must arrive in picker mode for a double click to return a category.
        onModal("frmExpenseType", [](QWidget* w) {
            auto* tree = static_cast<TfrmExpenseType*>(w);
            EXPECT_TRUE(tree->pickerMode());
            doubleClickItem(tree->suitreeBase, FindTypeNode(tree->suitreeBase, "11110001"));
        });
        clickButton(e, "suibtType");
        EXPECT_EQ(e->suiedtType->text(), "差旅");
        // With Continue unticked the next save closes the dialog, so onDialog finds it hidden and
        // neither cancels it nor answers a prompt.
        tick(e->suichkContinue, false);
        clickButton(e, "suibtSave");
    });
    trigger(list, "bAdd");
    // E3 keeps the clicked category 10002, while E4 takes the category picked in the tree; both
    // carry the name typed only once.
    EXPECT_EQ(rows("SELECT ExpenseCode, ExpenseName, TypeNo FROM JBExpense WHERE ExpenseCode IN ('E3', 'E4') ORDER BY 1"),
              "E3,水电,10002|E4,水电,11110001");
    // After the dialog closes the list is still filtered on 10002, and E4 appears there through
    // its sub-category 11110001.
    EXPECT_EQ(codes(), QStringList({"E1", "E2", "E3", "E4"}));
}

TEST_F(AccountsTest, CategoriesWithItemsAreNotDeleted)
{
    Db().execScript(kItems);
    // 11110002 is a category with no items, set beside 09990001, which holds X1.
    Db().exec("INSERT INTO JBExpenseType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES "
              "('11110002', '005', '空类', '10001', '1000111110002')");
    TfrmExpenseType tree(&mainWindow);
    tree.show();
    // Each pass answers Yes in advance to the delete confirmation and then clears any answer left
    // unused, so a spare Yes cannot answer a prompt in the next pass.
    for (const char* key : {"09990001", "11110002"}) {
        prompts->answer(prompt::Answer::Yes);
        clickItem(tree.suitreeBase, FindTypeNode(tree.suitreeBase, key));
        trigger(&tree, "bDeleteOrder");
        prompts->answers.clear();
    }
    // This refusal comes from 09990001, the category X1 belongs to.
    EXPECT_TRUE(prompts->shown("该结点已产生业务关系,不能删除！ "));
    // Only 09990001 is left of the two, so the empty category was deleted.
    EXPECT_EQ(count("SELECT count(*) FROM JBExpenseType WHERE TypeNo IN ('09990001', '11110002')"), 1);
    // The deleted category also leaves the tree, not just the table.
    EXPECT_EQ(FindTypeNode(tree.suitreeBase, "11110002"), nullptr);
}

TEST_F(AccountsTest, InOutTypesAreNumberedOneByOneAndSavedOnceForAnAdd)
{
    auto* list = openItem<TfrmInOutTypeInFo>("NJBOtherInOut");
    // The organisation code changes nothing of the numbers.
    struct Case {
        const char* org;
        const char* name;
        int flag;
        int number;
    } cases[] = {{"1111", "赠品入库", 0, 1}, {"0123", "样品出库", 1, 2}};
    for (const Case& c : cases) {
        Ctx.OrgDptNo = c.org;
        onDialog("frmInOutTypeEdit", [&](TfrmRootSet* d) {
            auto* e = static_cast<TfrmInOutTypeEdit*>(d);
            // This editor hides the Continue box, unlike the item editor above.
            EXPECT_FALSE(e->suichkContinue->isVisible());
            typeText(e->suidbName, c.name);
            check(e->findChild<QRadioButton*>(QString("rbInOutFlag%1").arg(c.flag)));
            // The first save adds the row and leaves the dialog open on it.
            clickButton(e, "suibtSave");
            // Still open on the saved type: a second save stores nothing new,
            // a change is made to the same type.
            EXPECT_TRUE(e->isVisible());
            clickButton(e, "suibtSave");
            typeText(e->suidbName, QString(c.name) + "类");
            clickButton(e, "suibtSave");
        });
        trigger(list, "bAdd");
        // The stored name carries the suffix from the later change, and SysFlag is 0 for a
        // user-made type, e.g. case 2 gives "2,样品出库类,1,0".
        EXPECT_EQ(rows("SELECT STInOutTypeNo, Name, InOutFlag, SysFlag FROM JBSTInOutType WHERE STInOutTypeNo = ?",
                       {c.number}),
                  QString("%1,%2类,%3,0").arg(c.number).arg(c.name).arg(c.flag));
    }
    // There are two rows, one for each case, however many saves each dialog made.
    EXPECT_EQ(count("SELECT count(*) FROM JBSTInOutType"), 2);
    // One line for each add and each change.
    EXPECT_EQ(count("SELECT count(*) FROM XTUserLog WHERE ActionContent LIKE '新增完毕%'"), 2);
    // Each case logs one add and one change, so 2 of each for the two cases.
    EXPECT_EQ(count("SELECT count(*) FROM XTUserLog WHERE ActionContent LIKE '修改完毕%'"), 2);
    EXPECT_EQ(list->dtsBaseData->recordCount(), 2);
    // A type of the system's is not deleted.
    Db().exec("INSERT INTO JBSTInOutType VALUES (3, '系统类型', 0, 1)");
    // The list only shows the row inserted straight into the table after this requery.
    list->dtsBaseData->requery();
    ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "Name", "系统类型"));
    // Prompts are cleared so that texts() holds only what the delete shows.
    prompts->clear();
    trigger(list, "bDeleteOrder");
    // The system type is refused with a single prompt, with no delete confirmation shown before
    // it.
    EXPECT_EQ(prompts->texts(), QStringList{"系统默认，不能删除"});
    EXPECT_EQ(count("SELECT count(*) FROM JBSTInOutType"), 3);
}

TEST_F(AccountsTest, EveryEditorRefusesARecordWithoutItsRequiredFields)
{
    Db().execScript(kItems);
    using Fill = std::function<void(TfrmRootSet*)>;
    // This builds a filler that types value into the line edit named name.
    auto text = [](const char* name, const char* value) {
        return [=](TfrmRootSet* d) { typeText(d->findChild<QLineEdit*>(name), value); };
    };
    auto account = [](const char* text) {
        return [=](TfrmRootSet* d) {
            choose(d->findChild<QComboBox*>("suicmbAccountObj"), text);
        };
    };
    auto direction = [](TfrmRootSet* d) { check(d->findChild<QRadioButton*>("rbInOutFlag1")); };
    // This filler picks the top category 10001 through the tree picker, registering the modal
    // before pressing the button that shows it.
    auto category = [](TfrmRootSet* d) {
        onModal("frmExpenseType", [](QWidget* w) {
            auto* tree = static_cast<TfrmExpenseType*>(w);
            doubleClickItem(tree->suitreeBase, FindTypeNode(tree->suitreeBase, "10001"));
        });
        clickButton(d, "suibtType");
    };
    struct Case {
        const char* item;   // the menu item of the list
        const char* dialog; // its editor
        std::vector<Fill> fill;
        const char* message;
        const char* table;
    };
    // Each case fills every required field of its editor except one, and message is the refusal
    // that the missing field must cause first.
    const Case cases[] = {
        {"NJBPayType", "frmRePayEdit", {text("suidbAccSubjectName", "户"), account("现金")}, "帐户编号不能为空",
         "JBAccountDetail"},
        {"NJBPayType", "frmRePayEdit", {text("suidbAccSubjectCode", "A1"), account("现金")}, "帐户名称不能为空",
         "JBAccountDetail"},
        {"NJBPayType", "frmRePayEdit", {text("suidbAccSubjectCode", "A1"), text("suidbAccSubjectName", "户")},
         "会计科目不能为空", "JBAccountDetail"},
        {"NJBPayKind", "frmBalanceTypeEdit", {text("suidbAccSubjectName", "支票"), account("银行存款")},
         "帐户编号不能为空", "JBAccountDetail"},
        {"NJBPayKind", "frmBalanceTypeEdit", {text("suidbAccSubjectCode", "B1"), account("银行存款")},
         "帐户名称不能为空", "JBAccountDetail"},
        {"NJBPayKind", "frmBalanceTypeEdit", {text("suidbAccSubjectCode", "B1"), text("suidbAccSubjectName", "支票")},
         "会计科目不能为空", "JBAccountDetail"},
        {"NJBExpense", "frmExepenseEdit", {text("suidbExpenseName", "项"), category}, "费用编号不能为空", "JBExpense"},
        {"NJBExpense", "frmExepenseEdit", {text("suidbExpenseCode", "C1"), category}, "费用名称不能为空", "JBExpense"},
        {"NJBExpense", "frmExepenseEdit", {text("suidbExpenseCode", "C1"), text("suidbExpenseName", "项")},
         "费用项目类别不能为空", "JBExpense"},
        {"NJBOtherInOut", "frmInOutTypeEdit", {direction}, "名称不能为空", "JBSTInOutType"},
        {"NJBOtherInOut", "frmInOutTypeEdit", {text("suidbName", "类型")}, "请选择出入库类型！", "JBSTInOutType"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.dialog) + " " + c.message;
        auto* list = qobject_cast<TfrmRootBaseInfo*>(WindowCatalogue::openMenuItem(c.item));
        ASSERT_NE(list, nullptr) << what;
        const int before = count(QString("SELECT count(*) FROM %1").arg(c.table));
        // Prompts are cleared so that the refusal is at index 0.
        prompts->clear();
        onDialog(c.dialog, [&](TfrmRootSet* d) {
            for (const Fill& f : c.fill)
                f(d);
            clickButton(d, "suibtSave");
            // A refused save leaves the editor open, so onDialog then cancels it and answers Yes
            // when the data set is still editing and not empty.
            EXPECT_TRUE(d->isVisible()) << what;
        });
        trigger(list, "bAdd");
        // QList::value returns an empty string when no prompt was shown, so a missing refusal
        // fails the comparison instead of crashing.
        EXPECT_EQ(prompts->texts().value(0), c.message) << what;
        // The table's count is unchanged, so the refused record was not written.
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1").arg(c.table)), before) << what;
    }
}
