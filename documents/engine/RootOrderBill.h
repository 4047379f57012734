#pragma once
// The document window with lines: goods entry, the master lookups started by
// component tags, per-line lookups, the settlement boxes, numbering of the
// lines and their arithmetic; every document with goods, payment or expense
// lines derives from it.
#include "documents/engine/LineArithmetic.h"
#include "documents/engine/RootOrder.h"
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
    // One goods chosen in the goods picker. lParam 1: on to the next line
    // (appended after the last), so several goods fill consecutive lines.
    void WMGoodsSelected(const QString& GoodsNo, int LParam);
    void SetLineStore();
    void SelectLineStore(Field& field);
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
    void SaveOrder(QString& ErrMsg) override;

    void dbgDetailDblClick(const QString& field);
    void dbgDetailEditButtonClick(const QString& field);
    void dbgDetailExit();

protected:
    int intSeria = 0; // the last line number handed out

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
    // Steps of every master lookup; text unset = the tagged edit's text.
    void runMasterLookup(const MasterLookup& l, const std::optional<QString>& text = std::nullopt);
    void settleBoxClicked(int box);
    void enableNamed(const QStringList& names, bool on);
    void emptyPrepayment();
    void setMasterIfPresent(const QString& name, const QVariant& v);
    bool columnEditable(const QString& field) const;
    // The found record's columns into the current line, those it has.
    void copyIntoLine(const DataSet& work, const QStringList& columns);
    void makeCalc();

    std::unique_ptr<LineArithmetic> m_calc;
    bool m_tagsBound = false;
    bool m_boxesBound = false;
    bool m_inLookup = false;
    bool m_collateBack = false;
};
