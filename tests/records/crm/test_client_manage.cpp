// The client management window: an operator sees only the clients his token
// marks, in the list, under each category and through the query; each tab's
// dialog adds, edits, shows and deletes its records; sale chance lines and
// the end of cooperation.
#include "core/windows/FilterCondition.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "platform/ui/DateBox.h"
#include "platform/grid/DBGrid.h"
#include "records/crm/ClientManage.h"
#include "records/crm/ClientRecords.h"
#include "records/crm/ShareMove.h"
#include "records/masterdata/ClientInfo.h"
#include "tests/records/crm/crm_fixture.h"
#include <QComboBox>
#include <QHeaderView>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

class ClientManageTest : public CrmWindowTest {
protected:
    void SetUp() override
    {
        CrmWindowTest::SetUp();
        Db().execScript(R"SQL(
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, OperatorRight) VALUES
                ('C1', '0001', '甲公司', 'T2', 'P7P'),
                ('C2', '0002', '乙公司', 'T3', 'P8P'),
                ('C3', '0003', '丙公司', 'T2', 'P8PP7P'),
                ('C4', '0004', '丁公司', 'T1', 'P8P');
            INSERT INTO KHContactMeans VALUES ('M1', '电话', NULL);
            INSERT INTO KHContactKind VALUES ('K1', '报价', NULL);
            INSERT INTO KHBChanceLevel VALUES ('L1', '高', NULL);
            INSERT INTO KHBInterviewType VALUES ('I1', '电话回访', NULL);
            INSERT INTO KHContactMan (LinkManNo, ClientNo, LinkManCode, LinkManName) VALUES ('01000001', 'C1', '01', '何平');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES ('G1', '00001', '打印机', 800),
                                                                                ('G2', '00002', '复印纸', 20);
        )SQL");
    }

    TfrmClientManage* open() { return openMenu<TfrmClientManage>("NKHManage"); }

    static QStringList codes(TfrmClientManage* w)
    {
        QStringList out;
        for (int r = 0; w->dtsBaseData->active() && r < w->dtsBaseData->recordCount(); ++r)
            out << w->dtsBaseData->valueAt(r, w->dtsBaseData->fieldIndex("ClientCode")).toString();
        return out;
    }

    static QTreeWidgetItem* node(TfrmClientManage* w, const QString& name)
    {
        const auto found = w->suitreeType->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The tab of index i shown, its menu item `item` clicked on its grid.
    void detail(TfrmClientManage* w, int i, const QString& item)
    {
        ASSERT_TRUE(clickTab(w->pgcDetail, w->dbgDetail[i]));
        ASSERT_TRUE(contextMenu(w->dbgDetail[i], item));
    }
};

} // namespace

TEST_F(ClientManageTest, AnOperatorSeesOnlyHisClientsInListTreeAndQuery)
{
    login("7", "xsy1", "张三");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(codes(w), (QStringList{"0001", "0003"}));
    // Under a category: still only his.
    clickItem(w->suitreeType, node(w, "批发"));
    EXPECT_EQ(codes(w), (QStringList{"0001", "0003"}));
    clickItem(w->suitreeType, node(w, "零售"));
    EXPECT_EQ(codes(w), QStringList{});
    // A query asking for another clerk's client by code finds only his own.
    onModal("frmFilterCondition", [](QWidget* q) {
        auto* d = static_cast<TfrmFilterCondition*>(q);
        for (const char* code : {"0001", "0002"}) {
            ::choose(d->cmbFields, "客户编号");
            ::choose(d->cmbAndOr, "或者");
            typeText(d->edtValue, code);
            clickButton(d, "btAdd");
        }
        clickButton(d, "btOK");
    });
    trigger(w, "bQuery");
    EXPECT_EQ(codes(w), QStringList{"0001"});
    // The records of the client shown are his client's.
    Db().exec("INSERT INTO KHStop (StopNo, ClientNo, Reasons) VALUES ('S2', 'C2', '别人的')");
    EXPECT_EQ(w->dtsTab[6]->active() ? w->dtsTab[6]->recordCount() : 0, 0);
    w->Close();

    login("102", "boss", "赵六");
    w = open();
    EXPECT_EQ(codes(w), (QStringList{"0001", "0002", "0003", "0004"}));
}

