#pragma once
// The client-relations base data: one window over the ten look-up tables,
// a selector choosing the table, and the one-record dialog of each.
#include "core/windows/RootFamily.h"
#include "records/crm/CrmLookups.h"
#include <QPointer>

class DBGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The dialog of a look-up row: name, code where the table has one, memo.
// It stays open after a save, editing the row it saved.
class TfrmKHLookupEdit : public TfrmRootSet {
    Q_OBJECT
public:
    TfrmKHLookupEdit(QWidget* owner, int page);
    const CrmLookup& L;
    QLineEdit* suiedtCode = nullptr; // null where the table has no code
    QLineEdit* suiedtName;
    QPlainTextEdit* suimemMemo;
    void SaveData() override;
    void suibtSaveClick() override;
};

class TfrmClientSoureEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmClientSoureEdit(QWidget* owner = nullptr);
};
class TfrmClientStatusEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmClientStatusEdit(QWidget* owner = nullptr);
};
class TfrmCllientKindEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmCllientKindEdit(QWidget* owner = nullptr);
};
class TfrmIndustryEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmIndustryEdit(QWidget* owner = nullptr);
};
class TfrmCreditLevelEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmCreditLevelEdit(QWidget* owner = nullptr);
};
class TfrmContactMeansEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmContactMeansEdit(QWidget* owner = nullptr);
};
class TfrmContactKindEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmContactKindEdit(QWidget* owner = nullptr);
};
class TfrmSaleChanceLevelEdit : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmSaleChanceLevelEdit(QWidget* owner = nullptr);
};
class TfrmInterviewType : public TfrmKHLookupEdit {
    Q_OBJECT
public:
    explicit TfrmInterviewType(QWidget* owner = nullptr);
};

class TfrmKHBaseData : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmKHBaseData(QWidget* parent = nullptr);

    QComboBox* suicmbDataType;
    QStackedWidget* pgcBaseData;
    DBGrid* dbgPage[CrmLookupCount];
    DataSet* dtsPage[CrmLookupCount];
    QPushButton *suibtAdd, *suibtEdit, *suibtDelete, *suibtExit;
    QAction* bOpen;

    // The page's SQL texts, in page order.
    QString strSQL[CrmLookupCount];
    // The page being worked on.
    QString strDetailSQL, strDetailTable, strDetailKey;
    DataSet* dtsDetail = nullptr;
    QPointer<TfrmRootSet> frmRootSet;

    void IniForm() override;
    int activePage() const;
    void ActivatePage(int page);
    void OpenBaseDataTable(int page);
    void PrepareBaseDataDialog();
    void bAddExecute();
    void bEditExecute();
    void bOpenExecute();
    void bDeleteExecute();
    void WMRecordSaved();

private:
    void showDialog(int EditFlag);
    QPointer<TfrmRootSet> m_dialogs[CrmLookupCount];
};
