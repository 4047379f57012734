// The client-relations base data: one window over the ten look-up tables.
// Each table is added to, saved a second time from the open dialog, edited
// and deleted through the window as a user does; a row a client names stays.
#include "core/windows/RootFamily.h"
#include "platform/grid/DBGrid.h"
#include "records/crm/KHBaseData.h"
#include "tests/records/crm/crm_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// One look-up table of the base data window: the text of its entry in the selector, its table,
// key, code and name columns, the name of its edit dialog and the prompt that refuses a save with
// neither code nor name.
struct Page {
    const char* item;
    const char* table;
    const char* key;
    const char* code; // "" without a code column
    const char* name;
    const char* dialog;
    const char* noCodeOrName; // the refusal of an empty record
};
// The order matters: the delete test takes kPages[1] as the source table, and the English test
// reads selector items 1 and 9; the ten entries match the selector's count checked at the start of
// the first test.
const Page kPages[] = {
    {"客户等级", "JBClientlevel", "ClientLevelNo", "LevelCode", "LevelName", "frmClientLevelEdit", "级别编号不能为空"},
    {"客户来源", "KHBSourece", "KHSoureceNo", "KHSoureceCode", "KHSoureceName", "frmClientSoureEdit", "编号不能为空"},
    {"客户状态", "KHBStatus", "KHStatusNo", "KHStatusCode", "KHStatusNAme", "frmClientStatusEdit", "编号不能为空"},
    {"客户类型", "KHBClientKind", "ClientKindNo", "", "ClientKindName", "frmCllientKindEdit", "名称不能为空"},
    {"行业类型", "KHBIndustry", "IndustryNo", "", "IndustryName", "frmIndustryEdit", "名称不能为空"},
    {"信用等级", "KHBCreditLevel", "CreditNo", "", "CreaditNAme", "frmCreditLevelEdit", "名称不能为空"},
    {"联系方式", "KHContactMeans", "CMeansNo", "", "CMeansName", "frmContactMeansEdit", "名称不能为空"},
    {"联系性质", "KHContactKind", "CKindNo", "", "CKindNAme", "frmContactKindEdit", "名称不能为空"},
    {"机会等级", "KHBChanceLevel", "ChanceLevelNo", "", "ChanceLeveName", "frmSaleChanceLevelEdit", "名称不能为空"},
    {"回访类型", "KHBInterviewType", "InteviewTypeNo", "", "InteviewTypeName", "frmInterviewType", "名称不能为空"},
};

// The edit box of a column is named "suiedt" plus the column, so LevelName is found as
// suiedtLevelName.
QLineEdit* box(QWidget* d, const char* column) { return child<QLineEdit>(d, QString("suiedt") + column); }

class BaseDataTest : public CrmWindowTest {
protected:
    TfrmKHBaseData* open() { return openMenu<TfrmKHBaseData>("NKHBaseData"); }
    // Each table's grid is named "dbg" plus its table, for example dbgKHBSourece.
    DBGrid* grid(TfrmKHBaseData* w, const Page& p) { return child<DBGrid>(w, QString("dbg") + p.table); }
};

} // namespace

