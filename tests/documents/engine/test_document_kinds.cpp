// Every kind of document (XTOrderKind), stored unaudited and opened in its
// own window as a clerk opens one (the window factory, by the kind's
// window), edited and saved while other workstations save, audit, delete,
// post on and draw on it: the save stores what was typed, refuses with a
// sentence of its own what would overwrite another's work, keeps the
// counters others post and the lines others name, and the books agree
// throughout. One table of kinds, one set of steps.
#include "core/data/PubUtils.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentReferences.h"
#include "core/documents/RootOrder.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/MdiHost.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/Workstations.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace {

// What the documents name: goods (a lamp made of the first three), two
// warehouses with stock in the first, the partners, a workshop and its
// worker, two accounts, expense items, the other receipt types; the audited
// notes and expense bills payments settle, an audited manufacturing order
// M'0 the material notes and receipts draw on, an open whole check W'1 count
// sheets count for. Keys hold quotation marks.
const char* const kMasterData = R"SQL(
    INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1);
    INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K''1', '01', '总仓', 0), ('K''2', '02', '门市', 0);
    INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, BRefPrice, SRefPrice, StopFlag, CombineFlag)
    VALUES ('G''1', '001', '螺丝', '个', 3, 3, 5, 0, 0), ('G''2', '002', '螺母', '个', 1, 1, 2, 0, 0),
           ('G''3', '003', '扳手', '把', 6, 6, 9, 0, 0), ('G''4', '004', '垫圈', '个', 1, 1, 2, 0, 0),
           ('P''1', 'P01', '台灯', '台', 12, 15, 30, 0, 1);
    INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES
        ('P''1', 'G''1', 5, 0), ('P''1', 'G''2', 4, 0), ('P''1', 'G''3', 2, 0);
    INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT 'K''1', GoodsNo, 100, CostPrice, 100 * CostPrice FROM JBGoods;
    INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag) VALUES ('S''1', '01', '五金厂', 0);
    INSERT INTO JBClient (ClientNo, ClientCode, ClientName, StopFlag) VALUES ('C''1', '01', '张三商行', 0);
    INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
        VALUES ('D''1', '01', '一车间', '0', '0001');
    INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, CountermanFlag)
        VALUES ('E''1', '001', '王五', 'D''1', 1);
    INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount) VALUES
        ('A''1', '9001', '现金', '21120015', 1000, 1000), ('A''2', '9002', '银行', '21120016', 5000, 5000);
    INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
        ('X''1', 'F01', '运费', '10002'), ('X''2', 'F02', '装卸费', '10002'), ('X''3', 'F03', '保险费', '10002');
    INSERT INTO JBSTInOutType (STInOutTypeNo, Name, InOutFlag) VALUES (1, '赠品入库', 0), (3, '内部领用', 1);

    INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, CheckMan, Operator)
        SELECT n, localtimestamp(0), 'S''1', 'K''1', 1, 100, 1, '李四', '李四' FROM unnest(ARRAY['N''1', 'N''2', 'N''3']) n;
    INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag, CheckMan, Operator)
        SELECT n, localtimestamp(0), 'C''1', 'K''1', 1, 100, 1, '李四', '李四' FROM unnest(ARRAY['N''1', 'N''2', 'N''3']) n;
    INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, BeginDate, EndDate, InStoreQty,
                             InAllFlag, CheckFlag, CheckMan)
        VALUES ('M''0', localtimestamp(0), 'D''1', 'P''1', 10, localtimestamp(0), localtimestamp(0), 0, 0, 1, '李四');
    INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, TakeQuantity, UsedQty) VALUES
        ('M''0', 1, 'G''1', 50, 50, 0), ('M''0', 2, 'G''2', 40, 40, 0), ('M''0', 3, 'G''3', 20, 20, 0);
    INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo, Operator, CheckFlag) VALUES ('W''1', localtimestamp(0), 'K''1', '李四', 0);
    INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
        SELECT 'W''1', row_number() OVER (ORDER BY GoodsNo), GoodsNo, 100, 0, -100, CostPrice, -100 * CostPrice
        FROM JBGoods WHERE GoodsNo LIKE 'G%';
)SQL";

// Lines 1 to 3 of D'1 in table, of goods G'1, G'2 (螺母) and G'3, 5, 4 and 2
// of them at 3, 1 and 6 (v.n, v.q, v.p; g the goods row): the columns
// named, given values.
QString goodsLines(const QString& table, const QString& columns, const QString& values)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, GoodsNo, Quantity, %2) "
                          "SELECT 'D''1', v.n, g.GoodsNo, v.q, %3 FROM (VALUES (1, 'G''1', 5, 3), (2, 'G''2', 4, 1), "
                          "(3, 'G''3', 2, 6)) v(n, g, q, p) JOIN JBGoods g ON g.GoodsNo = v.g;")
        .arg(table, columns, values);
}

// Lines 1 to 3 of D'1 in table of expense items X'1 to X'3, 10, 20 and 30.
QString itemLines(const QString& table)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount) "
                          "SELECT 'D''1', row_number() OVER (ORDER BY ExpenseNo), ExpenseNo, ExpenseCode, ExpenseName, "
                          "10 * row_number() OVER (ORDER BY ExpenseNo) FROM JBExpense;")
        .arg(table);
}

