// Suppliers and clients through their windows: saves with automatic codes,
// price level and settlement type, opening balances that move the current
// balance relatively, continued copies, categories, and the clients an
// operator may see.
#include "core/windows/FilterCondition.h"
#include "core/windows/Lookups.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "platform/grid/DBGrid.h"
#include "records/masterdata/ClientInfo.h"
#include "records/masterdata/SupplierInfo.h"
#include "tests/records/masterdata/test_partners_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Holds the table, column, window and message names in which suppliers and clients differ, so that
// each test can run the same steps for both kinds. For example, the balance column is NeedPay for
// suppliers and NeedRecive for clients.
struct Kind {
    const char* list;
    const char* dialog;
    const char* table;
    const char* key;
    const char* code;
    const char* balance;
    const char* typeTable;
    const char* typeKey;
    const char* tree;
    const char* noName; // the refusal of an empty name
};
// The supplier comes first and the client second. Later tests rely on this when they pick
// kKinds[0] or kKinds[1].
const Kind kKinds[] = {
    {"frmSupplierInfo", "frmSupplierEdit", "JBSupplier", "SupplierNo", "SupplierCode", "NeedPay", "JBSupplierType",
     "SupplierTypeNo", "frmSupplierType", "供应商名称不能为空"},
    {"frmClientInfo", "frmClientEdit", "JBClient", "ClientNo", "ClientCode", "NeedRecive", "JBClientType", "TypeNo",
     "frmClientTpye", "客户名称不能为空"},
};

const QString kDuplicate = "保存失败，已存在相同编号";

// Picks the entry at index, as shown.
void choose(QComboBox* box, int index) { ::choose(box, box->itemText(index)); }

// Adds the supplier and client categories, a salesman, and helpers for inserting, editing and
// reading back a partner.
class PartnerTest : public MasterWindowTest {
protected:
    // Partner "01000050" with opening balance 100 and current balance 150, in
    // category T1 with salesman E1 and some totals.
    void insertPartner(const Kind& k)
    {
        // The name column is derived from the code column by replacing "Code" with "Name", so
        // SupplierCode gives SupplierName. The balance of 150 differs from the opening 100, so any
        // move of the balance shows.
        Db().exec(QString("INSERT INTO %1 (%2, %3, %4, PreAmount, %5, AdvanceAmount, SplusAmount, EmployeeNo) "
                          "VALUES ('01000050', 'A01', '老伙伴', 100, 150, 5, 2, 'E1')")
                      .arg(k.table, k.key, k.code, QString(k.code).replace("Code", "Name"), k.balance));
        Db().exec(QString("UPDATE %1 SET %2 = 'T1' WHERE %3 = '01000050'").arg(k.table, k.typeKey, k.key));
    }
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        // Both category tables get the same tree. T2 lies under T1 (parent T1, path T1T2) and T3
        // stands alone, so the root has two children.
        Db().execScript(R"SQL(
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) VALUES
                ('E1', '001', '王五', 1, 0);
            INSERT INTO JBSupplierType VALUES ('T1', '001', '厂家', '0', 'T1'), ('T2', '002', '华东厂家', 'T1', 'T1T2'),
                                              ('T3', '003', '经销商', '0', 'T3');
            INSERT INTO JBClientType VALUES ('T1', '001', '批发', '0', 'T1'), ('T2', '002', '华东批发', 'T1', 'T1T2'),
                                            ('T3', '003', '零售', '0', 'T3');
        )SQL");
    }
    // Opens the dialog of the list's current row for editing and runs fn in it.
    void editRow(TfrmRootBaseInfo* list, const Kind& k, const QString& key, std::function<void(TfrmPartnerEdit*)> fn)
    {
        // The dialog handler is set up before the trigger that opens the dialog.
        ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, k.key, key));
        onDialog<TfrmPartnerEdit>(k.dialog, fn);
        trigger(list, "bEdit");
    }
    QStringList partner(const Kind& k, const QString& key, const QString& columns)
    {
        // Returns the partner's chosen columns as one comma-joined row, matching the format rows()
        // gives elsewhere.
        return rows(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, k.table, k.key), {key});
    }
};

} // namespace