TEST_F(BaseDataTest, EachTableAddsSavesAgainFromTheOpenDialogAndEdits)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* selector = child<QComboBox>(w, "suicmbDataType");
    ASSERT_EQ(selector->count(), 10);
    for (const Page& p : kPages) {
        SCOPED_TRACE(p.table);
        ASSERT_TRUE(choose(selector, QString::fromUtf8(p.item)));
        EXPECT_TRUE(seen(grid(w, p)));
        // Cleared so the check after the empty save sees that refusal alone.
        prompts->clear();
        const QString table = p.table, key = p.key, name = p.name;
        // The handler is registered before suibtAdd is clicked, since that click opens the modal
        // dialog it waits for.
        onDialog<TfrmRootSet>(p.dialog, [&](TfrmRootSet* d) {
            // intEdit is 1 when adding, 2 when editing and 3 when only viewing.
            EXPECT_EQ(d->intEdit, 1);
            // Nothing is written without code and name.
            clickButton(d, "suibtSave");
            EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(p.noCodeOrName)});
            EXPECT_EQ(rows("SELECT count(*) FROM " + table), QStringList{"0"});
            // An empty code string is false here, so tables without a code column get only a name.
            if (*p.code)
                typeText(box(d, p.code), "A1");
            typeText(box(d, p.name), "第一");
            clickButton(d, "suibtSave");
            EXPECT_TRUE(prompts->shown("保存成功")) << prompts->texts().join("|").toStdString();
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open after a save";
            // A second save from the open dialog updates the saved row.
            typeText(box(d, p.name), "第一改");
            clickButton(d, "suibtSave");
            EXPECT_TRUE(d->isVisible());
        });
        clickButton(w, "suibtAdd");
        // Both saves leave a single row under the first key, 01000001, holding the name from the
        // second save.
        EXPECT_EQ(rows(QString("SELECT %1, %2 FROM %3").arg(key, name, table)), QStringList{"01000001,第一改"});
        EXPECT_EQ(rowWith(grid(w, p), p.name, "第一改"), 0) << "the grid was read again after the save";

        // Edit the row through the window.
        ASSERT_TRUE(clickRowWith(grid(w, p), p.name, "第一改"));
        onDialog<TfrmRootSet>(p.dialog, [&](TfrmRootSet* d) {
            EXPECT_EQ(d->intEdit, 2);
            typeText(box(d, p.name), "第二");
            clickButton(d, "suibtSave");
        });
        clickButton(w, "suibtEdit");
        EXPECT_EQ(rows(QString("SELECT %1, %2 FROM %3").arg(key, name, table)), QStringList{"01000001,第二"});
        // The window's detail data set follows the edited row, not only the table.
        EXPECT_EQ(w->dtsDetail->value(p.name).toString(), "第二");

        // A second row with the same name (or code) is refused, and the dialog keeps it.
        prompts->clear();
        // The existing row already has this name and, where there is one, the code A1, so the save
        // must fail.
        onDialog<TfrmRootSet>(p.dialog, [&](TfrmRootSet* d) {
            if (*p.code)
                typeText(box(d, p.code), "A1");
            typeText(box(d, p.name), "第二");
            clickButton(d, "suibtSave");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(box(d, p.name)->text(), "第二");
        });
        clickButton(w, "suibtAdd");
        EXPECT_TRUE(prompts->texts().join("|").startsWith("保存失败，已存在相同编号"))
            << prompts->texts().join("|").toStdString();
        // The refused save writes nothing: the table still holds one row.
        EXPECT_EQ(rows("SELECT count(*) FROM " + table), QStringList{"1"});
    }
}