// A purchase or sales order or return of 31.
QString trade(const QString& table, const QString& partner, bool sales)
{
    const QString net = sales ? "SaleAmount" : "BuyAmount";
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, StoreNo, SettleTypeFlag, PreAmount, Discount, "
                          "TaxRate, Amount, %3, TaxAmount, RecordCount) VALUES ('D''1', localtimestamp(0), '李四', %4, "
                          "'K''1', 0, 0, 100, 0, 31, 31, 0, 3);")
               .arg(table, sales ? "ClientNo" : "SupplierNo", net, QuotedStr(partner))
           + goodsLines(table + "Detail",
                        "OrigPrice, Price, UnitPrice, DisCount, UnitRate, Unit, UnitQuantity, TaxRate, TaxAmount, Amount, "
                        "StoreNo, " + net + (sales ? ", CKPrice, CKAmount" : ""),
                        "v.p, v.p, v.p, 100, 1, g.BaseUnit, v.q, 0, 0, v.q * v.p, 'K''1', v.q * v.p"
                            + QString(sales ? ", g.CostPrice, v.q * g.CostPrice" : ""));
}

// A receipt or delivery note (type 1) or a return note (2) of 31.
QString note(const QString& table, const QString& partner, int type)
{
    const bool sales = table == "CKXSCheck";
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, StoreNo, InOutTypeNo, Amount, CKAmount, "
                          "CollateType, RecordCount) VALUES ('D''1', localtimestamp(0), '李四', %3, 'K''1', %4, 31, 31, "
                          "0, 3);")
               .arg(table, sales ? "ClientNo" : "SupplierNo", QuotedStr(partner), QString::number(type))
           + goodsLines(table + "Detail",
                        "OrigPrice, Price, DisCount, UnitRate, Unit, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, "
                            + QString(sales ? "SaleAmount" : "BuyAmount"),
                        "v.p, v.p, 100, 1, g.BaseUnit, 0, 0, v.q * v.p, v.p, v.q * v.p, v.q * v.p");
}

// An expense bill of 60.
QString expenseBill(const QString& table, const QString& partnerColumn, const QString& partner)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, ExpenseType, Amount, CollateType) VALUES "
                          "('D''1', localtimestamp(0), '李四', %3, '自营费用', 60, 0);")
               .arg(table, partnerColumn, QuotedStr(partner))
           + itemLines(table + "Detail");
}

// A payment or receipt of 30 settling the audited notes N'1 to N'3, 10 each.
QString payment(const QString& table, const QString& partnerColumn, const QString& partner)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, PayType, Amount, TAdjustAmount, RePayType) "
                          "VALUES ('D''1', localtimestamp(0), '李四', %3, 1, 30, 0, 'A''1');"
                          "INSERT INTO %1Detail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                          "VALUES ('D''1', 1, 'N''1', 1, 10, 0, 10), ('D''1', 2, 'N''2', 1, 10, 0, 10), "
                          "('D''1', 3, 'N''3', 1, 10, 0, 10);")
        .arg(table, partnerColumn, QuotedStr(partner));
}

// A stock document: header columns given values, goods lines at cost.
QString stockDocument(const QString& table, const QString& header, const QString& values)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2) VALUES ('D''1', localtimestamp(0), '李四', %3);")
               .arg(table, header, values)
           + goodsLines(table + "Detail", "UnitRate, Unit, UnitQuantity, CKPrice, CKAmount",
                        "1, g.BaseUnit, v.q, v.p, v.q * v.p");
}

// A production note in K'1 of the workshop D'1, its lines on those of the
// manufacturing order M'0 (order column orderColumn).
QString productionNote(const QString& table, const QString& header, const QString& values, const QString& orderColumn)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo%2) VALUES ('D''1', "
                          "localtimestamp(0), '李四', 'K''1', 'D''1'%3);")
               .arg(table, header, values)
           + goodsLines(table + "Detail",
                        "GoodsCode, GoodsName, BaseUnit, Unit, UnitRate, UnitQuantity, CKPrice, CKAmount, OrderSerialNo, "
                            + orderColumn,
                        "g.GoodsCode, g.GoodsName, g.BaseUnit, g.BaseUnit, 1, v.q, v.p, v.q * v.p, v.n, 'M''0'");
}

// Drawing documents R'1, saved drafts: a note naming line 2 of D'1, a
// payment naming D'1 (a note, TableType 1, or an expense bill, 2).
QString noteDrawing(const QString& table, const QString& partner, int type)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Operator) VALUES "
                          "('R''1', localtimestamp(0), %3, 'K''1', %4, '李四');"
                          "INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Price, RelatedOrderNo, "
                          "OrderSerialNo) VALUES ('R''1', 1, 'G''2', 1, 1, 'D''1', 2);")
        .arg(table, table == "CKXSCheck" ? "ClientNo" : "SupplierNo", QuotedStr(partner), QString::number(type));
}

QString payDrawing(const QString& table, const QString& partnerColumn, const QString& partner, int tableType)
{
    return QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, PayType, Amount, RePayType) VALUES "
                          "('R''1', localtimestamp(0), '李四', %3, 1, 10, 'A''1');"
                          "INSERT INTO %1Detail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                          "VALUES ('R''1', 1, 'D''1', %4, 10, 0, 10);")
        .arg(table, partnerColumn, QuotedStr(partner), QString::number(tableType));
}