TEST_F(PartnerTest, SavesFillTheCodeRefuseNoNameAndStoreLevelAndSettlementByIndex)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.list);
        prompts->clear();
        auto* list = openList<TfrmRootBaseInfo>(k.list);
        ASSERT_NE(list, nullptr);
        onDialog<TfrmPartnerEdit>(k.dialog, [&](TfrmPartnerEdit* d) {
            // intEdit is 1 while adding. The copy test expects the same value once the dialog has
            // moved on to a new record.
            EXPECT_EQ(d->intEdit, 1);
            // Saving with an empty name first fills in the next code, 0001, and then refuses the
            // save. The dialog stays open and nothing is written.
            clickButton(d, "suibtSave");
            // The code is given first, the name is required.
            EXPECT_EQ(prompts->texts(), QStringList{k.noName});
            EXPECT_EQ(d->suiedtCode->text(), "0001");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(rows(QString("SELECT count(*) FROM %1").arg(k.table)), QStringList{"0"});
            typeText(d->suiedtName, "新伙伴");
            typeText(d->suiedtPreAmount, "60");
            // The combo indexes chosen here, 2 and 1, are stored as the level and settlement
            // values themselves.
            EXPECT_EQ(d->suicmbPriceLevel->count(), 5);
            choose(d->suicmbPriceLevel, 2);
            choose(d->suicmbAccounType, 1);
            clickButton(d, "suibtSave");
            EXPECT_FALSE(d->isVisible());
        });
        trigger(list, "bAdd");
        EXPECT_EQ(prompts->texts().last(), "保存成功");
        // A new partner's balance is its opening balance.
        EXPECT_EQ(rows(QString("SELECT %1, %2, PreAmount, %3, PriceLevel, AccounType, StopFlag, DownLogNo FROM %4")
                           .arg(k.key, k.code, k.balance, k.table)),
                  QStringList{"01000001,0001,60,60,2,1,0,1"});
        EXPECT_EQ(list->dtsBaseData->value(k.code).toString(), "0001") << "the list went to the new row";
        list->Close();
    }
    // The client was entered now, by the administrator, who sees it.
    EXPECT_EQ(rows("SELECT OperatorRight, InDate IS NOT NULL FROM JBClient"), QStringList{"P102P,true"});
}

TEST_F(PartnerTest, TheOpeningBalanceMovesTheCurrentOneByItsChangeOnly)
{
    // A second connection plays another workstation, posting to the balance while the dialog is
    // open.
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    struct Case {
        const char* opening;
        int postedMeanwhile; // by another workstation while the dialog is open
        const char* balance;
    } cases[] = {{"80", 0, "130"}, {"80", 50, "180"}, {"100", 0, "150"}};
    for (const Kind& k : kKinds) {
        insertPartner(k);
        auto* list = openList<TfrmRootBaseInfo>(k.list);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.list) + " " + c.opening + " +" + std::to_string(c.postedMeanwhile));
            // Both balances are reset before each case, so every case starts from 100 and 150.
            Db().exec(QString("UPDATE %1 SET PreAmount = 100, %2 = 150").arg(k.table, k.balance));
            editRow(list, k, "01000050", [&](TfrmPartnerEdit* d) {
                EXPECT_EQ(d->suiedtBalance->text(), "150.00"); // money, as in a grid
                EXPECT_TRUE(d->suiedtBalance->isReadOnly());
                other.exec(QString("UPDATE %1 SET %2 = %2 + ?").arg(k.table, k.balance), {c.postedMeanwhile});
                typeText(d->suiedtPreAmount, c.opening);
                clickButton(d, "suibtSave");
            });
            EXPECT_EQ(partner(k, "01000050", QString("PreAmount, %1").arg(k.balance)),
                      QStringList{QString("%1,%2").arg(c.opening, c.balance)});
            // Saving again moves nothing more.
            editRow(list, k, "01000050", [](TfrmPartnerEdit* d) { clickButton(d, "suibtSave"); });
            EXPECT_EQ(partner(k, "01000050", k.balance), QStringList{c.balance});
        }
        list->Close();
    }
}

