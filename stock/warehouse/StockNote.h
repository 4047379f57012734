#pragma once
// What the purchase receipt and the sales delivery share: the type box, the
// settlement box and account, the source pick and copy; their declarations
// (StockNotePosting.h) check, post and refuse.
#include "core/documents/RootStockOrder.h"
#include "stock/warehouse/StockNotePosting.h"

class QCheckBox;
class QComboBox;
class QToolButton;

class TfrmStockNote : public TfrmRootStockOrder {
    Q_OBJECT
public:
    QComboBox* suiCmbInStoreType;
    QCheckBox* chkCollateMoney;
    QLineEdit* suidbPartnerName;
    QLineEdit* suidbStoreName;
    QLineEdit* suidbRePayType;
    QLineEdit* suidbBillOrderNo;
    QToolButton* btSelectOrder;

    // The source-pick button: a new note of a chosen type picks an audited,
    // open, unreversed order or return and copies it.
    void btClick();
    // Copies the source of the type shown (order for type 1, return for 2).
    void CopyFromSource(const QString& Number);

protected:
    struct Side {
        NoteSide side;
        const char *partnerLabelZh, *partnerLabelEn, *typeLabelZh, *typeLabelEn;
        const char *type1Zh, *type1En, *type2Zh, *type2En;
        const char *accountLabelEn;
    };
    TfrmStockNote(QWidget* parent, const QString& name, const Side& side);

    void SaveOrder(QString& ErrMsg) override;
    void SetsuiToolar(int intType) override;
    void bAddExecute() override;
    void bEditExecute() override;
    QWidget* ControlOf(const QString& Field) override;
    // After a stored note of a type opened, or a source was copied.
    virtual void ShowMasterExtras() {}

    NoteSide m_side;

private:
    void dtsMainAfterOpen();
    void copyLines(const QString& Number, bool fromOrder);
};
