#pragma once
// The document window with lines: goods entry, the master lookups started by
// component tags, per-line lookups, the settlement boxes, numbering of the
// lines and their arithmetic; every document with goods, payment or expense
// lines derives from it.
#include "core/documents/LineArithmetic.h"
#include "core/documents/LineImport.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/RootOrder.h"
#include <QCheckBox>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class TfrmRootOrderBill : public TfrmRootOrder {
    Q_OBJECT
public:
    TfrmRootOrderBill(QWidget* parent, const QString& name);
    ~TfrmRootOrderBill() override;

    // Virtual operations, in their order.
    virtual void BindAmountEvents();
    virtual void UnitChange(Field& field);
    virtual void AmountFieldChange(Field& field);
    virtual void TaxFieldChange(Field& field);
    virtual void CollateFieldChange(Field& field);
    // The client lookup (tag 2): button, Enter and the ClientName handler.
    virtual void SelectOrderClient();
    // Fills the current line from the goods; its SerialNo, or 0 when the goods
    // has no record (its columns are cleared then).
    virtual int FillGoods(const QString& GoodsNo, const QString& BarCode);
    // Runs at the end of a fill, after the prices and the store.
    virtual void AfterFillGoods() {}

    // Master lookups by tag: 1 supplier, 3 store, 4 settlement account,
    // 5 department, 6 salesman, 7 out-store, 8 in-store, 60 employee.
    void SelectSupplier();
    void SelectStore();
    void SelectStoreName() { SelectStore(); }
    void SelectRePay();
    void SelectDepartment();
    void SelectCounterman();
    void SelectOutStore();
    void SelectInStore();
    void SelectEmployee();
    // The lookup of a tag (2 reaches SelectOrderClient); other tags do nothing.
    void RunTagLookup(int tag);

    // Change handler of the line's GoodsName and GoodsCode.
    void LookupGoods(Field& field);
    void SetLineStore();
    void SelectLineStore(Field& field);
    // Change handler of the line's ExpenseName and ExpenseCode.
    void SelectLineExpense(Field& field);
    void SelectTransferAccount(Field& field);
    // Ticks the settlement box of the master's SettleTypeFlag; documents
    // attach it after opening.
    void SettleTypeChange(Field& field);
    void CollateMoneyClick();

    void bAddExecute() override;
    void bEditExecute() override;
    void IniForm() override;
    void initDbGrid(DBGrid* Grid, const QString& DataNo) override;

    void dbgDetailDblClick(const QString& field);
    void dbgDetailEditButtonClick(const QString& field);
    void dbgDetailExit();

    // ---- posting services: inside the caller's transaction (OrderPosting) ----
    OrderPosting Posting() const;
    void UpdateCostPrice(const QString& GoodsNo, int InOutFlag, double Quantity, double Price)
    {
        Posting().UpdateCostPrice(GoodsNo, InOutFlag, Quantity, Price);
    }
    int InOutCurrStock(const QString& GoodsNo, const QString& StoreNo, double Quantity, int NegInFlag, int InOutFlag,
                       double& ReturnQty)
    {
        return Posting().InOutCurrStock(GoodsNo, StoreNo, Quantity, NegInFlag, InOutFlag, ReturnQty);
    }
    void UpdateStock(DataSet& Lines, int InOutFlag, bool UpdateCost,
                     const std::optional<QDateTime>& LastBuyDate = std::nullopt)
    {
        Posting().UpdateStock(Lines, InOutFlag, UpdateCost, LastBuyDate);
    }
    void UpdateOrderFinish(DataSet& Lines, int AddFlag, int JXFlag, int LinkKind)
    {
        Posting().UpdateOrderFinish(Lines, AddFlag, JXFlag, LinkKind);
    }
    void UpdateManuFinish(DataSet& Lines, Sign Add) { Posting().UpdateManuFinish(Lines, Add); }
    void UpdateOrderReturnQty(TradeSide Kind, DataSet& Lines, Sign Add) { Posting().UpdateOrderReturnQty(Kind, Lines, Add); }
    void UpdateReturnQtyFromReturn(TradeSide Kind, DataSet& Lines, Sign Add)
    {
        Posting().UpdateReturnQtyFromReturn(Kind, Lines, Add);
    }
    void UpdateSupplierAmount(const QString& SupplierNo, BalanceKind Kind, double Amount, Sign Add)
    {
        Posting().UpdateSupplierAmount(SupplierNo, Kind, Amount, Add);
    }
    void UpdateClientAmount(const QString& ClientNo, BalanceKind Kind, double Amount, Sign Add)
    {
        Posting().UpdateClientAmount(ClientNo, Kind, Amount, Add);
    }
    void UpdateAccountAmount(const QString& AccSubjectNo, Sign Add, double Amount)
    {
        Posting().UpdateAccountAmount(AccSubjectNo, Add, Amount);
    }
    void InsertJHCheck(const DataSet& Source, const QString& NewNo, const QString& Memo)
    {
        Posting().InsertJHCheck(Source, NewNo, Memo);
    }
    void InsertJHCheckDetail(DataSet& Lines, const QString& NewNo) { Posting().InsertJHCheckDetail(Lines, NewNo); }
    void InsertXSCheck(const DataSet& Source, const QString& NewNo, const QString& Memo)
    {
        Posting().InsertXSCheck(Source, NewNo, Memo);
    }
    void InsertXSCheckDetail(DataSet& Lines, const QString& NewNo) { Posting().InsertXSCheckDetail(Lines, NewNo); }
    void InsertJHPay(const DataSet& Source, const QString& PayNo, const QString& Memo, int PayType, Sign Positive)
    {
        Posting().InsertJHPay(Source, PayNo, Memo, PayType, Positive);
    }
    void InsertJHPayDetail(const DataSet& Source, const QString& PayNo, const QString& PayOrderNo, const QString& Memo,
                           Sign Positive)
    {
        Posting().InsertJHPayDetail(Source, PayNo, PayOrderNo, Memo, Positive);
    }
    void InsertXSReceive(const DataSet& Source, const QString& ReceiveNo, const QString& Memo, int PayType, Sign Positive)
    {
        Posting().InsertXSReceive(Source, ReceiveNo, Memo, PayType, Positive);
    }
    void InsertXSReceiveDetail(const DataSet& Source, const QString& ReceiveNo, const QString& PayOrderNo,
                               const QString& Memo, Sign Positive)
    {
        Posting().InsertXSReceiveDetail(Source, ReceiveNo, PayOrderNo, Memo, Positive);
    }
    static QString TakeBillNo(const QString& BillName) { return OrderPosting::TakeBillNo(BillName); }
    void UpdateJHCheckPayAmount(const QString& OrderNo, double PayAmount, double AdjustAmount)
    {
        Posting().UpdateJHCheckPayAmount(OrderNo, PayAmount, AdjustAmount);
    }
    void UpdateXSCheckPayAmount(const QString& OrderNo, double PayAmount, double AdjustAmount)
    {
        Posting().UpdateXSCheckPayAmount(OrderNo, PayAmount, AdjustAmount);
    }
    void UpdateJHPayTargets(DataSet& Lines, Sign Add) { Posting().UpdateJHPayTargets(Lines, Add); }
    void UpdateXSPayTargets(DataSet& Lines, Sign Add) { Posting().UpdateXSPayTargets(Lines, Add); }
    void SetPayAmount(const QString& Table, const QString& OrderNo, double Amount, Sign Positive)
    {
        Posting().SetPayAmount(Table, OrderNo, Amount, Positive);
    }
    void SetOrderField(const QString& Table, const QString& OrderNo, const QString& Field, const QString& Value)
    {
        Posting().SetOrderField(Table, OrderNo, Field, Value);
    }
    void GetOrderField(const QString& Table, const QString& Field, const QString& OrderNo, QString& Value)
    {
        Posting().GetOrderField(Table, Field, OrderNo, Value);
    }
    bool OrderFlagIsSet(const QString& Table, const QString& Field, const QString& OrderNo)
    {
        return Posting().OrderFlagIsSet(Table, Field, OrderNo);
    }
    bool BillOrderFlagIsSet(const QString& Table, const QString& Field, const QString& BillOrderNo)
    {
        return Posting().BillOrderFlagIsSet(Table, Field, BillOrderNo);
    }
    QString GeneratedBy(const QString& Table, const QString& OrderNo) { return Posting().GeneratedBy(Table, OrderNo); }
    double GetClientCredit(const QString& ClientNo, int Kind) { return Posting().GetClientCredit(ClientNo, Kind); }
    // True (message shown, the lines left on that line) when a line sells
    // below cost and Allowed is false.
    bool CheckBelowCost(bool Allowed);
    // The message naming the goods sold below cost.
    static QString BelowCostText(const QString& GoodsName);
    // Whether an audit refuses lines sold below cost: the account set
    // forbids such sales, and only the Chinese build checks.
    static bool BelowCostRefused();