// One kind of document: how D'1 of it is stored, what a clerk types over
// in its window and who draws on it.
struct SavedKind {
    const char* kind; // XTOrderKind
    // Stores D'1 unaudited: lines numbered 1 to 3 where it has lines (of
    // goods, G'2 螺母 on line 2, where they hold goods).
    QString document;
    // The lines' column (a figure) a clerk types over on line 1 and another
    // workstation changes on line 2; empty: the document has no lines.
    QString line;
    // Stores R'1, a saved draft of kind drawingKind drawing on D'1: on its
    // line 2 (drawnLine) or its header (0); empty where none draws on it.
    QString drawing = {};
    const char* drawingKind = nullptr;
    int drawnLine = 0;
    // A header edit the clerk types as well to keep the document whole (a
    // payment's amount is its lines' total): base + the figure typed.
    const char* total = nullptr;
    double totalBase = 0;
    // The goods code a clerk types on a blank line to add one (goods
    // lines); null where a line's goods come from elsewhere (a bill of
    // materials) and the clerk neither adds a line nor gives one other goods.
    const char* added = "004";
    // False where the lines are never typed (a whole check sums its count
    // sheets): the clerk edits the header only.
    bool typed = true;
    // What another workstation stores before it audits the document (a whole
    // check audits what its audited count sheets counted).
    QString beforeAudit = {};
};

void PrintTo(const SavedKind& k, std::ostream* os) { *os << k.kind; }