TEST_F(ClientManageTest, EachTabsDialogAddsEditsShowsAndDeletes)
{
    login("7", "xsy1", "张三");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", "0001"));

    struct Case {
        int tab;
        const char* dialog;
        const char* table;
        const char* empty; // the first refusal of an empty record
        std::function<void(TfrmKHRecordEdit*)> fill;
        const char* textColumn; // changed on edit
        const char* stored;     // the column checked in the table
    };
    const Case cases[] = {
        {0, "frmContactEdit", "KHContact", "联系人方式不能为空",
         [](TfrmKHRecordEdit* d) {
             choose(child<QComboBox>(d, "suicmbCMeansNo"), "电话");
             choose(child<QComboBox>(d, "suicmbCKindNo"), "报价");
             choose(child<QComboBox>(d, "suicmbLinkManNo"), "何平");
             typeInto(child<QPlainTextEdit>(d, "suimemContent"), "谈价格");
         },
         "suimemContent", "Content"},
        {1, "frmContactManEdit", "KHContactMan", "联系人编号不能为空",
         [](TfrmKHRecordEdit* d) {
             typeText(child<QLineEdit>(d, "suiedtLinkManCode"), "02");
             typeText(child<QLineEdit>(d, "suiedtLinkManName"), "许敏");
         },
         "suimemMemo", "Memo"},
        {3, "frmKHServer", "KHServer", "受理人编号不能为空",
         [](TfrmKHRecordEdit* d) {
             choose(child<QComboBox>(d, "suicmbUserNo"), "李四");
             typeInto(child<QPlainTextEdit>(d, "suimemServerContent"), "上门维修");
         },
         "suimemServerContent", "ServerContent"},
        {4, "frmKHInterview", "KHInterview", "受理人编号不能为空",
         [](TfrmKHRecordEdit* d) {
             choose(child<QComboBox>(d, "suicmbUserNo"), "张三");
             choose(child<QComboBox>(d, "suicmbInteviewTypeNo"), "电话回访");
             typeInto(child<QPlainTextEdit>(d, "suimemInterviewContent"), "满意");
         },
         "suimemInterviewContent", "InterviewContent"},
        {5, "frmKHCompact", "KHCompact", "合同主题不能为空",
         [](TfrmKHRecordEdit* d) {
             typeText(child<QLineEdit>(d, "suiedtCompactName"), "年度供货");
             typeInto(child<QPlainTextEdit>(d, "suimemCompactContent"), "全年文具");
         },
         "suimemCompactContent", "CompactContent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        prompts->clear();
        onDialog<TfrmKHRecordEdit>(c.dialog, [&](TfrmKHRecordEdit* d) {
            EXPECT_EQ(d->intEdit, 1);
            EXPECT_EQ(d->strClientNo, "C1");
            clickButton(d, "suibtSave");
            EXPECT_EQ(prompts->texts(), QStringList{c.empty});
            c.fill(d);
            clickButton(d, "suibtSave");
            EXPECT_FALSE(d->isVisible());
        });
        detail(w, c.tab, "miDetailAdd");
        EXPECT_TRUE(prompts->shown("保存成功")) << prompts->texts().join("|").toStdString();
        EXPECT_EQ(w->dtsTab[c.tab]->value("ClientNo").toString(), "C1") << "the tab shows the saved record";
        DBGrid* g = w->dbgDetail[c.tab];
        ASSERT_GE(g->dataSet()->recordCount(), 1);
        const int row = g->dataSet()->recordCount() - 1;

        // Edit.
        clickRow(g, row);
        onDialog<TfrmKHRecordEdit>(c.dialog, [&](TfrmKHRecordEdit* d) {
            EXPECT_EQ(d->intEdit, 2);
            typeInto(d->control(QString(c.textColumn).mid(6)), "改过");
            clickButton(d, "suibtSave");
        });
        ASSERT_TRUE(contextMenu(g, "miDetailEdit"));
        EXPECT_EQ(rows(QString("SELECT count(*) FROM %1 WHERE %2 LIKE '%改过%'").arg(c.table, c.stored)),
                  QStringList{"1"});

        // View by a double click: nothing to change.
        onDialog<TfrmKHRecordEdit>(c.dialog, [&](TfrmKHRecordEdit* d) {
            EXPECT_EQ(d->intEdit, 3);
            EXPECT_FALSE(d->suibtSave->isEnabled());
        });
        doubleClickRow(g, row);

        // Delete.
        const int before = rows(QString("SELECT count(*) FROM %1").arg(c.table)).value(0).toInt();
        clickRow(g, row);
        ASSERT_TRUE(contextMenu(g, "miDetailDelete"));
        EXPECT_EQ(rows(QString("SELECT count(*) FROM %1").arg(c.table)).value(0).toInt(), before - 1);
    }
    // A contact person a record names is not deleted.
    prompts->clear();
    ASSERT_TRUE(clickTab(w->pgcDetail, w->dbgDetail[1]));
    clickRow(w->dbgDetail[1], rowWith(w->dbgDetail[1], "LinkManName", "何平"));
    Db().exec("INSERT INTO KHContact (ContactNo, ClientNo, LinkManNo, Content) VALUES ('X1', 'C1', '01000001', 'x')");
    ASSERT_TRUE(contextMenu(w->dbgDetail[1], "miDetailDelete"));
    EXPECT_TRUE(prompts->shown("该记录可能已经发生业务关系！，不能删除")) << prompts->texts().join("|").toStdString();
    EXPECT_EQ(rows("SELECT count(*) FROM KHContactMan WHERE LinkManNo = '01000001'"), QStringList{"1"});
    // The change log opens no dialog and deletes nothing.
    Db().exec("INSERT INTO KHOPChange (KHOPChangeNo, ClientNo, ChangeType) VALUES ('010001', 'C1', '共享')");
    ASSERT_TRUE(clickTab(w->pgcDetail, w->dbgDetail[7]));
    ASSERT_EQ(w->dtsTab[7]->recordCount(), 1);
    clickRow(w->dbgDetail[7], 0);
    ASSERT_TRUE(contextMenu(w->dbgDetail[7], "miDetailDelete"));
    doubleClickRow(w->dbgDetail[7], 0);
    EXPECT_EQ(rows("SELECT count(*) FROM KHOPChange"), QStringList{"1"});
}

TEST_F(ClientManageTest, SaleChanceLinesAndTheirRemoval)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", "0001"));
    prompts->clear();
    onDialog<TfrmKHSaleChance>("frmKHSaleChance", [&](TfrmKHSaleChance* d) {
        typeText(child<QLineEdit>(d, "suiedtTheme"), "年底采购");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"机会等级不能为空"});
        choose(child<QComboBox>(d, "suicmbChanceLevelNo"), "高");
        // Goods from the picker; the same goods twice is refused.
        for (int i = 0; i < 2; ++i) {
            onModal("frmSelectGoodsOne", [](QWidget* p) {
                auto* s = dynamic_cast<TfrmSelect*>(p);
                ASSERT_NE(s, nullptr);
                doubleClickRow(s->dbgSelect, rowWith(s->dbgSelect, "GoodsCode", "00001"));
            });
            ASSERT_TRUE(contextMenu(d->dbgLines, "miAddLine"));
        }
        EXPECT_TRUE(prompts->shown("已存在该商品！"));
        // The goods line, and an empty one after it for the next goods.
        ASSERT_EQ(d->dtsLines->recordCount(), 2);
        EXPECT_EQ(d->dtsLines->value("CPrice").toDouble(), 800);
        typeCell(d->dbgLines, 0, "Quantity", "2");
        typeCell(d->dbgLines, 0, "WePrice", "1000");
        typeCell(d->dbgLines, 0, "ClientAmount", "1900");
        EXPECT_EQ(d->dtsLines->value("ClientPrice").toDouble(), 950);
        EXPECT_EQ(d->dtsLines->value("DiffAmount").toDouble(), 100);
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    detail(w, 2, "miDetailAdd");
    EXPECT_EQ(rows("SELECT ClientNo, Theme, DiffAmount FROM KHSaleChance"), QStringList{"C1,年底采购,100"});
    EXPECT_EQ(rows("SELECT GoodsNo, Quantity, CAmount, WeAmount, ClientAmount FROM KHSaleChanceDetail"),
              QStringList{"G1,2,1600,2000,1900"});

    // Every line removed: no lines and no difference stored.
    clickRow(w->dbgDetail[2], 0);
    onDialog<TfrmKHSaleChance>("frmKHSaleChance", [&](TfrmKHSaleChance* d) {
        ASSERT_EQ(d->dtsLines->recordCount(), 2);
        clickRow(d->dbgLines, 0);
        ASSERT_TRUE(contextMenu(d->dbgLines, "miDeleteLine"));
        clickButton(d, "suibtSave");
    });
    ASSERT_TRUE(contextMenu(w->dbgDetail[2], "miDetailEdit"));
    EXPECT_EQ(rows("SELECT DiffAmount FROM KHSaleChance"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM KHSaleChanceDetail"), QStringList{"0"});

    // Deleting the chance deletes its lines with it.
    Db().exec("INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo) SELECT SaleChanceNo, 'G2' FROM KHSaleChance");
    clickRow(w->dbgDetail[2], 0);
    ASSERT_TRUE(contextMenu(w->dbgDetail[2], "miDetailDelete"));
    EXPECT_EQ(rows("SELECT (SELECT count(*) FROM KHSaleChance), (SELECT count(*) FROM KHSaleChanceDetail)"),
              QStringList{"0,0"});
}

// The sale chance's goods grid, in both builds: its quotation columns
// stand under their two-level captions, and a new chance offers a line to
// enter goods into: a double click on its goods name picks the goods, the
// clerk types quantity and prices into that line, and a further empty line
// waits for the next goods. What was typed is what is stored.
TEST_F(ClientManageTest, SaleChanceGoodsAreEnteredIntoTheirLines)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        auto* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", english ? "0003" : "0001"));
        onDialog<TfrmKHSaleChance>("frmKHSaleChance", [&](TfrmKHSaleChance* d) {
            DBGrid* g = d->dbgLines;
            // Two title rows: the quotations' bands over their price and amount.
            QHeaderView* h = g->horizontalHeader();
            EXPECT_GE(h->height(), 2 * h->fontMetrics().height());
            EXPECT_EQ(g->column(g->findColumn("WePrice")).title, english ? "Our quotation|Price" : "我方报价|单价");
            for (const char* f : {"WePrice", "WeAmount", "ClientPrice", "ClientAmount"})
                EXPECT_TRUE(seen(h)) << f;
            ASSERT_EQ(d->dtsLines->recordCount(), 1);
            typeText(child<QLineEdit>(d, "suiedtTheme"), english ? "Spring order" : "春季订货");
            choose(child<QComboBox>(d, "suicmbChanceLevelNo"), "高");
            const struct {
                const char* code;
                const char* qty;
                const char* wePrice;
                const char* clientPrice;
            } goods[] = {{"00001", "3", "1000", "950"}, {"00002", "10", "25", "22"}};
            int row = 0;
            for (const auto& l : goods) {
                onModal("frmSelectGoodsOne", [&](QWidget* p) {
                    auto* s = dynamic_cast<TfrmSelect*>(p);
                    ASSERT_NE(s, nullptr);
                    doubleClickRow(s->dbgSelect, rowWith(s->dbgSelect, "GoodsCode", l.code));
                });
                ASSERT_TRUE(doubleClickCell(g, row, "GoodsName"));
                ASSERT_EQ(d->dtsLines->recordCount(), row + 2);
                typeCell(g, row, "Quantity", l.qty);
                typeCell(g, row, "WePrice", l.wePrice);
                typeCell(g, row, "ClientPrice", l.clientPrice);
                ++row;
            }
            // 3 x 50 + 10 x 3 apart.
            EXPECT_EQ(g->footerValue(g->findColumn("DiffAmount")).toDouble(), 180);
            screenShot(d, english ? "frmKHSaleChance-lines-EN" : "frmKHSaleChance-lines-CH");
            clickButton(d, "suibtSave");
            EXPECT_FALSE(d->isVisible());
        });
        detail(w, 2, "miDetailAdd");
        const QPointer<QWidget> gone(w);
        trigger(w, "bQuit");
        runEventsUntil([&] { return !gone; }, 2000);
    }
    Build::setEnglish(false);
    EXPECT_EQ(rows("SELECT s.ClientNo || ' ' || trim_scale(s.DiffAmount) || ': ' || string_agg(d.GoodsNo || ' ' || "
                   "trim_scale(d.Quantity) || ' ' || trim_scale(d.WeAmount) || ' ' || trim_scale(d.ClientAmount) || ' ' "
                   "|| trim_scale(d.DiffAmount), ', ' ORDER BY d.GoodsNo) FROM KHSaleChance s JOIN KHSaleChanceDetail d "
                   "ON d.SaleChanceNo = s.SaleChanceNo GROUP BY s.SaleChanceNo, s.ClientNo, s.DiffAmount "
                   "ORDER BY s.ClientNo"),
              (QStringList{"C1 180: G1 3 3000 2850 150, G2 10 250 220 30",
                           "C3 180: G1 3 3000 2850 150, G2 10 250 220 30"}));
}