TEST_F(PartnerTest, AContinuedCopyStartsWithoutBalancesAndLeavesTheFirstAsItWas)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.list);
        insertPartner(k);
        // The client gets a token naming two operators and an old entry date. This lets the test
        // show that the copy replaces both while the original keeps them.
        Db().exec("UPDATE JBClient SET OperatorRight = 'P102PP9P', InDate = '2020-01-01'");
        // The client's check also covers OperatorRight and InDate, which the supplier table does
        // not have.
        const QString kept = QString("%1, PreAmount, %2, AdvanceAmount, SplusAmount, %3, EmployeeNo%4")
                                 .arg(k.code, k.balance, k.typeKey,
                                      QString(k.table) == "JBClient" ? ", OperatorRight, InDate" : "");
        const QStringList before = partner(k, "01000050", kept);
        auto* list = openList<TfrmRootBaseInfo>(k.list);
        editRow(list, k, "01000050", [&](TfrmPartnerEdit* d) {
            // With continue ticked, saving stores the original and keeps the dialog open on a new
            // record prefilled from it.
            tick(d->suichkContinue, true);
            clickButton(d, "suibtSave");
            // The copy: a new record without balances, totals, category or salesman.
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->intEdit, 1);
            DataSet& r = *d->dtsBaseInfo;
            for (const char* empty : {k.key, k.balance, "AdvanceAmount", "SplusAmount", "DownLogNo", k.typeKey,
                                      "EmployeeNo"})
                EXPECT_TRUE(r.fieldByName(empty).isNull()) << empty;
            EXPECT_EQ(d->suiedtType->text(), "");
            EXPECT_EQ(d->suiedtEmployee->text(), "");
            // The opening balance is carried into the copy as 100.00, but the current balance is
            // cleared.
            EXPECT_EQ(d->suiedtPreAmount->text(), "100.00");
            tick(d->suichkContinue, false);
            // The copy needs its own code, since A01 would be refused as a duplicate.
            typeText(d->suiedtCode, "A02");
            clickButton(d, "suibtSave");
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(partner(k, "01000050", kept), before);
        const QString fresh = QString("SELECT %1, PreAmount, %2, AdvanceAmount, SplusAmount, %3, EmployeeNo FROM %4 "
                                      "WHERE %5 = 'A02'")
                                  .arg(k.key, k.balance, k.typeKey, k.table, k.code);
        // The copy gets the next key, 01000051. Its balance equals the opening 100, the two totals
        // read 0, and it has no category or salesman.
        EXPECT_EQ(rows(fresh), QStringList{"01000051,100,100,0,0,<null>,<null>"});
        list->Close();
    }
    // The copied client is the administrator's own, entered now.
    EXPECT_EQ(rows("SELECT OperatorRight, InDate > '2020-01-01' FROM JBClient WHERE ClientCode = 'A02'"),
              QStringList{"P102P,true"});
}

