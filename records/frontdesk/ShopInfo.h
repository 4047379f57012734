#pragma once
// Retail shops and their counters: lists, record dialogs and the shop picker.
#include "core/windows/RootBaseInfo.h"
#include "core/windows/Select.h"

class BoundForm;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Opens the record dialog Dialog (a TfrmRootSet) to add a row of Table on
// the stored list SQL DataNo; the dialog's owner is Owner.
void AddThroughDialog(QWidget* Owner, const char* Dialog, const char* Table, const char* Key, const char* DataNo);

class TfrmShopInfoEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmShopInfoEdit(QWidget* owner = nullptr);

    QLineEdit *suidbShopCode, *suidbShopNAme, *suidbMemo;
    QComboBox* suidbStore;
    QPushButton* btStoreName;

    void IniForm() override;
    void suibtSaveClick() override;
    void AddData() override;
    void btStoreNameClick();

private:
    void loadStores();
};

class TfrmShopInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmShopInfo(QWidget* parent = nullptr);
};

class TfrmSelectQTShop : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectQTShop(QWidget* owner = nullptr);
};

class TfrmShopTemEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmShopTemEdit(QWidget* owner = nullptr);

    QLineEdit *suidbShopTemCode, *suidbShopTemNAme;
    QComboBox* suidbShop;

    void IniForm() override;
    void suibtSaveClick() override;
};

class TfrmShopTemInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmShopTemInfo(QWidget* parent = nullptr);
};

// The counters to choose from (the front-desk queries' counter filters).
class TfrmSelectShopTem : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectShopTem(QWidget* owner = nullptr);
};