TEST_F(ClientManageTest, EndingAndUnendingTheCooperation)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", "0003"));
    prompts->clear();
    onDialog<TfrmKHRecordEdit>("frmKHStop", [&](TfrmKHRecordEdit* d) {
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"终止原因不能为空"});
        typeInto(child<QPlainTextEdit>(d, "suimemReasons"), "倒闭");
        clickButton(d, "suibtSave");
        EXPECT_TRUE(d->isVisible()) << "stays open";
        // A second save updates the same record.
        typeInto(child<QPlainTextEdit>(d, "suimemReasons"), "已倒闭");
        clickButton(d, "suibtSave");
    });
    detail(w, 6, "miDetailAdd");
    EXPECT_EQ(rows("SELECT ClientNo, Reasons FROM KHStop"), QStringList{"C3,已倒闭"});
    EXPECT_EQ(rows("SELECT StopFlag FROM JBClient WHERE ClientNo = 'C3'"), QStringList{"1"});

    // Two ends, the last one deleted: the client works again.
    Db().exec("INSERT INTO KHStop (StopNo, ClientNo, Reasons) VALUES ('01999999', 'C3', '再次')");
    w->OpenClientDetail();
    ASSERT_EQ(w->dtsTab[6]->recordCount(), 2);
    clickRow(w->dbgDetail[6], 0);
    ASSERT_TRUE(contextMenu(w->dbgDetail[6], "miDetailDelete"));
    EXPECT_EQ(rows("SELECT StopFlag FROM JBClient WHERE ClientNo = 'C3'"), QStringList{"1"});
    clickRow(w->dbgDetail[6], 0);
    ASSERT_TRUE(contextMenu(w->dbgDetail[6], "miDetailDelete"));
    EXPECT_EQ(rows("SELECT StopFlag FROM JBClient WHERE ClientNo = 'C3'"), QStringList{"0"});

    // Transfer from the list is refused to an administrator.
    prompts->clear();
    ASSERT_TRUE(contextMenu(w->dbgBaseInfo, "miMoveClient"));
    EXPECT_EQ(prompts->texts(), QStringList{"系统管理员不能移交客户，请共享客户！"});
}