TEST_F(PartnerTest, ACategoryChoosesTheListAndPresetsNewPartnersAndTheDialogPicksAnother)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.list);
        // 01000050 is in T1, 01000051 in T2 under T1, and 01000052 in no category. The rows below
        // show that a category lists its whole subtree, and the root lists every partner.
        insertPartner(k); // in T1
        Db().exec(QString("INSERT INTO %1 (%2, %3, %4) VALUES ('01000051', 'A02', '乙')")
                      .arg(k.table, k.key, k.code, QString(k.code).replace("Code", "Name")));
        Db().exec(QString("UPDATE %1 SET %2 = 'T2' WHERE %3 = '01000051'").arg(k.table, k.typeKey, k.key));
        Db().exec(QString("INSERT INTO %1 (%2, %3, %4) VALUES ('01000052', 'A03', '丙')")
                      .arg(k.table, k.key, k.code, QString(k.code).replace("Code", "Name")));
        auto* list = openList<TfrmTypeTreeInfo>(k.list);
        QTreeWidgetItem* root = list->suitreeRoot;
        ASSERT_EQ(root->childCount(), 2);
        QTreeWidgetItem* t1 = root->child(0);
        clickItem(list->suitreeType, t1); // T1 with T2 below it
        EXPECT_EQ(column(*list->dtsBaseData, k.key), QStringList({"01000050", "01000051"}));
        clickItem(list->suitreeType, root);
        EXPECT_EQ(column(*list->dtsBaseData, k.key), QStringList({"01000050", "01000051", "01000052"}));
        // With T2 selected, a new partner starts in T2, and the dialog's category box shows T2's
        // text.
        clickItem(list->suitreeType, t1->child(0));
        onDialog<TfrmPartnerEdit>(k.dialog, [&](TfrmPartnerEdit* d) {
            EXPECT_EQ(d->dtsBaseInfo->value(k.typeKey).toString(), "T2");
            EXPECT_EQ(d->suiedtType->text(), t1->child(0)->text(0));
            // The tree as a picker: the root picks nothing, a category does.
            onModal(k.tree, [](QWidget* w) {
                auto* tree = static_cast<TfrmTypeBase*>(w);
                EXPECT_TRUE(tree->pickerMode());
                doubleClickItem(tree->suitreeBase, tree->suitreeRoot);
                EXPECT_TRUE(tree->isVisible());
                doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(1));
            });
            clickButton(d, "suibtType");
            EXPECT_EQ(d->suiedtType->text(), root->child(1)->text(0));
            typeText(d->suiedtName, "丁");
            clickButton(d, "suibtSave");
        });
        trigger(list, "bAdd");
        // The partner is saved in T3, the category picked last, not T2, under the generated code
        // 0001.
        EXPECT_EQ(rows(QString("SELECT %1 FROM %2 WHERE %3 = '0001'").arg(k.typeKey, k.table, k.code)),
                  QStringList{"T3"});
        list->Close();
    }
}

TEST_F(PartnerTest, TheSalesmanComesFromThePickerOfActiveSalesmen)
{
    // E2 is not a salesman and E3 is stopped. E4 has a NULL StopFlag and is still offered, so the
    // picker lists only 001 and 004.
    Db().exec("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) VALUES "
              "('E2', '002', '不是业务员', 0, 0), ('E3', '003', '停用业务员', 1, 1), ('E4', '004', '赵六', 1, NULL)");
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.list);
        auto* list = openList<TfrmRootBaseInfo>(k.list);
        onDialog<TfrmPartnerEdit>(k.dialog, [&](TfrmPartnerEdit* d) {
            onModal("frmSelectEmployee", [](QWidget* w) {
                auto* picker = static_cast<TfrmSelect*>(w);
                EXPECT_EQ(column(*picker->dtsSelect, "EmployeeCode"), QStringList({"001", "004"}));
                ASSERT_TRUE(clickRowWith(picker->dbgSelect, "EmployeeCode", "004"));
                clickButton(picker, "suibtSelect");
            });
            clickButton(d, "suibtEmployee");
            EXPECT_EQ(d->suiedtEmployee->text(), "赵六");
            typeText(d->suiedtName, "甲");
            clickButton(d, "suibtSave");
        });
        trigger(list, "bAdd");
        // The partner stores the employee number E4, while the dialog showed the name.
        EXPECT_EQ(rows(QString("SELECT EmployeeNo FROM %1").arg(k.table)), QStringList{"E4"});
        list->Close();
    }
}