const std::vector<SavedKind>& Kinds()
{
    static const std::vector<SavedKind> kinds = {
        {"JHOrder", trade("JHOrder", "S'1", false), "Quantity", noteDrawing("CKJHCheck", "S'1", 1),
         "CKJHCheck", 2},
        {"JHReOrder", trade("JHReOrder", "S'1", false), "Quantity", noteDrawing("CKJHCheck", "S'1", 2),
         "CKJHCheckRe", 2},
        {"XSOrder", trade("XSOrder", "C'1", true), "Quantity", noteDrawing("CKXSCheck", "C'1", 1),
         "CKXSCheck", 2},
        {"XSReOrder", trade("XSReOrder", "C'1", true), "Quantity", noteDrawing("CKXSCheck", "C'1", 2),
         "CKXSCheckRe", 2},
        {"CKJHCheck", note("CKJHCheck", "S'1", 1), "Quantity", payDrawing("JHPay", "SupplierNo", "S'1", 1),
         "JHPay"},
        {"CKJHCheckRe", note("CKJHCheck", "S'1", 2), "Quantity",
         payDrawing("JHPay", "SupplierNo", "S'1", 1), "JHPay"},
        {"CKXSCheck", note("CKXSCheck", "C'1", 1), "Quantity",
         payDrawing("XSReceive", "ClientNo", "C'1", 1), "XSReceive"},
        {"CKXSCheckRe", note("CKXSCheck", "C'1", 2), "Quantity",
         payDrawing("XSReceive", "ClientNo", "C'1", 1), "XSReceive"},
        {"JHExpense", expenseBill("JHExpense", "SupplierNo", "S'1"), "Amount",
         payDrawing("JHPay", "SupplierNo", "S'1", 2), "JHPay", 0, nullptr, 0, nullptr},
        {"JHPay", payment("JHPay", "SupplierNo", "S'1"), "NowCollated", {}, nullptr, 0, "suidbPayAmount", 20, nullptr},
        {"XSExpense", expenseBill("XSExpense", "ClientNo", "C'1"), "Amount",
         payDrawing("XSReceive", "ClientNo", "C'1", 2), "XSReceive", 0, nullptr, 0, nullptr},
        {"XSReceive", payment("XSReceive", "ClientNo", "C'1"), "NowCollated", {}, nullptr, 0, "suidbPayAmount", 20,
         nullptr},
        {"CKInitStore", stockDocument("CKInitStore", "StoreNo", "'K''2'"), "Quantity"},
        {"CKMove", stockDocument("CKMove", "OutStoreNo, InStoreNo", "'K''1', 'K''2'"), "Quantity"},
        {"CKOtherInOut", stockDocument("CKOtherInOut", "StoreNo, InOutFlag, InOutTypeNo", "'K''1', 0, 1"), "Quantity"},
        {"CKCombine", stockDocument("CKCombine", "StoreNo, GoodsNo, Quantity, CKPrice, CKAmount", "'K''1', 'P''1', 1, 31, 31"),
         "Quantity"},
        {"CKDepart", stockDocument("CKDepart", "StoreNo, GoodsNo, Quantity, CKPrice, CKAmount", "'K''1', 'P''1', 1, 31, 31"),
         "Quantity"},
        {"CKLose", stockDocument("CKLose", "StoreNo", "'K''1'"), "Quantity"},
        {"CKCheck",
         QStringLiteral("INSERT INTO CKCheck (OrderNo, OrderDate, Operator, StoreNo) VALUES ('D''1', localtimestamp(0), "
                        "'李四', 'K''1');")
             + goodsLines("CKCheckDetail", "AccountQuantity, RealQuantity, UnitRate, Unit, CKPrice, CKAmount",
                          "100, 100 + v.q, 1, g.BaseUnit, g.CostPrice, v.q * g.CostPrice"),
         "RealQuantity"},
        {"CKWholeCheck",
         QStringLiteral("INSERT INTO CKWholeCheck (OrderNo, OrderDate, Operator, StoreNo) VALUES ('D''1', "
                        "localtimestamp(0), '李四', 'K''2');")
             + goodsLines("CKWholeCheckDetail", "AccountQuantity, RealQuantity, CKPrice, CKAmount",
                          "0, v.q, g.CostPrice, v.q * g.CostPrice"),
         "RealQuantity",
         QStringLiteral("INSERT INTO CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo) VALUES ('R''1', "
                        "localtimestamp(0), '李四', 'D''1', 'K''2');"),
         "CKSaveCheck", 0, nullptr, 0, "004", false,
         QStringLiteral("INSERT INTO CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo, CheckFlag, CheckMan) "
                        "VALUES ('R''0', localtimestamp(0), '李四', 'D''1', 'K''2', 1, '李四');"
                        "INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate, Unit, UnitQuantity) "
                        "SELECT 'R''0', SerialNo, GoodsNo, RealQuantity, 1, '个', RealQuantity FROM CKWholeCheckDetail "
                        "WHERE OrderNo = 'D''1';")},
        {"CKSaveCheck",
         QStringLiteral("INSERT INTO CKSaveCheck (OrderNo, OrderDate, Operator, WholeOrderNo, StoreNo) VALUES ('D''1', "
                        "localtimestamp(0), '李四', 'W''1', 'K''1');")
             + goodsLines("CKSaveCheckDetail", "UnitRate, Unit, UnitQuantity", "1, g.BaseUnit, v.q"),
         "Quantity"},
        {"CWExpense",
         QStringLiteral("INSERT INTO CWExpense (OrderNo, OrderDate, Operator, RePayType, Amount) VALUES ('D''1', "
                        "localtimestamp(0), '李四', 'A''1', 60);")
             + itemLines("CWExpenseDetail"),
         "Amount", {}, nullptr, 0, nullptr, 0, nullptr},
        {"CWInCome",
         QStringLiteral("INSERT INTO CWInCome (OrderNo, OrderDate, Operator, RePayType, Amount) VALUES ('D''1', "
                        "localtimestamp(0), '李四', 'A''1', 60);")
             + itemLines("CWInComeDetail"),
         "Amount", {}, nullptr, 0, nullptr, 0, nullptr},
        {"CWBank",
         QStringLiteral("INSERT INTO CWBank (OrderNo, OrderDate, Operator, Amount) VALUES ('D''1', localtimestamp(0), "
                        "'李四', 60);"
                        "INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, OutRePayName, InRePayType, "
                        "InRePayName, Amount) VALUES ('D''1', 1, 'A''1', '现金', 'A''2', '银行', 10), "
                        "('D''1', 2, 'A''1', '现金', 'A''2', '银行', 20), ('D''1', 3, 'A''2', '银行', 'A''1', '现金', 30);"),
         "Amount", {}, nullptr, 0, nullptr, 0, nullptr},
        {"SCMPlan",
         QStringLiteral("INSERT INTO SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, ManuQuantity) "
                        "VALUES ('D''1', localtimestamp(0), '李四', 'P''1', 10, localtimestamp(0) + interval '7 days', 0);"),
         {},
         QStringLiteral("INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, GoodsNo, Quantity, "
                        "BeginDate, EndDate, MPlanOrderNo) VALUES ('R''1', localtimestamp(0), '李四', 'D''1', 'P''1', 5, "
                        "localtimestamp(0), localtimestamp(0), 'D''1');"),
         "SCManuOrder", 0, nullptr, 0, nullptr},
        {"SCManuOrder",
         QStringLiteral("INSERT INTO SCManuOrder (OrderNo, OrderDate, Operator, DepartmentNo, GoodsNo, GoodsCode, "
                        "GoodsName, BaseUnit, Quantity, BeginDate, EndDate) VALUES ('D''1', localtimestamp(0), '李四', "
                        "'D''1', 'P''1', 'P01', '台灯', '台', 1, localtimestamp(0), localtimestamp(0));")
             + goodsLines("SCManuOrderDetail", "GoodsCode, GoodsName, BaseUnit, CKPrice", "g.GoodsCode, g.GoodsName, g.BaseUnit, v.p"),
         "Quantity",
         QStringLiteral("INSERT INTO SCTakeMaterial (OrderNo, OrderDate, Operator, StoreNo, DepartmentNo) VALUES ('R''1', "
                        "localtimestamp(0), '李四', 'K''1', 'D''1');"
                        "INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelatedOrderNo, "
                        "OrderSerialNo) VALUES ('R''1', 1, 'G''2', 1, 'D''1', 2);"),
         "SCTakeMaterial", 2, nullptr, 0, nullptr},
        {"SCTakeMaterial", productionNote("SCTakeMaterial", {}, {}, "RelatedOrderNo"), "Quantity"},
        {"SCReturnMaterial", productionNote("SCReturnMaterial", {}, {}, "RelatedOrderNo"), "Quantity"},
        {"SCInStoreOrder",
         productionNote("SCInStoreOrder", ", GoodsNo, GoodsName, BaseUnit, ManuOrderNo, Quantity, ManuQuantity, CKPrice, CKAmount",
                        ", 'P''1', '台灯', '台', 'M''0', 1, 10, 31, 31", "RelateOrderNo"),
         "Quantity"},
        {"CKAdjustPc",
         QStringLiteral("INSERT INTO CKAdjustPc (OrderNo, OrderDate, Operator, Amount) VALUES ('D''1', localtimestamp(0), "
                        "'李四', 0);")
             + goodsLines("CKAdjustPcDetail", "UnitRate, Unit, UnitQuantity, CKOPrice, CkNPrice, Price, Amount",
                          "1, g.BaseUnit, v.q, g.CostPrice, v.p, v.p - g.CostPrice, v.q * (v.p - g.CostPrice)"),
         "CkNPrice"},
    };
    return kinds;
}

const QString kMemoTyped = QStringLiteral("A的备注");
const QString kMemoOther = QStringLiteral("B的备注");
const QString kChanged = QStringLiteral("该单据已被其他用户修改，请重新打开后再保存！");
const QString kChangedEn = QStringLiteral("The bill has been changed by another user, please open it again before saving!");

class SavedKinds : public AccountSetTest, public ::testing::WithParamInterface<SavedKind> {
protected:
    std::unique_ptr<MdiHost> host;
    QString master, detail, form; // the kind's tables and window