// The contact person: a code the client's contact persons already have is
// refused with the focus back on the code; kept for more, the next one
// starts at the code. A new contact record is dated today by the server's
// clock, not the workstation's.
TEST_F(ClientManageTest, ContactPersonFocusAndTheServersContactDate)
{
    login("7", "xsy1", "张三");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", "0001"));
    prompts->clear();
    onDialog<TfrmKHRecordEdit>("frmContactManEdit", [&](TfrmKHRecordEdit* d) {
        typeText(child<QLineEdit>(d, "suiedtLinkManCode"), "01");
        typeText(child<QLineEdit>(d, "suiedtLinkManName"), "何平二");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"保存失败，已存在相同编号"});
        EXPECT_EQ(QApplication::focusWidget(), d->control("LinkManCode"));
        typeText(child<QLineEdit>(d, "suiedtLinkManCode"), "02");
        tick(d->suichkContinue);
        clickButton(d, "suibtSave");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d->control("LinkManCode"));
    });
    detail(w, 1, "miDetailAdd");
    EXPECT_EQ(rows("SELECT LinkManCode, LinkManName FROM KHContactMan WHERE ClientNo = 'C1' ORDER BY 1"),
              (QStringList{"01,何平", "02,何平二"}));

    // The server's day is another than the workstation's.
    const QDate here = QDate::currentDate();
    for (const char* zone : {"Etc/GMT-14", "Etc/GMT+12"})
        if (Db().scalar("SELECT CAST(timezone(CAST(? AS text), clock_timestamp()) AS date)", {zone}).toDate() != here) {
            Db().exec("SELECT set_config('TimeZone', ?, false)", {zone});
            break;
        }
    const QDate server = Db().scalar("SELECT CAST(LOCALTIMESTAMP AS date)").toDate();
    ASSERT_NE(server, here);
    onDialog<TfrmKHRecordEdit>("frmContactEdit", [&](TfrmKHRecordEdit* d) {
        EXPECT_EQ(child<DateBox>(d, "suidtContactDate")->date(), server);
    });
    detail(w, 0, "miDetailAdd");
    Db().exec("RESET TIME ZONE");
}