TEST_F(PartnerTest, AClientStoresItsCreatorsTokenOrNeitherClientNorToken)
{
    login("7", "clerk", "张三");
    Db().exec("INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES ('L1', '01', '金牌')");
    auto* list = openList<TfrmRootBaseInfo>("frmClientInfo");
    ASSERT_NE(list, nullptr);
    onDialog<TfrmClientEdit>("frmClientEdit", [&](TfrmClientEdit* d) {
        typeText(d->suiedtCode, "K1");
        typeText(d->suiedtName, "甲客户");
        // Look-ups are stored by key.
        ASSERT_EQ(d->suicmbClientLevelNo->count(), 2);
        choose(d->suicmbClientLevelNo, 1);
        clickButton(d, "suibtSave");
    });
    trigger(list, "bAdd");
    // A client entered by operator 7 carries the token P7P.
    EXPECT_EQ(rows("SELECT ClientCode, OperatorRight, ClientLevelNo FROM JBClient"), QStringList{"K1,P7P,L1"});

    prompts->clear();
    onDialog<TfrmClientEdit>("frmClientEdit", [&](TfrmClientEdit* d) {
        // "k1" is refused as a duplicate of the existing K1. The dialog stays open with its record
        // still being edited, and the table keeps only the first client.
        typeText(d->suiedtCode, "k1");
        typeText(d->suiedtName, "乙客户");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{kDuplicate});
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->dtsBaseInfo->isEditing());
    });
    trigger(list, "bAdd");
    EXPECT_EQ(rows("SELECT ClientCode, OperatorRight FROM JBClient"), QStringList{"K1,P7P"});
    // The list shows the clerk his client.
    EXPECT_EQ(column(*list->dtsBaseData, "ClientCode"), QStringList{"K1"});
}

TEST_F(PartnerTest, AnOperatorSeesOnlyHisClientsWhereverClientsAreListedOrPicked)
{
    // C1 has no token and counts as shared; C2 is the clerk's and C3 belongs to operator 8. Each
    // view must hide the clients the current operator may not see.
    Db().execScript(R"SQL(
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, OperatorRight) VALUES
            ('C1', 'C1', '公用客户', 'T1', NULL), ('C2', 'C2', '张三的客户', 'T1', 'P7P'),
            ('C3', 'C3', '别人的客户', 'T1', 'P8P');
    )SQL");
    using View = std::function<QStringList(TfrmTypeTreeInfo*)>;
    // Every view opens a fresh list and returns the client numbers it reached, either through the
    // list's dataset or through a picker or lookup.
    const std::pair<const char*, View> views[] = {
        {"opening list", [](TfrmTypeTreeInfo* l) { return column(*l->dtsBaseData, "ClientNo"); }},
        {"tree click",
         [](TfrmTypeTreeInfo* l) {
             clickItem(l->suitreeType, l->suitreeRoot->child(0));
             return column(*l->dtsBaseData, "ClientNo");
         }},
        {"quick search",
         [](TfrmTypeTreeInfo* l) {
             clickButton(l, "tbQuickSearch");
             typeText(l->suiedtSearchName, "客户");
             clickButton(l, "suibtSearch");
             return column(*l->dtsBaseData, "ClientNo");
         }},
        {"query A or B",
         [](TfrmTypeTreeInfo* l) {
             // The filter asks for C1 or C3. The clerk gets only C1, because C3 stays hidden even
             // when asked for by code.
             onModal("frmFilterCondition", [](QWidget* w) {
                 auto* d = static_cast<TfrmFilterCondition*>(w);
                 for (const char* code : {"C1", "C3"}) {
                     ::choose(d->cmbFields, "客户编号");
                     ::choose(d->cmbAndOr, "或者");
                     typeText(d->edtValue, code);
                     clickButton(d, "btAdd");
                 }
                 clickButton(d, "btOK");
             });
             trigger(l, "bQuery");
             return column(*l->dtsBaseData, "ClientNo");
         }},
        {"picker",
         [](TfrmTypeTreeInfo*) {
             QStringList seen;
             // The picker's rows are captured from inside its modal run, and the picker is then
             // quit without choosing.
             onModal("frmSelectClient", [&seen](QWidget* w) {
                 auto* p = static_cast<TfrmSelect*>(w);
                 seen = column(*p->dtsSelect, "ClientNo");
                 clickButton(p, "suibtQuit");
             });
             std::unique_ptr<QWidget> picker(WindowCatalogue::create("frmSelectClient"));
             static_cast<TfrmSelect*>(picker.get())->exec();
             return seen;
         }},
        {"lookup by exact code",
         [](TfrmTypeTreeInfo*) {
             // A client not seen is not found; the picker opened instead
             // offers nothing and is closed.
             QTimer closer;
             // A timer polls every 10 ms for a modal picker. A lookup that finds nothing opens
             // one, which must be empty and is quit, so the loop can go on to the next code.
             QObject::connect(&closer, &QTimer::timeout, [] {
                 if (auto* p = qobject_cast<TfrmSelect*>(QApplication::activeModalWidget())) {
                     EXPECT_TRUE(p->dtsSelect->isEmpty());
                     clickButton(p, "suibtQuit");
                 }
             });
             closer.start(10);
             QStringList seen;
             for (const char* code : {"C1", "C2", "C3"}) {
                 DataSet found;
                 // A lookup returns true only when it found a client, so only visible codes are
                 // added.
                 if (LookupClient("ClientCode", code, "", found))
                     seen << found.value("ClientNo").toString();
             }
             return seen;
         }},
    };
    struct Operator {
        const char *no, *code, *name;
        QStringList opening, query;
    } operators[] = {{"7", "clerk", "张三", {"C1", "C2"}, {"C1"}}, {"102", "boss", "李四", {"C1", "C2", "C3"}, {"C1", "C3"}}};
    for (const Operator& o : operators) {
        login(o.no, o.code, o.name);
        for (const auto& [name, view] : views) {
            SCOPED_TRACE(std::string(o.code) + ": " + name);
            auto* list = openList<TfrmTypeTreeInfo>("frmClientInfo");
            ASSERT_NE(list, nullptr);
            // The filter view has its own expectation per operator, while every other view must
            // show the operator's opening set.
            const bool query = std::string(name) == "query A or B";
            EXPECT_EQ(view(list), query ? o.query : o.opening);
            list->Close();
        }
    }
}