    const SavedKind& kind() const { return GetParam(); }

    void SetUp() override
    {
        AccountSetTest::SetUp();
        Db().execScript(QString::fromUtf8(kMasterData));
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
        host = std::make_unique<MdiHost>(QSize(1280, 680));
        host->install();
        DbResult k = Db().select("SELECT TableName, FormName FROM XTOrderKind WHERE OrderKind = ?", {kind().kind});
        ASSERT_TRUE(k.next()) << kind().kind;
        master = k.value(0).toString();
        form = k.value(1).toString();
        const DocumentDeclaration* d = DocumentKinds::find(master);
        ASSERT_NE(d, nullptr) << master.toStdString();
        detail = d->detailTable;
        Db().execScript(kind().document);
    }
    void TearDown() override
    {
        prompts->defaultAnswer = prompt::Answer::Yes; // "数据没有保存，确实要退出吗？"
        if (host)
            host->area->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
        AccountSetTest::TearDown();
    }

    // D'1 opened as a clerk opens a document of the kind.
    TfrmRootOrder* open()
    {
        auto* w = qobject_cast<TfrmRootOrder*>(WindowCatalogue::openDocument(form, "D'1"));
        EXPECT_NE(w, nullptr) << form.toStdString() << " is no document window";
        if (w)
            EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), "D'1");
        return w;
    }

    // The row of the line numbered serial in the window (-1: none).
    static int rowOf(TfrmRootOrder* w, int serial)
    {
        const DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, d.fieldIndex("SerialNo")).toInt() == serial && d.rowStatus(r) != DataSet::RowStatus::Inserted)
                return r;
        return -1;
    }
    QString shown(TfrmRootOrder* w, int serial) const
    {
        const int r = rowOf(w, serial);
        return r < 0 ? QString() : w->dtsDetail->valueAt(r, w->dtsDetail->fieldIndex(kind().line)).toString();
    }
    // Whether the clerk types over the lines.
    bool typesLines() const { return !kind().line.isEmpty() && kind().typed; }
    QString memoShown(TfrmRootOrder* w) const { return w->dtsMain->value("Memo").toString(); }

    // 修改, the memo typed and, where there are lines, line 1's figure.
    void edit(TfrmRootOrder* w, const QString& memo, int figure)
    {
        switchTo(w);
        ASSERT_TRUE(trigger(w, "bEdit"));
        typeInto(child<QWidget>(w, "suidbMemo"), memo);
        if (!typesLines())
            return;
        ASSERT_TRUE(typeCell(w->dbgDetail, rowOf(w, 1), kind().line, QString::number(figure)));
        if (kind().total)
            typeAndEnter(child<QWidget>(w, kind().total), QString::number(kind().totalBase + figure));
    }
    // 保存: true when saved without a word.
    bool save(TfrmRootOrder* w)
    {
        prompts->clear();
        if (!trigger(w, "bSave"))
            return false;
        EXPECT_EQ(prompts->texts(), QStringList());
        EXPECT_FALSE(w->bSave->isEnabled()) << "still editing";
        return prompts->texts().isEmpty() && !w->bSave->isEnabled();
    }
    QString lastShown() const { return prompts->texts().isEmpty() ? QString() : prompts->texts().last(); }

    // What is stored: the memo, a line's figure, the lines as "serial|goods|figure".
    QString storedMemo() const
    {
        return Db().scalar(QString("SELECT Memo FROM %1 WHERE OrderNo = 'D''1'").arg(master)).toString();
    }
    double stored(int serial) const
    {
        return Db()
            .scalar(QString("SELECT CAST(%1 AS float8) FROM %2 WHERE OrderNo = 'D''1' AND SerialNo = ?").arg(kind().line, detail),
                    {serial})
            .toDouble();
    }
    QStringList storedLines() const
    {
        QStringList out;
        if (kind().line.isEmpty())
            return out;
        const bool goods = hasGoods();
        DbResult q = Db().select(QString("SELECT SerialNo, %1, CAST(%2 AS float8) FROM %3 WHERE OrderNo = 'D''1' "
                                         "ORDER BY SerialNo")
                                     .arg(goods ? "GoodsNo" : "''", kind().line, detail));
        while (q.next())
            out << QString("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
    bool hasGoods() const
    {
        return Db().scalar("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass(?) AND attname = 'goodsno'",
                           {detail})
                   .toInt()
               == 1;
    }
    // The document's captions in this build.
    static QString caption(const char* kind)
    {
        return Db()
            .scalar(Build::english() ? "SELECT CaptionE FROM XTOrderKind WHERE OrderKind = ?"
                                     : "SELECT Caption FROM XTOrderKind WHERE OrderKind = ?",
                    {kind})
            .toString();
    }
};

// Where others keep counters (PostedColumns) and where others draw.
class CountedKinds : public SavedKinds {};
class DrawnOnKinds : public SavedKinds {};

std::vector<SavedKind> countedKinds()
{
    std::vector<SavedKind> out;
    for (const SavedKind& k : Kinds()) {
        const QString table = k.kind == QLatin1String("CKJHCheckRe") ? "CKJHCheck"
                              : k.kind == QLatin1String("CKXSCheckRe") ? "CKXSCheck"
                                                                       : QString::fromLatin1(k.kind);
        if (!PostedColumns(table).isEmpty() || !PostedColumns(table + "Detail").isEmpty())
            out.push_back(k);
    }
    return out;
}

std::vector<SavedKind> drawnOnKinds()
{
    std::vector<SavedKind> out;
    for (const SavedKind& k : Kinds())
        if (!k.drawing.isEmpty())
            out.push_back(k);
    return out;
}

std::string kindName(const ::testing::TestParamInfo<SavedKind>& i) { return i.param.kind; }

} // namespace