// A contact saved (its 保存 or F5) while its date box holds a text that is
// no date is refused with a sentence naming the box, which keeps its text
// and the focus; nothing is stored and no "保存成功" is said. The first Esc
// gives the date back without leaving the dialog; then the save goes through.
TEST_F(ClientManageTest, AContactWhoseDateIsNoDateIsRefusedNamingTheBox)
{
    login("7", "xsy1", "张三");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", "0001"));
    const QDate today = Db().scalar("SELECT current_date").toDate();
    onDialog<TfrmKHRecordEdit>("frmContactEdit", [&](TfrmKHRecordEdit* d) {
        choose(child<QComboBox>(d, "suicmbCMeansNo"), "电话");
        choose(child<QComboBox>(d, "suicmbCKindNo"), "报价");
        typeInto(child<QPlainTextEdit>(d, "suimemContent"), "谈价格");
        auto* date = child<DateBox>(d, "suidtContactDate");
        for (const QString typed : {"2027-02-30", "2027-0"}) {
            SCOPED_TRACE(typed.toStdString());
            const QStringList refused{"联系日期：“" + typed + "”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。"};
            typeInto(date, typed);
            prompts->clear();
            ASSERT_TRUE(clickButton(d, "suibtSave"));
            EXPECT_EQ(prompts->texts(), refused);
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(date->hasFocus());
            EXPECT_EQ(date->findChild<QLineEdit*>()->text(), typed);
            prompts->clear();
            pressKey(date, Qt::Key_F5);
            EXPECT_EQ(prompts->texts(), refused);
        }
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM KHContact").toInt(), 0);
        prompts->clear();
        pressKey(date, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(date->date(), today);
        ASSERT_TRUE(clickButton(d, "suibtSave"));
        EXPECT_EQ(prompts->texts(), QStringList{"保存成功"});
    });
    detail(w, 0, "miDetailAdd");
    EXPECT_EQ(rows("SELECT to_char(ContactDate, 'YYYY-MM-DD') FROM KHContact WHERE ClientNo = 'C1'"),
              QStringList{today.toString("yyyy-MM-dd")});
}

// Share and move opened from the client list in a tabbed work area: each is
// a tab beside the list, the tab in front filling the area as every tab
// does; a move made there takes the client out of the clerk's list.
TEST_F(ClientManageTest, ShareAndMoveOpenAsTabsAndTheListFollowsAMove)
{
    area->setViewMode(QMdiArea::TabbedView);
    login("7", "xsy1", "张三");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    const auto tabs = [this] {
        QStringList out;
        for (QMdiSubWindow* s : area->subWindowList())
            out << s->widget()->objectName();
        return out;
    };
    for (const char* item : {"miShareClient", "miMoveClient"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "ClientCode", "0003"));
        ASSERT_TRUE(contextMenu(w->dbgBaseInfo, item));
        settle(20);
        EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
        auto* s = qobject_cast<TfrmShareMoveClient*>(area->activeSubWindow()->widget());
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isWindow());
        EXPECT_TRUE(area->activeSubWindow()->isMaximized());
        // Its list holds the client chosen in the client list.
        EXPECT_EQ(s->dtsClient->recordCount(), 1);
        EXPECT_EQ(s->dtsClient->value("ClientCode").toString(), "0003");
        ASSERT_TRUE(switchTo(w));
        EXPECT_TRUE(area->activeSubWindow()->isMaximized());
    }
    EXPECT_EQ(tabs(), (QStringList{"frmClientManage", "frmShareClient", "frmMoveClient"}));

    // The move: 0003 goes to 李四 and leaves this clerk's list.
    auto* move = qobject_cast<TfrmShareMoveClient*>(area->subWindowList().last()->widget());
    ASSERT_TRUE(switchTo(move));
    ASSERT_TRUE(clickCell(move->dbgClient, 0, "SelectFlag"));
    clickButton(move, "suibtNext");
    doubleClickRow(move->dbgOperator, rowWith(move->dbgOperator, "UserName", "李四"));
    prompts->clear();
    clickButton(move, "suibtFinish");
    EXPECT_TRUE(prompts->shown("转移资料完毕")) << prompts->texts().join("|").toStdString();
    settle(20);
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());
    EXPECT_EQ(rows("SELECT OperatorRight FROM JBClient WHERE ClientNo = 'C3'"), QStringList{"P8P"});
    EXPECT_EQ(codes(w), QStringList{"0001"});
    EXPECT_EQ(tabs(), (QStringList{"frmClientManage", "frmShareClient"}));
}