TEST_F(PartnerTest, TheEnglishBuildListsWithItsOwnColumnsAndTexts)
{
    // In the English build, titles, column headings, combo texts and the empty-name refusal all
    // come from English texts, while the data shown stays as stored.
    Build::setEnglish(true);
    insertPartner(kKinds[0]);
    auto* list = openList<TfrmRootBaseInfo>("frmSupplierInfo");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Supplier");
    EXPECT_EQ(column(*list->dtsBaseData, "SupplierCode"), QStringList{"A01"});
    EXPECT_EQ(list->dbgBaseInfo->column(1).title, "Supplier Code");
    onDialog<TfrmPartnerEdit>("frmSupplierEdit", [this](TfrmPartnerEdit* d) {
        EXPECT_EQ(d->windowTitle(), "Supplier Edit");
        EXPECT_EQ(d->suicmbPriceLevel->itemText(1), "Purchase price 1");
        // The supplier's settlement type starts on the Receipt entry.
        EXPECT_EQ(d->suicmbAccounType->currentText(), "Receipt");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "The name of supplier can not be empty");
    });
    trigger(list, "bAdd");
}

TEST_F(PartnerTest, ThePickerAddsThroughTheRecordDialogUnderTheListsRights)
{
    login("7", "clerk", "张三");
    // Adding from the supplier picker opens the supplier's record dialog. The saved supplier is
    // then selected and returned through LookupSupplier.
    auto pick = [this] {
        QString chosen;
        onModal("frmSelectSupplier", [&chosen, this](QWidget* w) {
            auto* picker = static_cast<TfrmSelect*>(w);
            onDialog<TfrmPartnerEdit>("frmSupplierEdit", [](TfrmPartnerEdit* d) {
                typeText(d->suiedtName, "现加的");
                clickButton(d, "suibtSave");
            });
            clickButton(picker, "suibtAdd");
            clickButton(picker, "suibtSelect");
        });
        DataSet found;
        if (LookupSupplier("SupplierName", "", "", found))
            chosen = found.value("SupplierName").toString();
        return chosen;
    };
    EXPECT_EQ(pick(), "现加的");
    // The supplier added from the picker gets the first generated code, 0001.
    EXPECT_EQ(rows("SELECT SupplierCode, SupplierName FROM JBSupplier"), QStringList{"0001,现加的"});

    // Without the supplier list's right to add, the picker adds nothing.
    Db().exec("DELETE FROM XTOPRight WHERE UserNo = '7' AND RightTypeNo = 2 AND ModuleId = "
              "(SELECT ModuleId FROM XTModule WHERE ModuleNo = 'frmSupplierInfo')");
    prompts->clear();
    onModal("frmSelectSupplier", [](QWidget* w) {
        auto* picker = static_cast<TfrmSelect*>(w);
        clickButton(picker, "suibtAdd");
        clickButton(picker, "suibtQuit");
    });
    DataSet found;
    // With the right gone, adding gives the no-permission message. Quitting leaves the lookup
    // without a result, and the table still holds one supplier.
    EXPECT_FALSE(LookupSupplier("SupplierName", "", "", found));
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用该功能！"});
    EXPECT_EQ(rows("SELECT count(*) FROM JBSupplier"), QStringList{"1"});
}