// Nobody else touches it: what the clerk typed is stored, twice over (the
// window's copy is as stored after its open and after its save), and
// nothing else changes.
TEST_P(SavedKinds, SavesWhatTheClerkTyped)
{
    const auto gaps = BooksGaps(Db());
    const QStringList before = storedLines();
    TfrmRootOrder* w = open();
    ASSERT_NE(w, nullptr);
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        edit(w, kMemoTyped + QString::number(round), 6 + round);
        ASSERT_TRUE(save(w));
        EXPECT_EQ(storedMemo(), kMemoTyped + QString::number(round));
        if (typesLines()) {
            EXPECT_EQ(stored(1), 6 + round);
            EXPECT_EQ(storedLines().mid(1), before.mid(1)) << "the other lines stay";
        } else {
            EXPECT_EQ(storedLines(), before);
        }
    }
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// Another workstation saves (header and a line), saves while this save waits
// for its lock, deletes or audits the document after this window read it:
// the save is refused with a sentence of its own, the other's work stays,
// the window keeps what was typed; opened again, the edit goes through on
// top of the other's.
TEST_P(SavedKinds, AnotherWorkstationsWorkIsNeverOverwritten)
{
    enum class Other { Saved, SavesWhileWaiting, Deleted, Audited };
    const struct Case {
        const char* what;
        Other other;
        bool english;
        QString refusal;
    } cases[] = {
        {"saved by another workstation", Other::Saved, false, kChanged},
        {"saved while this save waits, English build", Other::SavesWhileWaiting, true, kChangedEn},
        {"deleted meanwhile, English build", Other::Deleted, true, "The document has been deleted by another user!"},
        {"audited meanwhile", Other::Audited, false, "该单据已被其他用户审核，不能再保存！请重新打开。"},
    };
    const auto gaps = BooksGaps(Db());
    const QString otherSaves = QString("UPDATE %1 SET Memo = %2 WHERE OrderNo = 'D''1';").arg(master, QuotedStr(kMemoOther))
                               + (kind().line.isEmpty() ? QString()
                                                        : QString("UPDATE %1 SET %2 = 6 WHERE OrderNo = 'D''1' AND "
                                                                  "SerialNo = 2;")
                                                              .arg(detail, kind().line));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = storedLines();
        TfrmRootOrder* w = open();
        ASSERT_NE(w, nullptr);
        edit(w, kMemoTyped, 7);
        Build::setEnglish(c.english);
        prompts->clear();
        switch (c.other) {
        case Other::Saved: {
            Connection b("B");
            ASSERT_TRUE(b.open(testserver::params(dbName)));
            b.execScript(otherSaves);
            ASSERT_TRUE(trigger(w, "bSave"));
            break;
        }
        case Other::SavesWhileWaiting: {
            OtherSession b(dbName, [&](Connection& s) {
                s.exec(QString("SELECT 1 FROM %1 WHERE OrderNo = 'D''1' FOR UPDATE").arg(master));
                s.execScript(otherSaves);
            });
            ASSERT_TRUE(trigger(w, "bSave"));
            b.release();
            break;
        }
        case Other::Deleted: {
            Connection b("B");
            ASSERT_TRUE(b.open(testserver::params(dbName)));
            if (!kind().line.isEmpty())
                b.exec(QString("DELETE FROM %1 WHERE OrderNo = 'D''1'").arg(detail));
            b.exec(QString("DELETE FROM %1 WHERE OrderNo = 'D''1'").arg(master));
            ASSERT_TRUE(trigger(w, "bSave"));
            break;
        }
        case Other::Audited: {
            const StationsOutcome o = RunStations(dbName, {{{"B audits", [&] {
                                                                 if (!kind().beforeAudit.isEmpty())
                                                                     Db().execScript(kind().beforeAudit);
                                                                 DocumentKinds::audit(master, "D'1", "王五",
                                                                                      QDateTime::currentDateTime());
                                                             }}}});
            ASSERT_EQ(o.failures, QStringList());
            ASSERT_TRUE(trigger(w, "bSave"));
            break;
        }
        }
        Build::setEnglish(false);
        EXPECT_EQ(lastShown(), c.refusal);
        EXPECT_TRUE(w->bSave->isEnabled()) << "the window keeps what was typed";
        EXPECT_EQ(memoShown(w), kMemoTyped);
        if (typesLines())
            EXPECT_EQ(shown(w, 1).toDouble(), 7);
        switch (c.other) {
        case Other::Saved:
        case Other::SavesWhileWaiting:
            EXPECT_EQ(storedMemo(), kMemoOther);
            if (!kind().line.isEmpty()) {
                EXPECT_EQ(stored(2), 6);
                EXPECT_EQ(storedLines().value(0), before.value(0));
            }
            // Opened again, the edit goes through and the other's line stays.
            ASSERT_TRUE(trigger(w, "bCancel"));
            edit(w, kMemoTyped, 7);
            EXPECT_TRUE(save(w));
            EXPECT_EQ(storedMemo(), kMemoTyped);
            if (typesLines())
                EXPECT_EQ(stored(1), 7);
            if (!kind().line.isEmpty())
                EXPECT_EQ(stored(2), 6);
            break;
        case Other::Deleted:
            EXPECT_EQ(Db().scalar(QString("SELECT count(*) FROM %1 WHERE OrderNo = 'D''1'").arg(master)).toInt(), 0);
            Db().execScript(kind().document); // stored again for the next case
            break;
        case Other::Audited:
            EXPECT_EQ(Db().scalar(QString("SELECT CheckFlag FROM %1 WHERE OrderNo = 'D''1'").arg(master)).toInt(), 1);
            EXPECT_NE(storedMemo(), kMemoTyped);
            break;
        }
        discard(w, *prompts);
        EXPECT_EQ(BooksGaps(Db()), gaps);
    }
}

