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
    // The postings' reading of the header, for what the window shows (a
    // client's credit); the window posts only through its kind's
    // declaration (DocumentActions).
    OrderPosting Posting() const;
    double GetClientCredit(const QString& ClientNo, int Kind) { return Posting().GetClientCredit(ClientNo, Kind); }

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
