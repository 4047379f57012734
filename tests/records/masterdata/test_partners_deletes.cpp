// Deleting staff, warehouses, partners, levels and categories: a row that
// others still name is refused with the window's message and stays; an
// unused one goes.
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "records/masterdata/EmployeeForms.h"
#include "tests/records/masterdata/test_partners_fixture.h"
#include <QTreeWidget>

namespace {

const QString kInUse = "该记录可能已经发生业务关系！，不能删除";
const QString kNodeInUse = "该结点已产生业务关系,不能删除！ ";

// Adds one used and one unused row to every table whose window is tested, on top of the users and
// rights the base fixture sets up.
class DeleteTest : public MasterWindowTest {
protected:
    // The base SetUp has to run first: it prepares the account set, and the seed rows below are
    // inserted into it.
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        // Every row ending in 1 is named elsewhere, every row ending in 9 is not.
        Db().execScript(R"SQL(
            INSERT INTO JBDepartMent VALUES ('01000001', '001', '销售部', '0', '01000001'),
                                            ('01000009', '009', '空部门', '0', '01000009');
            INSERT INTO JBSupplierType VALUES ('01000001', '001', '厂家', '0', '01000001'),
                                              ('01000009', '009', '空类别', '0', '01000009');
            INSERT INTO JBClientType VALUES ('01000001', '001', '批发', '0', '01000001'),
                                            ('01000009', '009', '空类别', '0', '01000009');
            INSERT INTO JBClientLevel VALUES ('01000001', '01', '金牌'), ('01000009', '09', '空级别');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo) VALUES
                ('01000001', '001', '业务员', '01000001'), ('01000002', '002', '仓管', NULL),
                ('01000003', '003', '开单员', NULL), ('01000009', '009', '闲人', NULL);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, EmployeeNo) VALUES
                ('01000001', '001', '总仓', '01000002'), ('01000009', '009', '空仓', NULL);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, EmployeeNo) VALUES
                ('01000001', '0001', '甲', '01000001', '01000001'), ('01000009', '0009', '闲', NULL, NULL);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, ClientLevelNo) VALUES
                ('01000001', '0001', '甲', '01000001', '01000001'), ('01000009', '0009', '闲', NULL, NULL);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('01000001', '00001', '锤子');
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('01000001', '01000001', 0);
            INSERT INTO CKJHCheck (OrderNo, SupplierNo, StoreNo, EmployeeNo) VALUES
                ('JH0001', '01000001', '01000001', '01000003');
            INSERT INTO CKXSCheck (OrderNo, ClientNo) VALUES ('XS0001', '01000001');
        )SQL");
    }
};

} // namespace

// Each case deletes one row through its own window. It then checks three things: the last prompt,
// whether the row is still in the window's view, and whether it is still in the table.
TEST_F(DeleteTest, RowsInUseStayWithTheirMessageAndUnusedRowsGo)
{
    struct Case {
        const char* window;
        const char* table;
        const char* key;
        const char* value;
        // When true, the case expects both the refusal message and the row surviving; when false,
        // it expects the confirmation question and the row gone.
        bool refused;
    } cases[] = {
        {"frmEmployeeInfo", "JBEmployee", "EmployeeNo", "01000001", true},  // a supplier's salesman
        {"frmEmployeeInfo", "JBEmployee", "EmployeeNo", "01000002", true},  // a warehouse's keeper
        {"frmEmployeeInfo", "JBEmployee", "EmployeeNo", "01000003", true},  // in a document
        {"frmEmployeeInfo", "JBEmployee", "EmployeeNo", "01000009", false},
        {"frmStoreInfo", "JBStore", "StoreNo", "01000001", true}, // a stock row, even an empty one
        {"frmStoreInfo", "JBStore", "StoreNo", "01000009", false},
        {"frmSupplierInfo", "JBSupplier", "SupplierNo", "01000001", true}, // in a document
        {"frmSupplierInfo", "JBSupplier", "SupplierNo", "01000009", false},
        {"frmClientInfo", "JBClient", "ClientNo", "01000001", true},
        {"frmClientInfo", "JBClient", "ClientNo", "01000009", false},
        {"frmClientLevelInfo", "JBClientLevel", "ClientLevelNo", "01000001", true},
        {"frmClientLevelInfo", "JBClientLevel", "ClientLevelNo", "01000009", false},
        {"frmSupplierType", "JBSupplierType", "SupplierTypeNo", "01000001", true},
        {"frmSupplierType", "JBSupplierType", "SupplierTypeNo", "01000009", false},
        {"frmClientTpye", "JBClientType", "TypeNo", "01000001", true},
        {"frmClientTpye", "JBClientType", "TypeNo", "01000009", false},
        {"frmDepartMent", "JBDepartMent", "DepartmentNo", "01000001", true},
        {"frmDepartMent", "JBDepartMent", "DepartmentNo", "01000009", false},
    };
    // Every case builds a fresh window, so no selection or data carries over from the case before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.value);
        // The prompts are cleared so that texts().last() can only be a prompt raised by this case.
        prompts->clear();
        std::unique_ptr<QWidget> made(WindowCatalogue::create(c.window));
        // The cast decides how the record is shown. TfrmTypeBase windows show their records as
        // tree nodes, and every other window is treated as a list with a grid.
        if (auto* tree = dynamic_cast<TfrmTypeBase*>(made.get())) {
            tree->show();
            // ASSERT_NE ends the whole test, not only this case, if the seeded node is missing
            // from the tree.
            QTreeWidgetItem* node = FindTypeNode(tree->suitreeBase, c.value);
            ASSERT_NE(node, nullptr);
            clickItem(tree->suitreeBase, node);
            // The fixture's default Yes answers the confirmation. Only the last prompt is checked,
            // so any prompt before it does not change the result.
            trigger(tree, "bDeleteOrder");
            EXPECT_EQ(prompts->texts().last(), c.refused ? kNodeInUse : "确实要删除该节点吗？");
            EXPECT_EQ(FindTypeNode(tree->suitreeBase, c.value) != nullptr, c.refused);
            tree->Close();
        } else {
            // Released so that made no longer deletes the window at the end of the iteration while
            // it is shown in the area.
            auto* list = dynamic_cast<TfrmRootBaseInfo*>(made.release());
            ASSERT_NE(list, nullptr);
            list->showInMdi(area);
            // Selects the grid row whose c.key column holds c.value; the delete acts on the
            // selected row.
            ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, c.key, c.value));
            trigger(list, "bDeleteOrder");
            EXPECT_EQ(prompts->texts().last(), c.refused ? kInUse : "确实要删除该资料吗？");
            // locate on the window's own dataset shows whether the row is still in memory, which
            // is separate from the table check below.
            EXPECT_EQ(list->dtsBaseData->locate(c.key, c.value), c.refused);
            list->Close();
        }
        // Runs for both kinds of window. The table and key names are put into the SQL text, while
        // the value is a bound parameter. For example, JBStore with StoreNo 01000001 is expected
        // to give "1", and 01000009 to give "0".
        EXPECT_EQ(rows(QString("SELECT count(*) FROM %1 WHERE %2 = ?").arg(c.table, c.key), {c.value}),
                  QStringList{c.refused ? "1" : "0"});
    }
}