// Another workstation posts on the counters others' postings keep (a
// receipt's progress, a payment's settlement, an order's plan) while the
// window is open: the stale save is refused and the counters stay; opened
// again, the save keeps them.
TEST_P(CountedKinds, CountersOthersPostStay)
{
    const QStringList headerCounters = PostedColumns(master), lineCounters = PostedColumns(detail);
    const auto counters = [&] {
        QStringList out;
        for (const QString& c : headerCounters)
            out << c + "=" + Db().scalar(QString("SELECT CAST(%1 AS float8) FROM %2 WHERE OrderNo = 'D''1'").arg(c, master)).toString();
        for (const QString& c : lineCounters)
            out << c + "@1="
                       + Db().scalar(QString("SELECT CAST(%1 AS float8) FROM %2 WHERE OrderNo = 'D''1' AND SerialNo = 1")
                                         .arg(c, detail))
                             .toString();
        return out.join(", ");
    };
    const auto post = [](const QStringList& columns) {
        QStringList sets;
        for (const QString& c : columns)
            sets << QString("%1 = coalesce(%1, 0) + 1").arg(c);
        return sets.join(", ");
    };
    TfrmRootOrder* w = open();
    ASSERT_NE(w, nullptr);
    edit(w, kMemoTyped, 7);
    {
        Connection b("B");
        ASSERT_TRUE(b.open(testserver::params(dbName)));
        if (!headerCounters.isEmpty())
            b.exec(QString("UPDATE %1 SET %2 WHERE OrderNo = 'D''1'").arg(master, post(headerCounters)));
        if (!lineCounters.isEmpty())
            b.exec(QString("UPDATE %1 SET %2 WHERE OrderNo = 'D''1' AND SerialNo = 1").arg(detail, post(lineCounters)));
    }
    const QString posted = counters();
    const auto gaps = BooksGaps(Db());
    prompts->clear();
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(lastShown(), kChanged);
    EXPECT_EQ(counters(), posted);
    ASSERT_TRUE(trigger(w, "bCancel"));
    edit(w, kMemoTyped, 7);
    EXPECT_TRUE(save(w));
    EXPECT_EQ(storedMemo(), kMemoTyped);
    EXPECT_EQ(counters(), posted);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// A saved draft draws on the document (a line of it, or its header):
// removing the line it names or giving it other goods, and deleting the
// document, are refused naming the draft in either build; removing another
// line, changing one and adding one keep the line numbers, the added line
// taking the next after the stored ones.
TEST_P(DrawnOnKinds, LinesAndDocumentsOthersDrawOnStay)
{
    Db().execScript(kind().drawing);
    const auto gaps = BooksGaps(Db());
    const QStringList before = storedLines();
    if (kind().drawnLine > 0) {
        const struct Case {
            const char* what;
            bool english, regoods;
        } cases[] = {
            {"the line removed", false, false},
            {"the line given other goods", false, true},
            {"the line removed, English build", true, false},
        };
        for (const Case& c : cases) {
            if (c.regoods && !kind().added)
                continue;
            SCOPED_TRACE(c.what);
            Build::setEnglish(c.english);
            const QString sentence =
                tx("第2行商品【螺母】已被%1《R'1》引用，该行不能移除或更换商品！",
                   "Line 2 (goods [螺母]) is drawn on by the %1 《R'1》, it can not be removed or given other goods!")
                    .arg(caption(kind().drawingKind));
            Build::setEnglish(false);
            TfrmRootOrder* w = open();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(trigger(w, "bEdit"));
            if (c.regoods) {
                ASSERT_TRUE(typeCell(w->dbgDetail, rowOf(w, 2), "GoodsCode", "003"));
            } else {
                ASSERT_TRUE(clickCell(w->dbgDetail, rowOf(w, 2), kind().line));
                ASSERT_TRUE(trigger(w, "bDeleteLine"));
            }
            Build::setEnglish(c.english);
            prompts->clear();
            ASSERT_TRUE(trigger(w, "bSave"));
            Build::setEnglish(false);
            EXPECT_EQ(lastShown(), sentence);
            EXPECT_EQ(storedLines(), before);
            EXPECT_TRUE(w->bSave->isEnabled()) << "still editing";
            discard(w, *prompts);
            EXPECT_EQ(BooksGaps(Db()), gaps);
        }
    }

    TfrmRootOrder* w = open();
    ASSERT_NE(w, nullptr);
    if (typesLines()) {
        // Line 1 removed, line 3 changed, a line added: by their numbers.
        ASSERT_TRUE(trigger(w, "bEdit"));
        ASSERT_TRUE(clickCell(w->dbgDetail, rowOf(w, 1), kind().line));
        ASSERT_TRUE(trigger(w, "bDeleteLine"));
        ASSERT_TRUE(typeCell(w->dbgDetail, rowOf(w, 3), kind().line, "9"));
        if (kind().added) {
            const int blank = rowOf(w, 3) + 1;
            ASSERT_TRUE(typeCell(w->dbgDetail, blank, "GoodsCode", kind().added));
            ASSERT_TRUE(typeCell(w->dbgDetail, blank, kind().line, "1"));
        }
        ASSERT_TRUE(save(w));
        QStringList expected{before.value(1), before.value(2).section('|', 0, 1) + "|9"};
        if (kind().added)
            expected << "4|G'4|1";
        EXPECT_EQ(storedLines(), expected);
    }
    // Deleting the document is refused naming the draft, in either build.
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        ASSERT_TRUE(trigger(w, "bDeleteOrder"));
        EXPECT_EQ(lastShown(), tx("删除单据失败！，原因：该单据已被%1《R'1》引用，不能删除！",
                                  "Deleting bill has failed!The reason:The bill is drawn on by the %1 《R'1》, it can "
                                  "not be deleted!")
                                   .arg(caption(kind().drawingKind)));
        Build::setEnglish(false);
    }
    EXPECT_EQ(Db().scalar(QString("SELECT count(*) FROM %1 WHERE OrderNo = 'D''1'").arg(master)).toInt(), 1);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SavedKinds, ::testing::ValuesIn(Kinds()), kindName);