public slots:
    // One goods chosen in the goods picker. lParam 1: on to the next line
    // (appended after the last), so several goods fill consecutive lines.
    void WMGoodsSelected(const QString& GoodsNo, int LParam);

protected:
    int intSeria = 0; // the last line number handed out
    // Header columns that hold a cost under another name, masked as every
    // cost column is (a stocktake's Amount).
    QStringList headerCostFields;

    void NewOrder() override;
    void dtsMainAfterOpen();
    void dtsDetailAfterOpen();
    void dtsDetailAfterInsert();
    // The prices of a filled line, by the window's side and the master's partner.
    void SetLinePrice();
    // The arithmetic of the open lines (made when the lines open, for the
    // window's name at that moment).
    LineArithmetic& lineCalc();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MasterLookup;
    void bindTaggedComponents();
    void bindSettlementBoxes();
    void attachMasterHandler(int tag);
    void masterNameChanged(int tag);
    // The steps every master lookup takes.
    void runMasterLookup(const MasterLookup& l);
    void settleBoxClicked(int box);
    void enableNamed(const QStringList& names, bool on);
    void emptyPrepayment();
    void setMasterIfPresent(const QString& name, const QVariant& v);
    bool columnEditable(const QString& field) const;
    // The found record's columns into the current line, those it has.
    void copyIntoLine(const DataSet& work, const QStringList& columns);
    void makeCalc();
    // The three settle boxes (null where the window has none), looked up
    // once the window has its settle group.
    const std::array<QPointer<QCheckBox>, 3>& settleBoxes();

    std::unique_ptr<LineArithmetic> m_calc;
    std::array<QPointer<QCheckBox>, 3> m_settleBoxes;
    bool m_settleBoxesFound = false;
    bool m_tagsBound = false;
    bool m_boxesBound = false;
    bool m_inLookup = false;
    bool m_collateBack = false;

    // ---- lines from a worksheet, goods search, print order of the lines ----
public:
    // Copies the row's figures into the current line through its handlers.
    virtual void ImportLineValues(const ImportRow& Row, DataSet& Lines);
    // Adds the goods of a row whose code is not on file; GoodsNo := its number.
    virtual void AddImportGoods(const ImportRow& Row, QString& GoodsNo);
    virtual void btAAClick();
    void NQGoodsClick();
    void PrintMenuClick(QAction* Sender) override;

    QAction* NQGoods; // "查找商品" in the line grid's menu, while the lines have goods codes

protected:
    void SetReportVariables(report::Report& report) override;
    void frDBDataSet1Open(const report::Report& report);
    void frDBDataSet1Close();

private:
    void buildLineImport();
    bool m_printOpened = false;
};