TEST_F(BaseDataTest, ViewIsReadOnlyAndDeleteKeepsARowAClientNames)
{
    // Only 展会 (01000001) is named by client C1; 网络 is unused and can go.
    Db().execScript(R"SQL(
        INSERT INTO KHBSourece VALUES ('01000001', 'S1', '展会', NULL), ('01000002', 'S2', '网络', NULL);
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, KHSoureceNo) VALUES ('C1', '0001', '甲公司', '01000001');
    )SQL");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(child<QComboBox>(w, "suicmbDataType"), "客户来源"));
    DBGrid* g = grid(w, kPages[1]);
    // A double click opens the dialog for viewing only: its save button and fields are disabled.
    onDialog<TfrmRootSet>("frmClientSoureEdit", [&](TfrmRootSet* d) {
        EXPECT_EQ(d->intEdit, 3);
        EXPECT_FALSE(d->suibtSave->isEnabled());
        EXPECT_FALSE(box(d, "KHSoureceName")->isEnabled());
    });
    doubleClickRow(g, rowWith(g, "KHSoureceName", "网络"));

    prompts->clear();
    ASSERT_TRUE(clickRowWith(g, "KHSoureceName", "展会"));
    clickButton(w, "suibtDelete");
    // The row a client names is refused without deleting, and both rows remain.
    EXPECT_TRUE(prompts->shown("该记录可能已经发生业务关系！，不能删除")) << prompts->texts().join("|").toStdString();
    EXPECT_EQ(rows("SELECT KHSoureceName FROM KHBSourece ORDER BY 1"), (QStringList{"网络", "展会"}));

    // No keeps it; Yes deletes the unused one and the grid follows.
    ASSERT_TRUE(clickRowWith(g, "KHSoureceName", "网络"));
    // The test expects this No to answer only the next confirmation; the second Delete below gets
    // the fixture's default Yes and deletes.
    prompts->answer(prompt::Answer::No);
    clickButton(w, "suibtDelete");
    EXPECT_EQ(rows("SELECT count(*) FROM KHBSourece"), QStringList{"2"});
    clickButton(w, "suibtDelete");
    EXPECT_EQ(rows("SELECT KHSoureceName FROM KHBSourece"), QStringList{"展会"});
    // The grid's data set is read again after the delete, leaving one record.
    EXPECT_EQ(g->dataSet()->recordCount(), 1);
    // Each delete is logged with an action text that starts with 删除 and ends with the deleted key.
    EXPECT_EQ(rows("SELECT count(*) FROM XTUserLog WHERE ActionContent LIKE '删除%01000002'"), QStringList{"1"});
}

TEST_F(BaseDataTest, LevelDialogClosesAfterSaveInTheClientLevelList)
{
    // The same dialog in the level list keeps its own way: save and close.
    hostWindows();
    // The level list is a separate menu window whose bAdd action opens the same edit dialog.
    auto* list = WindowCatalogue::openMenuItem("NJBClientLevel");
    ASSERT_NE(list, nullptr);
    onDialog<TfrmRootSet>("frmClientLevelEdit", [&](TfrmRootSet* d) {
        // Here the dialog shows its keep-open box and closes after a save, unlike the base data
        // window, where it stays open.
        EXPECT_TRUE(d->suichkContinue->isVisible());
        typeText(box(d, "LevelCode"), "L1");
        typeText(box(d, "LevelName"), "重点");
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    trigger(list, "bAdd");
    EXPECT_EQ(rows("SELECT LevelCode, LevelName FROM JBClientLevel"), QStringList{"L1,重点"});
}

TEST_F(BaseDataTest, EnglishBuildCaptions)
{
    // Captions are taken from the English texts; TearDown switches the build back.
    Build::setEnglish(true);
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // The expected captions must match the window's texts character for character.
    EXPECT_EQ(w->windowTitle(), "Cient Bisic Data");
    auto* selector = child<QComboBox>(w, "suicmbDataType");
    EXPECT_EQ(selector->itemText(1), "Client Reource");
    EXPECT_EQ(selector->itemText(9), "visit Type");
    EXPECT_EQ(child<QPushButton>(w, "suibtAdd")->text(), "Add");
    EXPECT_EQ(child<QPushButton>(w, "suibtExit")->text(), "Exit");
    // In this build the selector entries are chosen by their English text.
    ASSERT_TRUE(choose(selector, "contact Method"));
    prompts->clear();
    onDialog<TfrmRootSet>("frmContactMeansEdit", [&](TfrmRootSet* d) {
        EXPECT_EQ(d->windowTitle(), "Contact method");
        clickButton(d, "suibtSave");
        // An empty save gives the English refusal of a missing name.
        EXPECT_EQ(prompts->texts(), QStringList{"The name can not be empty!"});
        typeText(box(d, "CMeansName"), "Phone");
        clickButton(d, "suibtSave");
    });
    clickButton(w, "suibtAdd");
    EXPECT_TRUE(prompts->shown("Saving the data has succeeded!"));
    EXPECT_EQ(rows("SELECT CMeansName FROM KHContactMeans"), QStringList{"Phone"});
    // Exit closes the window; TearDown clears what the host still holds.
    clickButton(w, "suibtExit");
}