INSTANTIATE_TEST_SUITE_P(EveryKind, CountedKinds, ::testing::ValuesIn(countedKinds()), kindName);
INSTANTIATE_TEST_SUITE_P(EveryKind, DrawnOnKinds, ::testing::ValuesIn(drawnOnKinds()), kindName);

// The table holds every kind there is.
class DocumentKindTable : public AccountSetTest {};

TEST_F(DocumentKindTable, HoldsEveryKind)
{
    QStringList table, kinds;
    for (const SavedKind& k : Kinds())
        table << k.kind;
    for (DbResult q = Db().select("SELECT OrderKind FROM XTOrderKind ORDER BY SerialNo"); q.next();)
        kinds << q.value(0).toString();
    EXPECT_EQ(table, kinds);
}

namespace {

// The readers' table of kinds (core/documents/DocumentKinds.md), one row a
// kind: "| `kind` caption | `table` | `declaration file` `function` |
// `window` `window file` |".
struct KindRow {
    QString kind, table, file, function, window, windowFile;
};

QList<KindRow> readersTable()
{
    QFile md(QStringLiteral(HV_SOURCE_DIR "/core/documents/DocumentKinds.md"));
    EXPECT_TRUE(md.open(QIODevice::ReadOnly)) << md.fileName().toStdString();
    QList<KindRow> rows;
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    for (const QString& line : QString::fromUtf8(md.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("| `")))
            continue;
        QList<QStringList> cells;
        for (const QString& cell : line.split(QLatin1Char('|')).mid(1, 4)) {
            QStringList names;
            for (auto m = quoted.globalMatch(cell); m.hasNext();)
                names << m.next().captured(1);
            cells << names;
        }
        if (cells.size() < 4 || cells[0].size() < 1 || cells[1].size() < 1 || cells[2].size() < 2 || cells[3].size() < 2) {
            ADD_FAILURE() << "a row of the table lacks a name: " << line.toStdString();
            continue;
        }
        rows.append({cells[0][0], cells[1][0], cells[2][0], cells[2][1], cells[3][0], cells[3][1]});
    }
    return rows;
}

QString sourceText(const QString& file)
{
    QFile f(QStringLiteral(HV_SOURCE_DIR "/") + file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// A newcomer finds a kind from the table: every kind there is, with its
// table and window; each registered declaration under the file that
// registers it, in its window's folder's kinds file (<area>/<Area>Kinds.cpp),
// which defines the function named; every file named there.
TEST_F(DocumentKindTable, TheReadersTableNamesWhereEachKindIsDeclared)
{
    const QList<KindRow> rows = readersTable();
    QStringList kinds, listed;
    for (DbResult q = Db().select("SELECT OrderKind, TableName, FormName FROM XTOrderKind ORDER BY SerialNo"); q.next();)
        kinds << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(' ');
    for (const KindRow& r : rows)
        listed << QStringList{r.kind, r.table, r.window}.join(' ');
    EXPECT_EQ(listed, kinds);

    for (const DocumentKinds::Registered& k : DocumentKinds::all()) {
        const DocumentDeclaration& d = *k.declaration;
        bool named = false;
        for (const KindRow& r : rows) {
            if (r.table.compare(d.table, Qt::CaseInsensitive) != 0)
                continue;
            named = true;
            EXPECT_TRUE(QDir::fromNativeSeparators(k.file).endsWith('/' + r.file))
                << r.kind.toStdString() << ": declared in " << k.file.toStdString();
            EXPECT_EQ(r.window, d.module) << r.kind.toStdString();
        }
        EXPECT_TRUE(named) << d.table.toStdString() << " is registered but not in the table";
    }

    for (const KindRow& r : rows) {
        SCOPED_TRACE(r.kind.toStdString());
        EXPECT_NE(DocumentKinds::find(r.table), nullptr) << "no declaration registered for " << r.table.toStdString();
        const QString declared = sourceText(r.file), window = sourceText(r.windowFile);
        EXPECT_FALSE(declared.isEmpty()) << r.file.toStdString() << " does not exist";
        EXPECT_FALSE(window.isEmpty()) << r.windowFile.toStdString() << " does not exist";
        EXPECT_TRUE(declared.contains(QRegularExpression("DocumentDeclaration& (\\w+::)?" + r.function + "\\(")))
            << r.file.toStdString() << " defines no " << r.function.toStdString();
        EXPECT_TRUE(window.contains(QRegularExpression("HV_WINDOW\\(\\w+, \"" + r.window + '"')))
            << r.windowFile.toStdString() << " registers no " << r.window.toStdString();
        const QString folder = QFileInfo(r.windowFile).path();
        QString area = QFileInfo(folder).fileName();
        area[0] = area[0].toUpper();
        EXPECT_EQ(r.file, folder + '/' + area + "Kinds.cpp");
    }
}
