#pragma once
// Member and stored-value cards, the point bands and the top-ups of
// stored-value cards: lists, record dialogs and the card picker.
#include "core/windows/RootBaseInfo.h"
#include "core/windows/Select.h"
#include "records/frontdesk/FrontDeskForms.h"
#include "platform/ui/DateBox.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCardsInfoEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmCardsInfoEdit(QWidget* owner = nullptr);

    QLineEdit *suidbCardNo, *suidbHoldName, *suidbPassword, *suidbTelePhone, *suidbAddress, *suidbPostNo,
        *suidbSendOperator, *suidbDiscount, *suidbAmount, *suidbTotalCount, *suidbSaleTaotalAmount, *suidbMemo;
    QComboBox *suidbCardType, *suidbtDiscountType, *suidbSex;
    DateBox *siudbSendDate, *suidbBeginDate, *suidbBirthDate;
    QCheckBox* suichkStop;
    QLabel *lblDiscount, *lblAmount;

    void IniForm() override;
    void SaveData() override;
    void suibtSaveClick() override;
    void suidbtDiscountTypeChange();
    void suidbCardTypeChange();

protected:
    void FormShow() override;

private:
    void showByType();
};

class TfrmCardsInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmCardsInfo(QWidget* parent = nullptr);
};

class TfrmSelectCards : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectCards(QWidget* owner = nullptr);
};

class TfrmCardDiscountEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmCardDiscountEdit(QWidget* owner = nullptr);
    QLineEdit *suidbDownAmount, *suidbUpAmount, *suidbDiscount;
    void IniForm() override;
    void suibtSaveClick() override;
};

class TfrmCardDiscount : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmCardDiscount(QWidget* parent = nullptr);
};

class TfrmAddCardAmountEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmAddCardAmountEdit(QWidget* owner = nullptr);
    QLineEdit *suidbCardsCode, *suidbEndAmount, *suidbAddAmount, *suidbOperator;
    DateBox* suidbAddDate;
    QPushButton* btSelectCard;
    double fltOldAmount = 0;

    void IniForm() override;
    void suibtSaveClick() override;
    // The top-up row and its card's balance in one transaction.
    void SaveData() override;
    void btSelectCardClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A card number is in the box that is not the card last looked up.
    bool typedOtherCard() const;
    QString m_lookedUp; // the card the last look-up found (the stored one when editing)
};

class TfrmAddCardAmount : public TfrmFrontDeskList {
    Q_OBJECT
public:
    explicit TfrmAddCardAmount(QWidget* parent = nullptr);
    // The amount goes back off its card with the row.
    void bDeleteOrderExecute() override;
};
