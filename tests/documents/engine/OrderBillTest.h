/*
 * Sets up a window for a test goods document: SetUp runs OrderWindowTest's setup, then creates the
 * document's master and line tables, its stored SQL and line columns, and goods, stores,
 * employees, expenses and suppliers. open() builds a TfrmTestBill, lets a before hook add header
 * controls, then shows it in the MDI area, where those controls get bound. ModalScript polls for
 * modal windows and answers each one, and choosing() supplies an answer that picks a picker row by
 * key. TfrmTestBill declares the shared TestBillDocument and counts client lookups and filled
 * goods so cases can check what the window did.
 */
#pragma once
// A goods document with every master and line column the line window
// knows, its stored SQL and grid columns, goods, partners, stores and
// accounts; the window is named per case (its name decides its side).
#include "core/data/DataModule.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/RootOrderBill.h"
#include "documents/engine/SelectGoods.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/WindowDriver.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

// Answers every modal window that opens while it lives: records its name
// and, for a picker, its preset text, condition and the keys it lists; then
// runs choose (a picker is quit, another window closed, when unset).
struct ModalScript {
    // Polls every 10 ms rather than waiting for a signal, since a modal window runs its own event
    // loop and the timer still fires inside it.
    QTimer timer;
    // seen gets every answered window's object name, but presets and listed get entries only for
    // pickers, so their indexes count pickers, not windows.
    QStringList seen;
    QStringList presets;
    QList<QStringList> listed;
    std::function<void(QWidget*)> choose;

    ModalScript()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            // Stopped while one window is handled, so a nested event loop started by choose or by
            // the click cannot fire the handler again for the same window; restarted afterwards
            // for the next one.
            timer.stop();
            seen << w->objectName();
            auto* p = qobject_cast<TfrmSelect*>(w);
            if (p) {
                // Code preset, name preset and condition joined by "|"; a code "00001" with an
                // empty name and condition gives "00001||".
                presets << p->strCodeFieldValue + "|" + p->strNameFieldValue + "|" + p->strWhereSelect;
                QStringList keys;
                // Keys come from the picker's dataset column named by strTableKey; if no such
                // field exists the index is negative and an empty list is recorded.
                const int key = p->dtsSelect->fieldIndex(p->strTableKey);
                for (int r = 0; key >= 0 && r < p->dtsSelect->recordCount(); ++r)
                    keys << p->dtsSelect->valueAt(r, key).toString();
                listed << keys;
            }
            // When choose is set it alone decides what happens to the window, closing it included.
            if (choose)
                choose(w);
            else if (p)
                click(p->suibtQuit);
            else
                closeBox(w);
            timer.start();
        });
        timer.start();
    }
};

// The test document's kind: a line without goods is blank, the header's
// figures are its lines' sums; it posts nothing. Its windows are named per
// case.
inline const DocumentDeclaration& TestBillDocument()
{
    // Built once, on the first call; every window shares this one declaration.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf("TTOrder", QString(), {});
        d.rules.blankLine = "GoodsNo";
        d.rules.sums = {"SaleAmount", "TaxAmount", "Amount"};
        return d;
    }();
    return d;
}

class TfrmTestBill : public TfrmRootOrderBill {
public:
    explicit TfrmTestBill(const QString& name) : TfrmRootOrderBill(nullptr, name)
    {
        DeclareDocument(TestBillDocument());
        // Master and lines are both keyed by OrderNo.
        strMTableID = strDTableID = "OrderNo";
        slstFieldNames = QStringList{"GoodsName", "Quantity", "SaleAmount", "TaxAmount", "Amount"};
    }
    int lastSerial() const { return intSeria; }
    QStringList filled; // goods numbers AfterFillGoods saw, in order
    // Counts calls to SelectOrderClient, which still runs the base behaviour after the count.
    int clientLookups = 0;

    void SelectOrderClient() override
    {
        ++clientLookups;
        TfrmRootOrderBill::SelectOrderClient();
    }

protected:
    // Records the current line's GoodsNo each time goods are filled into a line.
    void AfterFillGoods() override { filled << dtsDetail->value("GoodsNo").toString(); }
};

class OrderBillTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        // Base setup first: the script below inserts into tables it does not create.
        OrderWindowTest::SetUp();
        // Among the goods, 1111000004 is stopped, 1111000005's code equals 1111000001's name,
        // 1111000007 and 1111000008 share a name, and 6901 is both 1111000001's own barcode and an
        // extra barcode of 1111000003; BarCode and SaleAmount are the two line columns with
        // ReadFlag 1.
        Db().execScript(R"(
            CREATE TABLE TTOrder (OrderNo citext PRIMARY KEY, OrderDate timestamp(3), Operator citext,
                CheckFlag smallint NOT NULL DEFAULT 0, CheckMan citext, CheckDate timestamp(3),
                RedFlag smallint NOT NULL DEFAULT 0, HasRed smallint NOT NULL DEFAULT 0,
                SupplierNo citext, SupplierName citext, ClientNo citext, ClientCode citext, ClientName citext,
                Address citext, TelePhone citext, LinkMan citext, StoreNo citext, StoreCode citext, StoreName citext,
                RePayType citext, RePayName citext, EmployeeNo citext, EmployeeName citext,
                SettleTypeFlag smallint, CollateType smallint, PreAmount numeric(18,4),
                SaleAmount numeric(18,4), TaxAmount numeric(18,4), Amount numeric(18,4));
            CREATE TABLE TTOrderDetail (OrderNo citext NOT NULL, SerialNo integer NOT NULL, GoodsNo citext,
                GoodsCode citext, GoodsName citext, BarCode citext, Model citext, BaseUnit citext,
                SmallUnit citext, SmallUnitQty numeric(18,4), BigUnit citext, BigUnitQty numeric(18,4),
                ProduceArea citext, ProduceName citext, Unit citext, UnitRate numeric(18,4), MixUnit citext,
                Quantity numeric(18,4), UnitQuantity numeric(18,4), OrigPrice numeric(18,6), Price numeric(18,6),
                UnitPrice numeric(18,6), LastPrice numeric(18,6), Discount numeric(18,4), SaleAmount numeric(18,4),
                TaxRate numeric(9,4), TaxAmount numeric(18,4), Amount numeric(18,4), CKPrice numeric(18,6),
                StoreNo citext, StoreCode citext, StoreName citext, OutRePayType citext, OutRePayName citext,
                InRePayType citext, InRePayName citext, ExpenseNo citext, ExpenseCode citext,
                ExpenseName citext, PRIMARY KEY (OrderNo, SerialNo));
            INSERT INTO JBBill (BillName, PreNo) VALUES ('TTOrder', 'TO');
            INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
                ('SQLTTOrder', '测试单', '单据', 'select a.* from TTOrder a'),
                ('SQLTTOrderDetail', '测试单明细', '单据', 'select * from TTOrderDetail');
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag, ReadFlag) VALUES
                ('SQLTTOrder', 1, 'OrderNo', '单号', 1, 0), ('SQLTTOrderDetail', 1, 'OrderNo', '单号', 1, 0),
                ('SQLTTOrderDetail', 2, 'GoodsCode', '商品编号', 0, 0),
                ('SQLTTOrderDetail', 3, 'GoodsName', '商品名称', 0, 0),
                ('SQLTTOrderDetail', 4, 'BarCode', '条码', 0, 1),
                ('SQLTTOrderDetail', 5, 'Unit', '单位', 0, 0),
                ('SQLTTOrderDetail', 6, 'Quantity', '数量', 0, 0),
                ('SQLTTOrderDetail', 7, 'Price', '单价', 0, 0),
                ('SQLTTOrderDetail', 8, 'StoreName', '仓库', 0, 0),
                ('SQLTTOrderDetail', 9, 'SaleAmount', '金额', 0, 1);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BarCode, SmallUnit, SmallUnitQty,
                                 BigUnit, BigUnitQty, ProduceArea, BRefPrice, SRefPrice, CostPrice, StopFlag) VALUES
                ('1111000001', '00001', '扳手', 'M8', '把', '6901', NULL, NULL, '箱', 12, '上海', 10, 15, 9, 0),
                ('1111000002', '00002', '螺丝钉', 'M3', '个', '', NULL, NULL, NULL, NULL, NULL, 0.1, 0.2, 0.08, 0),
                ('1111000003', '00003', '灯泡', '40W', '只', '6903', NULL, NULL, NULL, NULL, NULL, 3, 5, 2.5, 0),
                ('0123000001', '00005', '零头件', NULL, '个', NULL, NULL, NULL, NULL, NULL, NULL, 1, 2, 1, 0),
                ('1111000004', '00004', '停用螺丝', NULL, '个', '6904', NULL, NULL, NULL, NULL, NULL, 1, 2, 1, 1),
                ('1111000005', '扳手', '扳手套装', NULL, '套', NULL, NULL, NULL, NULL, NULL, NULL, 20, 30, 18, 0),
                ('1111000006', '00006', '锤子', NULL, '把', NULL, NULL, NULL, NULL, NULL, NULL, 7, 9, 6, 0),
                ('1111000007', '00007', '钳子', NULL, '把', NULL, NULL, NULL, NULL, NULL, NULL, 8, 11, 7, 0),
                ('1111000008', '00008', '钳子', '大', '把', NULL, NULL, NULL, NULL, NULL, NULL, 9, 12, 8, 0),
                ('3000000001', '00009', '卷尺', NULL, '把', NULL, NULL, NULL, NULL, NULL, NULL, 4, 6, 3, 0);
            INSERT INTO JBGoodsBarCode (BarCode, GoodsNo) VALUES ('A6903', '1111000003'), ('6901', '1111000003'),
                ('S6904', '1111000004');
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES
                ('S1', '01', '总仓', 0), ('S2', '02', '门市', 0);
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) VALUES
                ('E1', 'Y01', '王五', 1, 0), ('E2', 'Y02', '赵六', 0, 0);
            INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
                ('X1', 'F01', '房租', '10002'), ('X2', 'F02', '利息收入', '10001');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, TelePhone, StopFlag) VALUES
                ('P1', 'GYS01', '华南五金', '020-1', 0), ('P2', 'GYS02', '华北五金', '010-2', 0);
        )");
    }

    // before adds a document's own controls (they are bound when it shows).
    TfrmTestBill* open(const QString& name = "frmSaleOrder", const std::function<void(TfrmTestBill*)>& before = {})
    {
        // Created without a parent and handed to the MDI area, whose closeAllSubWindows in
        // TearDown closes it.
        auto* w = new TfrmTestBill(name);
        // before runs ahead of showInMdi because the controls it adds are bound only when the
        // window shows.
        if (before)
            before(w);
        w->showInMdi(&area);
        return w;
    }
    // Chooses the listed row whose key is key: a click on it, then "选择".
    static std::function<void(QWidget*)> choosing(const QString& key)
    {
        // Fails the case without clicking Select when the window is not a picker or no listed row
        // has key in its strTableKey column.
        return [key](QWidget* w) {
            auto* p = qobject_cast<TfrmSelect*>(w);
            ASSERT_TRUE(p);
            ASSERT_TRUE(clickRowWith(p->dbgSelect, p->strTableKey, key)) << key.toStdString();
            click(p->suibtSelect);
        };
    }
    // One header row: the edit's and button's object names, the tag both carry, and the master
    // field the edit is bound to.
    struct Lookup {
        const char* edit;   // empty: a button alone
        const char* button; // empty: an edit alone
        int tag;
        const char* field;
    };
    // Adds header rows of tagged edits with their buttons, laid out as the
    // window lays out its own pairs (they are bound when it shows).
    static std::function<void(TfrmTestBill*)> header(const QList<Lookup>& rows)
    {
        return [rows](TfrmTestBill* w) {
            // Rows start at grid row 10 and take one row each, spanning two columns.
            int at = 10;
            for (const Lookup& l : rows) {
                auto* row = new QHBoxLayout;
                // An empty name is detected by its first character, so "" leaves that widget out.
                if (*l.edit) {
                    auto* edit = new QLineEdit(w->pnlMain);
                    edit->setObjectName(l.edit);
                    edit->setProperty("tag", l.tag);
                    DataLink::bind(edit, *w->dtsMain, QString::fromLatin1(l.field));
                    row->addWidget(edit);
                }
                if (*l.button) {
                    // A tool button, as the windows have: a click leaves the focus in the edit.
                    auto* button = new QToolButton(w->pnlMain);
                    button->setText(QStringLiteral("…"));
                    button->setObjectName(l.button);
                    button->setProperty("tag", l.tag);
                    row->addWidget(button);
                }
                // pnlMain's layout must already be a QGridLayout; the static_cast does not check
                // it.
                static_cast<QGridLayout*>(w->pnlMain->layout())->addLayout(row, at++, 0, 1, 2);
            }
        };
    }
    // The values of a line column over the first rows.
    static QStringList column(const DataSet& d, const char* field, int rows)
    {
        // Stops at the requested count or the dataset's last record, whichever comes first.
        QStringList out;
        for (int r = 0; r < rows && r < d.recordCount(); ++r)
            out << d.valueAt(r, d.fieldIndex(field)).toString();
        return out;
    }
};
