#pragma once
// The window of a trade document: a purchase or sales order or return with
// its partner, store, salesman, advance and account, settled by one of four
// types (none, goods, advance, goods and money). A return can be filled from
// the moved, not yet returned lines of an audited order of its side. What a
// save sums and checks (in the kind's words), the postings OrderSettlement
// makes at audit, un-audit and red reversal and the red copy are the kind's
// declaration (SettledDocument), the same with or without the window.
#include "core/documents/OrderSettlement.h"
#include "core/documents/RootOrderBill.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPlainTextEdit;
class QToolButton;
class TfrmRootSelectOrder;

class TfrmTradeOrder : public TfrmRootOrderBill {
    Q_OBJECT
public:
    QLineEdit *suidbStoreName, *suidbPreAmount, *suidbRePayType, *suidbDepartmentName, *suidbEmployeeName;
    DateBox* dbDeliveryDate = nullptr; // orders only
    QPlainTextEdit* suidbMemo;
    QGroupBox* grbSelectType;
    QCheckBox *chkSelectStore, *chkSelectPay, *chkSelectPayNStore;
    // Returns only: the order it was filled from and the button choosing it.
    QLineEdit* suidbSourceOrder = nullptr;
    QToolButton* bt = nullptr;

    void bQueryExecute() override;
    // A line of the stored document has stock progress.
    bool HasReceivedLines(const QString& OrderNo);
    // Returns: chooses the order to return from (a new return only).
    void btClick();
    // Returns: fills the new return from the moved, not yet returned lines of OrderNo.
    void FillFromOrder(const QString& OrderNo);

protected:
    TfrmTradeOrder(QWidget* parent, const QString& name, SettleDocument kind, const QString& caption,
                   const DocumentDeclaration& document);

    SettleDocument kind() const { return m_kind; }
    bool sales() const;
    bool isReturn() const;
    OrderSettlement Settlement() const { return OrderSettlement(m_kind, objectName()); }
    QLineEdit* partnerEdit() const { return m_partner; }
    // A header row of the document's own, below the others.
    QGridLayout* headLayout() const;
    int takeHeadRow() { return m_row++; }
    void mainAfterOpen();

private:
    struct Side;
    const Side& side() const;
    SettleDocument m_kind;
    QLineEdit* m_partner = nullptr;
    int m_row = 2;
    void buildHeader();
    void fillFrom(const QString& OrderNo);
};