// 新增 on the tool bar adds a client with the client dialog: into the
// category chosen in the tree, or, with none chosen, into the one chosen
// in the dialog; a category with categories below it is refused (the
// English build takes any). The clerk sees the client he added.
TEST_F(ClientManageTest, TheToolBarAddsAClientWithTheClientDialog)
{
    login("7", "xsy1", "张三");
    const struct Case {
        const char* name;
        bool english;
        const char* node;    // chosen in the tree first; "" none
        const char* code;    // typed into the dialog; null: no dialog
        const char* refusal; // the message instead of the dialog
        const char* type;    // the category stored
    } cases[] = {
        {"no category chosen", false, "", "0009", nullptr, "T3"},
        {"a category of the last level", false, "华东批发", "0010", nullptr, "T2"},
        {"a category with categories below it", false, "批发", nullptr, "只能在最后一级增加！ ", nullptr},
        {"the English build: any category", true, "批发", "0011", nullptr, "T1"},
    };
    TfrmClientManage* w = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!w || Build::english() != c.english) {
            if (w)
                w->Close();
            Build::setEnglish(c.english);
            w = open();
            ASSERT_NE(w, nullptr);
        }
        if (*c.node)
            clickItem(w->suitreeType, node(w, QString::fromUtf8(c.node)));
        prompts->clear();
        QString shownType;
        if (c.code)
            onDialog<TfrmClientEdit>("frmClientEdit", [&](TfrmClientEdit* d) {
                shownType = d->suiedtType->text();
                if (!*c.node) {
                    // The category from the dialog's own picker: 零售.
                    onModal("frmClientTpye", [](QWidget* t) {
                        auto* tree = static_cast<TfrmTypeBase*>(t);
                        doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(1));
                    });
                    clickButton(d, "suibtType");
                }
                typeText(d->suiedtCode, c.code);
                typeText(d->suiedtName, QStringLiteral("新客户") + c.code);
                screenShot(d, QStringLiteral("frmClientEdit_of_frmClientManage_%1").arg(c.code));
                clickButton(d, "suibtSave");
            });
        trigger(w, "bAdd");
        finishModalWaits();
        if (!c.code) {
            EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.refusal)});
            continue;
        }
        EXPECT_EQ(shownType, QString::fromUtf8(c.node));
        EXPECT_EQ(rows("SELECT TypeNo, OperatorRight FROM JBClient WHERE ClientCode = ?", {c.code}),
                  QStringList{QString::fromUtf8(c.type) + ",P7P"});
        EXPECT_TRUE(codes(w).contains(c.code)) << codes(w).join(',').toStdString();
        screenShot(w, QStringLiteral("frmClientManage_%1").arg(c.code));
    }
    EXPECT_EQ(rows("SELECT count(*) FROM JBClient"), QStringList{"7"});
}