// An opening balance beyond what its column holds is refused before the
// save writes anything (a saved partner's balance, which the save moves by
// the change, stays as it was), naming the box it was typed in, which gets
// the focus; corrected, it is saved. Both builds.
TEST_F(PartnerTest, AnOpeningBalanceBeyondItsColumnIsRefusedNamingTheBox)
{
    // The client is tried while adding in the Chinese build, and the supplier while editing in the
    // English build. Each message names the box by its label.
    const struct Case {
        const Kind& kind;
        bool english, adding;
        const char* shown;
    } cases[] = {
        {kKinds[1], false, true,
         "保存失败，原因：【期初应收】的数值100000000000000超出范围（整数部分最多14位），不能保存！"},
        {kKinds[0], true, false,
         "Saving data has failed, reason: The figure 100000000000000 of [Opening payable] is out of range (at most 14 "
         "digits before the point), it can not be saved!"},
    };
    for (const Case& c : cases) {
        const Kind& k = c.kind;
        SCOPED_TRACE(k.list);
        Build::setEnglish(c.english);
        if (!c.adding)
            insertPartner(k);
        auto* list = openList<TfrmRootBaseInfo>(k.list);
        ASSERT_NE(list, nullptr);
        prompts->clear();
        auto fill = [&](TfrmPartnerEdit* d) {
            if (c.adding)
                typeText(d->suiedtName, "新伙伴");
            // Fifteen digits before the point, one more than the column's 14, so the save must
            // refuse the value.
            typeText(d->suiedtPreAmount, "100000000000000");
            clickButton(d, "suibtSave");
            EXPECT_EQ(prompts->texts(), QStringList{c.shown});
            EXPECT_TRUE(d->isVisible());
            // The refused box gets the focus, so the value can be corrected at once.
            EXPECT_TRUE(d->suiedtPreAmount->hasFocus());
            screenShot(d, c.english ? "partner_figure_refused_english" : "partner_figure_refused_chinese");
            // No row may have an opening other than 100. That means no new client was written, and
            // the saved supplier is untouched.
            EXPECT_EQ(rows(QString("SELECT count(*) FROM %1 WHERE PreAmount <> 100").arg(k.table)), QStringList{"0"});
            typeText(d->suiedtPreAmount, "80");
            clickButton(d, "suibtSave");
            EXPECT_FALSE(d->isVisible());
        };
        if (c.adding) {
            onDialog<TfrmPartnerEdit>(k.dialog, fill);
            trigger(list, "bAdd");
        } else {
            editRow(list, k, "01000050", fill);
        }
        // Reset so that the next case, and the read-back below, run in the Chinese build.
        Build::setEnglish(false);
        // Saved at last: a new partner's balance is its opening balance; a
        // saved one's moved by the change only (150 - 20).
        EXPECT_EQ(rows(QString("SELECT PreAmount, %1 FROM %2").arg(k.balance, k.table)),
                  QStringList{c.adding ? "80,80" : "80,130"});
        list->Close();
    }
}
